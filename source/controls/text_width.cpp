// Measuring a string as a control draws it.
#include "controls/text_width.h"

#include <cwchar>

namespace KXLib300 {

TextWidth measureInWindowFont(HWND window, const wchar_t* text)
{
    TextWidth width;
    HDC dc = ::GetDC(window);
    if (!dc)
        return width;
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    SIZE extent{};
    if (text && *text)
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    if (previous)
        ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    width.text = extent.cx;
    width.averageCharacter = metrics.tmAveCharWidth;
    return width;
}

} // namespace KXLib300
