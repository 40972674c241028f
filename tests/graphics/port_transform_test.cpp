// The twip mapping, the quarter turns, and the port's core: attaching, magnification and the attribute port.
#include <kxlib/kxport.h>

#include "support/host.h"
#include "support/ui.h"
#include "system/windows_version.h"

using namespace KXLib300;

namespace {

/// 96 pixels an inch over twips, offset one inch to the right.
KXTransform screenInchRight()
{
    KXTransform transform;
    transform.setParams(96, 1440, 96, 1440, TwipSize{1440, 0});
    return transform;
}

TEST(PortTransform, RoundsEachTermToNearestWithHalvesAwayFromZero)
{
    const KXTransform transform = screenInchRight();
    const struct
    {
        long twips;
        int pixels;
    } cases[] = {{0, 96}, {7, 96}, {8, 97}, {15, 97}, {-7, 96}, {-8, 95}, {1440, 192}, {-1440, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(transform.mapX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(transform.mapXNoOffset(c.twips), c.pixels - 96) << c.twips;
    }
    // The offset is rounded on its own: 8 twips of offset and 8 of position map to 1 + 1, though 16 twips map to 1.
    KXTransform split;
    split.setParams(96, 1440, 96, 1440, TwipSize{8, 8});
    EXPECT_EQ(split.mapX(8), 2);
    EXPECT_EQ(split.mapXNoOffset(16), 1);
}

TEST(PortTransform, UnboundedPassesMappingButNotInversion)
{
    KXTransform transform;
    transform.setParams(1440, 96, 1440, 96, TwipSize{96, 0});
    EXPECT_EQ(transform.mapX(INT_MAX), INT_MAX);
    EXPECT_EQ(transform.mapY(INT_MAX), INT_MAX);
    EXPECT_EQ(transform.mapXNoOffset(INT_MAX), INT_MAX);
    EXPECT_EQ(transform.invertX(INT_MAX), MulDiv(INT_MAX - 1440, 96, 1440));
    EXPECT_EQ(transform.invertXNoOffset(INT_MAX), MulDiv(INT_MAX, 96, 1440));
}

TEST(PortTransform, InvertsWithAndWithoutOffset)
{
    const KXTransform transform = screenInchRight();
    EXPECT_EQ(transform.invertX(96), 0);
    EXPECT_EQ(transform.invertX(192), 1440);
    EXPECT_EQ(transform.invertXNoOffset(1), 15);
    EXPECT_EQ(transform.invertY(96), 1440);
    TwipRect back;
    transform.invert(CRect(96, 0, 192, 96), back);
    EXPECT_EQ(back, (TwipRect{0, 0, 1440, 1440}));
    EXPECT_EQ(transform.invert(CSize(96, 48)), (TwipSize{1440, 720}));
}

TEST(PortTransform, RunningSumsKeepRoundingFromAddingUp)
{
    KXTransform transform;
    transform.setParams(96, 1440, 96, 1440);
    long advances[6] = {10, 10, 10, 10, 10, 10};
    int running[6];
    transform.mapXNoOffset(advances, running, 6, true, 0);
    EXPECT_THAT(running, testing::ElementsAre(1, 0, 1, 1, 0, 1));
    int singly[6];
    transform.mapYNoOffset(advances, singly, 6, false, 0);
    EXPECT_THAT(singly, testing::Each(1));

    // A start part of the way into a pixel moves where the roundings fall, not what they add up to.
    long ten[10] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    int fromSeven[10];
    transform.mapXNoOffset(ten, fromSeven, 10, true, 7);
    int total = 0;
    for (int advance : fromSeven)
        total += advance;
    EXPECT_EQ(total, MulDiv(107, 96, 1440) - MulDiv(7, 96, 1440));
}

TEST(PortTransform, ArraysMayBeMappedInPlace)
{
    KXTransform transform;
    transform.setParams(96, 1440, 192, 1440);
    int values[3] = {15, 30, -15};
    long twips[3];
    transform.invertXNoOffset(values, twips, 3);
    EXPECT_THAT(twips, testing::ElementsAre(225, 450, -225));
    long inPlace[3] = {15, 30, 45};
    transform.invertYNoOffset(reinterpret_cast<const int*>(inPlace), inPlace, 3);
    EXPECT_THAT(inPlace, testing::ElementsAre(113, 225, 338));
}

TEST(PortTransform, DeviceOffsetFollowsFactorsAndCopiesMapAlike)
{
    KXTransform transform = screenInchRight();
    transform.setParams(192, 1440, 192, 1440);
    EXPECT_EQ(transform.deviceOffset.x, 192) << "the offset stays and is mapped anew";
    EXPECT_EQ(transform.mapX(0), 192);

    KXTransform copy;
    copy = transform;
    EXPECT_TRUE(copy == transform);
    for (long x : {-1000L, 0L, 7L, 12345L})
        EXPECT_EQ(copy.mapX(x), transform.mapX(x));
    copy.setOffset(TwipSize{0, 1});
    EXPECT_TRUE(copy != transform);
}

TEST(PortTransform, WithoutFactorsEverythingIsMinusOne)
{
    const KXTransform unset;
    EXPECT_EQ(unset.mapX(100), -1);
    EXPECT_EQ(unset.invertX(100), -1);
    EXPECT_EQ(unset.map(TwipSize{1, 1}), CSize(-1, -1));
}

TEST(PortRotation, QuarterTurnsLandOriginOnAnchorAndInvertBack)
{
    const TwipPoint anchor{1000, 2000};
    const TwipPoint origin{300, 400};
    for (unsigned short degrees : {90, 270}) {
        const KXRotation turn(anchor, origin, degrees);
        TwipPoint moved;
        turn.apply(origin, moved);
        EXPECT_EQ(moved, anchor) << degrees;
        for (const TwipPoint start : {TwipPoint{0, 0}, TwipPoint{-50, 700}, TwipPoint{12345, -6789}}) {
            TwipPoint there;
            TwipPoint back;
            turn.apply(start, there);
            turn.invert(there, back);
            EXPECT_EQ(back, start) << degrees;
        }
    }
    // A step to the right on the page turns into a step up at 90 degrees, down at 270.
    TwipPoint step;
    KXRotation(anchor, origin, 90).apply(TwipPoint{origin.x + 10, origin.y}, step);
    EXPECT_EQ(step, (TwipPoint{anchor.x, anchor.y - 10}));
    KXRotation(anchor, origin, 270).apply(TwipPoint{origin.x + 10, origin.y}, step);
    EXPECT_EQ(step, (TwipPoint{anchor.x, anchor.y + 10}));
}

TEST(PortRotation, RectanglesComeOutNormalisedAndInvertBack)
{
    const TwipRect rect{100, 200, 400, 300};
    for (unsigned short degrees : {90, 270}) {
        const KXRotation turn(TwipPoint{0, 0}, TwipPoint{0, 0}, degrees);
        TwipRect turned;
        turn.apply(rect, turned);
        EXPECT_LE(turned.left, turned.right);
        EXPECT_LE(turned.top, turned.bottom);
        EXPECT_EQ(turned.width(), rect.height());
        EXPECT_EQ(turned.height(), rect.width());
        TwipRect back;
        turn.invert(turned, back);
        EXPECT_EQ(back, rect) << degrees;
    }
    TwipRect turned;
    KXRotation(TwipPoint{0, 0}, TwipPoint{0, 0}, 90).apply(rect, turned);
    EXPECT_EQ(turned, (TwipRect{200, -400, 300, -100}));
}

class PortCore : public testing::Test
{
protected:
    kxtest::Picture screen{200, 100};
    kxtest::Picture other{200, 100};
};

TEST_F(PortCore, AttachMapsAtTheScreenResolutionTimesMagnification)
{
    ASSERT_EQ(screen.dc().GetDeviceCaps(LOGPIXELSX), 96);
    KXPort plain(screen.dc());
    EXPECT_EQ(plain.getDC(), &screen.dc());
    EXPECT_EQ(plain.docSizeToViewSize(TwipSize{1440, 720}), CSize(96, 48));
    KXPort doubled(other.dc(), 2, 1, TwipSize{720, 0});
    EXPECT_EQ(doubled.docSizeToViewSize(TwipSize{1440, 1440}), CSize(192, 192));
    EXPECT_EQ(doubled.docPtToViewPt(TwipPoint{0, 0}, FALSE), CPoint(96, 0));
    unsigned short num = 0;
    unsigned short den = 0;
    doubled.getMagnification(num, den);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(den, 1);
    EXPECT_EQ(plain.detach(), &screen.dc());
    EXPECT_EQ(plain.getDC(), nullptr);
}

TEST_F(PortCore, HonoursTheContextsOwnMappingModeAndConvertsToDevicePixels)
{
    // One logical unit a twip, the viewport moved: logical units are then what the port hands out.
    CDC& dc = screen.dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(10, 20);
    KXPort port(dc);
    EXPECT_EQ(port.docPtToViewPt(TwipPoint{1440, 720}, FALSE), CPoint(1440, 720));
    EXPECT_EQ(port.docPtToViewPt(TwipPoint{1440, 720}, TRUE), CPoint(106, 68));
    EXPECT_EQ(port.viewPtToDocPt(CPoint(106, 68), TRUE), (TwipPoint{1440, 720}));
    CRect device;
    port.docRectToViewRect(TwipRect{0, 0, 1440, 1440}, device, TRUE);
    EXPECT_EQ(device, CRect(10, 20, 106, 116));
    TwipRect back;
    port.viewRectToDocRect(device, back, TRUE);
    EXPECT_EQ(back, (TwipRect{0, 0, 1440, 1440}));
}

TEST_F(PortCore, OffsetMovesPointsButNotSizes)
{
    KXPort port(screen.dc());
    port.setOffset(TwipSize{1440, 1440});
    EXPECT_EQ(port.docPtToViewPt(TwipPoint{0, 0}, FALSE), CPoint(96, 96));
    EXPECT_EQ(port.docSizeToViewSize(TwipSize{1440, 0}), CSize(96, 0));
    EXPECT_EQ(port.viewSizeToDocSize(CSize(96, 48)), (TwipSize{1440, 720}));
}

TEST_F(PortCore, AnAttributePortThatGoesIsLetGoOfPrinterOrNot)
{
    for (const KXBool printer : {TRUE, FALSE}) {
        KXPort screenPort(screen.dc());
        {
            KXPort measuring(other.dc());
            measuring.setForPrinter(printer);
            screenPort.setAttributePort(measuring);
            EXPECT_EQ(screenPort.getAttributePort(), &measuring);
            EXPECT_EQ(screenPort.getAttributeDC(), &other.dc());
        }
        EXPECT_EQ(screenPort.getAttributePort(), nullptr) << "printer " << printer;
        EXPECT_EQ(screenPort.getAttributeDC(), &screen.dc());
    }
}

TEST_F(PortCore, DetachingLeavesTheAttributePort)
{
    KXPort measuring(other.dc());
    {
        KXPort screenPort(screen.dc());
        screenPort.setAttributePort(measuring);
        screenPort.detach();
        EXPECT_EQ(screenPort.getAttributePort(), nullptr);
    }
    // Were it still listed, this would tell a port that is gone.
    measuring.changed(KXPort::kGoingAway);
}

TEST_F(PortCore, PassesColoursAndModesToTheContext)
{
    KXPort port(screen.dc());
    port.setTextColor(RGB(1, 2, 3));
    EXPECT_EQ(port.setTextColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    port.setBkColor(RGB(7, 8, 9));
    EXPECT_EQ(port.setBkColor(0), RGB(7, 8, 9));
    port.setBkMode(TRANSPARENT);
    EXPECT_EQ(port.setBkMode(OPAQUE), TRANSPARENT);
}

BOOL WINAPI presentWindows98(OSVERSIONINFOW* version)
{
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 10;
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

TEST_F(PortCore, SixteenBitCoordinatesAreClampedOnlyOnTheWindows95Family)
{
    KXPort port(screen.dc());
    CRect wide(-50000, -10, 40000, 70000);
    port.limitRect(wide);
    EXPECT_EQ(wide, CRect(-50000, -10, 40000, 70000));

    SetWindowsVersionSource(presentWindows98);
    CRect clamped(-50000, -10, 40000, 70000);
    port.limitRect(clamped);
    TwipRect twips{-1000000, 0, 1000000, 150};
    port.limitRect(twips);
    TwipPoint first{-1000000, -1000000};
    TwipPoint second{15, 15};
    port.limitRect(first, second);
    SetWindowsVersionSource(nullptr);

    EXPECT_EQ(clamped, CRect(-32000, -10, 32000, 32000));
    EXPECT_EQ(twips, (TwipRect{-480000, 0, 480000, 150}));
    EXPECT_EQ(first, (TwipPoint{-480000, -480000}));
    EXPECT_EQ(second, (TwipPoint{15, 15}));
}

} // namespace
