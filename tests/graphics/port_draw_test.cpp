// What the port draws besides text, read back pixel by pixel: one twip is 1/15 of a pixel at 96 dpi.
#include <kxlib/kxport.h>

#include "graphics/kxport_stretch.h"
#include "support/host.h"
#include "support/ui.h"
#include "system/windows_version.h"

using namespace KXLib300;

namespace {

// Shapes, bitmaps and clipping are given to the port in twips and checked in the picture's device
// pixels, mostly through boundsOf, which finds the extent of one colour. At 1/1 a coordinate is
// divided by 15, and at 2/1 the result doubles. Other tests look at the state of the device
// context itself: which objects are selected, and whether the stretch mode and brush origin come
// back once their saver is gone.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

/// The smallest rectangle holding every pixel of `colour`; empty when there is none.
CRect boundsOf(const kxtest::Picture& picture, COLORREF colour)
{
    CRect bounds;
    // Without this flag the first hit would be merged with the empty rectangle at the origin, and
    // the bounds would stretch to (0, 0).
    bool any = false;
    for (int y = 0; y < picture.size().cy; ++y)
        for (int x = 0; x < picture.size().cx; ++x)
            if (picture.pixel(x, y) == colour) {
                // Right and bottom are one past the last pixel, as in GDI, so a single pixel at
                // (100, 110) gives (100, 110, 101, 111). The explicit int is needed because the
                // rectangle's members are LONG, which would not deduce together with x and y.
                bounds = any ? CRect(std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                                     std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1))
                             : CRect(x, y, x + 1, y + 1);
                any = true;
            }
    return bounds;
}

HGDIOBJ selected(CDC& dc, UINT kind)
{
    // The handle is only looked at: the context's selection does not change, and the caller must
    // not delete the result.
    return GetCurrentObject(dc.GetSafeHdc(), kind);
}

class PortDraw : public testing::Test
{
protected:
    // The picture must be declared before the port: the port is built on its context and is
    // destroyed first.
    kxtest::Picture picture{200, 120};
    KXPort port{picture.dc()};
};

TEST_F(PortDraw, RectanglesAndLinesLandOnTheMappedPixels)
{
    CBrush red(kRed);
    port.selectBrush(&red);
    ASSERT_TRUE(port.rectangle(TwipRect{150, 150, 1500, 750}));
    // GDI leaves out the right and bottom edges, so 1500 twips, pixel 100, is not painted and the
    // outline's last column is 99.
    EXPECT_EQ(boundsOf(picture, kBlack), CRect(10, 10, 100, 50)) << "the pen's outline";
    EXPECT_EQ(boundsOf(picture, kRed), CRect(11, 11, 99, 49)) << "the brush inside it";

    port.moveTo(0, 1500);
    // 2985 twips are pixel 199, the picture's last column. The line at y = 100 lies clear of the
    // rectangle, which ends above y = 50.
    ASSERT_TRUE(port.lineTo(TwipPoint{2985, 1500}));
    for (int x : {0, 100, 198})
        EXPECT_EQ(picture.pixel(x, 100), kBlack) << x;
    EXPECT_EQ(picture.pixel(199, 100), kWhite) << "a line leaves out its last point";
}

TEST_F(PortDraw, MoveToGivesThePreviousPositionBackInTwips)
{
    port.moveTo(TwipPoint{300, 600});
    // Both coordinates are whole pixels (20 and 40), so this position comes back exactly.
    EXPECT_EQ(port.moveTo(157, 157), (TwipPoint{300, 600}));
    // 157 twips are 10.47 pixels: the position comes back within one pixel.
    const TwipPoint back = port.moveTo(157, 157);
    EXPECT_NEAR(back.x, 157, 15);
    EXPECT_NEAR(back.y, 157, 15);
}

TEST_F(PortDraw, FillRectUsesItsBrushWithoutSelectingIt)
{
    const HGDIOBJ before = selected(picture.dc(), OBJ_BRUSH);
    CBrush red(kRed);
    ASSERT_TRUE(port.fillRect(TwipRect{0, 0, 300, 150}, red));
    EXPECT_EQ(boundsOf(picture, kRed), CRect(0, 0, 20, 10));
    // The same handle as before shows that the fill left the context's own brush in place.
    EXPECT_EQ(selected(picture.dc(), OBJ_BRUSH), before);
}

