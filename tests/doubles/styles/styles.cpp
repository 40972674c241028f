// A visual-styles library that says the application is themed, and draws each part as a block of one colour.
#include <windows.h>

namespace {

/// The only theme handle that this library gives out.
void* const kTheme = reinterpret_cast<void*>(0x57E1);
int Themed = 1;
int Opened = 0;

} // namespace

extern "C" {

/// What IsAppThemed answers from now on.
__declspec(dllexport) void WINAPI StylesDoubleSetThemed(int themed)
{
    Themed = themed;
}

/// How many theme handles are open.
__declspec(dllexport) int WINAPI StylesDoubleOpenCount()
{
    return Opened;
}

__declspec(dllexport) BOOL WINAPI IsAppThemed()
{
    return Themed ? 7 : 0; // Any non-zero value means themed.
}

__declspec(dllexport) void* WINAPI OpenThemeData(HWND, const wchar_t* classList)
{
    if (!classList || (lstrcmpiW(classList, L"Button") != 0 && lstrcmpiW(classList, L"TAB") != 0))
        return nullptr;
    ++Opened;
    return kTheme;
}

#ifndef STYLES_PARTIAL
__declspec(dllexport) HRESULT WINAPI CloseThemeData(void* theme)
{
    if (theme != kTheme)
        return E_HANDLE;
    --Opened;
    return S_OK;
}

/// Fills the part in a colour made of the part and the state: RGB(part, state, 0x5A).
__declspec(dllexport) HRESULT WINAPI DrawThemeBackground(void* theme, HDC dc, int part, int state, const RECT* rect,
                                                         const RECT*)
{
    if (theme != kTheme)
        return E_HANDLE;
    HBRUSH brush = CreateSolidBrush(RGB(part, state, 0x5A));
    FillRect(dc, rect, brush);
    DeleteObject(brush);
    return S_OK;
}
#endif
}
