// A small page of a report drawn through the port on screen at two zooms, saved for people to look at: the same
// layout, twice the size.
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>

#include "support/host.h"
#include "support/printers.h"
#include "support/ui.h"

#include <memory>

using namespace KXLib300;

namespace {

struct ReleasePrinter
{
    void operator()(Printer* printer) const { Printer::ReleasePrinter(printer); }
};

/// The bounds of every pixel that is not white inside `area`.
CRect inkIn(const kxtest::Picture& picture, CRect area)
{
    CRect ink;
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (picture.pixel(x, y) != RGB(255, 255, 255)) {
                ink = any ? CRect(std::min<int>(ink.left, x), std::min<int>(ink.top, y),
                                  std::max<int>(ink.right, x + 1), std::max<int>(ink.bottom, y + 1))
                          : CRect(x, y, x + 1, y + 1);
                any = true;
            }
    return ink;
}

class PortPicture : public testing::Test
{
protected:
    PortPicture()
    {
        kxtest::installTestPrinter();
        printer.reset(Printer::GetPrinter(L"", kxtest::kTestPrinter, kxtest::kTestPrinterPort, nullptr, FALSE));
        fonts = std::make_unique<FontManager>(printer.get());
        heading = fonts->findFont(L"Liberation Sans", swiss, variablePitch, 320, FALSE, FALSE, FALSE, FW_BOLD);
        body = fonts->findFont(L"Liberation Serif", roman, variablePitch, 200, FALSE, FALSE, FALSE, FW_NORMAL);
        note = fonts->findFont(L"Liberation Sans", swiss, variablePitch, 160, TRUE, FALSE, FALSE, FW_NORMAL);
    }

    /// Draws the sample page, 4 by 2 inches, on a port at `num`/`den`.
    void drawPage(kxtest::Picture& picture, unsigned short num, unsigned short den)
    {
        KXPort port(picture.dc(), num, den);
        port.setAttributePort(printer->getICPort());
        TwipRect page{0, 0, 5760, 2880};
        const auto line = [&](LogicalFont* font, unsigned short degrees, long x, long y, const wchar_t* text) {
            ASSERT_TRUE(port.selectFont(font, degrees));
            ASSERT_TRUE(
                port.drawString(x, y, 0, page, text, static_cast<unsigned>(wcslen(text)), TA_TOP, nullptr, nullptr));
        };
        port.setBkMode(TRANSPARENT);
        line(heading, 0, 360, 180, L"Quarterly report");
        port.setTextColor(RGB(40, 40, 40));
        line(body, 0, 360, 720, L"Revenue rose in every region, and costs fell.");
        line(body, 0, 360, 1020, L"North 1 204,50   South 987,25   East 1 530,00");
        port.setTextColor(RGB(0, 0, 160));
        line(note, 90, 5400, 2700, L"Draft");
        port.selectFont(nullptr, 0);

        CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush shade(RGB(220, 230, 245));
        port.selectPen(&frame);
        port.selectBrush(&shade);
        ASSERT_TRUE(port.rectangle(360, 1500, 5040, 2520));
        CBrush bar(RGB(200, 60, 40));
        for (int i = 0; i < 3; ++i)
            port.fillRect(TwipRect{720 + i * 1440, 2520 - 300 * (i + 1), 1440 + i * 1440, 2520}, bar);
        port.moveTo(360, 2520);
        port.lineTo(5040, 2520);
        port.selectStockObject(BLACK_PEN);
        port.selectStockObject(WHITE_BRUSH);
    }

    std::unique_ptr<Printer, ReleasePrinter> printer;
    std::unique_ptr<FontManager> fonts;
    LogicalFont* heading = nullptr;
    LogicalFont* body = nullptr;
    LogicalFont* note = nullptr;
};

TEST_F(PortPicture, ASamplePageKeepsItsLayoutAtTwiceTheZoom)
{
    ASSERT_TRUE(heading && body && note);
    kxtest::Picture single(384, 192);
    kxtest::Picture twice(768, 384);
    drawPage(single, 1, 1);
    drawPage(twice, 2, 1);
    single.save(L"port_page_100");
    twice.save(L"port_page_200");

    // Each text line laid out by the printer: its ink begins at twice the offset and spans twice as far at twice the
    // zoom, but for the screen's own drawing of the last glyph, a few pixels on a line of some 470.
    const struct
    {
        const char* what;
        CRect area; ///< In pixels at 100%.
    } lines[] = {{"heading", {0, 10, 384, 40}}, {"first line", {0, 46, 330, 66}}, {"second line", {0, 66, 330, 96}}};
    for (const auto& line : lines) {
        const CRect one = inkIn(single, line.area);
        const CRect two =
            inkIn(twice, CRect(line.area.left * 2, line.area.top * 2, line.area.right * 2, line.area.bottom * 2));
        ASSERT_FALSE(IsRectEmpty(&one)) << line.what;
        EXPECT_NEAR(two.left, 2 * one.left, 2) << line.what;
        EXPECT_NEAR(two.Width(), 2 * one.Width(), 8) << line.what;
    }
    // The chart's frame, exactly.
    EXPECT_EQ(single.pixel(24, 100), RGB(0, 0, 0));
    EXPECT_EQ(twice.pixel(48, 200), RGB(0, 0, 0));
    EXPECT_EQ(twice.pixel(48 + 4, 200 + 4), RGB(220, 230, 245));
}

} // namespace
