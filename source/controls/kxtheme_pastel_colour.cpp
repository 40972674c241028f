// How the pastel look makes a mark stand out from the colour behind it.
#include "controls/kxtheme_impl.h"

#include <kxlib/kxstock.h>

namespace KXLib300 {

namespace {

/// H's alpha made 0.5 where it is under 0.25, so that a mark stays visible.
void atLeastHalfVisible(KXHueSatValue& color)
{
    if (color.getAlpha() < 0.25)
        color.setAlpha(0.5);
}

} // namespace

KXARGB KXPastelSelect::adjustToBackground(KXARGB colour, KXARGB reference)
{
    KXARGB result = colour;
    KXHueSatValue adjusted(colour);
    const KXHueSatValue background(reference);
    if (background.isDark() || (background.isSaturated() && ((reference >> 8) & 0xFF) < 200)) {
        adjusted.brighten(0.9);
        adjusted.desaturate(0.9);
        atLeastHalfVisible(adjusted);
        result = adjusted.getARGB();
    }
    // The weights are the ones the look was tuned with: the more opaque the mark, the more of the background shows.
    const COLORREF mixed =
        KXStock::AlphaBlend(reference & 0x00FFFFFF, static_cast<float>((result >> 24) / 255.0), result & 0x00FFFFFF);
    const KXHueSatValue seen(0xFF000000 | mixed);
    if (seen.isSimilar(background)) {
        adjusted.rotateHue(-120.0);
        atLeastHalfVisible(adjusted);
        result = adjusted.getARGB();
    }
    return result;
}

} // namespace KXLib300
