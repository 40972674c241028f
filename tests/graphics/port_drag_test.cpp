// The drag rectangle of interactive editing: shown, moved and erased by inversion, so that the picture beneath
// comes back pixel for pixel.
#include <kxlib/kxport.h>

#include "support/host.h"
#include "support/ui.h"

using namespace KXLib300;

namespace {

class PortDrag : public testing::Test
{
protected:
    PortDrag()
    {
        // Every pixel its own colour, so that a pixel inverted twice, or once, shows.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x)
                SetPixel(picture.dc().GetSafeHdc(), x, y, RGB(x * 255 / 300, y * 255 / 150, (x + y) % 256));
        before = picture.pixels();
    }

    kxtest::Picture picture{300, 150};
    std::vector<COLORREF> before;
    KXPort port{picture.dc(), 2, 1};
};

TEST_F(PortDrag, ShownOutsideTheRectangleAndErasedWithoutATrace)
{
    // At 2/1 on 96 dpi, 150 twips are 20 pixels: the rectangle is (20, 20)-(100, 60); its border lies outside it.
    const TwipRect rect{150, 150, 750, 450};
    port.drawDragRect(&rect, nullptr);
    picture.save(L"port_drag_shown");
    // Inverted with the classic look's light grey guideline colour.
    constexpr COLORREF kGuideline = RGB(0xC0, 0xC0, 0xC0);
    for (const CPoint outside : {CPoint(18, 40), CPoint(60, 17), CPoint(101, 40), CPoint(60, 62)})
        EXPECT_EQ(picture.pixel(outside.x, outside.y), before[outside.y * 300 + outside.x] ^ kGuideline) << outside.x;
    for (const CPoint clear :
         {CPoint(20, 40), CPoint(60, 20), CPoint(99, 40), CPoint(60, 59), CPoint(16, 40), CPoint(104, 40)})
        EXPECT_EQ(picture.pixel(clear.x, clear.y), before[clear.y * 300 + clear.x]) << clear.x;

    port.drawDragRect(nullptr, &rect);
    EXPECT_TRUE(picture.pixels() == before);
}

TEST_F(PortDrag, MovedAboutAndErasedLeavesEveryPixelAsItWas)
{
    const TwipRect path[] = {{150, 150, 750, 450}, {180, 165, 780, 465}, {600, 300, 1500, 900}, {0, 0, 300, 300}};
    port.drawDragRect(&path[0], nullptr);
    for (size_t i = 1; i < std::size(path); ++i)
        port.drawDragRect(&path[i], &path[i - 1]);
    EXPECT_FALSE(picture.pixels() == before);
    port.drawDragRect(nullptr, &path[std::size(path) - 1]);
    EXPECT_TRUE(picture.pixels() == before);
}

TEST_F(PortDrag, NothingGivenDrawsNothing)
{
    port.drawDragRect(nullptr, nullptr);
    EXPECT_TRUE(picture.pixels() == before);
}

TEST_F(PortDrag, ItsPixelsFollowTheContextsMappingMode)
{
    CDC& dc = picture.dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, 1440);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(30, 10);
    KXPort twips(dc);
    const TwipRect rect{0, 0, 1440, 720};
    twips.drawDragRect(&rect, nullptr);
    // The rectangle lies at (30, 10)-(126, 58) in pixels; its border 3 pixels outside that.
    EXPECT_NE(picture.pixel(28, 30), before[30 * 300 + 28]);
    EXPECT_EQ(picture.pixel(31, 30), before[30 * 300 + 31]);
    twips.drawDragRect(nullptr, &rect);
    EXPECT_TRUE(picture.pixels() == before);
}

} // namespace
