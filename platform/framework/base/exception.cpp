// The framework's exceptions, their descriptions and the throwing functions.
#include <kxframe/app.h>
#include <kxframe/exception.h>
#include <kxframe/module_state.h>
#include <kxframe/scoped.h>

#include <algorithm>

// Raises the framework's failures as exceptions thrown by pointer, and turns a caught exception
// into text or an OLE status. The AfxThrow functions make the objects, and a handler disposes of
// one through Delete, which spares the shared memory exception. For text, ReportError calls
// GetErrorMessage, which copies out what describe yields, cut to the caller's buffer. The memory
// exception goes round describe and reads its string where it lies. Process gives callers that
// need a status code an SCODE instead.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)

namespace {

CString frameworkString(UINT id)
{
    return CString(AfxFindString(id));
}

/// Copies `text` into the caller's buffer, cut to fit; FALSE, and empty, when there is nothing to copy.
BOOL copyOut(std::wstring_view text, wchar_t* buffer, UINT capacity, UINT* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || capacity == 0)
        return FALSE;
    // One unit is kept for the terminator, so with a capacity of 4 "abcdef" becomes "abc". A text
    // that was cut still counts as success.
    const size_t length = std::min<size_t>(text.size(), capacity - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = L'\0';
    return !text.empty();
}

/// The text of a cause, whose strings follow one another from `first`, naming the file.
CString describeCause(UINT first, int cause, int causes, const CString& fileName)
{
    // A cause outside 0 to causes - 1 would select a string beyond the list, so it takes the
    // general text at first + 1.
    if (cause < 0 || cause >= causes)
        cause = 1; // genericException in both lists
    CString result;
    AfxFormatString1(result, first + cause, fileName.IsEmpty() ? frameworkString(AFX_IDS_UNNAMED_FILE) : fileName);
    return result;
}

} // namespace

// Handlers must use this instead of a plain delete, because the memory exception is a static
// object and must outlive every throw.
void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CString CException::describe() const
{
    return {};
}

BOOL CException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    return copyOut(describe().View(), buffer, capacity, helpContext);
}

// Text from the exception itself wins; messageId is used only when GetErrorMessage returns FALSE,
// and zero there selects the framework's default message. The buffer limits the text to 511 units.
int CException::ReportError(UINT style, UINT messageId)
{
    wchar_t message[512];
    if (GetErrorMessage(message, static_cast<UINT>(std::size(message))))
        return AfxMessageBox(message, style);
    return AfxMessageBox(messageId ? messageId : AFX_IDS_NO_ERROR_AVAILABLE, style);
}

// Reports without allocating: the text stays in its module until it is copied out.
BOOL CMemoryException::GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext) const
{
    return copyOut(AfxFindString(AFX_IDS_MEMORY_EXCEPTION), buffer, capacity, helpContext);
}

CString CResourceException::describe() const
{
    return frameworkString(AFX_IDS_RESOURCE_EXCEPTION);
}

CString CNotSupportedException::describe() const
{
    return frameworkString(AFX_IDS_NOT_SUPPORTED_EXCEPTION);
}

CString CInvalidArgException::describe() const
{
    return frameworkString(AFX_IDS_INVALID_ARG_EXCEPTION);
}

CFileException::CFileException(int cause, LONG osError, const wchar_t* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{}

CString CFileException::describe() const
{
    return describeCause(AFX_IDP_FILE_NONE, m_cause, endOfFile + 1, m_strFileName);
}

CArchiveException::CArchiveException(int cause, const wchar_t* fileName) : m_cause(cause), m_strFileName(fileName) {}

CString CArchiveException::describe() const
{
    return describeCause(AFX_IDP_ARCH_NONE, m_cause, bufferFull + 1, m_strFileName);
}

CString COleException::describe() const
{
    return afx::systemMessage(static_cast<DWORD>(m_sc));
}

// An OLE exception gives back its own status unchanged. A null pointer fails each cast and so ends
// as E_UNEXPECTED, like any exception type not tested here.
SCODE COleException::Process(const CException* exception)
{
    if (const auto* ole = dynamic_cast<const COleException*>(exception))
        return ole->m_sc;
    if (dynamic_cast<const CMemoryException*>(exception))
        return E_OUTOFMEMORY;
    if (dynamic_cast<const CNotSupportedException*>(exception))
        return E_NOTIMPL;
    if (dynamic_cast<const CInvalidArgException*>(exception))
        return E_INVALIDARG;
    // Only a positive code is a plain Win32 error that can be wrapped: 5 becomes 0x80070005. Zero
    // or a negative value falls through to E_UNEXPECTED.
    if (const auto* file = dynamic_cast<const CFileException*>(exception); file && file->m_lOsError > 0)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(file->m_lOsError));
    return E_UNEXPECTED;
}

void AfxThrowMemoryException()
{
    // One static object serves each throw, so reporting exhausted memory needs no heap allocation.
    // FALSE keeps Delete from freeing it.
    static CMemoryException exception(FALSE);
    throw &exception;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowFileException(int cause, LONG osError, const wchar_t* fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const wchar_t* fileName)
{
    throw new CArchiveException(cause, fileName);
}

void AfxThrowOleException(SCODE status)
{
    throw new COleException(status);
}

CString afx::systemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Windows allocates the buffer, so the owner takes it before the copy is made and frees it
    // even if that copy throws.
    const afx::UniqueLocal<wchar_t> owner(text);
    return length ? CString(text, static_cast<int>(length)) : CString();
}
