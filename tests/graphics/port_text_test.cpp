// Text through the port with the fonts of a document laid out for the tests' 600-dpi printer: fonts selected on
// screens and printers, text measured on the printer whatever the zoom, and the baseline where the printer puts it.
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>

#include "doubles/usp10/recording.h"
#include "support/assertions.h"
#include "support/files.h"
#include "support/host.h"
#include "support/printers.h"
#include "support/registry.h"
#include "support/ui.h"

#include <kxsettings.h>

#include <memory>
#include <numeric>

using namespace KXLib300;

namespace {

constexpr wchar_t kFace[] = L"Liberation Sans";

struct ReleasePrinter
{
    void operator()(Printer* printer) const { Printer::ReleasePrinter(printer); }
};

LOGFONTW logFontOf(HGDIOBJ font)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description;
}

HGDIOBJ selectedFont(CDC& dc)
{
    return GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
}

/// A document's fonts on the test printer, and a screen that measures on it.
class PortText : public testing::Test
{
protected:
    PortText()
    {
        kxtest::installTestPrinter();
        printer.reset(Printer::GetPrinter(L"", kxtest::kTestPrinter, kxtest::kTestPrinterPort, nullptr, FALSE));
        fonts = std::make_unique<FontManager>(printer.get());
        font = fonts->findFont(kFace, swiss, variablePitch, 240, FALSE, FALSE, FALSE, FW_NORMAL);
        big = fonts->findFont(kFace, swiss, variablePitch, 480, FALSE, FALSE, FALSE, FW_BOLD);
    }

    void SetUp() override
    {
        ASSERT_NE(font, nullptr);
        ASSERT_NE(big, nullptr);
        ASSERT_TRUE(printerPort().isForPrinter());
        ASSERT_EQ(printerPort().getDC()->GetDeviceCaps(LOGPIXELSX), 600);
    }

    KXPort& printerPort() { return printer->getICPort(); }

    /// A port on `picture` at a zoom, measuring on the printer.
    std::unique_ptr<KXPort> screenPort(kxtest::Picture& on, unsigned short num = 1, unsigned short den = 1)
    {
        auto port = std::make_unique<KXPort>(on.dc(), num, den);
        port->setAttributePort(printerPort());
        return port;
    }

    std::unique_ptr<Printer, ReleasePrinter> printer;
    std::unique_ptr<FontManager> fonts;
    LogicalFont* font = nullptr;
    LogicalFont* big = nullptr;
    kxtest::Picture picture{600, 200};
};

TEST_F(PortText, APrinterPortSelectsThePrinterFontItselfOrARotatedCopy)
{
    KXPort& port = printerPort();
    CDC& ic = *port.getDC();
    ASSERT_TRUE(port.selectFont(font, 0));
    EXPECT_EQ(selectedFont(ic), font->getPrinterFont().GetSafeHandle());

    ASSERT_TRUE(port.selectFont(font, 90));
    const HGDIOBJ rotated = selectedFont(ic);
    EXPECT_NE(rotated, font->getPrinterFont().GetSafeHandle());
    const LOGFONTW turned = logFontOf(rotated);
    EXPECT_EQ(turned.lfEscapement, 900);
    EXPECT_EQ(turned.lfOrientation, 900);
    EXPECT_EQ(turned.lfHeight, logFontOf(font->getPrinterFont().GetSafeHandle()).lfHeight);

    ASSERT_TRUE(port.selectFont(font, 0));
    EXPECT_EQ(GetObjectType(rotated), 0u) << "the rotated copy was the port's, and is gone";
    ASSERT_TRUE(port.selectFont(nullptr, 0));
    EXPECT_EQ(selectedFont(ic), GetStockObject(DEVICE_DEFAULT_FONT));
}

TEST_F(PortText, APrinterPortRefusesAFontThePrinterNeverMeasured)
{
    FontManager unmeasured;
    LogicalFont* loose = unmeasured.findFont(kFace, swiss, variablePitch, 240, FALSE, FALSE, FALSE, FW_NORMAL);
    ASSERT_NE(loose, nullptr);
    ASSERT_FALSE(loose->isMeasured());
    KXPort& port = printerPort();
    EXPECT_FALSE(port.selectFont(loose, 0));
    EXPECT_EQ(selectedFont(*port.getDC()), GetStockObject(DEVICE_DEFAULT_FONT));
    EXPECT_FALSE(port.selectFont(loose, 270));
    EXPECT_EQ(selectedFont(*port.getDC()), GetStockObject(DEVICE_DEFAULT_FONT));
    // Nothing counts as selected: the measured font is selected afresh.
    EXPECT_TRUE(port.selectFont(font, 0));
    EXPECT_EQ(selectedFont(*port.getDC()), font->getPrinterFont().GetSafeHandle());
}

