// Enumerating the fonts of a device context as wide text, through the narrow calls on systems that lack the wide.
#pragma once

#include <kxframe/win32.h>

#include <functional>

namespace KXLib300 {

/// One font that an enumeration reports, in wide text.
struct EnumeratedFont
{
    LOGFONTW font{};
    TEXTMETRICW metrics{};
    /// The style's name as the font gives it ("Bold Italic"); empty when it gives none.
    const wchar_t* styleName = L"";
    DWORD type = 0;
};

/// Hands each font to `visit` until it returns false. With a face name in `pattern` only that face's fonts come.
/// `everyCharSet` enumerates as EnumFontFamiliesEx does, one report for each character set; otherwise as
/// EnumFontFamilies does. On Windows 95 the narrow calls run and their names arrive converted from the current code
/// page. An exception of `visit` ends the enumeration and leaves this function once the system's call has returned.
void enumerateFonts(HDC dc, const LOGFONTW& pattern, bool everyCharSet,
                    const std::function<bool(const EnumeratedFont&)>& visit);

} // namespace KXLib300
