// Measuring a string as a control draws it.
#pragma once

#include <kxframe/win32.h>

namespace KXLib300 {

struct TextWidth
{
    long text = 0;             ///< The string's width in pixels.
    long averageCharacter = 0; ///< The font's average character width.
};

/// Measures `text` (null measures as empty) in `window`'s font, on the window's own device context. Zeros when the
/// window has no device context.
TextWidth measureInWindowFont(HWND window, const wchar_t* text);

} // namespace KXLib300
