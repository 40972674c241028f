// Where the shaping library comes from: it is bound on first use, and the family ships its own copy.
#include <kxlib/kxport.h>
#include <kxlib/regvaluebase.h>
#include <kxlib/winutil.h>

#include <kxsettings.h>

#include <delayimp.h>
#include <shlobj.h>

namespace KXLib300 {

namespace {

constexpr wchar_t kUniscribeName[] = L"usp10.dll";
constexpr char kUniscribeNameA[] = "usp10.dll";
constexpr wchar_t kBinFolderValue[] = L"BINDIR";
constexpr wchar_t kSharedToolsKey[] = LR"(Software\Microsoft\Shared Tools)";
constexpr wchar_t kSharedFilesValue[] = L"SharedFilesDir";
constexpr wchar_t kOfficeFolder[] = LR"(Office10\)";
constexpr wchar_t kCommonOfficeFolder[] = LR"(Microsoft Shared\Office10\)";

KXString withBackslash(KXString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    return folder;
}

/// The folder that a machine-wide text value names, with a backslash behind it; empty when it names none.
KXString registryFolder(const wchar_t* key, const wchar_t* value)
{
    KXString folder;
    if (!KXRegString(HKEY_LOCAL_MACHINE, key, value).get(&folder))
        return {};
    return withBackslash(folder);
}

HINSTANCE loadFrom(const KXString& folder, const wchar_t* rest)
{
    if (folder.IsEmpty())
        return nullptr;
    return ::LoadLibraryW(folder + rest + kUniscribeName);
}

FARPROC WINAPI UniscribeDelayLoadHook(unsigned notification, PDelayLoadInfo info)
{
    if (notification == dliNotePreLoadLibrary && info && info->szDll && ::lstrcmpiA(info->szDll, kUniscribeNameA) == 0)
        return reinterpret_cast<FARPROC>(LoadUniscribe());
    return nullptr;
}

/// Installs the hook before anything can draw text. The delay-load helper owns the variable, so the library sets
/// it rather than defining it.
[[maybe_unused]] const bool hookInstalled = [] {
    __pfnDliNotifyHook2 = UniscribeDelayLoadHook;
    return true;
}();

} // namespace

HINSTANCE LoadUniscribe()
{
    // The family's own copy first, then an office installation's, then the system's.
    if (HINSTANCE module = loadFrom(registryFolder(settings::kSharedKey, kBinFolderValue), L""))
        return module;
    if (HINSTANCE module = loadFrom(registryFolder(kSharedToolsKey, kSharedFilesValue), kOfficeFolder))
        return module;
    KXString common;
    if (GetSpecialFolder(CSIDL_PROGRAM_FILES_COMMON, common))
        if (HINSTANCE module = loadFrom(withBackslash(common), kCommonOfficeFolder))
            return module;
    return ::LoadLibraryW(kUniscribeName);
}

} // namespace KXLib300
