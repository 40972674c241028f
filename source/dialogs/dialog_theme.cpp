// The visual styles, bound at run time: a system without them draws dialogs the classic way.
#include "dialogs/dialog_theme.h"

#include <kxframe/scoped.h>

namespace KXLib300::dialogs {
namespace {

/// The tab control's pane, and its one state.
constexpr int kTabPanePart = 9;
constexpr int kNormalState = 1;

struct ThemeLibrary
{
    ThemeLibrary()
    {
        module = LoadLibraryW(L"uxtheme.dll");
        isAppThemed = afx::findExport<BOOL WINAPI()>(module, "IsAppThemed");
        open = afx::findExport<HTHEME WINAPI(HWND, const wchar_t*)>(module, "OpenThemeData");
        close = afx::findExport<HRESULT WINAPI(HTHEME)>(module, "CloseThemeData");
        draw = afx::findExport<HRESULT WINAPI(HTHEME, HDC, int, int, const RECT*, const RECT*)>(module,
                                                                                                "DrawThemeBackground");
    }

    bool complete() const { return isAppThemed && open && close && draw; }

    HMODULE module;
    BOOL(WINAPI* isAppThemed)();
    HTHEME(WINAPI* open)(HWND, const wchar_t*);
    HRESULT(WINAPI* close)(HTHEME);
    HRESULT(WINAPI* draw)(HTHEME, HDC, int, int, const RECT*, const RECT*);
};

/// Loaded on first use and kept for the process, like the system keeps it.
const ThemeLibrary& library()
{
    static const ThemeLibrary loaded;
    return loaded;
}

} // namespace

bool isAppThemed()
{
    const ThemeLibrary& themes = library();
    return themes.complete() && themes.isAppThemed() == 1;
}

bool drawTabPane(HWND tab, HDC dc, const RECT& rect)
{
    const ThemeLibrary& themes = library();
    if (!themes.complete())
        return false;
    const HTHEME theme = themes.open(tab, L"TAB");
    if (!theme)
        return false;
    const HRESULT drawn = themes.draw(theme, dc, kTabPanePart, kNormalState, &rect, nullptr);
    themes.close(theme);
    return drawn == S_OK;
}

} // namespace KXLib300::dialogs
