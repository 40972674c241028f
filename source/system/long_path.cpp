// The long form of a path, from the system where it has the call and from the shell where it has not.
#include "system/long_path.h"

#include "system/windows_version.h"

#include <shlobj.h>

namespace KXLib300 {
namespace {

using LongPathFunction = DWORD(WINAPI*)(const wchar_t* path, wchar_t* buffer, DWORD size);

/// Answers as GetLongPathNameW does, through the desktop shell folder: the length without the terminator, the size
/// that is needed (the length and one) when `buffer` is too small, and 0 when the shell knows no such path.
DWORD WINAPI shellLongPathName(const wchar_t* path, wchar_t* buffer, DWORD size)
{
    wchar_t name[MAX_PATH];
    if (!path || wcscpy_s(name, path) != 0)
        return 0;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop)
        return 0;
    ITEMIDLIST* items = nullptr;
    wchar_t full[MAX_PATH] = {};
    const bool found = SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, name, nullptr, &items, nullptr)) &&
                       items && SHGetPathFromIDListW(items, full);
    CoTaskMemFree(items);
    desktop->Release();
    if (!found)
        return 0;
    const auto length = static_cast<DWORD>(wcslen(full));
    if (length + 1 > size)
        return length + 1;
    wcscpy_s(buffer, size, full);
    return length;
}

/// The system's call on the NT family from Windows 2000 on, the shell's answer before. Asked on each call rather
/// than once, so that the tests can present an older system; the version itself is kept for the process.
LongPathFunction longPathFunction()
{
    const OSVERSIONINFOW version = windowsVersion();
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 5) {
        const HMODULE kernel = GetModuleHandleW(L"KERNEL32.DLL");
        if (const auto function = kernel ? reinterpret_cast<LongPathFunction>(
                                               reinterpret_cast<void*>(GetProcAddress(kernel, "GetLongPathNameW")))
                                         : nullptr)
            return function;
    }
    return &shellLongPathName;
}

} // namespace

KXString longPathName(const wchar_t* path)
{
    if (!path)
        return KXString();
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = longPathFunction()(path, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return KXString(path);
    return KXString(buffer, static_cast<int>(length));
}

} // namespace KXLib300
