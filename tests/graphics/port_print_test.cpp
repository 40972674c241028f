// A print job through the port to the tests' PostScript printer, read back by Ghostscript: the text that stands on
// each page, where the ink lies, and which way up the paper is.
#include <kxlib/kxdib.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>

#include "support/files.h"
#include "support/host.h"
#include "support/printers.h"

#include <memory>
#include <regex>
#include <sstream>

using namespace KXLib300;

namespace {

struct ReleasePrinter
{
    void operator()(Printer* printer) const { Printer::ReleasePrinter(printer); }
};

/// A packed 24-bit DIB of 8 by 8 pixels of one colour, in a movable block.
HGLOBAL solidDIB(BYTE blue, BYTE green, BYTE red)
{
    constexpr int side = 8;
    constexpr int stride = side * 3;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * side);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = side;
    header->biHeight = side;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biXPelsPerMeter = header->biYPelsPerMeter = 3780;
    BYTE* pixel = reinterpret_cast<BYTE*>(header + 1);
    for (int i = 0; i < side * side; ++i, pixel += 3) {
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
    }
    GlobalUnlock(block);
    return block;
}

/// One page's bounding box in points, as Ghostscript measures the ink.
struct Box
{
    double left, bottom, right, top;
};

std::vector<Box> boxesOf(const std::string& bboxOutput)
{
    std::vector<Box> boxes;
    const std::regex line(R"(%%HiResBoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+))");
    for (std::sregex_iterator it(bboxOutput.begin(), bboxOutput.end(), line), end; it != end; ++it)
        boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return boxes;
}

/// The driver's own mode for the printer, as a host's print dialog hands it over.
std::vector<BYTE> driverMode(const wchar_t* name)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name), &handle, nullptr))
        return {};
    std::vector<BYTE> mode(
        static_cast<size_t>(std::max(0L, DocumentPropertiesW(nullptr, handle, nullptr, nullptr, nullptr, 0))));
    if (mode.empty() || DocumentPropertiesW(nullptr, handle, nullptr, reinterpret_cast<DEVMODEW*>(mode.data()), nullptr,
                                            DM_OUT_BUFFER) != IDOK)
        mode.clear();
    ClosePrinter(handle);
    return mode;
}