TEST_F(PortDraw, SetPixelTurnsThePointFirst)
{
    // With no rotation the point is only mapped: (150, 300) lands on pixel (10, 20).
    ASSERT_TRUE(port.setPixel(TwipPoint{150, 300}, kRed, nullptr));
    KXRotation turn(TwipPoint{1500, 1500}, TwipPoint{0, 0}, 270);
    // (150, 0) turns to (1500 - 0, 1500 + 150).
    ASSERT_TRUE(port.setPixel(TwipPoint{150, 0}, kBlack, &turn));
    EXPECT_EQ(picture.pixel(10, 20), kRed);
    // The turned point is (1500, 1650) in twips, which is pixel (100, 110).
    EXPECT_EQ(boundsOf(picture, kBlack), CRect(100, 110, 101, 111));
}

TEST_F(PortDraw, FailedSelectionsFallBackToStockObjects)
{
    CPen pen(PS_SOLID, 1, kRed);
    EXPECT_NE(port.selectPen(&pen), nullptr);
    // A null pen cannot be selected, and the null result reports that. The stock pen takes the
    // place of the caller's, so the context no longer holds that pen when it is destroyed at the
    // end of the test.
    EXPECT_EQ(port.selectPen(nullptr), nullptr);
    EXPECT_EQ(selected(picture.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));

    CBrush brush(kRed);
    EXPECT_NE(port.selectBrush(&brush), nullptr);
    EXPECT_EQ(port.selectBrush(nullptr), nullptr);
    EXPECT_EQ(selected(picture.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));

    EXPECT_EQ(port.selectFontObject(nullptr), nullptr);
    EXPECT_EQ(selected(picture.dc(), OBJ_FONT), GetStockObject(DEVICE_DEFAULT_FONT));

    EXPECT_TRUE(port.selectStockObject(GRAY_BRUSH));
    EXPECT_EQ(selected(picture.dc(), OBJ_BRUSH), GetStockObject(GRAY_BRUSH));
}

/// A red bitmap of 32 by 16 pixels.
class RedBitmap : public CBitmap
{
public:
    explicit RedBitmap(CDC& like)
    {
        // Compatible with the given context rather than with the memory one, since a new memory
        // context holds a monochrome bitmap and would yield no red.
        CreateCompatibleBitmap(&like, 32, 16);
        CDC memory;
        memory.CreateCompatibleDC(&like);
        CBitmap* previous = memory.SelectObject(this);
        memory.FillSolidRect(0, 0, 32, 16, kRed);
        // A bitmap can be selected into only one device context at a time, so it has to leave this
        // one before the port can draw it.
        memory.SelectObject(previous);
    }
};

TEST_F(PortDraw, UnscaledBitmapsKeepTheirPixelsWhateverTheMagnification)
{
    RedBitmap bitmap(picture.dc());
    port.detach();
    port.attach(picture.dc(), 2, 1);
    ASSERT_TRUE(port.drawUnscaledBitmap(&bitmap, TwipPoint{150, 150}));
    // The position is magnified, 150 twips becoming pixel 20, but the size stays 32 by 16, ending
    // at (52, 36).
    EXPECT_EQ(boundsOf(picture, kRed), CRect(20, 20, 52, 36));
}

TEST_F(PortDraw, ScaledBitmapsTakeTheirSizeInTwips)
{
    RedBitmap bitmap(picture.dc());
    // 480 by 240 twips are 32 by 16 pixels at 1/1, the bitmap's own size.
    ASSERT_TRUE(port.drawScaledBitmap(&bitmap, TwipSize{480, 240}, TwipPoint{0, 0}));
    EXPECT_EQ(boundsOf(picture, kRed), CRect(0, 0, 32, 16));

    kxtest::Picture zoomed(200, 120);
    KXPort doubled(zoomed.dc(), 2, 1);
    ASSERT_TRUE(doubled.drawScaledBitmap(&bitmap, TwipSize{480, 240}, TwipPoint{150, 150}));
    // At 2/1 the size doubles along with the position: 64 by 32 pixels from (20, 20).
    EXPECT_EQ(boundsOf(zoomed, kRed), CRect(20, 20, 84, 52));
}

