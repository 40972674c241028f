// Which Windows the library runs on, and the folder of the current module.
//
// Windows helpers: special folders, URL tests, text and colours, clipboard formats, currency units, .NET's folder.
#include <kxlib/kxtwips.h>
#include <kxlib/regvaluebase.h>
#include <kxlib/winutil.h>

#include <kxframe/module_state.h>
#include <kxframe/scoped.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"
#include "system/windows_version.h"

#include <atomic>
#include <cwctype>
#include <shlobj.h>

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

namespace KXLib300 {
namespace {

constexpr wchar_t kWebFolders[] = L"::{BDEADF00-C265-11d0-BCED-00A0C90AB50F}";
/// A currency value counts ten-thousandths of a point: a twip is 500 of them.
constexpr LONGLONG kCurrencyUnitsPerTwip = 10000 / TwipsPerPoint;
constexpr const wchar_t* kSafeSchemes[] = {L"http", L"https", L"ftp", L"mailto", L"news", L"file"};

/// What browsers ignore: tabs and line ends anywhere, and white space and control characters in front. White space
/// beyond the ASCII range counts too (a no-break or ideographic space), lest it hide the scheme that follows it.
CString withoutIgnoredCharacters(const wchar_t* uri)
{
    CString text;
    for (const wchar_t* p = uri; *p; ++p) {
        const bool leading = text.IsEmpty() && (*p <= L' ' || *p == L'\x00A0' || *p == L'\xFEFF' || iswspace(*p));
        if (*p != L'\t' && *p != L'\r' && *p != L'\n' && !leading)
            text += *p;
    }
    return text;
}

bool isSchemeCharacter(wchar_t ch)
{
    return KXIsAlphaDigit(ch) || ch == L'+' || ch == L'-' || ch == L'.';
}

/// Converts a currency value through the system's conversion, which rounds halves to even.
bool changeCurrency(CY value, VARTYPE type, VARIANT& result)
{
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_CY;
    source.cyVal = value;
    VariantInit(&result);
    return SUCCEEDED(VariantChangeType(&result, &source, 0, type));
}

CLIPFORMAT registeredFormat(std::atomic<CLIPFORMAT>& cached, const wchar_t* name)
{
    // Two first calls at once register the same name and get the same id.
    CLIPFORMAT format = cached.load(std::memory_order_relaxed);
    if (format == 0) {
        format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
        cached.store(format, std::memory_order_relaxed);
    }
    return format;
}

} // namespace

KXBool GetSpecialFolder(int folder, KXString& path)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return FALSE;
    ITEMIDLIST* items = nullptr;
    wchar_t buffer[MAX_PATH] = {};
    const bool found =
        SUCCEEDED(SHGetSpecialFolderLocation(nullptr, folder, &items)) && items && SHGetPathFromIDListW(items, buffer);
    if (items)
        allocator->Free(items);
    allocator->Release();
    if (!found)
        return FALSE;
    path = buffer;
    return TRUE;
}

KXBool GetPersonalFolder(KXString& path)
{
    return GetSpecialFolder(CSIDL_PERSONAL, path);
}

KXBool SpecialFolderExists(int folder)
{
    KXString path;
    return GetSpecialFolder(folder, path) && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES;
}

KXBool IsWebFoldersAvailable()
{
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop)
        return FALSE;
    bool available = false;
    ITEMIDLIST* computerItems = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerItems)) && computerItems) {
        IShellFolder* computer = nullptr;
        if (SUCCEEDED(
                desktop->BindToObject(computerItems, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&computer))) &&
            computer) {
            ITEMIDLIST* webItems = nullptr;
            wchar_t name[std::size(kWebFolders)];
            wcscpy_s(name, kWebFolders);
            available = SUCCEEDED(computer->ParseDisplayName(nullptr, nullptr, name, nullptr, &webItems, nullptr));
            CoTaskMemFree(webItems);
            computer->Release();
        }
        CoTaskMemFree(computerItems);
    }
    desktop->Release();
    return available ? TRUE : FALSE;
}

KXBool IsURLPathName(const CString& text)
{
    return text.Left(7) == L"http://" ? TRUE : FALSE;
}

KXBool IsSafeURI(const wchar_t* uri)
{
    if (!uri)
        return TRUE;
    const CString text = withoutIgnoredCharacters(uri);
    const int colon = text.Find(L':');
    if (colon < 0 || colon == 1)
        return TRUE; // no scheme, or a drive letter
    for (int i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(text[i]))
            return TRUE; // what stands before the colon is no scheme
    }
    const CString scheme = text.Left(colon);
    for (const wchar_t* safe : kSafeSchemes) {
        if (scheme.CompareNoCase(safe) == 0)
            return TRUE;
    }
    return FALSE; // every other scheme, and the empty one
}

KXString ColorToHtmlString(COLORREF colour)
{
    return CString::Formatted(L"#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

KXString EncodeXMLEntityString(const wchar_t* text)
{
    CString encoded;
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        switch (*p) {
        case L'"':
            encoded += L"&quot;";
            break;
        case L'&':
            encoded += L"&amp;";
            break;
        case L'\'':
            encoded += L"&apos;";
            break;
        case L'<':
            encoded += L"&lt;";
            break;
        case L'>':
            encoded += L"&gt;";
            break;
        default:
            encoded += *p;
        }
    }
    return encoded;
}

CLIPFORMAT GetCfRTF()
{
    static std::atomic<CLIPFORMAT> format = 0;
    return registeredFormat(format, L"Rich Text Format");
}

CLIPFORMAT GetCfHTML()
{
    static std::atomic<CLIPFORMAT> format = 0;
    return registeredFormat(format, L"HTML Format");
}

long CyToTwips(CY points)
{
    CY twips{};
    VARIANT result;
    if (FAILED(VarCyMulI4(points, TwipsPerPoint, &twips)) || !changeCurrency(twips, VT_I4, result))
        return 0;
    return result.lVal;
}

CY TwipsToCy(long twips)
{
    CY points{};
    points.int64 = static_cast<LONGLONG>(twips) * kCurrencyUnitsPerTwip;
    return points;
}

KXString GetDotNetToolDir()
{
    KXString root;
    if (!KXRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\.NETFramework", L"InstallRoot").get(&root) ||
        root.IsEmpty())
        return KXString();
    DWORD installed = 0;
    if (!KXRegDWORD(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727", L"Install")
             .get(&installed) ||
        installed != 1)
        return KXString();
    return root + L"v2.0.50727\\";
}

} // namespace KXLib300