/// The lines of text that Ghostscript reads on one page of job.ps, trimmed. The printer's driver names the space
/// glyph as a no-break space, which counts as a space here.
std::vector<std::string> pageText(const kxtest::TempFolder& folder, int page)
{
    const std::string number = std::to_string(page);
    const kxtest::CommandResult read =
        kxtest::runShell(folder, "gs -q -dNOPAUSE -dBATCH -dFirstPage=" + number + " -dLastPage=" + number +
                                     " -sDEVICE=txtwrite -sOutputFile=- job.ps");
    std::vector<std::string> lines;
    if (read.exitCode != 0)
        return {"gs failed: " + read.output};
    std::string text = std::regex_replace(read.output, std::regex("\xC2\xA0"), " ");
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        const size_t first = line.find_first_not_of(" \r");
        if (first == std::string::npos)
            continue;
        lines.push_back(line.substr(first, line.find_last_not_of(" \r") - first + 1));
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

class PortPrint : public testing::Test
{
protected:
    PortPrint()
    {
        kxtest::installTestPrinter();
        const std::vector<BYTE> mode = driverMode(kxtest::kTestPrinter);
        printer.reset(Printer::GetPrinter(L"", kxtest::kTestPrinter, kxtest::kTestPrinterPort,
                                          mode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(mode.data()),
                                          FALSE));
        fonts = std::make_unique<FontManager>(printer.get());
        heading = fonts->findFont(L"Liberation Sans", swiss, variablePitch, 480, FALSE, FALSE, FALSE, FW_BOLD);
        body = fonts->findFont(L"Liberation Serif", roman, variablePitch, 240, FALSE, FALSE, FALSE, FW_NORMAL);
    }

    void SetUp() override
    {
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(printer->createDC(dc));
        port = std::make_unique<KXPort>(dc);
        port->setForPrinter(TRUE);
    }

    void TearDown() override
    {
        port.reset();
        fonts.reset();
    }

    void text(LogicalFont* font, long x, long y, const wchar_t* words)
    {
        TwipRect page{0, 0, 20000, 20000};
        ASSERT_TRUE(port->selectFont(font, 0));
        ASSERT_TRUE(
            port->drawString(x, y, 0, page, words, static_cast<unsigned>(wcslen(words)), TA_TOP, nullptr, nullptr));
    }

    std::unique_ptr<Printer, ReleasePrinter> printer;
    std::unique_ptr<FontManager> fonts;
    LogicalFont* heading = nullptr;
    LogicalFont* body = nullptr;
    CDC dc;
    std::unique_ptr<KXPort> port;
};

TEST_F(PortPrint, ThePageOfALetterPrinterInTwips)
{
    EXPECT_EQ(port->getPhysPageSize(), (TwipSize{12240, 15840}));
    EXPECT_EQ(port->getPrintableArea(), (TwipSize{11520, 15120}));
    EXPECT_EQ(port->getPhysicalOffset(), (TwipSize{360, 360}));

    // A magnification scales the page with everything else.
    KXPort halved(dc, 1, 2);
    EXPECT_EQ(halved.getPhysPageSize(), (TwipSize{24480, 31680}));
}

TEST_F(PortPrint, ATwoPageJobReadsBackWithItsTextBoundsAndOrientation)
{
    const kxtest::TempFolder folder;
    const CString job = folder / L"job.ps";
    ASSERT_TRUE(port->startDoc(L"Quarterly report", job));

    // Page one, portrait: a heading, a framed table and a swatch of colour, all from one inch in.
    ASSERT_TRUE(port->startPage());
    text(heading, 1440, 1440, L"Quarterly report");
    text(body, 1440, 2400, L"Revenue rose in every region.");
    CPen pen(PS_SOLID, 10, RGB(0, 0, 0));
    port->selectPen(&pen);
    port->selectStockObject(NULL_BRUSH);
    ASSERT_TRUE(port->rectangle(1440, 2880, 7200, 5760));
    KXDIB swatch;
    ASSERT_TRUE(swatch.Attach(solidDIB(0, 0, 255)));
    ASSERT_TRUE(port->drawDIB(&swatch, TwipRect{1440, 6480, 4320, 9360}));
    ASSERT_TRUE(port->endPage());

    // Page two, landscape.
    DevModeFieldsToReset landscape;
    landscape.fields = DM_ORIENTATION;
    landscape.orientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(printer->resetDC(dc, landscape));
    EXPECT_EQ(port->getPhysPageSize(), (TwipSize{15840, 12240}));
    ASSERT_TRUE(port->startPage());
    text(body, 2880, 2880, L"Landscape appendix");
    port->selectPen(&pen);
    ASSERT_TRUE(port->rectangle(2880, 4320, 14400, 8640));
    ASSERT_TRUE(port->endPage());
    port->selectStockObject(BLACK_PEN);
    ASSERT_TRUE(port->endDoc(FALSE));
    ASSERT_TRUE(kxtest::exists(job));

    // Page by page: a landscape page's lines run up the sheet, one letter a line, the first at the bottom.
    EXPECT_THAT(pageText(folder, 1), testing::ElementsAre("Quarterly report", "Revenue rose in every region."));
    std::vector<std::string> column = pageText(folder, 2);
    std::reverse(column.begin(), column.end());
    EXPECT_EQ(joined(column), "Landscapeappendix");

    const kxtest::CommandResult bounds = kxtest::runShell(folder, "gs -q -dNOPAUSE -dBATCH -sDEVICE=bbox job.ps 2>&1");
    ASSERT_EQ(bounds.exitCode, 0) << bounds.output;
    const std::vector<Box> boxes = boxesOf(bounds.output);
    ASSERT_EQ(boxes.size(), 2u) << bounds.output;
    // Twips count from the printable area's corner, a quarter inch (18 points) in from the paper's. Page one:
    // everything begins an inch further in, the frame's pen of 10 dots (1.2 points) straddling its edge; the frame
    // is the rightmost ink (5 inches), the swatch the lowest (6.5 inches down a sheet of 11 inches), and the heading's
    // letters begin just below their inch.
    EXPECT_NEAR(boxes[0].left, 90 - 0.6, 0.3);
    EXPECT_NEAR(boxes[0].right, 18 + 360 + 0.6, 0.3);
    EXPECT_NEAR(boxes[0].bottom, 792 - 18 - 468, 0.3);
    EXPECT_LT(boxes[0].top, 792 - 18 - 72);
    EXPECT_GT(boxes[0].top, 792 - 18 - 72 - 12);
    // Page two, on its side: the frame's 8 inches across (from 2 to 10) run up the sheet, its 3 inches down (from 3
    // to 6) across it; the appendix's line stands left of the frame.
    EXPECT_NEAR(boxes[1].bottom, 18 + 144 - 0.6, 0.3);
    EXPECT_NEAR(boxes[1].top, 18 + 720 + 0.6, 0.3);
    EXPECT_NEAR(boxes[1].right, 18 + 432 + 0.6, 0.3);
    EXPECT_GT(boxes[1].left, 18 + 144);
    EXPECT_LT(boxes[1].left, 18 + 144 + 12);
}

TEST_F(PortPrint, AnAbortedJobReportsSuccess)
{
    const kxtest::TempFolder folder;
    ASSERT_TRUE(port->startDoc(L"Given up", folder / L"abandoned.ps"));
    ASSERT_TRUE(port->startPage());
    EXPECT_TRUE(port->endDoc(TRUE));
    EXPECT_TRUE(port->endDoc(TRUE)) << "even when there is no job left to abort";
}

} // namespace
