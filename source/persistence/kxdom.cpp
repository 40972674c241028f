// The cursor over the XML library's DOM.
#include <kxlib/kxdom.h>

#include <kxframe/exception.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>
#include <cwchar>
#include <limits>

namespace KXLib300 {

using namespace XERCES_CPP_NAMESPACE;
// Windows has a DOMDocument of its own.
using XmlDocument = XERCES_CPP_NAMESPACE::DOMDocument;

namespace {

/// Strings this long or longer are not converted.
constexpr size_t kMaxStringLength = 0x3FFFFFFF;
/// What the memory target of getDocBytes starts with.
constexpr XMLSize_t kInitialDocBytes = 1023;
/// How many entity expansions one document may cause: enough for any real table, far too few for a blow-up.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

constexpr XMLCh kLoadSave[] = L"LS";
constexpr XMLCh kUtf8[] = L"UTF-8";

DOMImplementation* implementation()
{
    // The registry owns the implementation, so it is not released. The result is null when none
    // offers the feature.
    return DOMImplementationRegistry::getDOMImplementation(kLoadSave);
}

/// Runs `action` and tells whether the XML library let it end without throwing.
template <class Action>
bool runs(Action&& action)
{
    try {
        action();
        return true;
    } catch (CException* thrown) {
        // MFC exceptions are thrown by pointer and have to be deleted, which the general handler
        // below could not do.
        thrown->Delete();
    } catch (...) {
        // Swallowed: the XML library's exceptions, and any other, are the failure that this reports.
    }
    return false;
}

/// Settings that keep a parse from reaching outside its input or growing beyond it.
void confine(DOMConfiguration& config)
{
    // Static because the parser keeps only a pointer to it and does not own it, so it must outlive
    // every parser.
    static SecurityManager limits;
    limits.setEntityExpansionLimit(kEntityExpansionLimit);
    config.setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config.setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    config.setParameter(XMLUni::fgXercesSecurityManager, &limits);
}

// Load and save objects are given back through release(), so a plain unique_ptr, which calls
// delete, would not do.
struct ReleaseSerializer
{
    void operator()(DOMLSSerializer* serializer) const { serializer->release(); }
};
struct ReleaseOutput
{
    void operator()(DOMLSOutput* output) const { output->release(); }
};

} // namespace

// Strings.

X2KXString::X2KXString(const XMLCh* text)
{
    if (text && std::wcslen(text) < kMaxStringLength)
        m_text = text;
}

KXString2X::KXString2X(const wchar_t* text)
{
    if (!text)
        return;
    const size_t length = std::wcslen(text);
    // The limit also bounds the allocation: at most 0x3FFFFFFF units with the terminator, which is
    // 0x7FFFFFFE bytes and still fits a signed 32-bit size.
    if (length >= kMaxStringLength)
        return;
    try {
        m_text = new wchar_t[length + 1];
        std::wmemcpy(m_text, text, length + 1);
    } catch (CException* thrown) {
        thrown->Delete();
        // Running out of memory is not reported; the object just holds a null pointer.
        m_text = nullptr;
    }
}

KXString2X::KXString2X(const KXString2X& other) : KXString2X(other.m_text) {}

KXString2X& KXString2X::operator=(const KXString2X& other)
{
    if (this != &other) {
        // After the swap the temporary frees the old text. If the copy could not be allocated,
        // this object ends up with null, not with its old text.
        KXString2X copy(other);
        std::swap(m_text, copy.m_text);
    }
    return *this;
}

KXString2X::~KXString2X()
{
    delete[] m_text;
}

// Errors.

bool KXDOMErrorHandler::handleError(const DOMError& error)
{
    m_sawErrors = TRUE;
    m_errorString = static_cast<KXString>(X2KXString(error.getMessage()));
    // Returning false asks the library to stop. Any report counts, a warning too, because parse
    // fails as soon as m_sawErrors is set. A later report replaces the earlier message.
    return false;
}

void KXDOMErrorHandler::resetErrors()
{
    m_sawErrors = FALSE;
    m_errorString.Empty();
}

// The library.

short KXDom::Init()
{
    // Must succeed before any other use of the library. Calls are counted, so each one needs its
    // own Uninitialize, and every KXDom must be gone before the last of those.
    return runs([] { XMLPlatformUtils::Initialize(); }) ? TRUE : FALSE;
}

short KXDom::Uninitialize()
{
    return runs([] { XMLPlatformUtils::Terminate(); }) ? TRUE : FALSE;
}

// Parsing.

KXDom::KXDom() = default;

KXDom::~KXDom()
{
    // A parsed document dies with the builder, so the pointers into it are cleared first.
    forgetDocument();
    if (m_builder)
        m_builder->release();
}

void KXDom::forgetDocument()
{
    // Only a document made by addElem is owned here. A parsed one belongs to m_builder, and
    // releasing it here as well would free it twice.
    if (m_ownsDocument && m_document)
        m_document->release();
    m_ownsDocument = false;
    m_document = nullptr;
    m_current = m_next = nullptr;
}

short KXDom::parse(const void* source, bool isFile, short validate)
{
    m_errorHandler.resetErrors();
    // The old parser takes its documents with it, so the cursor goes first.
    forgetDocument();
    if (m_builder) {
        m_builder->release();
        m_builder = nullptr;
    }
    XmlDocument* document = nullptr;
    const bool ran = runs([&] {
        DOMImplementation* ls = implementation();
        if (!ls)
            return;
        // The builder is stored in the member at once, so if a later step throws, the next parse
        // or the destructor still releases it.
        m_builder = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                       XMLPlatformUtils::fgMemoryManager, nullptr);
        DOMConfiguration& config = *m_builder->getDomConfig();
        // Validation applies to files only; for bytes `validate` is ignored and the schema
        // settings keep their defaults.
        if (isFile) {
            const bool on = validate != 0;
            config.setParameter(XMLUni::fgXercesSchema, on);
            config.setParameter(XMLUni::fgDOMValidateIfSchema, on);
            config.setParameter(XMLUni::fgXercesSchemaFullChecking, on);
        }
        config.setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(&m_errorHandler));
        confine(config);
        // False means the wrapper does not adopt the source, which is a local object of the
        // caller.
        Wrapper4InputSource input(const_cast<InputSource*>(static_cast<const InputSource*>(source)), false);
        document = m_builder->parse(&input);
    });
    // After a failure m_document stays null and the partial document remains with the builder. A
    // later addElem would then start a new document.
    if (!ran || !document || m_errorHandler.getSawErrors())
        return FALSE;
    m_document = document;
    // The first child need not be the root element; it may be a comment or a processing
    // instruction. Since m_next points to it too, the first findElem also examines it.
    m_current = m_next = document->getFirstChild();
    return TRUE;
}

