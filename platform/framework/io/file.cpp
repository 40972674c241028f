// Files on disk.
#include <kxframe/file.h>

#include <kxframe/scoped.h>

#include <utility>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

DWORD accessOf(UINT flags)
{
    switch (flags & 0x3) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD sharingOf(UINT flags)
{
    switch (flags & 0x70) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: // compatibility and exclusive
        return 0;
    }
}

DWORD dispositionOf(UINT flags)
{
    if (!(flags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

DWORD attributesOf(UINT flags)
{
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (flags & CFile::osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (flags & CFile::osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (flags & CFile::osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (flags & CFile::osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
    return attributes;
}

[[noreturn]] void throwLastErrorFor(const wchar_t* path)
{
    const LONG osError = static_cast<LONG>(GetLastError());
    AfxThrowFileException(osError ? CFileException::OsErrorToException(osError) : CFileException::genericException,
                          osError, path);
}

} // namespace

CFile::CFile(const wchar_t* path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, path);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(const wchar_t* path, UINT openFlags, CFileException* error)
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, (openFlags & modeNoInherit) ? FALSE : TRUE};
    const HANDLE file = CreateFileW(path, accessOf(openFlags), sharingOf(openFlags), &security,
                                    dispositionOf(openFlags), attributesOf(openFlags), nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const LONG osError = static_cast<LONG>(GetLastError());
        if (error) {
            error->m_cause = CFileException::OsErrorToException(osError);
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    m_hFile = file;
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    return TRUE;
}

void CFile::throwLastError() const
{
    throwLastErrorFor(m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) {
        if (GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE)
            return 0;
        throwLastError();
    }
    return got;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr))
        throwLastError();
    if (written < count)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (from > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    if (!SetFilePointerEx(m_hFile, distance, &position, from))
        throwLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(m_hFile, {}, &position, FILE_CURRENT))
        throwLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(m_hFile, &length))
        throwLastError();
    return static_cast<ULONGLONG>(length.QuadPart);
}

void CFile::SetLength(ULONGLONG length)
{
    const ULONGLONG position = GetPosition();
    Seek(static_cast<LONGLONG>(length), begin);
    const BOOL done = SetEndOfFile(m_hFile);
    const DWORD error = GetLastError();
    Seek(static_cast<LONGLONG>(position), begin);
    if (!done) {
        SetLastError(error);
        throwLastError();
    }
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        throwLastError();
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const HANDLE file = std::exchange(m_hFile, hFileNull);
    const BOOL closeIt = std::exchange(m_bCloseOnDelete, FALSE);
    m_strFileName.Empty();
    if (closeIt && !CloseHandle(file))
        throwLastError();
}

void CFile::Abort()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        const afx::KeepLastError keep;
        CloseHandle(m_hFile);
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CFile::Duplicate() const
{
    HANDLE copy = nullptr;
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, m_hFile, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throwLastError();
    auto* file = new CFile(copy);
    file->m_bCloseOnDelete = TRUE;
    file->m_strFileName = m_strFileName;
    return file;
}

CString CFile::GetFileName() const
{
    const CString path = GetFilePath();
    const size_t separator = path.View().find_last_of(L"\\/:");
    return separator == std::wstring_view::npos ? path : path.Mid(static_cast<int>(separator) + 1);
}

BOOL CFile::GetStatus(const wchar_t* path, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return FALSE;
    status.m_ctime = data.ftCreationTime;
    status.m_atime = data.ftLastAccessTime;
    status.m_mtime = data.ftLastWriteTime;
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = data.dwFileAttributes;
    if (!GetFullPathNameW(path, MAX_PATH, status.m_szFullName, nullptr))
        status.m_szFullName[0] = L'\0';
    return TRUE;
}

void CFile::Remove(const wchar_t* path)
{
    if (!DeleteFileW(path))
        throwLastErrorFor(path);
}

void CFile::Rename(const wchar_t* oldPath, const wchar_t* newPath)
{
    if (!MoveFileW(oldPath, newPath))
        throwLastErrorFor(oldPath);
}
