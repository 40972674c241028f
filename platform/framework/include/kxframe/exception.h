// The framework's exceptions. They are thrown by pointer, and whoever catches one deletes it:
//
//     } catch (CException* thrown) {
//         const afx::CaughtException exception(thrown);
//
// The framework installs a new-handler, so a failed `new` throws CMemoryException*, never std::bad_alloc.
#pragma once

#include <kxframe/object.h>
#include <kxframe/string.h>

#include <memory>

/// The base of every framework exception. Delete frees an exception made on the heap and leaves one made with
/// `autoDelete` FALSE, such as the one static memory exception, alone; so a catcher calls Delete, never delete.
class KXFRAME_API CException : public CObject
{
    DECLARE_DYNAMIC(CException)

    /// An exception that does not live on the heap passes FALSE.
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

    void Delete();

    /// Writes a terminated description for the user, cut to `capacity` units. FALSE, and empty, when there is none.
    virtual BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const;

    /// Shows the description, else the string `messageId`, in a message box and returns the user's answer.
    virtual int ReportError(UINT style = MB_OK, UINT messageId = 0);

protected:
    /// The text behind GetErrorMessage.
    virtual CString describe() const;

private:
    BOOL m_bAutoDelete;
};

/// Memory ran out. The framework throws one static object, so throwing it allocates nothing.
class KXFRAME_API CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)

    using CException::CException;
    BOOL GetErrorMessage(wchar_t* buffer, UINT capacity, UINT* helpContext = nullptr) const override;
};

/// Windows could not supply a handle or a resource.
class KXFRAME_API CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)

protected:
    CString describe() const override;
};

/// The operation is not offered by the object.
class KXFRAME_API CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)

protected:
    CString describe() const override;
};

/// An argument was outside what the call accepts.
class KXFRAME_API CInvalidArgException : public CException
{
    DECLARE_DYNAMIC(CInvalidArgException)

protected:
    CString describe() const override;
};

/// Abandons an operation whose failure the user has already been told of.
class KXFRAME_API CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
};

/// A file operation failed: the cause, the system's error and the file's name.
class KXFRAME_API CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)

    /// Status codes are made from these values, so they are fixed.
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, const wchar_t* fileName = nullptr);

    /// The cause for a Win32 error or for a structured-storage status (STG_E_...).
    static int OsErrorToException(LONG osError);
    /// Throws for `osError` unless it is 0.
    static void ThrowOsError(LONG osError, const wchar_t* fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString describe() const override;
};

/// An archive failed by itself: wrong direction, end of data or a damaged object tag.
class KXFRAME_API CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)

    /// Status codes are made from these values, so they are fixed.
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull
    };

    explicit CArchiveException(int cause = none, const wchar_t* fileName = nullptr);

    int m_cause;
    CString m_strFileName;

protected:
    CString describe() const override;
};

/// An OLE call failed with the status `m_sc`.
class KXFRAME_API COleException : public CException
{
    DECLARE_DYNAMIC(COleException)

    explicit COleException(SCODE status = S_OK) : m_sc(status) {}

    /// The OLE status that best stands for any exception; for the edge of a COM method.
    static SCODE Process(const CException* exception);

    SCODE m_sc;

protected:
    CString describe() const override;
};

/// Allocates nothing.
[[noreturn]] KXFRAME_API void AfxThrowMemoryException();
[[noreturn]] KXFRAME_API void AfxThrowResourceException();
[[noreturn]] KXFRAME_API void AfxThrowNotSupportedException();
[[noreturn]] KXFRAME_API void AfxThrowInvalidArgException();
[[noreturn]] KXFRAME_API void AfxThrowUserException();
[[noreturn]] KXFRAME_API void AfxThrowFileException(int cause, LONG osError = -1, const wchar_t* fileName = nullptr);
[[noreturn]] KXFRAME_API void AfxThrowArchiveException(int cause, const wchar_t* fileName = nullptr);
[[noreturn]] KXFRAME_API void AfxThrowOleException(SCODE status);

namespace afx {

/// Gives a caught framework exception back through its Delete, which leaves the framework's static ones alone.
struct DeleteException
{
    void operator()(CException* exception) const { exception->Delete(); }
};

using CaughtException = std::unique_ptr<CException, DeleteException>;

/// Runs `action` and tells whether it ended without a framework exception, which is dropped.
template <class Action>
bool succeeds(Action&& action)
{
    try {
        action();
        return true;
    } catch (CException* exception) {
        exception->Delete();
        return false;
    }
}

/// Runs the body of a COM method, which returns its status, and turns any exception into a status.
template <class Body>
HRESULT comMethod(Body&& body) noexcept
{
    try {
        return body();
    } catch (CException* thrown) {
        return COleException::Process(CaughtException(thrown).get());
    } catch (...) {
        return E_UNEXPECTED;
    }
}

/// The system's text for a Win32 error or an OLE status, as it stands; empty when there is none.
KXFRAME_API CString systemMessage(DWORD code);

} // namespace afx
