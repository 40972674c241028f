// Error records and chains: the library's account of why an operation failed.
//
// Every thread has a current chain: that of its thread state; without one, the module's while thread-safe mode is off;
// otherwise none, and errors are only returned as codes. A chain and its records belong to one thread at a time.
#pragma once

#include <kxframe/exception.h>
#include <kxlib/kxstring.h>

class CWnd;

namespace KXLib300 {

class KXErrorChain;

/// One failure, linked to the older one that caused it. Chains and newer records hold counted references on it.
class KXLIB_API KXErrorInfo : public CObject
{
    DECLARE_DYNAMIC(KXErrorInfo)

    /// A new record has no reference yet; it takes one on `previous`.
    KXErrorInfo(KXReturn code, unsigned long line, const char* file, KXErrorInfo* previous, const wchar_t* detail);
    KXErrorInfo(KXReturn code, KXErrorInfo* previous, const wchar_t* detail);
    ~KXErrorInfo() override;

    /// Log the error, unless it is an expected outcome such as the end of a file, and make its record.
    /// Code 0 gives null. When memory runs out the result is `previous`, or else the static out-of-memory record.
    static KXErrorInfo* NewErrorInfo(KXReturn code, unsigned long line, const char* file, KXErrorInfo* previous,
                                     const wchar_t* detail);
    static KXErrorInfo* NewErrorInfo(KXReturn code, KXErrorInfo* previous, const wchar_t* detail);
    static KXErrorInfo* NewErrorInfo(KXReturn code, unsigned long line, const char* file, const KXErrorChain& previous,
                                     const wchar_t* detail);
    static KXErrorInfo* NewErrorInfo(KXReturn code, const KXErrorChain& previous, const wchar_t* detail);

    /// A record like this one, on the same previous record, made and logged as a new error.
    virtual KXErrorInfo* clone() const;

    void usingInfo();
    /// The last release deletes the record.
    void notUsingInfo();

    void setPrev(KXErrorInfo* previous);
    KXErrorInfo* getPrev() const { return m_previous; }
    KXReturn getCode() const { return m_code; }
    const KXString& getFileName() const { return m_fileName; }
    unsigned long getLineNum() const { return m_line; }
    /// The code of the oldest record.
    KXReturn getFirstCode() const;

    /// Whether the code, or any code of the other chain, occurs here or in an older record.
    bool operator==(KXReturn code) const;
    bool operator==(const KXErrorInfo& other) const;

    /// Kept for hosts that call it; records are logged when they are made.
    KXBool log(const wchar_t* text) const;

    /// The code's message, with the detail on a line of its own unless the message already shows it.
    /// Empty when the code has no message.
    KXString getErrorString() const;
    KXString getErrorString(LANGID language) const;
    /// That added line alone.
    KXString getErrorDetailString(LANGID language) const;
    /// The detail when there is one, else getErrorString.
    KXString getCurrentErrorString() const;
    KXString getFirstErrorString() const;
    /// The code and text of the oldest record that has a text; without one, this record's code and empty texts.
    KXReturn findErrorCodeWithErrorString(KXString& message) const;
    KXReturn findErrorCodeWithErrorString(LANGID language, KXString& message, KXString& detail) const;

    /// Show a message box for this record, or for it and each older one. Silent mode hides only "out of memory".
    void displayError(CWnd* window) const;
    void displayChain(CWnd* window) const;

protected:
    struct StaticRecord
    {};
    /// A record that ignores references, so that all threads may share it and none deletes it. Built before any
    /// code runs, so that the predefined chains are usable from every static initialiser.
    constexpr KXErrorInfo(KXReturn code, StaticRecord)
        : m_code(code), m_previous(nullptr), m_line(0), referenceCount(1), m_static(true)
    {}

private:
    friend class KXErrorChain;

    const KXErrorInfo& oldest() const;
    /// Made just now, and still held by nobody.
    bool isUnclaimed() const { return !m_static && referenceCount == 0; }

    KXReturn m_code;
    KXErrorInfo* m_previous;
    KXString m_fileName;
    unsigned long m_line;
    KXString m_detail;
    short referenceCount = 0;
    bool m_static = false;
};

/// A record with the code KXROleError that carries an OLE status; its detail is the system's text for it.
class KXLIB_API KXOleErrorInfo : public KXErrorInfo
{
    DECLARE_DYNAMIC(KXOleErrorInfo)

    explicit KXOleErrorInfo(SCODE status);

    KXErrorInfo* clone() const override;
    SCODE getScode() const { return m_status; }

    /// The oldest such record of the chain; null when there is none.
    static KXOleErrorInfo* FindOleErrorInfo(const KXErrorChain& chain);

private:
    SCODE m_status;
};

/// A reference on the newest record of a chain; empty means no error.
class KXLIB_API KXErrorChain
{
public:
    static const KXErrorChain NoError;
    static const KXErrorChain NotImplemented;
    static const KXErrorChain MemoryFull;
    static const KXErrorChain LowSystemResources;
    static const KXErrorChain ProgrammingError;
    static const KXErrorChain UserCancelled;
    static const KXErrorChain BadSchema;

