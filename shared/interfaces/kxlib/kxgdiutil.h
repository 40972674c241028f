// GDI utilities: the display in twips, twip and pixel conversions, and text through complex-script analysis.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxtwips.h>

namespace KXLib300 {

/// A display information context whose logical unit is the twip; null when none can be made. The caller deletes it.
KXLIB_API HDC CreateDisplayIC();

/// Twips to display pixels; the point comes back unchanged when no display context can be made.
KXLIB_API POINT TwipsToPixels(long x, long y);
/// Display pixels to twips, negative results becoming 0; unchanged when no display context can be made.
KXLIB_API TwipPoint PixelsToTwips(short x, short y);

/// Draws the text with its top left at (x, y) through string analysis with font linking, glyphs and fallback.
/// FALSE when the analysis or the output fails, and for an empty or null text.
KXLIB_API KXBool KXTextOut(HDC dc, int x, int y, const wchar_t* text, const RECT* clip, unsigned options);
/// Draws `count` units of text with tab stops in device units, without a clip rectangle. Returns the width drawn, 0
/// when the analysis fails. `tabOrigin` is not used: tabs are measured from the start of the text.
KXLIB_API long KXTabbedTextOut(HDC dc, int x, int y, const wchar_t* text, int count, int tabCount, const int* tabStops,
                               int tabOrigin, unsigned options);
/// The size that KXTabbedTextOut would draw; (0, 0) when the analysis fails.
KXLIB_API SIZE KXGetTabbedTextExtent(HDC dc, const wchar_t* text, int count, int tabCount, const int* tabStops);

} // namespace KXLib300
