// A cursor over the DOM of an XML document: parse a file or bytes, walk siblings, children and parents, read text
// and attributes, build small documents element by element, and serialise them.
//
// The XML library must be initialised (KXDom::Init) before any KXDom is used and terminated (KXDom::Uninitialize)
// after the last one is gone. An object belongs to one thread at a time. Failures are FALSE or empty; nothing is
// recorded in the error chain. Text stays in UTF-16 throughout.
#pragma once

#include <kxframe/string.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

#include <xercesc/dom/DOMErrorHandler.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMLSParser;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace KXLib300 {

/// Keeps the first error of a parse, which it then stops.
class KXLIB_API KXDOMErrorHandler : public XERCES_CPP_NAMESPACE::DOMErrorHandler
{
public:
    ~KXDOMErrorHandler() override = default;

    /// Notes the error and its message; returns false, so that the parse stops.
    bool handleError(const XERCES_CPP_NAMESPACE::DOMError& error) override;

    short getSawErrors() const { return m_sawErrors; }
    void resetErrors();
    KXString getErrorString() const { return m_errorString; }

private:
    CString m_errorString;
    short m_sawErrors = FALSE;
};

/// A copy of an XML library string; empty for a null one or one of 0x3FFFFFFF units or more.
class KXLIB_API X2KXString
{
public:
    explicit X2KXString(const XMLCh* text);
    X2KXString(const X2KXString&) = default;
    X2KXString& operator=(const X2KXString&) = default;

    operator KXString() const { return m_text; }

private:
    CString m_text;
};

/// A string for the XML library, owned; null for a null text or one of 0x3FFFFFFF units or more.
class KXLIB_API KXString2X
{
public:
    explicit KXString2X(const wchar_t* text);
    KXString2X(const KXString2X& other);
    /// Copies the text, so that each object frees only its own.
    KXString2X& operator=(const KXString2X& other);
    ~KXString2X();

    operator wchar_t*() const { return m_text; }

private:
    wchar_t* m_text = nullptr;
};

/// One cursor over one document, parsed or built here, which the object owns with its parser. Not copyable.
class KXLIB_API KXDom
{
public:
    KXDom();
    KXDom(const KXDom&) = delete;
    KXDom& operator=(const KXDom&) = delete;
    /// Releases the parser with the documents it parsed, and a document built here.
    ~KXDom();

    /// Initialise and terminate the XML library; FALSE when it throws.
    static short Init();
    static short Uninitialize();

    /// Parse a file, or `length` bytes that stay the caller's and are named `id` in messages. On TRUE the cursor
    /// stands on the document's first child; on FALSE there is no document and no cursor. External entities and
    /// external document types are never fetched.
    short parseFile(const wchar_t* path, short validate);
    short parseBytes(const unsigned char* bytes, unsigned int length, const wchar_t* id);
    /// The message of the first error of the last parse, or empty.
    KXString getLastErrorString() const;

    /// From the next node on, along the siblings, the first whose name matches `name` without regard to case
    /// becomes current, and the search goes on after it. When none does, later searches fail until the cursor moves.
    short findElem(wchar_t* name);
    /// The first child of the current node becomes current.
    short intoElem();
    /// The parent of the current node becomes current; the search goes on after it. FALSE at the document.
    short outOfElem();
    /// Back to the first node of the current level.
    void resetPos();

    /// The text of the current node's first child when that is text, else empty.
    KXString getData();
    KXString getAttributeData(wchar_t* name);
    /// FALSE when the cursor is not on an element or the name is not one.
    short setAttributeData(const wchar_t* name, const wchar_t* value);
    /// Without a document: a new one whose root is `name`, holding `value`; the cursor stands on the root.
    /// Otherwise a new last child of the current node's parent (of the root itself while the cursor stands on the
    /// root, which can have no sibling), holding `value`; the cursor stays.
    short addElem(const wchar_t* name, const wchar_t* value);

    /// The root and what it holds, pretty printed, in a new array (delete[]); the length, 0 without a document.
    int getDocBytes(unsigned char*& bytes);
    KXString getDocString();
    /// The whole document with an XML declaration naming UTF-8, not pretty printed.
    KXString getDocStringWithEncodingInfo();

private:
    short parse(const void* source, bool isFile, short validate);
    void forgetDocument();

    XERCES_CPP_NAMESPACE::DOMLSParser* m_builder = nullptr;
    XERCES_CPP_NAMESPACE::DOMDocument* m_document = nullptr;
    XERCES_CPP_NAMESPACE::DOMNode* m_current = nullptr;
    XERCES_CPP_NAMESPACE::DOMNode* m_next = nullptr;
    KXDOMErrorHandler m_errorHandler;
    /// A document built by addElem belongs to this object, not to a parser.
    bool m_ownsDocument = false;
};

} // namespace KXLib300