short KXDom::parseFile(const wchar_t* path, short validate)
{
    if (!path)
        return FALSE;
    short parsed = FALSE;
    // The path is read as a path, never as a URL.
    const bool ran = runs([&] {
        LocalFileInputSource source(path);
        parsed = parse(&source, true, validate);
    });
    return ran ? parsed : FALSE;
}

short KXDom::parseBytes(const unsigned char* bytes, unsigned int length, const wchar_t* id)
{
    if (!bytes && length != 0)
        return FALSE;
    short parsed = FALSE;
    const KXString2X systemId(id ? id : L"");
    const bool ran = runs([&] {
        // The bytes are neither copied nor adopted by the source, so they must stay valid until
        // this call returns.
        MemBufInputSource source(bytes, length, static_cast<const wchar_t*>(systemId), false);
        parsed = parse(&source, false, FALSE);
    });
    return ran ? parsed : FALSE;
}

KXString KXDom::getLastErrorString() const
{
    // Describes the latest parse only, since each parse resets the handler first.
    return m_errorHandler.getSawErrors() ? m_errorHandler.getErrorString() : KXString();
}

// The cursor.

short KXDom::findElem(wchar_t* name)
{
    // The search starts at m_next and ignores case. Among the siblings row, col and ROW, a first
    // search for row finds the first, a second the third, and a third fails.
    for (DOMNode* node = m_next; node && name; node = node->getNextSibling()) {
        if (CompareStringOrdinal(node->getNodeName(), -1, name, -1, TRUE) == CSTR_EQUAL) {
            m_current = node;
            m_next = node->getNextSibling();
            return TRUE;
        }
    }
    // A miss leaves m_current in place but ends the search, so every further call fails until
    // another cursor method sets m_next again.
    m_next = nullptr;
    return FALSE;
}

