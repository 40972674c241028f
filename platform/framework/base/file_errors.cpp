// Which file exception stands for a Win32 error or a structured-storage status.
#include <kxframe/exception.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Maps an operating system error, given as a plain Win32 code or an HRESULT, to a cause of
// CFileException. OsErrorToException first looks for an exact storage status in the small table,
// then strips a storage or Win32 HRESULT down to its low word, and otherwise takes the value as it
// is. The last two routes end in a binary search of kCauses, where an unlisted error becomes
// genericException. ThrowOsError joins this mapping to the throw and keeps the original error
// beside the cause.
struct ErrorCause
{
    // Holds a plain Win32 code in kCauses but a complete, negative HRESULT in kStorageCauses, so
    // the two tables can't be merged.
    LONG error;
    int cause;
};

using Cause = CFileException;

// Sorted by error, for the binary search.
constexpr ErrorCause kCauses[] = {
    {ERROR_SUCCESS, Cause::none},
    {ERROR_FILE_NOT_FOUND, Cause::fileNotFound},
    {ERROR_PATH_NOT_FOUND, Cause::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, Cause::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, Cause::accessDenied},
    {ERROR_INVALID_HANDLE, Cause::invalidFile},
    {ERROR_BAD_FORMAT, Cause::invalidFile},
    {ERROR_INVALID_ACCESS, Cause::accessDenied},
    {ERROR_INVALID_DRIVE, Cause::badPath},
    {ERROR_CURRENT_DIRECTORY, Cause::removeCurrentDir},
    {ERROR_NO_MORE_FILES, Cause::directoryFull},
    {ERROR_WRITE_PROTECT, Cause::accessDenied},
    {ERROR_BAD_UNIT, Cause::hardIO},
    {ERROR_NOT_READY, Cause::hardIO},
    {ERROR_BAD_COMMAND, Cause::hardIO},
    {ERROR_CRC, Cause::hardIO},
    {ERROR_BAD_LENGTH, Cause::hardIO},
    {ERROR_SEEK, Cause::badSeek},
    {ERROR_NOT_DOS_DISK, Cause::invalidFile},
    {ERROR_SECTOR_NOT_FOUND, Cause::hardIO},
    {ERROR_WRITE_FAULT, Cause::hardIO},
    {ERROR_READ_FAULT, Cause::hardIO},
    {ERROR_GEN_FAILURE, Cause::hardIO},
    {ERROR_SHARING_VIOLATION, Cause::sharingViolation},
    {ERROR_LOCK_VIOLATION, Cause::lockViolation},
    {ERROR_WRONG_DISK, Cause::badPath},
    {ERROR_SHARING_BUFFER_EXCEEDED, Cause::tooManyOpenFiles},
    {ERROR_HANDLE_EOF, Cause::endOfFile},
    {ERROR_HANDLE_DISK_FULL, Cause::diskFull},
    {ERROR_BAD_NETPATH, Cause::badPath},
    {ERROR_NETWORK_ACCESS_DENIED, Cause::accessDenied},
    {ERROR_BAD_NET_NAME, Cause::badPath},
    {ERROR_FILE_EXISTS, Cause::accessDenied},
    {ERROR_CANNOT_MAKE, Cause::directoryFull},
    {ERROR_INVALID_PASSWORD, Cause::accessDenied},
    {ERROR_NET_WRITE_FAULT, Cause::hardIO},
    {ERROR_DRIVE_LOCKED, Cause::lockViolation},
    {ERROR_DISK_FULL, Cause::diskFull},
    {ERROR_INVALID_NAME, Cause::badPath},
    {ERROR_NEGATIVE_SEEK, Cause::badSeek},
    {ERROR_SEEK_ON_DEVICE, Cause::badSeek},
    {ERROR_DIR_NOT_EMPTY, Cause::removeCurrentDir},
    {ERROR_BAD_PATHNAME, Cause::badPath},
    {ERROR_LOCK_FAILED, Cause::lockViolation},
    {ERROR_ALREADY_EXISTS, Cause::accessDenied},
    {ERROR_FILENAME_EXCED_RANGE, Cause::badPath},
    {ERROR_DIRECTORY, Cause::badPath},
};

// An entry added out of order would make the binary search miss errors that are listed; this stops
// the build instead.
static_assert(std::ranges::is_sorted(kCauses, {}, &ErrorCause::error));

/// The structured-storage statuses that stand for no Win32 error of their own.
constexpr ErrorCause kStorageCauses[] = {
    {STG_E_INVALIDHEADER, Cause::invalidFile},
    {STG_E_INVALIDNAME, Cause::badPath},
    {STG_E_OLDFORMAT, Cause::invalidFile},
    {STG_E_OLDDLL, Cause::invalidFile},
    {STG_E_DOCFILECORRUPT, Cause::invalidFile},
    {STG_E_NOTFILEBASEDSTORAGE, Cause::invalidFile},
    {STG_E_EXTANTMARSHALLINGS, Cause::genericException},
    {STG_E_REVERTED, Cause::invalidFile},
    {STG_E_INCOMPLETE, Cause::endOfFile},
    {STG_E_TERMINATED, Cause::genericException},
};

int causeOfWin32Error(LONG error)
{
    // The search yields the first entry not less than the error, which may be a larger one or the
    // end, so both are ruled out before its cause is used.
    const auto* found = std::ranges::lower_bound(kCauses, error, {}, &ErrorCause::error);
    return found != std::end(kCauses) && found->error == error ? found->cause : Cause::genericException;
}

} // namespace

// Most storage statuses, like HRESULTs made from Win32 errors, carry the Win32 error in their low word.
int CFileException::OsErrorToException(LONG osError)
{
    // The exact statuses must come first: STG_E_INVALIDHEADER is 0x800300FB, whose low word would
    // pass the next test and be looked up as error 251.
    const auto status = static_cast<HRESULT>(osError);
    for (const ErrorCause& each : kStorageCauses)
        if (each.error == status)
            return each.cause;
    // STG_E_FILENOTFOUND, 0x80030002, is looked up as error 2 and gives fileNotFound. Codes from
    // 0x100 up are storage's own numbers, not Win32 errors, and end as genericException.
    if (HRESULT_FACILITY(status) == FACILITY_STORAGE && FAILED(status) && HRESULT_CODE(status) < 0x100)
        return causeOfWin32Error(HRESULT_CODE(status));
    if (HRESULT_FACILITY(status) == FACILITY_WIN32 && FAILED(status))
        return causeOfWin32Error(HRESULT_CODE(status));
    return causeOfWin32Error(osError);
}

// Does nothing for zero, so a caller can pass on a result without testing it first.
void CFileException::ThrowOsError(LONG osError, const wchar_t* fileName)
{
    if (osError != 0)
        AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}
