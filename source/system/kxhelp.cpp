// Help in three formats: WinHelp, compiled HTML Help, and HTML pages reached through a map file.
#include <kxframe/app.h>
#include <kxlib/ids/system.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxhelp.h>

#include "core/kxassert.h"

#include <htmlhelp.h>

namespace KXLib300 {
namespace {

/// The page of this id stands in for a context that has none.
constexpr DWORD kFallbackContext = 0x24000;
constexpr wchar_t kFallbackPage[] = L"default.htm";

using HtmlHelpFunction = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

/// The system's HTML Help control, loaded on first use and kept for the process.
HtmlHelpFunction htmlHelp()
{
    static const HtmlHelpFunction function = [] {
        const HMODULE control = LoadLibraryW(L"hhctrl.ocx");
        return control
                   ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelpW")))
                   : nullptr;
    }();
    return function;
}

HWND ownerOf(CWnd* window)
{
    const HWND handle = window ? window->GetSafeHwnd() : nullptr;
    return handle ? handle : GetDesktopWindow();
}

/// Shown with the framework's box, also in silent mode: the user asked for help and is told why none came.
void showHelpFailure()
{
    AfxMessageBox(IDS_HELP_FAILED);
}

/// The whole file as text of the ANSI code page, which is how map files are written; false when it cannot be read.
bool readAnsiText(const wchar_t* path, CString& text)
{
    const afx::UniqueHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > MAXLONG / 2)
        return false;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return false;
    text = CString(bytes.c_str(), static_cast<int>(bytes.size()));
    return true;
}

/// One "id = page" line into the map; other lines are skipped.
void readMapLine(CString line, CMap<DWORD, DWORD, KXString, const KXString&>& map)
{
    const int equals = line.Find(L'=');
    if (equals < 0)
        return;
    CString id = line.Left(equals);
    CString page = line.Mid(equals + 1);
    id.Trim();
    page.Trim();
    KX_ASSERT(!id.IsEmpty() && !page.IsEmpty());
    if (id.IsEmpty() || page.IsEmpty())
        return;
    const DWORD context = wcstoul(id.GetString(), nullptr, 10);
    KX_ASSERT(context != 0);
    if (context != 0)
        map.SetAt(context, KXString(page));
}

} // namespace

KXHelpManager::KXHelpManager()
{
    contextMap.InitHashTable(17);
}

KXHelpManager::~KXHelpManager() = default;

void KXHelpManager::setFormat(KXHelpFormat newFormat)
{
    KX_ASSERT(format == noHelpFormat);
    format = newFormat;
}

void KXHelpManager::setDirectory(const wchar_t* folder)
{
    KX_ASSERT(directory.IsEmpty());
    directory = folder;
    if (!directory.IsEmpty()) {
        const wchar_t last = directory[directory.GetLength() - 1];
        if (last != L'\\' && last != L'/')
            directory += L'\\';
    }
}

void KXHelpManager::setBaseName(const wchar_t* name)
{
    KX_ASSERT(baseName.IsEmpty());
    baseName = name;
}

KXString KXHelpManager::helpFile(const wchar_t* extension) const
{
    return directory + baseName + extension;
}

KXReturn KXHelpManager::showHelp(CWnd* window, UINT command, DWORD_PTR data)
{
    switch (format) {
    case winHelpFormat:
        return showWinHelp(window, command, data);
    case chmHelpFormat:
        return showChmHelp(window, command, data);
    case htmlHelpFormat:
        return showHtmlHelp(window, command, data);
    default:
        showHelpFailure();
        return KXRProgrammingError;
    }
}

KXReturn KXHelpManager::showWinHelp(CWnd* window, UINT command, DWORD_PTR data)
{
    // WinHelp shows its own complaints; there is nothing to add to them.
    WinHelpW(ownerOf(window), helpFile(L".hlp").GetString(), command, data);
    return KXRNoError;
}

KXReturn KXHelpManager::showChmHelp(CWnd* window, UINT command, DWORD_PTR data)
{
    UINT htmlCommand = HH_DISPLAY_TOC;
    DWORD_PTR htmlData = 0;
    if (command == HELP_CONTEXT) {
        htmlCommand = HH_HELP_CONTEXT;
        htmlData = data;
    } else if (command == HELP_KEY) {
        htmlCommand = HH_DISPLAY_INDEX;
        htmlData = data;
    }
    const HtmlHelpFunction function = htmlHelp();
    if (!function || !function(ownerOf(window), helpFile(L".chm").GetString(), htmlCommand, htmlData))
        showHelpFailure();
    return KXRNoError;
}

KXReturn KXHelpManager::initHtmlHelp()
{
    if (!contextMap.IsEmpty())
        return KXRNoError;
    CString text;
    if (!readAnsiText(helpFile(L".hhm").GetString(), text)) {
        showHelpFailure();
        return KXRUserCancelled;
    }
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        readMapLine(text.Mid(start, end - start), contextMap);
        start = end + 1;
    }
    return KXRNoError;
}

KXReturn KXHelpManager::mapContextID(DWORD id, KXString& page) const
{
    return contextMap.Lookup(id, page) ? KXRNoError : KXRUserCancelled;
}

KXReturn KXHelpManager::showHtmlHelp(CWnd* window, UINT command, DWORD_PTR data)
{
    if (const KXReturn status = initHtmlHelp(); status != KXRNoError)
        return status;
    KXString page;
    // A context id is 32 bits, whatever the width of the data that carries it.
    const bool mapped = command == HELP_CONTEXT && mapContextID(static_cast<DWORD>(data), page) == KXRNoError;
    if (!mapped && mapContextID(kFallbackContext, page) != KXRNoError)
        page = kFallbackPage;
    const KXString path = directory + page;
    const auto answer = reinterpret_cast<INT_PTR>(
        ShellExecuteW(ownerOf(window), nullptr, path.GetString(), nullptr, nullptr, SW_SHOWNORMAL));
    if (answer <= 32 && (answer != ERROR_FILE_NOT_FOUND || !KXFile::Exists(path.GetString())))
        showHelpFailure();
    return KXRNoError;
}

} // namespace KXLib300
