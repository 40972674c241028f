// Which Windows the library runs on, and the folder of the current module.
#include <kxlib/winutil.h>

#include "system/windows_version.h"

#include <kxframe/module_state.h>

#include <atomic>

namespace KXLib300 {
namespace {

enum class CacheState
{
    empty,
    filling,
    filled
};

/// Both are constant-initialised, so that a global of any stage may ask for the version while the library loads.
constinit std::atomic<WindowsVersionSource> versionSource{nullptr};
constinit std::atomic<CacheState> cacheState{CacheState::empty};
/// Written once, by the thread that moved the state from empty to filling; read only once the state is filled.
constinit OSVERSIONINFOW cachedVersion{};

OSVERSIONINFOW askSystem()
{
    OSVERSIONINFOW record{};
    record.dwOSVersionInfoSize = sizeof record;
    const WindowsVersionSource source = versionSource.load();
    if (!(source ? source : &GetVersionExW)(&record))
        return {};
    return record;
}

} // namespace

OSVERSIONINFOW windowsVersion()
{
    if (cacheState.load(std::memory_order_acquire) == CacheState::filled)
        return cachedVersion;
    const OSVERSIONINFOW record = askSystem();
    if (record.dwOSVersionInfoSize == 0)
        return record;
    CacheState expected = CacheState::empty;
    if (cacheState.compare_exchange_strong(expected, CacheState::filling, std::memory_order_acquire)) {
        cachedVersion = record;
        cacheState.store(CacheState::filled, std::memory_order_release);
    }
    return record;
}

WindowsVersionSource SetWindowsVersionSource(WindowsVersionSource source)
{
    const WindowsVersionSource previous = versionSource.exchange(source);
    cacheState.store(CacheState::empty, std::memory_order_release);
    return previous;
}

BOOL IsWindowsNT()
{
    return windowsVersion().dwPlatformId == VER_PLATFORM_WIN32_NT;
}

BOOL IsWindows95()
{
    return windowsVersion().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

BOOL IsWindows2000()
{
    const OSVERSIONINFOW version = windowsVersion();
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5;
}

void InitForWindows9x() {}

KXString GetCurModuleDirectory()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(AfxGetInstanceHandle(), path, MAX_PATH);
    // A name that filled the buffer may have been cut, and its folder would be another one.
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::wstring_view name(path, length);
    // The system gives a module's full path, so its folder ends at the last separator.
    const size_t folderEnd = name.find_last_of(L"\\/");
    if (folderEnd == std::wstring_view::npos)
        return {};
    return KXString(path, static_cast<int>(folderEnd + 1));
}

} // namespace KXLib300