TEST_F(PortText, AScreenPortMakesThePrintersFaceAtItsOwnScaleOnceASelection)
{
    const auto port = screenPort(picture, 2, 1);
    ASSERT_TRUE(port->selectFont(font, 0));
    const HGDIOBJ first = selectedFont(picture.dc());
    const LOGFONTW made = logFontOf(first);
    EXPECT_STREQ(made.lfFaceName, font->getMappedFaceName());
    EXPECT_EQ(made.lfHeight, MulDiv(font->getHeight(), 2 * 96, 1440)) << "the printer's cell height, zoomed";

    ASSERT_TRUE(port->selectFont(font, 0));
    EXPECT_EQ(selectedFont(picture.dc()), first) << "selected already: no second font";

    ASSERT_TRUE(port->selectFont(font, 90));
    const HGDIOBJ turned = selectedFont(picture.dc());
    EXPECT_NE(turned, first);
    EXPECT_EQ(GetObjectType(first), 0u) << "the font it replaced is deleted";
    EXPECT_EQ(logFontOf(turned).lfEscapement, 900);

    ASSERT_TRUE(port->selectFont(nullptr, 0));
    EXPECT_EQ(selectedFont(picture.dc()), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetObjectType(turned), 0u);
}

TEST_F(PortText, DetachingOrDestroyingPutsAStockFontInPlaceOfThePortsOwn)
{
    kxtest::Picture other(100, 50);
    HGDIOBJ made = nullptr;
    {
        KXPort port(picture.dc());
        ASSERT_TRUE(port.selectFont(font, 90));
        made = selectedFont(picture.dc());
        EXPECT_EQ(port.detach(), &picture.dc());
        EXPECT_EQ(selectedFont(picture.dc()), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(GetObjectType(made), 0u);

        port.attach(other.dc());
        ASSERT_TRUE(port.selectFont(font, 0));
        made = selectedFont(other.dc());
        ASSERT_NE(made, GetStockObject(SYSTEM_FONT));
    }
    EXPECT_EQ(selectedFont(other.dc()), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetObjectType(made), 0u) << "deleted, not left selected";
}

TEST_F(PortText, AFontObjectSelectedMeanwhileLeavesTheFontsRecord)
{
    KXPort plain(picture.dc());
    ASSERT_TRUE(plain.selectFont(font, 0));
    const HGDIOBJ ours = selectedFont(picture.dc());
    CFont other;
    other.CreatePointFont(100, kFace);
    plain.selectFontObject(&other);
    EXPECT_TRUE(plain.selectFont(font, 0));
    EXPECT_EQ(selectedFont(picture.dc()), other.GetSafeHandle()) << "still counted as selected";
    plain.selectFontObject(CFont::FromHandle(static_cast<HFONT>(ours)));
}

/// The extents in twips of texts measured on the printer directly.
TwipSize printerExtent(KXPort& printerPort, LogicalFont* font, const wchar_t* text)
{
    CDC& ic = *printerPort.getDC();
    HGDIOBJ previous = SelectObject(ic.GetSafeHdc(), font->getPrinterFont().GetSafeHandle());
    SIZE size{};
    GetTextExtentPoint32W(ic.GetSafeHdc(), text, lstrlenW(text), &size);
    SelectObject(ic.GetSafeHdc(), previous);
    return {MulDiv(size.cx, 1440, 600), MulDiv(size.cy, 1440, 600)};
}

TEST_F(PortText, TheSameTwipExtentsAtEveryZoom)
{
    const wchar_t* texts[] = {L"Quarterly report", L"iiiiiiiiii", L"WWWWWWWWWW", L"1 234,56 \u20ac"};
    const std::pair<unsigned short, unsigned short> zooms[] = {{1, 4}, {1, 2}, {1, 1}, {3, 2}, {2, 1}, {4, 1}};
    for (LogicalFont* measured : {font, big}) {
        printerPort().selectFont(nullptr, 0);
        for (const wchar_t* text : texts) {
            const TwipSize expected = printerExtent(printerPort(), measured, text);
            ASSERT_GT(expected.cx, 0);
            for (const auto& [num, den] : zooms) {
                kxtest::Picture screen(100, 50);
                const auto port = screenPort(screen, num, den);
                ASSERT_TRUE(port->selectFont(measured, 0));
                EXPECT_EQ(port->getTextExtent(text, lstrlenW(text)), expected) << num << "/" << den;
                long positions[32];
                TwipSize size;
                ASSERT_TRUE(port->getTextExtentExPoint(text, lstrlenW(text), 0, nullptr, positions, &size, FALSE));
                EXPECT_EQ(size, expected);
                EXPECT_EQ(positions[lstrlenW(text)], expected.cx);
            }
        }
    }
}

TEST_F(PortText, BoundaryPositionsAndAdvancesOfTheWholeText)
{
    const auto port = screenPort(picture);
    ASSERT_TRUE(port->selectFont(font, 0));
    const wchar_t text[] = L"Table";
    long positions[6];
    int fit = -1;
    ASSERT_TRUE(port->getTextExtentExPoint(text, 5, 0, &fit, positions, nullptr, FALSE));
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(positions[0], 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(positions[i], positions[i + 1]) << i;
    long advances[6];
    ASSERT_TRUE(port->getTextExtentExPoint(text, 5, 0, nullptr, advances, nullptr, TRUE));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(advances[i], positions[i + 1] - positions[i]) << i;
    EXPECT_EQ(advances[5], positions[5]) << "the last keeps the total";
    EXPECT_FALSE(port->getTextExtentExPoint(text, 5, 0, nullptr, nullptr, nullptr, FALSE));
}

TEST_F(PortText, FitCountsWhatLiesWithinTheLimitWhileEveryPositionIsMeasured)
{
    // 32767 printer pixels are some 55 inches: 600 capitals run well past them.
    const std::wstring text(600, L'W');
    const auto port = screenPort(picture);
    ASSERT_TRUE(port->selectFont(big, 0));
    std::vector<long> positions(601, -1);
    int fit = 0;
    ASSERT_TRUE(port->getTextExtentExPoint(text.c_str(), 600, 0, &fit, positions.data(), nullptr, FALSE));
    EXPECT_LT(fit, 600);
    EXPECT_GT(fit, 0);
    const long step = positions[1];
    for (int i = 1; i <= 600; ++i)
        EXPECT_NEAR(positions[i], i * step, i) << i;
}

TEST_F(PortText, FittingCharactersAndTheirWidth)
{
    const auto port = screenPort(picture, 3, 2);
    ASSERT_TRUE(port->selectFont(font, 0));
    const wchar_t text[] = L"Revenue by region";
    long positions[18];
    ASSERT_TRUE(port->getTextExtentExPoint(text, 17, 0, nullptr, positions, nullptr, FALSE));
    int width = -1;
    EXPECT_EQ(port->getNumFittingCharacters(text, 17, 0, width), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(port->getNumFittingCharacters(text, 17, positions[7] + 1, width), 7);
    EXPECT_NEAR(width, positions[7], 2);
    EXPECT_EQ(port->getNumFittingCharacters(text, 17, 1000000, width), 17);
    EXPECT_NEAR(width, positions[17], 2);
}

TEST_F(PortText, AFailedMeasurementReportsFailure)
{
    // A handle that names no context: the platform measures nothing on it.
    CDC broken;
    broken.m_hDC = broken.m_hAttribDC = reinterpret_cast<HDC>(0x1234);
    {
        KXPort port(broken);
        long positions[4];
        int width = 0;
        EXPECT_FALSE(port.getTextExtentExPoint(L"abc", 3, 0, nullptr, positions, nullptr, FALSE));
        EXPECT_EQ(port.getNumFittingCharacters(L"abc", 3, 1000, width), -1);
    }
    broken.m_hDC = broken.m_hAttribDC = nullptr;
}

/// The recording stand-in for the shaping library, bound at this process's first text output.
class PortTextOutput : public PortText
{
protected:
    PortTextOutput()
    {
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kSharedKey, L"BINDIR", kxtest::binaryPath(L"doubles"));
    }

    const kxtest::RecordedScriptCall& lastCall(kxtest::RecordedScriptCall::Kind kind) const
    {
        const HMODULE module = GetModuleHandleW(kxtest::binaryPath(L"doubles\\usp10.dll"));
        const auto count = reinterpret_cast<kxtest::RecordedScriptCallsFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "RecordedScriptCalls")));
        const auto call = reinterpret_cast<kxtest::RecordedScriptCallFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "RecordedScriptCall")));
        static kxtest::RecordedScriptCall none{};
        if (!count || !call)
            return none;
        for (int i = count() - 1; i >= 0; --i)
            if (call(i)->kind == kind)
                return *call(i);
        return none;
    }

    void TearDown() override { EXPECT_THAT(assertions.failures(), testing::IsEmpty()) << "no check failed"; }

    kxtest::AssertionLog assertions;
    kxtest::IsolatedRegistry registry{{HKEY_LOCAL_MACHINE}};
    TwipRect clip{0, 0, 14400, 2880};
};

