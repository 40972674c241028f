// Error chains, the current chain of a thread, and the functions that report failures into it.
#include <kxlib/kxerrinf.h>
#include <kxlib/kxmodule.h>

#include "core/failure.h"
#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXReturnException, CException)

namespace {

/// Where the calling thread's current chain lives: its state's, else the module's while threads share it; null when
/// the thread keeps none.
struct ChainHome
{
    KX_THREAD_STATE* state = nullptr;
    KXModule* module = nullptr;

    static ChainHome current()
    {
        KXModule* module = KXModule::GetModule();
        if (!module)
            return {};
        if (KX_THREAD_STATE* state = module->getThreadState())
            return {state, nullptr};
        return {nullptr, module->inThreadSafeMode() ? nullptr : module};
    }

    KXErrorChain get() const
    {
        if (state)
            return state->getError();
        return module ? module->getError() : KXErrorChain();
    }

    void set(const KXErrorChain& chain) const
    {
        if (state)
            state->setError(chain);
        else if (module)
            module->setError(chain);
    }
};

/// Makes `code` the newest code of the current chain and returns that chain, also when the thread keeps none.
KXErrorChain bringChainTo(KXReturn code)
{
    const ChainHome home = ChainHome::current();
    if (code == KXRNoError) {
        home.set(KXErrorChain::NoError);
        return KXErrorChain::NoError;
    }
    KXErrorChain chain = home.get();
    if (chain.getCode() == code)
        return chain;
    if (KXErrorInfo* record = KXErrorInfo::NewErrorInfo(code, __LINE__, __FILE_NAME__, chain, nullptr))
        chain = record;
    home.set(chain);
    return chain;
}

/// Puts a record made on top of `previous` in the place of the current chain.
KXReturn storeOnTop(KXReturn code, KXErrorInfo* made, const KXErrorChain& previous)
{
    SetKXErrorChain(made ? KXErrorChain(made) : previous);
    return code;
}

} // namespace

KXErrorChain::KXErrorChain(KXErrorInfo* newest) : m_newest(newest)
{
    if (m_newest)
        m_newest->usingInfo();
}

KXErrorChain::~KXErrorChain()
{
    if (m_newest)
        m_newest->notUsingInfo();
}

KXErrorChain& KXErrorChain::operator=(KXErrorInfo* newest)
{
    if (newest == m_newest)
        return *this;
    if (newest)
        newest->usingInfo();
    if (KXErrorInfo* old = std::exchange(m_newest, newest))
        old->notUsingInfo();
    return *this;
}

KXReturn KXErrorChain::getCode() const
{
    return m_newest ? m_newest->getCode() : KXRNoError;
}

KXReturn KXErrorChain::getFirstCode() const
{
    return m_newest ? m_newest->getFirstCode() : KXRNoError;
}

KXString KXErrorChain::getFirstErrorString() const
{
    return m_newest ? m_newest->getFirstErrorString() : KXString();
}

KXReturn KXErrorChain::findErrorCode(KXString& message) const
{
    if (!m_newest) {
        message.Empty();
        return KXRNoError;
    }
    return m_newest->findErrorCodeWithErrorString(message);
}

KXReturn KXErrorChain::findErrorCode(LANGID language, KXString& message, KXString& detail) const
{
    if (!m_newest) {
        message.Empty();
        detail.Empty();
        return KXRNoError;
    }
    return m_newest->findErrorCodeWithErrorString(language, message, detail);
}

bool KXErrorChain::operator==(const KXErrorChain& other) const
{
    if (m_newest == other.m_newest)
        return true;
    return m_newest && other.m_newest && *m_newest == *other.m_newest;
}

bool KXErrorChain::operator==(KXReturn code) const
{
    return m_newest ? *m_newest == code : code == KXRNoError;
}

bool KXErrorChain::operator==(const KXErrorInfo& record) const
{
    return m_newest && (m_newest == &record || *m_newest == record);
}

KXBool KXErrorChain::log(const wchar_t*) const
{
    return TRUE;
}

KXErrorChain* KXErrorChain::deepCopy() const
{
    KXErrorChain copy;
    for (const KXErrorInfo* record = m_newest; record; record = record->getPrev()) {
        KXErrorInfo* clone = record->clone();
        // On failure clone() hands back an existing record, which must not be relinked.
        if (!clone || !clone->isUnclaimed())
            AfxThrowMemoryException();
        clone->setPrev(copy.m_newest);
        copy = clone;
    }
    return new KXErrorChain(copy);
}

void KXErrorChain::throwException() const
{
    if (!m_newest)
        return;
    if (*this == KXRMemoryFull)
        AfxThrowMemoryException();
    if (*this == KXRLowSystemResources)
        AfxThrowResourceException();
    if (*this == KXRNotImplemented)
        AfxThrowNotSupportedException();

    const KXReturn code = m_newest->getCode();
    if (code >= AENone && code <= AENone + 9)
        AfxThrowArchiveException(static_cast<int>(code - AENone));
    // Only a record of the OLE class carries a status; a plain record with the OLE code travels as itself.
    if (code == KXROleError && m_newest->IsKindOf(RUNTIME_CLASS(KXOleErrorInfo)))
        AfxThrowOleException(static_cast<KXOleErrorInfo*>(m_newest)->getScode());
    if (code >= FENone && code <= FEBadTLVRecord)
        AfxThrowFileException(static_cast<int>(code - FENone), -1, nullptr);
    throw new KXReturnException(*this);
}

