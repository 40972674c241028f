// What is known of a file beside its content: times, absolute paths, attributes and access-control lists.
#include <kxlib/kxfile.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "persistence/kxchangecurrentdir.h"

#include <kxframe/scoped.h>

#include <cstdlib>
#include <cstring>

namespace KXLib300 {

// Resolves paths against a directory, reads file times, and carries attributes and access-control
// lists from one file to another. A KXChangeCurrentDir moves the current directory for its own
// lifetime; it saves the old one first and does not move at all when that fails, so there is
// always a way back. KXFileInfo owns a malloc block with the security descriptor: getInfo fills it
// from one file, setInfo applies it to another, and copies duplicate it.
KXChangeCurrentDir::KXChangeCurrentDir(const wchar_t* directory)
{
    m_changed = GetCurrentDir(m_strOldCurDir) && directory && SetCurrentDirectoryW(directory);
}

KXChangeCurrentDir::~KXChangeCurrentDir()
{
    // The current directory belongs to the whole process, so other threads see the change until
    // this runs.
    if (m_changed)
        KX_VERIFY(SetCurrentDirectoryW(m_strOldCurDir));
}

bool KXChangeCurrentDir::GetCurrentDir(wchar_t (&directory)[MAX_PATH])
{
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
    // When the buffer is too small the call returns the size it needs and not 0: a directory of
    // 300 characters gives 301, which must count as a failure.
    return length > 0 && length < MAX_PATH;
}

namespace {

/// A file time as a local OLE date, marked invalid when it does not come back unchanged from the conversion.
COleDateTime localDate(const FILETIME& time)
{
    COleDateTime date;
    // Invalid until proven otherwise, so each early return below hands back a date marked as such.
    date.SetStatus(COleDateTime::invalid);
    FILETIME local{};
    SYSTEMTIME split{};
    DATE value = 0;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &split) ||
        !SystemTimeToVariantTime(&split, &value))
        return date;
    date.m_dt = value;
    // An OLE date is a floating-point count of days, so it is converted back and compared down to
    // the second. On a mismatch the value stays in the date but the status remains invalid.
    SYSTEMTIME back{};
    if (VariantTimeToSystemTime(value, &back) && back.wYear == split.wYear && back.wMonth == split.wMonth &&
        back.wDay == split.wDay && back.wHour == split.wHour && back.wMinute == split.wMinute &&
        back.wSecond == split.wSecond)
        date.SetStatus(COleDateTime::valid);
    return date;
}

bool isZero(const FILETIME& time)
{
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

} // namespace

KXBool KXFile::GetTimes(const wchar_t* path, COleDateTime& created, COleDateTime& accessed, COleDateTime& written)
{
    WIN32_FIND_DATAW data{};
    {
        // The directory entry supplies the times without opening the file, so one that another
        // program holds exclusively can still be asked about.
        const afx::Unique<HANDLE, FindClose> search(FindFirstFileW(path, &data));
        if (!search)
            return FALSE;
    }
    const FILETIME& lastWrite = data.ftLastWriteTime;
    // Some file systems keep no creation or access time and report zero; the last write then
    // stands in for it.
    created = localDate(isZero(data.ftCreationTime) ? lastWrite : data.ftCreationTime);
    accessed = localDate(isZero(data.ftLastAccessTime) ? lastWrite : data.ftLastAccessTime);
    written = localDate(lastWrite);
    return TRUE;
}

KXBool KXFile::GetAbsolutePathFromRelativePath(const wchar_t* baseDirectory, const wchar_t* relativePath,
                                               KXString& absolutePath)
{
    if (!KX_VERIFY(baseDirectory != nullptr) || !relativePath)
        return FALSE;
    // _wfullpath resolves against the current directory, hence the switch: base C:\data with
    // ..\logs\a.txt gives C:\logs\a.txt. The file need not exist, but a result that does not fit
    // MAX_PATH fails.
    const KXChangeCurrentDir change(baseDirectory);
    if (!change.changed())
        return FALSE;
    wchar_t full[MAX_PATH] = {};
    if (!_wfullpath(full, relativePath, MAX_PATH))
        return FALSE;
    return afx::succeeds([&] { absolutePath = full; });
}