TEST_F(PortTextOutput, TheBaselineGoesWhereThePrintersWouldBe)
{
    // On the printer the realised ascent is the font's own: nothing moves.
    KXPort& port = printerPort();
    ASSERT_TRUE(port.selectFont(font, 0));
    ASSERT_TRUE(port.extTextOut(1440, 720, 0, clip, L"Total", 5, nullptr, TA_TOP, nullptr));
    EXPECT_EQ(lastCall(kxtest::RecordedScriptCall::output).y, 300);

    // Whatever font the context holds, the text is moved by the difference of its ascent from the printer's: down
    // the page for level text, and across it for a font turned a quarter, right at 90 degrees and left at 270.
    KXPort screen(picture.dc());
    CFont small;
    small.CreatePointFont(100, kFace, &picture.dc());
    const struct
    {
        unsigned short degrees;
        int across;
        int down;
    } turns[] = {{0, 0, 1}, {90, 1, 0}, {270, -1, 0}};
    for (const auto& turn : turns) {
        ASSERT_TRUE(screen.selectFont(big, turn.degrees));
        screen.selectFontObject(&small);
        TEXTMETRICW metrics{};
        picture.dc().GetTextMetrics(&metrics);
        const long shift = big->getAscent() - MulDiv(metrics.tmAscent, 1440, 96);
        ASSERT_GT(shift, 150) << "a 24-point ascent over a 10-point one";
        ASSERT_TRUE(screen.extTextOut(1440, 720, 0, clip, L"Total", 5, nullptr, TA_TOP, nullptr));
        const kxtest::RecordedScriptCall& output = lastCall(kxtest::RecordedScriptCall::output);
        EXPECT_EQ(CPoint(output.x, output.y),
                  CPoint(MulDiv(1440 + turn.across * shift, 96, 1440), MulDiv(720 + turn.down * shift, 96, 1440)))
            << turn.degrees;
    }
    screen.selectFont(nullptr, 0);
}