namespace {

/// The chain that stands for a framework exception; nothing for an exception of a class this library does not know.
std::optional<KXErrorChain> chainOf(CException* exception)
{
    if (!exception)
        return KXErrorChain::NoError;
    if (exception->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return KXErrorChain::MemoryFull;
    if (exception->IsKindOf(RUNTIME_CLASS(CResourceException)))
        return KXErrorChain::LowSystemResources;
    if (exception->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return KXErrorChain::NotImplemented;
    if (auto* archive = dynamic_cast<CArchiveException*>(exception)) {
        KXRIgnoreError();
        return KXErrorChain(KXErrorInfo::NewErrorInfo(AENone + archive->m_cause, nullptr, L"error"));
    }
    if (auto* file = dynamic_cast<CFileException*>(exception)) {
        KXRIgnoreError();
        return KXErrorChain(KXErrorInfo::NewErrorInfo(FENone + file->m_cause, nullptr, L"error"));
    }
    if (auto* ole = dynamic_cast<COleException*>(exception)) {
        // Like any record that cannot be made, it stands as "out of memory": an empty chain would read as success.
        KXErrorChain chain = KXErrorChain::MemoryFull;
        afx::succeeds([&] { chain = new KXOleErrorInfo(ole->m_sc); });
        return chain;
    }
    if (auto* carried = dynamic_cast<KXReturnException*>(exception))
        return carried->getChain();
    return std::nullopt;
}

} // namespace

KXErrorChain& KXErrorChain::operator=(CException* exception)
{
    if (std::optional<KXErrorChain> chain = chainOf(exception))
        return *this = *chain;
    KX_ASSERT(!"an exception of a known class");
    return *this;
}

KXReturn KXErrorChain::KXReturnFromScode(SCODE status)
{
    if (status == S_OK)
        return KXRNoError;
    if (status == E_OUTOFMEMORY || status == STG_E_INSUFFICIENTMEMORY)
        return KXRMemoryFull;
    return KXRProgrammingError;
}

KXErrorChain GetKXErrorChain()
{
    return ChainHome::current().get();
}

KXErrorChain GetKXErrorChain(KXReturn code)
{
    return bringChainTo(code);
}

KXReturn SetKXErrorChain(const KXErrorChain& chain)
{
    ChainHome::current().set(chain);
    return chain.getCode();
}

void KXRIgnoreError()
{
    SetKXErrorChain(KXErrorChain::NoError);
}

KXReturn KXRStoreError(KXReturn code, unsigned long line, const char* file, KXReturn previous, const wchar_t* detail)
{
    const KXErrorChain chain = bringChainTo(previous);
    return storeOnTop(code, KXErrorInfo::NewErrorInfo(code, line, file, chain, detail), chain);
}

KXReturn KXRStoreError(KXReturn code, unsigned long line, const char* file, const KXErrorChain& previous,
                       const wchar_t* detail)
{
    return storeOnTop(code, KXErrorInfo::NewErrorInfo(code, line, file, previous, detail), previous);
}

KXReturn KXRStoreError(KXReturn code, KXReturn previous, const wchar_t* detail)
{
    const KXErrorChain chain = bringChainTo(previous);
    return storeOnTop(code, KXErrorInfo::NewErrorInfo(code, chain, detail), chain);
}

KXReturn KXRStoreError(KXReturn code, const KXErrorChain& previous, const wchar_t* detail)
{
    return storeOnTop(code, KXErrorInfo::NewErrorInfo(code, previous, detail), previous);
}

namespace {

/// The description of the thread's COM error object, which this takes; after `text` and " :" when `text` is given.
KXString comErrorDetail(const wchar_t* text) noexcept
{
    KXString detail;
    afx::succeeds([&] {
        afx::ComPtr<IErrorInfo> error;
        afx::UniqueBstr description;
        if (GetErrorInfo(0, error.GetAddressOf()) == S_OK && error)
            error->GetDescription(description.put());
        if (text && *text)
            detail = KXString(text) + L" :";
        if (description)
            detail += description.get();
    });
    return detail;
}

} // namespace

KXReturn GetCOMError(KXReturn code, unsigned long line, const char* file, KXReturn previous, const wchar_t* text)
{
    return KXRStoreError(code, line, file, previous, comErrorDetail(text));
}

KXReturn GetCOMError(KXReturn code, unsigned long line, const char* file, const KXErrorChain& previous,
                     const wchar_t* text)
{
    return KXRStoreError(code, line, file, previous, comErrorDetail(text));
}

KXReturn GetCOMError(KXReturn code, KXReturn previous, const wchar_t* text)
{
    return KXRStoreError(code, previous, comErrorDetail(text));
}

KXReturn GetCOMError(KXReturn code, const KXErrorChain& previous, const wchar_t* text)
{
    return KXRStoreError(code, previous, comErrorDetail(text));
}

KXReturn KXRStoreException(CException* exception)
{
    if (std::optional<KXErrorChain> chain = chainOf(exception))
        return SetKXErrorChain(*chain);
    // An exception that this library does not know still means that something failed.
    const KXString detail(exception->GetRuntimeClass()->m_lpszClassName);
    return KXRStoreError(KXRProgrammingError, __LINE__, __FILE_NAME__, KXRNoError, detail);
}

void KXRThrowException(KXReturn code)
{
    GetKXErrorChain(code).throwException();
}

void KXRThrowCurrentError()
{
    GetKXErrorChain().throwException();
}

void throwIfFailed(KXReturn status)
{
    if (status == KXRNoError)
        return;
    KXRThrowCurrentError();
    // The thread keeps no chain, or the code was never recorded: the failure must still not pass as success.
    KXErrorInfo* record = KXErrorInfo::NewErrorInfo(status, __LINE__, __FILE_NAME__, nullptr, nullptr);
    KXErrorChain(record ? record : KXErrorChain::ProgrammingError.getErrorInfo()).throwException();
}

CString KXReturnException::describe() const
{
    KXString message;
    m_chain.findErrorCode(message);
    return message;
}

} // namespace KXLib300