KXFileInfo::KXFileInfo(const KXFileInfo& other) : m_attributes(other.m_attributes)
{
    if (other.m_descriptor) {
        const DWORD size = GetSecurityDescriptorLength(other.m_descriptor);
        m_descriptor = std::malloc(size);
        if (!m_descriptor)
            AfxThrowMemoryException();
        // GetFileSecurityW delivers a self-relative descriptor, one block without outside
        // pointers, so copying its bytes copies all of it.
        std::memcpy(m_descriptor, other.m_descriptor, size);
    }
}

KXFileInfo& KXFileInfo::operator=(const KXFileInfo& other)
{
    if (this != &other) {
        // The copy is made before anything changes, so running out of memory leaves this object as
        // it was; the old descriptor is freed with the copy.
        KXFileInfo copy(other);
        std::swap(m_attributes, copy.m_attributes);
        std::swap(m_descriptor, copy.m_descriptor);
    }
    return *this;
}

KXFileInfo::~KXFileInfo()
{
    freeDescriptor();
}

void KXFileInfo::freeDescriptor()
{
    std::free(m_descriptor);
    m_descriptor = nullptr;
}

namespace {

// Owner, group and audit list are neither read nor set.
constexpr SECURITY_INFORMATION kDiscretionary = DACL_SECURITY_INFORMATION;

/// 0 for a system without file security, else the recorded FEAccessDenied.
KXReturn securityFailure(DWORD error)
{
    return error == ERROR_CALL_NOT_IMPLEMENTED ? KXRNoError : recordFailure(FEAccessDenied);
}

} // namespace

KXReturn KXFileInfo::getInfo(const wchar_t* path)
{
    // What was saved of another file goes first: a failure must not leave its access-control list for setInfo.
    freeDescriptor();
    m_attributes = GetFileAttributesW(path);
    // The invalid value stays in m_attributes and tells setInfo to skip the attributes; with no
    // descriptor either, setInfo then changes nothing and succeeds.
    if (m_attributes == INVALID_FILE_ATTRIBUTES)
        return recordFailure(FEFileNotFound);
    DWORD needed = 0;
    // Asks for the size only, so failing with ERROR_INSUFFICIENT_BUFFER is the expected outcome
    // and other errors are real ones.
    if (!GetFileSecurityW(path, kDiscretionary, nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return securityFailure(GetLastError());
    void* block = needed ? std::malloc(needed) : nullptr;
    if (!block)
        return recordFailure(FEAccessDenied);
    if (!GetFileSecurityW(path, kDiscretionary, block, needed, &needed)) {
        // Taken before free, which may change the last error.
        const DWORD error = GetLastError();
        std::free(block);
        return securityFailure(error);
    }
    m_descriptor = block;
    return KXRNoError;
}

KXReturn KXFileInfo::setInfo(const wchar_t* path)
{
    constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (m_attributes != INVALID_FILE_ATTRIBUTES) {
        const DWORD own = GetFileAttributesW(path);
        if (own == INVALID_FILE_ATTRIBUTES)
            return recordFailure(FEFileNotFound);
        // Only hidden and system come from the saved file; the rest stays the target's own. A
        // normal target (0x80) with hidden saved (0x02) gives 0x82, and the step below makes it
        // 0x02. A merely hidden target with neither saved gives 0, which is set as normal.
        DWORD attributes = (own & ~kCarried) | (m_attributes & kCarried);
        // The normal attribute stands only alone.
        if (attributes != FILE_ATTRIBUTE_NORMAL)
            attributes &= ~FILE_ATTRIBUTE_NORMAL;
        if (!SetFileAttributesW(path, attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
            return recordFailure(FEAccessDenied);
    }
    // The list goes last, because one that denies writing attributes would make the step above
    // fail. A failure here leaves the attributes already changed.
    if (m_descriptor && !SetFileSecurityW(path, kDiscretionary, m_descriptor))
        return securityFailure(GetLastError());
    return KXRNoError;
}

} // namespace KXLib300