short KXDom::intoElem()
{
    DOMNode* child = m_current ? m_current->getFirstChild() : nullptr;
    if (!child)
        return FALSE;
    // The child may be a text node, such as the white space before the first element. m_next
    // includes it, so findElem can go on from there.
    m_current = m_next = child;
    return TRUE;
}

short KXDom::outOfElem()
{
    DOMNode* parent = m_current ? m_current->getParentNode() : nullptr;
    if (!parent)
        return FALSE;
    m_current = parent;
    // The search goes on after the parent, so a loop over siblings can step into each one and out
    // again without finding it twice.
    m_next = parent->getNextSibling();
    return TRUE;
}

void KXDom::resetPos()
{
    if (!m_current)
        return;
    DOMNode* parent = m_current->getParentNode();
    // The document node is alone on its level.
    m_current = m_next = parent ? parent->getFirstChild() : m_current;
}

KXString KXDom::getData()
{
    DOMNode* child = m_current ? m_current->getFirstChild() : nullptr;
    // Only the first child counts: text that follows a nested element or a comment is not found,
    // and the result is then empty.
    if (!child || (child->getNodeType() != DOMNode::TEXT_NODE && child->getNodeType() != DOMNode::CDATA_SECTION_NODE))
        return {};
    return X2KXString(child->getNodeValue());
}

KXString KXDom::getAttributeData(wchar_t* name)
{
    DOMNamedNodeMap* attributes = m_current && name ? m_current->getAttributes() : nullptr;
    // The name must match in case, unlike in findElem. A missing attribute and an empty one both
    // give an empty string.
    DOMNode* attribute = attributes ? attributes->getNamedItem(name) : nullptr;
    return attribute ? KXString(X2KXString(attribute->getNodeValue())) : KXString();
}

short KXDom::setAttributeData(const wchar_t* name, const wchar_t* value)
{
    // The cast fails for text and document nodes, which have no attributes to set, and for a null
    // cursor.
    auto* element = dynamic_cast<DOMElement*>(m_current);
    if (!element || !name)
        return FALSE;
    return runs([&] { element->setAttribute(name, value ? value : L""); }) ? TRUE : FALSE;
}

short KXDom::addElem(const wchar_t* name, const wchar_t* value)
{
    if (!name)
        return FALSE;
    // Without a document the new element becomes the root of one, and the cursor is placed on it.
    if (!m_document) {
        XmlDocument* document = nullptr;
        const bool ran = runs([&] {
            document = implementation()->createDocument(nullptr, name, nullptr);
            if (value)
                document->getDocumentElement()->appendChild(document->createTextNode(value));
        });
        // The document may exist although adding its text threw, so it is released here before
        // anything refers to it.
        if (!ran || !document) {
            if (document)
                document->release();
            return FALSE;
        }
        forgetDocument();
        m_document = document;
        m_ownsDocument = true;
        m_current = m_next = document->getDocumentElement();
        return TRUE;
    }
    if (!m_current)
        return FALSE;
    DOMNode* parent = m_current->getParentNode() ? m_current->getParentNode() : m_current;
    // A document can hold only one element at its top level, so with the cursor on the root the
    // new element goes inside the root. Elsewhere it becomes the last sibling of the current node.
    if (parent->getNodeType() == DOMNode::DOCUMENT_NODE)
        parent = m_document->getDocumentElement();
    const bool ran = runs([&] {
        DOMElement* element = m_document->createElement(name);
        parent->appendChild(element);
        if (value)
            element->appendChild(m_document->createTextNode(value));
    });
    if (!ran)
        return FALSE;
    // The cursor stays where it was, but m_next is set anew, so findElem can reach a sibling just
    // added even after an earlier search ran out.
    m_next = m_current->getNextSibling();
    return TRUE;
}