TEST_F(PortDraw, ClippingIsSetAndReadInTwips)
{
    EXPECT_EQ(port.intersectClipRect(150, 150, 1500, 750), SIMPLEREGION);
    TwipRect visible;
    ASSERT_TRUE(port.getVisibleRect(visible));
    EXPECT_EQ(visible, (TwipRect{150, 150, 1500, 750}));
    // 140 twips end within pixel 9, just short of the clip's edge at pixel 10; the next rectangle
    // overlaps the clip's far corner.
    EXPECT_FALSE(port.isRectVisible(TwipRect{0, 0, 140, 140}));
    EXPECT_TRUE(port.isRectVisible(TwipRect{1400, 700, 2000, 900}));

    CBrush red(kRed);
    // The fill covers the whole picture, 200 by 120 pixels, so the red that appears is the clip
    // area itself.
    port.fillRect(TwipRect{0, 0, 3000, 1800}, red);
    EXPECT_EQ(boundsOf(picture, kRed), CRect(10, 10, 100, 50));

    CRgn saved;
    ASSERT_TRUE(port.getClipRgn(saved));
    CRect box;
    GetRgnBox(saved, &box);
    EXPECT_EQ(box, CRect(10, 10, 100, 50));
    CRgn wide;
    wide.CreateRectRgn(0, 0, 200, 120);
    // The region replaces the current clip instead of intersecting with it; otherwise the visible
    // area could not grow back to the full picture.
    ASSERT_TRUE(port.setClipRgn(wide));
    ASSERT_TRUE(port.getVisibleRect(visible));
    EXPECT_EQ(visible, (TwipRect{0, 0, 3000, 1800}));
}

TEST_F(PortDraw, ClippingFollowsTheContextsMappingWhileRegionsStayInDevicePixels)
{
    CDC& dc = picture.dc();
    dc.SetViewportOrg(20, 10);
    KXPort moved(dc);
    moved.intersectClipRect(0, 0, 1500, 750);
    CRgn region;
    ASSERT_TRUE(moved.getClipRgn(region));
    CRect box;
    GetRgnBox(region, &box);
    // The region includes the viewport origin: 1500 twips are 100 pixels, moved from 0-100 to
    // 20-120. The visible rectangle below is in twips from that origin and so starts at 0 again.
    EXPECT_EQ(box, CRect(20, 10, 120, 60));
    TwipRect visible;
    ASSERT_TRUE(moved.getVisibleRect(visible));
    EXPECT_EQ(visible, (TwipRect{0, 0, 1500, 750}));
}

TEST(PortPage, WithoutAContextThePageIsAnInchSquare)
{
    KXPort port;
    EXPECT_EQ(port.getPhysPageSize(), (TwipSize{1440, 1440}));
    EXPECT_EQ(port.getPrintableArea(), (TwipSize{1440, 1440}));
    EXPECT_EQ(port.getPhysicalOffset(), (TwipSize{0, 0}));
}

} // namespace

namespace {

// Stands in for the system's version query and fills in just the three fields that identify the
// Windows 95 family, leaving the others as the caller set them.
BOOL WINAPI presentWindows95(OSVERSIONINFOW* version)
{
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 0;
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

TEST(PortStretchMode, HalftoneOnlyForDeepImagesOnTheNTFamilyAndAlwaysPutBack)
{
    kxtest::Picture picture(16, 16);
    CDC& dc = picture.dc();
    const auto brushOrigin = [&dc] {
        POINT origin{};
        GetBrushOrgEx(dc.GetSafeHdc(), &origin);
        return CPoint(origin);
    };
    // Neither this mode nor the origin (1, 2) is one that the saver is expected to set, so a
    // missing restore cannot pass unnoticed.
    dc.SetStretchBltMode(BLACKONWHITE);
    SetBrushOrgEx(dc.GetSafeHdc(), 1, 2, nullptr);

    const struct
    {
        unsigned short bits;
        BOOL force;
        bool windows95;
        int mode;
    } cases[] = {{24, FALSE, false, HALFTONE},
                 {32, FALSE, false, HALFTONE},
                 {8, FALSE, false, COLORONCOLOR},
                 {24, TRUE, false, COLORONCOLOR},
                 {24, FALSE, true, COLORONCOLOR}};
    for (const auto& c : cases) {
        // This has to precede the saver, which chooses its mode on construction. Null goes back to
        // the system's real version.
        SetWindowsVersionSource(c.windows95 ? presentWindows95 : nullptr);
        {
            // The inner block ends the saver's life before the checks that follow it, since its
            // destructor does the restoring.
            StretchModeSaver saver(&dc, CPoint(5, 6), c.bits, c.force);
            EXPECT_EQ(GetStretchBltMode(dc.GetSafeHdc()), c.mode) << c.bits << " bits";
            // The origin moves only with HALFTONE, where GDI expects it to be set again after the
            // mode; with COLORONCOLOR it stays at (1, 2).
            EXPECT_EQ(brushOrigin(), c.mode == HALFTONE ? CPoint(5, 6) : CPoint(1, 2)) << c.bits << " bits";
        }
        EXPECT_EQ(GetStretchBltMode(dc.GetSafeHdc()), BLACKONWHITE);
        EXPECT_EQ(brushOrigin(), CPoint(1, 2));
    }
    // The last case leaves the Windows 95 source installed, and it would outlive this test.
    SetWindowsVersionSource(nullptr);
}

} // namespace
