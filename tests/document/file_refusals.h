// Stand-ins for the file calls of a save, for ImportPatch: a move and a copy that are refused, and an open that is
// refused for one file.
#pragma once

#include <kxframe/string.h>

namespace doctest {

inline BOOL WINAPI refuseMove(LPCWSTR, LPCWSTR, DWORD)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

inline BOOL WINAPI refuseCopy(LPCWSTR, LPCWSTR, BOOL)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

/// The file that `refuseOpen` will not open.
inline CString refusedPath;

inline HANDLE WINAPI refuseOpen(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model)
{
    if (refusedPath.CompareNoCase(name) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name, access, share, security, disposition, flags, model);
}

} // namespace doctest