// Serialising.

int KXDom::getDocBytes(unsigned char*& bytes)
{
    // The caller owns the array and frees it with delete[]. On failure it is null and the length
    // is 0.
    bytes = nullptr;
    DOMElement* root = m_document ? m_document->getDocumentElement() : nullptr;
    if (!root)
        return 0;
    int length = 0;
    runs([&] {
        DOMImplementation* ls = implementation();
        const std::unique_ptr<DOMLSSerializer, ReleaseSerializer> writer(ls->createLSSerializer());
        writer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        MemBufFormatTarget target(kInitialDocBytes);
        const std::unique_ptr<DOMLSOutput, ReleaseOutput> output(ls->createLSOutput());
        output->setByteStream(&target);
        // Only the root element is written, so comments beside it are left out. A result over
        // 2147483647 bytes would not fit the returned int and counts as failure.
        if (!writer->write(root, output.get()) ||
            target.getLen() > static_cast<XMLSize_t>(std::numeric_limits<int>::max()))
            return;
        // The target's buffer dies with the target, hence the copy. It has no terminator, so the
        // returned length is needed to read it.
        auto* copy = new unsigned char[target.getLen()];
        std::memcpy(copy, target.getRawBuffer(), target.getLen());
        bytes = copy;
        length = static_cast<int>(target.getLen());
    });
    return length;
}

KXString KXDom::getDocString()
{
    DOMElement* root = m_document ? m_document->getDocumentElement() : nullptr;
    KXString text;
    if (!root)
        return text;
    runs([&] {
        const std::unique_ptr<DOMLSSerializer, ReleaseSerializer> writer(implementation()->createLSSerializer());
        writer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        XMLCh* written = writer->writeToString(root);
        text = X2KXString(written);
        // The library allocated this string, so it must be freed through the library and not with
        // delete.
        XMLString::release(&written);
    });
    return text;
}

KXString KXDom::getDocStringWithEncodingInfo()
{
    KXString text;
    if (!m_document)
        return text;
    runs([&] {
        DOMImplementation* ls = implementation();
        const std::unique_ptr<DOMLSSerializer, ReleaseSerializer> writer(ls->createLSSerializer());
        MemBufFormatTarget target;
        const std::unique_ptr<DOMLSOutput, ReleaseOutput> output(ls->createLSOutput());
        output->setByteStream(&target);
        // The declaration in the result names UTF-8 although the returned string is wide, so
        // whoever saves it has to encode it as UTF-8 for the two to agree.
        output->setEncoding(kUtf8);
        if (!writer->write(m_document, output.get()) ||
            target.getLen() > static_cast<XMLSize_t>(std::numeric_limits<int>::max()))
            return;
        const auto* utf8 = reinterpret_cast<const char*>(target.getRawBuffer());
        const int count = static_cast<int>(target.getLen());
        // The first call only counts the units, which can be fewer than the bytes: a two-byte
        // character becomes one unit. With an explicit count no terminator is included, so
        // ReleaseBuffer is given the length.
        const int units = MultiByteToWideChar(CP_UTF8, 0, utf8, count, nullptr, 0);
        if (units <= 0)
            return;
        wchar_t* buffer = text.GetBuffer(units);
        MultiByteToWideChar(CP_UTF8, 0, utf8, count, buffer, units);
        text.ReleaseBuffer(units);
    });
    return text;
}

} // namespace KXLib300
