// The pastel look's colours: hue, saturation and value, the palette, and the contrast rule against a background.
#include "support/assertions.h"
#include "support/host.h"

#include "controls/kxtheme_impl.h"

#include <kxlib/kxtheme.h>

#include <cmath>

namespace {

using namespace KXLib300;

TEST(ThemeHueSatValue, NormalisingWrapsTheHueOnceAndClampsEveryComponent)
{
    // One turn is added or taken off and whatever is still out of range becomes 0: -30 gives 330,
    // but 800 - 360 = 440 and -400 + 360 = -40 both end as 0. Saturation, value and alpha are
    // clamped to 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0. NaN becomes 0 as well.
    const struct
    {
        double h, s, v, a;
        double hue, saturation, value, alpha;
    } cases[] = {
        {360.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5, 1.0},    {-30.0, 0.5, 0.5, 1.0, 330.0, 0.5, 0.5, 1.0},
        {800.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5, 1.0},    {-400.0, 0.5, 0.5, 1.0, 0.0, 0.5, 0.5, 1.0},
        {359.5, 1.5, -0.2, 2.0, 359.5, 1.0, 0.0, 1.0}, {std::nan(""), std::nan(""), 0.3, 0.4, 0.0, 0.0, 0.3, 0.4},
    };
    for (const auto& c : cases) {
        const KXHueSatValue color(c.h, c.s, c.v, c.a);
        EXPECT_DOUBLE_EQ(color.getHue(), c.hue) << c.h;
        EXPECT_DOUBLE_EQ(color.getSaturation(), c.saturation) << c.h;
        EXPECT_DOUBLE_EQ(color.getValue(), c.value) << c.h;
        EXPECT_DOUBLE_EQ(color.getAlpha(), c.alpha) << c.h;
    }
}

TEST(ThemeHueSatValue, ColoursGoToHueSaturationAndValueAndBackUnchanged)
{
    // Greys have no hue of their own and report 0. For 0xFF102030 the largest channel is 0x30 = 48
    // and the smallest 16, so the saturation is 32 / 48 and the hue 240 + 60 * (16 - 32) / 32 =
    // 210.
    const struct
    {
        KXARGB argb;
        double hue, saturation, value;
    } cases[] = {
        {0xFF000000, 0.0, 0.0, 0.0},
        {0xFFFFFFFF, 0.0, 0.0, 1.0},
        {0xFFFF0000, 0.0, 1.0, 1.0},
        {0xFF00FF00, 120.0, 1.0, 1.0},
        {0xFF0000FF, 240.0, 1.0, 1.0},
        {0x80FF00FF, 300.0, 1.0, 1.0},
        {0x4B808080, 0.0, 0.0, 128 / 255.0},
        {0xC8FF8000, 30.117647058823529, 1.0, 1.0},
        {0xFF102030, 210.0, 2.0 / 3.0, 0x30 / 255.0},
    };
    for (const auto& c : cases) {
        KXHueSatValue color(c.argb);
        EXPECT_NEAR(color.getHue(), c.hue, 1e-9) << std::hex << c.argb;
        EXPECT_NEAR(color.getSaturation(), c.saturation, 1e-9) << std::hex << c.argb;
        EXPECT_NEAR(color.getValue(), c.value, 1e-9) << std::hex << c.argb;
        EXPECT_NEAR(color.getAlpha(), (c.argb >> 24) / 255.0, 1e-9);
        // The way back is compared exactly, not within a tolerance: the channels must round to the
        // very bytes they came from, alpha included.
        EXPECT_EQ(color.getARGB(), c.argb);
        // A COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the channels are
        // taken out one by one and not masked as a block.
        EXPECT_EQ(color.getColorRef(), RGB((c.argb >> 16) & 0xFF, (c.argb >> 8) & 0xFF, c.argb & 0xFF));
    }
    EXPECT_DOUBLE_EQ(KXHueSatValue::fromColorRef(RGB(0, 0, 255)).getHue(), 240.0);
    // A COLORREF carries no alpha, so the colour made from it is opaque.
    EXPECT_DOUBLE_EQ(KXHueSatValue::fromColorRef(RGB(0, 0, 255)).getAlpha(), 1.0);
}

TEST(ThemeHueSatValue, SimilarityDarknessSaturationAndTheAdjustments)
{
    // The two hues lie 20 degrees apart on the circle, yet the plain difference of 340 is what
    // gets compared.
    EXPECT_FALSE(KXHueSatValue(350, 0.5, 0.5, 1).isSimilar(KXHueSatValue(10, 0.5, 0.5, 1))) << "hue does not wrap";
    // A hue 59 degrees away with saturation and value 0.4 apart still counts as similar; a
    // difference of 0.5 in value alone, on the next line, does not.
    EXPECT_TRUE(KXHueSatValue(10, 0.5, 0.5, 1).isSimilar(KXHueSatValue(69, 0.9, 0.9, 1)));
    EXPECT_FALSE(KXHueSatValue(10, 0.5, 0.5, 1).isSimilar(KXHueSatValue(10, 0.5, 1.0, 1)));
    // The limits themselves are outside: a value of 0.4 is not dark, and a saturation of 0.75 is
    // not saturated.
    EXPECT_TRUE(KXHueSatValue(0, 0, 0.39, 1).isDark());
    EXPECT_FALSE(KXHueSatValue(0, 0, 0.4, 1).isDark());
    EXPECT_TRUE(KXHueSatValue(0, 0.76, 1, 1).isSaturated());
    EXPECT_FALSE(KXHueSatValue(0, 0.75, 1, 1).isSaturated());

    // Each step moves a share of the way to the limit. Brightening 0.5 by half adds half of the
    // missing 0.5 and gives 0.75; darkening that by half leaves 0.375. Saturation works the same
    // way.
    KXHueSatValue color(100, 0.5, 0.5, 1);
    color.brighten(0.5);
    EXPECT_DOUBLE_EQ(color.getValue(), 0.75);
    color.darken(0.5);
    EXPECT_DOUBLE_EQ(color.getValue(), 0.375);
    color.saturate(0.5);
    EXPECT_DOUBLE_EQ(color.getSaturation(), 0.75);
    color.desaturate(0.5);
    EXPECT_DOUBLE_EQ(color.getSaturation(), 0.375);
    // Unlike the other adjustments this one wraps its result: 100 - 120 = -20 becomes 340.
    color.rotateHue(-120);
    EXPECT_DOUBLE_EQ(color.getHue(), 340.0);
    // The adjustments do not normalise: a step out of range stays out until the next normalisation.
    color.brighten(2.0);
    EXPECT_DOUBLE_EQ(color.getValue(), 0.375 + 0.625 * 2.0);
    color.normalize();
    EXPECT_DOUBLE_EQ(color.getValue(), 1.0);
}

TEST(ThemeHueSatValue, ARangeBrokenIsReportedInTheWordsOfItsCheck)
{
    kxtest::host();
    const kxtest::AssertionLog log;
    KXHueSatValue color;
    // These calls break their checks on purpose. The log gathers the failures and the test carries
    // on, so one object can be used for several of them.
    color.setHue(400);
    color.rotateHue(360);
    color.brighten(-1);
    const KXColorPalette empty(nullptr, 0);
    EXPECT_EQ(empty.getColor(0), 0u);
    // The texts are compared word for word and in the order of the calls, spaces included. Reading
    // from the empty palette adds no entry, so there are four.
    EXPECT_EQ(log.failures(),
              (std::vector<std::string>{"(h_ >= 0.0) && (h_ < 360.0)", "(angle > -360.0) && ( angle < 360.0 )",
                                        "(bright >= 0.0) && ( bright <= 1.0 )", "(nColors > 0) && ARGBtable"}));
}

// Builds the ARGB value expected for a system colour, moving red from the lowest byte to the
// third. Alpha is widened before the shift, since 0x96 << 24 does not fit a signed int. RGB(0,
// 120, 215) with alpha 0x96 gives 0x960078D7.
KXARGB systemArgb(int index, BYTE alpha)
{
    const COLORREF color = GetSysColor(index);
    return static_cast<KXARGB>(alpha) << 24 | GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

TEST(ThemePalette, ThePastelTableFollowsTheHighlightAndGreyTextColours)
{
    kxtest::host();
    const KXPastelThemeFactory factory;
    const KXColorPalette& palette = factory.getPalette();
    const KXARGB expected[] = {
        0xFF000000,
        0xFFFFFFFF,
        0xAFFFFFFF,
        0x4BFFFFFF,
        systemArgb(COLOR_HIGHLIGHT, 0x96),
        systemArgb(COLOR_HIGHLIGHT, 0x4B),
        systemArgb(COLOR_HIGHLIGHT, 0xC8),
        systemArgb(COLOR_HIGHLIGHT, 0x32),
        0x96FC9625,
        0xFFFF8B2C,
        systemArgb(COLOR_GRAYTEXT, 0xC8),
        0xFF023E80,
        0xFF005AAF,
    };
    // A wrong count stops the test here, before the loop reads the table by the same index.
    ASSERT_EQ(palette.getCount(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(palette.getColor(i), expected[i]) << "entry " << i;
    // An index past either end gives 0, which is fully transparent black, and not the nearest
    // entry.
    EXPECT_EQ(palette.getColor(13), 0u);
    EXPECT_EQ(palette.getColor(-1), 0u);

    // Without a table the entries are opaque black; past a short table the system entries have no alpha.
    const unsigned char two[] = {0x10, 1, 2, 3, 0x20, 4, 5, 6};
    const KXColorPalette short_(two, 2);
    // The table's bytes are read as alpha, red, green and blue, so the second entry 0x20, 4, 5, 6
    // becomes 0x20040506.
    EXPECT_EQ(short_.getColor(1), 0x20040506u);
    EXPECT_EQ(short_.getColor(5), systemArgb(COLOR_HIGHLIGHT, 0));
}

TEST(ThemePalette, AColourIsMadeToStandOutFromItsBackground)
{
    // A colour that had to be changed comes out with alpha 0x80 whether it came in with 0x80 or
    // 0x10, while the one that was kept holds on to its 0x40. The turn takes red at hue 0 to blue
    // at 240 with saturation and value unchanged: 0xC83232 becomes 0x3232C8.
    const struct
    {
        const char* what;
        KXARGB colour, reference, expected;
    } cases[] = {
        // Distinct from a light background: kept as it is.
        {"red on light grey", 0x40FF0000, 0xFFC8C8C8, 0x40FF0000},
        // On black, first paled, then (as the pale mark still looks like the black behind it) turned a third round.
        {"red on black", 0x80FF0000, 0xFF000000, 0x80E6E6FF},
        {"faint red on black", 0x10FF0000, 0xFF000000, 0x80E6E6FF},
        // Too like its background: only turned.
        {"red on red", 0x80C83232, 0xFFC83232, 0x803232C8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXPastelSelect::adjustToBackground(c.colour, c.reference), c.expected) << c.what;
}

} // namespace