    constexpr KXErrorChain() = default;
    KXErrorChain(const KXErrorChain& other) : KXErrorChain(other.m_newest) {}
    explicit KXErrorChain(KXErrorInfo* newest);
    ~KXErrorChain();

    KXErrorChain& operator=(const KXErrorChain& other)
    {
        if (this != &other)
            *this = other.m_newest;
        return *this;
    }
    KXErrorChain& operator=(KXErrorInfo* newest);
    /// Describes a framework exception, which stays the caller's. A file or archive exception also clears the current
    /// chain; one of an unknown class leaves this chain as it was. A record that cannot be made gives MemoryFull.
    KXErrorChain& operator=(CException* exception);

    KXErrorInfo* getErrorInfo() const { return m_newest; }
    /// The newest and the oldest code; 0 when empty.
    KXReturn getCode() const;
    KXReturn getFirstCode() const;
    KXString getFirstErrorString() const;
    /// KXErrorInfo::findErrorCodeWithErrorString; an empty chain gives 0 and empty texts.
    KXReturn findErrorCode(KXString& message) const;
    KXReturn findErrorCode(LANGID language, KXString& message, KXString& detail) const;

    /// Equal means sharing a code. An empty chain equals only an empty chain and code 0.
    bool operator==(const KXErrorChain& other) const;
    bool operator==(KXReturn code) const;
    bool operator==(const KXErrorInfo& record) const;

    /// Kept for hosts that call them; they do nothing.
    void ignoreErrors() const {}
    KXBool log(const wchar_t* text) const;

    /// A chain of clones that shares no record with this one, in reverse order. The caller deletes it. Throws the
    /// memory exception when memory runs out.
    KXErrorChain* deepCopy() const;

    /// Throws the framework exception that stands for the chain; an empty chain throws nothing.
    void throwException() const;
    void displayChain(CWnd* window) const;

    /// 0, KXRMemoryFull, or KXRProgrammingError for every other status.
    static KXReturn KXReturnFromScode(SCODE status);

private:
    struct StaticRecord
    {};
    constexpr KXErrorChain(KXErrorInfo* record, StaticRecord) : m_newest(record) {}

    KXErrorInfo* m_newest = nullptr;
};

KXLIB_API KXErrorChain GetKXErrorChain();
/// First makes `code` the newest code of the current chain: 0 clears the chain, another code is pushed unless it is
/// the newest already.
KXLIB_API KXErrorChain GetKXErrorChain(KXReturn code);
/// Returns the chain's newest code.
KXLIB_API KXReturn SetKXErrorChain(const KXErrorChain& chain);
KXLIB_API void KXRIgnoreError();

/// Record `code` on top of GetKXErrorChain(previous), so that 0 starts a fresh chain, or on top of a given chain, and
/// make the result the current chain. They never fail, and return `code`.
KXLIB_API KXReturn KXRStoreError(KXReturn code, unsigned long line, const char* file, KXReturn previous,
                                 const wchar_t* detail);
KXLIB_API KXReturn KXRStoreError(KXReturn code, unsigned long line, const char* file, const KXErrorChain& previous,
                                 const wchar_t* detail);
KXLIB_API KXReturn KXRStoreError(KXReturn code, KXReturn previous, const wchar_t* detail);
KXLIB_API KXReturn KXRStoreError(KXReturn code, const KXErrorChain& previous, const wchar_t* detail);

/// KXRStoreError with the description of the thread's COM error object as detail, after `text` and " :" when `text`
/// is not empty. The error object is taken, so a second call finds none.
KXLIB_API KXReturn GetCOMError(KXReturn code, unsigned long line, const char* file, KXReturn previous,
                               const wchar_t* text);
KXLIB_API KXReturn GetCOMError(KXReturn code, unsigned long line, const char* file, const KXErrorChain& previous,
                               const wchar_t* text);
KXLIB_API KXReturn GetCOMError(KXReturn code, KXReturn previous, const wchar_t* text);
KXLIB_API KXReturn GetCOMError(KXReturn code, const KXErrorChain& previous, const wchar_t* text);

/// Makes an exception the current chain and returns its code: KXRProgrammingError for one of an unknown class, and
/// 0 only for null. The caller still deletes the exception.
KXLIB_API KXReturn KXRStoreException(CException* exception);
/// Throws for GetKXErrorChain(code); with 0 it clears the current chain and returns.
KXLIB_API void KXRThrowException(KXReturn code);
/// Shows GetKXErrorChain(code), then clears the current chain.
KXLIB_API void DisplayErrorChain(KXReturn code, CWnd* window = nullptr);

} // namespace KXLib300
