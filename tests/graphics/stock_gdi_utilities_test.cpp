// The GDI utilities: the display in twips, twip and pixel conversions, text through string analysis, and placeable
// metafiles.
#include "support/host.h"
#include "support/ui.h"

#include "graphics/gdiutil.h"

#include <kxlib/kxgdiutil.h>

#include <cstring>

namespace {

using namespace KXLib300;

int displayDpi(int axis)
{
    // An information context is enough to query the display, and it is released with `DeleteDC`
    // like any other.
    const HDC display = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = GetDeviceCaps(display, axis);
    DeleteDC(display);
    return dpi;
}

TEST(StockTwips, ConversionsGoThroughTheDisplayInTwips)
{
    kxtest::host();
    const int dpiX = displayDpi(LOGPIXELSX), dpiY = displayDpi(LOGPIXELSY);
    const HDC ic = CreateDisplayIC();
    ASSERT_NE(ic, nullptr);
    // A window of 1440 units over a viewport of one inch in pixels makes each logical unit a twip.
    EXPECT_EQ(GetMapMode(ic), MM_ANISOTROPIC);
    SIZE window, viewport;
    GetWindowExtEx(ic, &window);
    GetViewportExtEx(ic, &viewport);
    EXPECT_EQ(window.cx, 1440);
    EXPECT_EQ(viewport.cx, dpiX);
    EXPECT_EQ(viewport.cy, dpiY);
    DeleteDC(ic);

    // One inch across and half an inch down: at 96 dpi, 96 and 48 pixels.
    const POINT pixels = TwipsToPixels(1440, 720);
    EXPECT_EQ(pixels.x, dpiX);
    EXPECT_EQ(pixels.y, dpiY / 2);
    // A negative coordinate is clamped to 0 rather than converted; the other axis is unaffected
    // and gives 45 twips at 96 dpi.
    const TwipPoint twips = PixelsToTwips(-5, 3);
    EXPECT_EQ(twips.x, 0) << "no negative twips";
    EXPECT_EQ(twips.y, MulDiv(3, 1440, dpiY));
}

TEST(StockTwips, TwipsPerPixelAreAtLeastOneAndCountPixelsPastTheCache)
{
    kxtest::host();
    const int dpiY = displayDpi(LOGPIXELSY), dpiX = displayDpi(LOGPIXELSX);
    EXPECT_EQ(TwipsPerYPixel(0), 0);
    EXPECT_EQ(TwipsPerXPixel(0), 0);
    for (const unsigned short n : {1, 2, 5, 6, 40}) {
        // The whole count is converted at once and `MulDiv` rounds the result, so where 1440 is no
        // multiple of the dpi, n pixels may differ from n times the rounded size of one.
        EXPECT_EQ(TwipsPerYPixel(n), MulDiv(n, 1440, dpiY)) << n << " pixels";
        EXPECT_EQ(TwipsPerXPixel(n), MulDiv(n, 1440, dpiX)) << n << " pixels";
    }
    // The literal values hold only at 96 dpi, where a pixel is 1440 / 96 = 15 twips.
    if (dpiY == 96) {
        EXPECT_EQ(TwipsPerYPixel(1), 15);
        EXPECT_EQ(TwipsPerYPixel(6), 90);
    }
}

/// Counts the pixels that are not white.
size_t inked(const kxtest::Picture& picture)
{
    size_t count = 0;
    // The comparison adds 0 or 1, and any shade other than pure white counts, so the soft edges of
    // smoothed text are ink too.
    for (const COLORREF pixel : picture.pixels())
        count += pixel != RGB(255, 255, 255);
    return count;
}

TEST(StockText, TextIsDrawnThroughStringAnalysisAndEmptyTextFails)
{
    kxtest::host();
    kxtest::Picture picture(200, 40);
    CFont font;
    // The size is in tenths of a point, so 120 is 12 points.
    ASSERT_TRUE(font.CreatePointFont(120, L"Liberation Sans"));
    picture.dc().SelectObject(&font);
    EXPECT_TRUE(KXTextOut(picture.dc(), 4, 4, L"Quarterly", nullptr, 0));
    // A low floor instead of an exact count, which would depend on how the glyphs are rasterised.
    EXPECT_GT(inked(picture), 50u);

    EXPECT_FALSE(KXTextOut(picture.dc(), 0, 0, L"", nullptr, 0));
    EXPECT_FALSE(KXTextOut(picture.dc(), 0, 0, nullptr, nullptr, 0));
}

TEST(StockText, TabbedTextIsMeasuredAsItIsDrawnAndTabsReachTheirStops)
{
    kxtest::host();
    kxtest::Picture picture(300, 40), plain(300, 40);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Liberation Sans"));
    picture.dc().SelectObject(&font);
    plain.dc().SelectObject(&font);

    const wchar_t text[] = L"Net";
    const SIZE extent = KXGetTabbedTextExtent(picture.dc(), text, 3, 0, nullptr);
    EXPECT_GT(extent.cx, 0);
    // The drawing call returns the width it advanced, which must agree with the measured one.
    EXPECT_EQ(KXTabbedTextOut(picture.dc(), 2, 2, text, 3, 0, nullptr, 0, 0), extent.cx);
    KXTextOut(plain.dc(), 2, 2, text, nullptr, 0);
    EXPECT_EQ(picture.pixels(), plain.pixels()) << "without tabs, as the plain output draws";

    // The stop is measured from the start of the text, so "b" begins at 120 and the total is 120
    // plus the width of one letter; the upper bound of 140 leaves 20 for it.
    const int stops[] = {120};
    const wchar_t tabbed[] = L"a\tb";
    const SIZE withTab = KXGetTabbedTextExtent(picture.dc(), tabbed, 3, 1, stops);
    EXPECT_GT(withTab.cx, 120);
    EXPECT_LT(withTab.cx, 140);
    // The origin argument changes nothing: stops count from the start of the text.
    kxtest::Picture first(300, 40), second(300, 40);
    first.dc().SelectObject(&font);
    second.dc().SelectObject(&font);
    // Both calls differ only in the origin, 0 and 77; equal widths and equal pixels together show
    // that it moves neither the measure nor the drawing.
    EXPECT_EQ(KXTabbedTextOut(first.dc(), 10, 2, tabbed, 3, 1, stops, 0, 0), withTab.cx);
    EXPECT_EQ(KXTabbedTextOut(second.dc(), 10, 2, tabbed, 3, 1, stops, 77, 0), withTab.cx);
    EXPECT_EQ(first.pixels(), second.pixels());

    // An empty text has no height either, not the height of a line.
    const SIZE empty = KXGetTabbedTextExtent(picture.dc(), L"", 0, 0, nullptr);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0);
    EXPECT_EQ(KXTabbedTextOut(picture.dc(), 0, 0, L"", 0, 0, nullptr, 0, 0), 0);
}

