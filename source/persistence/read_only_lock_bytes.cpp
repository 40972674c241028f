// A compound file's bytes read straight from a file opened for reading only.
#include "persistence/read_only_lock_bytes.h"

namespace KXLib300 {

namespace {

// Serves ILockBytes calls from a Win32 file handle that the constructor opens and the destructor
// closes. The methods check the handle or the pointers they are given and pass the work to free
// functions, which set the file pointer and then transfer, so two calls must not overlap on one
// object. System errors come back through lastError, which gives S_OK when no error code is set;
// its callers turn that into E_FAIL, so that a failed call is not reported as a success. The
// object deletes itself when its reference count returns to 0.
HRESULT lastError()
{
    const DWORD error = GetLastError();
    return error == 0 ? S_OK : HRESULT_FROM_WIN32(error);
}

} // namespace

ReadOnlyFileLockBytes::ReadOnlyFileLockBytes(const wchar_t* name, HRESULT* result)
    : m_file(
          CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
{
    // Asked for straight after the open, before another system call can replace the thread's error
    // code.
    const HRESULT status = m_file == INVALID_HANDLE_VALUE ? lastError() : S_OK;
    if (result)
        *result = m_file == INVALID_HANDLE_VALUE && status == S_OK ? E_FAIL : status;
}

ReadOnlyFileLockBytes::~ReadOnlyFileLockBytes()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

HRESULT ReadOnlyFileLockBytes::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ILockBytes) {
        *object = static_cast<ILockBytes*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ReadOnlyFileLockBytes::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

// `left` is a local copy because the object may be gone by the return. With a count that starts at
// 0, one AddRef and one Release already delete it.
ULONG ReadOnlyFileLockBytes::Release()
{
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

namespace {

// The transfers run under a structured handler: a bad buffer from the caller gives E_FAIL, not a crash. They hold
// no object that needs unwinding.

HRESULT readAt(HANDLE file, ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* bytesRead)
{
    __try {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset.QuadPart);
        DWORD got = 0;
        // Reading at or past the end of the file is a success with fewer bytes or none: 200 bytes
        // asked for at 900 in a 1000-byte file give 100 and S_OK.
        if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !ReadFile(file, buffer, count, &got, nullptr))
            return lastError() == S_OK ? E_FAIL : lastError();
        if (bytesRead)
            *bytesRead = got;
        return S_OK;
    } __except (EXCEPTION_EXECUTE_HANDLER) {
        return E_FAIL;
    }
}

HRESULT writeAt(HANDLE file, ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* bytesWritten)
{
    __try {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset.QuadPart);
        DWORD written = 0;
        if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
            !WriteFile(file, buffer, count, &written, nullptr))
            return lastError() == S_OK ? E_FAIL : lastError();
        if (bytesWritten)
            *bytesWritten = written;
        // A write that succeeds but falls short is reported as a full medium, with the count
        // already stored for the caller.
        return written == count ? S_OK : STG_E_MEDIUMFULL;
    } __except (EXCEPTION_EXECUTE_HANDLER) {
        return E_FAIL;
    }
}

// The size is set by moving the file pointer there and ending the file at it. SetEndOfFile needs
// write access, so the read-only handle gets the system's error. No structured handler is needed,
// as no caller memory is touched.
HRESULT setSize(HANDLE file, ULARGE_INTEGER size)
{
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size.QuadPart);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
        return lastError() == S_OK ? E_FAIL : lastError();
    return S_OK;
}

HRESULT stat(HANDLE file, STATSTG* statistics)
{
    __try {
        *statistics = STATSTG{};
        statistics->type = STGTY_STREAM; // what readers of this object have always been told
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size) ||
            !GetFileTime(file, &statistics->ctime, &statistics->atime, &statistics->mtime))
            return lastError() == S_OK ? E_FAIL : lastError();
        // Clearing the structure first left the name null, so the caller has no string to free.
        statistics->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
        return S_OK;
    } __except (EXCEPTION_EXECUTE_HANDLER) {
        return E_FAIL;
    }
}

} // namespace

HRESULT ReadOnlyFileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* bytesRead)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return E_POINTER;
    // Cleared first because readAt stores a count only on success; a failed read thus reports 0
    // bytes.
    if (bytesRead)
        *bytesRead = 0;
    return readAt(m_file, offset, buffer, count, bytesRead);
}

HRESULT ReadOnlyFileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* bytesWritten)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return E_POINTER;
    if (bytesWritten)
        *bytesWritten = 0;
    return writeAt(m_file, offset, buffer, count, bytesWritten);
}

HRESULT ReadOnlyFileLockBytes::Flush()
{
    // Nothing can be pending on a handle opened for reading, so only the handle itself is checked.
    return m_file == INVALID_HANDLE_VALUE ? E_POINTER : S_OK;
}

HRESULT ReadOnlyFileLockBytes::SetSize(ULARGE_INTEGER size)
{
    return m_file == INVALID_HANDLE_VALUE ? E_POINTER : setSize(m_file, size);
}

HRESULT ReadOnlyFileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return S_OK;
}

HRESULT ReadOnlyFileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return S_OK;
}

HRESULT ReadOnlyFileLockBytes::Stat(STATSTG* statistics, DWORD)
{
    if (!statistics)
        return E_POINTER;
    // The flag only chooses whether a name is wanted, and none is given either way. A file that
    // did not open fails inside, at the size query.
    return stat(m_file, statistics);
}

} // namespace KXLib300
