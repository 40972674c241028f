// Printers and fonts short of memory, and the handles they leave behind.
#include "printer_support.h"

#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>

#include "support/faults.h"
#include "support/printers.h"

#include <string>

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

/// A stored absent printer with a mode, followed by a font record.
Bytes storedPrinterAndFont()
{
    const std::string face = "Liberation Sans";
    Bytes bytes = hex("60 05 07 00 02 00 01  A0 07 07 00 00 08  00 00 00 03  00 02  00 09  20 06 07 00");
    const Bytes font = Bytes(face.begin(), face.end()) + hex("00  20 02 01  00 0C  00 00 00 00 00 00  01 90");
    // The length byte is worked out from the record: 15 letters of the face and 14 bytes after
    // them make 29. A single byte holds it, so the record must stay below 256 bytes.
    bytes = bytes + hex("60 08 07 00") + Bytes{static_cast<BYTE>(font.size())} + font;
    return bytes;
}

TEST(PrinterFaults, RunningOutOfMemoryWhileLoadingLeavesNoHalfPrinterOrFont)
{
    const Bytes stored = storedPrinterAndFont();
    Printer* printer = nullptr;
    LogicalFont* font = nullptr;
    KXReturn printerStatus = KXRNoError;
    KXReturn fontStatus = KXRNoError;
    bool measured = false;
    forEachFailingAllocation(
        [&] {
            // The body runs again for each allocation that is made to fail, so leftovers of the
            // run before have to be cleared, above all the pointer to a printer that was already
            // released.
            printer = nullptr;
            font = nullptr;
            fontStatus = KXRNoError;
            measured = false;
            const auto reader = recordReader(stored);
            printerStatus = Printer::Load(*reader, printer);
            if (printerStatus != KXRNoError)
                return;
            FontManager fonts(printer);
            fontStatus = fonts.loadFont(*reader, font);
            // Noted while the manager is alive; afterwards the font pointer is compared with null
            // at most and not followed.
            measured = font && font->isMeasured();
            // The printer outlives this manager, whose tie to it is cut first; the check below
            // releases the printer.
            fonts.setPrinter(nullptr);
        },
        [&](bool failed) {
            if (printerStatus != KXRNoError)
                EXPECT_EQ(printer, nullptr);
            if (fontStatus != KXRNoError)
                EXPECT_EQ(font, nullptr);
            if (!failed) {
                EXPECT_OK(printerStatus);
                EXPECT_OK(fontStatus);
                EXPECT_TRUE(measured);
                ASSERT_NE(printer, nullptr);
                EXPECT_EQ(printer->getMode()->dmPaperSize, DMPAPER_A4);
            }
            // Runs after failed loads as well, where the pointer is null.
            Printer::ReleasePrinter(printer);
        });
}

TEST(PrinterFaults, PrintersAndTheirMeasuredFontsLeaveNoHandleBehind)
{
    // Done outside the measured part, so that handles opened by the installation aren't taken for
    // a leak.
    installTestPrinter();
    expectNoHandleLeak([] {
        const OwnedPrinter printer = owned(Printer::GetDefaultPrinter(TRUE));
        ASSERT_NE(printer, nullptr);
        // Declared after the printer and so destroyed before it, which the manager needs because
        // it holds a plain pointer.
        FontManager fonts(printer.get());
        LogicalFont* font = fonts.findFont(L"Liberation Sans", swiss, variablePitch, 240, FALSE, FALSE, FALSE, 400);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(printer->getICPort().selectFont(font, 0));
        ASSERT_TRUE(fonts.updateFontMetrics());
        // The caller receives a reference of its own and must release it, or the check would count
        // the font as left behind.
        IFont* ole = font->getIFont();
        if (ole)
            ole->Release();
        CDC dc;
        ASSERT_TRUE(printer->createDC(dc));
        EXPECT_OK(fonts.removeUnusedFonts());
    });
}

} // namespace