/// A placeable metafile: the 22-byte header, then a Windows metafile that draws one rectangle.
std::vector<unsigned char> placeable(short left, short top, short right, short bottom, unsigned short unitsPerInch)
{
    // Without a file name the metafile is recorded in memory, and its bits can be copied out once
    // it is closed.
    const HDC recorder = CreateMetaFileW(nullptr);
    Rectangle(recorder, left, top, right, bottom);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    // The first call, with no buffer, only returns the size; the second copies the bits in behind
    // the header.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<unsigned char> bytes(22 + size);
    GetMetaFileBitsEx(metafile, size, bytes.data() + 22);
    DeleteMetaFile(metafile);
    // The key fills bytes 0 to 3, the box 6 to 13 and the units per inch 14 and 15. The bytes
    // between and after them stay zero from the vector's construction.
    const DWORD key = 0x9AC6CDD7;
    std::memcpy(bytes.data(), &key, 4);
    const short box[] = {left, top, right, bottom};
    std::memcpy(bytes.data() + 6, box, sizeof box);
    std::memcpy(bytes.data() + 14, &unitsPerInch, 2);
    // The checksum is the XOR of the ten words before it, so it must come after the other fields
    // are set. For a box of 0, 0, 1440, 1440 at 1440 units, the two equal box words cancel: 0xCDD7
    // ^ 0x9AC6 ^ 0x05A0 = 0x52B1.
    WORD checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= reinterpret_cast<const WORD*>(bytes.data())[i];
    std::memcpy(bytes.data() + 20, &checksum, 2);
    return bytes;
}

/// The picture frame of an enhanced metafile, in hundredths of a millimetre.
SIZE frameOf(HENHMETAFILE metafile)
{
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    return {header.rclFrame.right - header.rclFrame.left, header.rclFrame.bottom - header.rclFrame.top};
}

TEST(StockMetafiles, APlaceableMetafileBecomesAnEnhancedOneOfItsBoundingBox)
{
    kxtest::host();
    // The expected frame is the box divided by the units per inch, times 2540: 360 / 1440 is a
    // quarter inch, 635. The last case has small coordinates but the same width as the first, so
    // the units must really be used.
    struct Case
    {
        short right, bottom;
        unsigned short unitsPerInch;
        SIZE frame; // hundredths of a millimetre, within one
    } cases[] = {
        {1440, 1440, 1440, {2540, 2540}},
        {720, 360, 1440, {1270, 635}},
        {100, 50, 100, {2540, 1270}},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = placeable(0, 0, c.right, c.bottom, c.unitsPerInch);
        const HENHMETAFILE metafile = ConvertAPMToEMF(bytes.data(), static_cast<unsigned long>(bytes.size()));
        ASSERT_NE(metafile, nullptr) << c.right << " by " << c.bottom;
        const SIZE frame = frameOf(metafile);
        // One hundredth of a millimetre is allowed for rounding.
        EXPECT_NEAR(frame.cx, c.frame.cx, 1) << c.right << " by " << c.bottom;
        EXPECT_NEAR(frame.cy, c.frame.cy, 1) << c.right << " by " << c.bottom;
        DeleteEnhMetaFile(metafile);
    }
}

TEST(StockMetafiles, AShortHeaderNoUnitsPerInchOrAnotherKindOfDataIsRefused)
{
    kxtest::host();
    const std::vector<unsigned char> good = placeable(0, 0, 100, 100, 1440);
    std::vector<unsigned char> noUnits = good;
    // Bytes 14 and 15 hold the units per inch, the divisor of the frame's size.
    noUnits[14] = noUnits[15] = 0;
    std::vector<unsigned char> notPlaceable = good;
    notPlaceable[0] ^= 0xFF;
    // The entries point into the vectors above, which must neither be resized nor go away while
    // the table is used. The null entry has a plausible size, so only its pointer can cause the
    // refusal; 21 and 22 bytes lie on either side of a complete header, the latter with no
    // metafile behind it.
    const struct
    {
        const char* what;
        const unsigned char* bits;
        unsigned long size;
    } cases[] = {
        {"no bits", nullptr, 100},
        {"no bytes", good.data(), 0},
        {"a header cut short", good.data(), 21},
        {"a header and nothing else", good.data(), 22},
        {"no units per inch", noUnits.data(), static_cast<unsigned long>(noUnits.size())},
        {"no placeable key", notPlaceable.data(), static_cast<unsigned long>(notPlaceable.size())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertAPMToEMF(c.bits, c.size), nullptr) << c.what;
}

} // namespace