TEST_F(PortTextOutput, ScreenTextTakesThePrintersLayoutRoundedOncePerBoundary)
{
    const auto screen = screenPort(picture);
    ASSERT_TRUE(screen->selectFont(font, 0));
    const wchar_t text[] = L"Net income 2026";
    const int count = 15;
    long positions[count + 1];
    ASSERT_TRUE(screen->getTextExtentExPoint(text, count, 0, nullptr, positions, nullptr, FALSE));
    ASSERT_TRUE(screen->drawString(0, 0, 0, clip, text, count, TA_TOP, nullptr, nullptr));
    const kxtest::RecordedScriptCall& analysis = lastCall(kxtest::RecordedScriptCall::analyse);
    ASSERT_TRUE(analysis.advancesGiven);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(analysis.advances[i], MulDiv(positions[i + 1], 96, 1440) - MulDiv(positions[i], 96, 1440)) << i;
    EXPECT_EQ(std::accumulate(analysis.advances, analysis.advances + count, 0), MulDiv(positions[count], 96, 1440));

    // A printer lays its text out itself.
    KXPort& port = printerPort();
    port.selectFont(font, 0);
    ASSERT_TRUE(port.drawString(0, 0, 0, clip, text, count, TA_TOP, nullptr, nullptr));
    EXPECT_FALSE(lastCall(kxtest::RecordedScriptCall::analyse).advancesGiven);
}

TEST_F(PortTextOutput, RotatedFontsTakeTheirAdvancesDownTheColumn)
{
    const auto screen = screenPort(picture);
    ASSERT_TRUE(screen->selectFont(font, 90));
    long advances[4] = {100, 100, 100, 100};
    ASSERT_TRUE(screen->drawString(0, 7, 0, clip, L"abcd", 4, TA_TOP, advances, nullptr));
    const kxtest::RecordedScriptCall& analysis = lastCall(kxtest::RecordedScriptCall::analyse);
    ASSERT_TRUE(analysis.advancesGiven);
    int expected[4];
    screen->getTransform().mapYNoOffset(advances, expected, 4, true, 7);
    EXPECT_THAT(std::vector<int>(analysis.advances, analysis.advances + 4), testing::ElementsAreArray(expected));
}

TEST_F(PortTextOutput, LongTextIsDrawnWhole)
{
    const std::wstring text(20000, L'x');
    std::vector<long> advances(text.size(), 15);
    const auto screen = screenPort(picture);
    ASSERT_TRUE(screen->selectFont(font, 0));
    EXPECT_TRUE(screen->drawString(0, 0, 0, clip, text.c_str(), static_cast<unsigned>(text.size()), TA_TOP,
                                   advances.data(), nullptr));
    EXPECT_EQ(lastCall(kxtest::RecordedScriptCall::analyse).length, 20000);

    // Longer than the platform is asked to measure at once, the screen's text is laid out by the shaping library.
    EXPECT_TRUE(screen->drawString(0, 0, 0, clip, text.c_str(), 9000, TA_TOP, nullptr, nullptr));
    EXPECT_EQ(lastCall(kxtest::RecordedScriptCall::analyse).length, 9000);
    EXPECT_FALSE(lastCall(kxtest::RecordedScriptCall::analyse).advancesGiven);
}

} // namespace
