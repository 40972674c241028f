// The system's visual styles, reached through one wrapper that also answers when the styles library is missing.
#pragma once

#include <kxlib/kxdefs.h>

#include <uxtheme.h>

namespace KXLib300 {

/// The process's one wrapper of the visual-styles library, which it loads at its first question and binds four entry
/// points of. Without the library, or without an entry point, the operations give their fallback answers, so that
/// callers draw classically. Used on the user-interface thread; nothing here is locked.
class KXLIB_API KXUxTheme
{
public:
    /// The wrapper, made at the first call and released when the library unloads; null only when memory ran out.
    static KXUxTheme* Instance();

    /// 1 when the styles library is loaded, bound and says the application is themed; else 0.
    int IsAppThemed();
    /// Null when the application is not themed or the entry point is missing.
    HTHEME OpenThemeData(HWND window, const wchar_t* classList);
    /// The system's result; S_FALSE without a call when not themed or the entry point is missing.
    HRESULT CloseThemeData(HTHEME theme);
    /// The system's result; S_FALSE without drawing when not themed or the entry point is missing.
    HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clipRect);

private:
    KXUxTheme() = default;
    void load();
    friend struct UxThemeRelease;

    using OpenFunction = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseFunction = HRESULT(WINAPI*)(HTHEME);
    using DrawFunction = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using ThemedFunction = BOOL(WINAPI*)();

    OpenFunction m_open = nullptr;
    CloseFunction m_close = nullptr;
    DrawFunction m_draw = nullptr;
    ThemedFunction m_isThemed = nullptr;
    int m_loadingTried = 0;
    HMODULE m_library = nullptr;
};

} // namespace KXLib300
