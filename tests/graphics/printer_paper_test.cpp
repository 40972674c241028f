// Device modes and paper sizes: generic modes, merging, standard paper codes and the page of an absent printer.
#include "printer_support.h"

#include <kxlib/diaglog.h>

#include "graphics/spooler.h"
#include "support/printers.h"
#include "support/registry.h"

#include <cstring>

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

// A size of its own needs both bits; the cases with a single one test what happens to half a size.
constexpr DWORD kDimensions = DM_PAPERLENGTH | DM_PAPERWIDTH;

// The first values build the mode that goes in and the expected ones describe it afterwards.
// Lengths are in tenths of a millimetre, as in DEVMODE: A4 is 2970 by 2100.
struct PaperCase
{
    const char* what;
    DWORD fields;
    short code;
    short length;
    short width;
    DWORD expectedFields;
    short expectedCode;
    short expectedLength;
    short expectedWidth;
};

TEST(PaperSizes, StandardisingFindsTheTablesPaperOrKeepsTheSizeGiven)
{
    // A size found in the table becomes its code, and both lengths are cleared along with their
    // bits. An unknown size keeps its lengths and gets code 0. Length and width aren't exchanged
    // in the search, so A4 on its side finds nothing. A standard code wins over a size beside it,
    // 256 keeps its size, and half a size is left as it is.
    const PaperCase cases[] = {
        {"A4 by size", kDimensions, 0, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
        {"letter by size", kDimensions, 0, 2794, 2159, DM_PAPERSIZE, DMPAPER_LETTER, 0, 0},
        {"no such paper", kDimensions, 0, 3000, 2000, DM_PAPERSIZE | kDimensions, 0, 3000, 2000},
        {"A4 turned", kDimensions, 0, 2100, 2970, DM_PAPERSIZE | kDimensions, 0, 2100, 2970},
        {"user-defined", DM_PAPERSIZE | kDimensions, 256, 3000, 2000, DM_PAPERSIZE | kDimensions, 256, 3000, 2000},
        {"a code and a size", DM_PAPERSIZE | kDimensions, DMPAPER_A4, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0},
        {"only a length", DM_PAPERLENGTH, 0, 2970, 0, DM_PAPERLENGTH, 0, 2970, 0},
    };
    const OwnedPrinter printer = unPrinter();
    for (const PaperCase& paper : cases) {
        SCOPED_TRACE(paper.what);
        DEVMODEW mode = genericMode(paper.fields);
        mode.dmPaperSize = paper.code;
        mode.dmPaperLength = paper.length;
        mode.dmPaperWidth = paper.width;
        printer->standardisePaperSize(&mode);
        EXPECT_EQ(mode.dmFields, paper.expectedFields);
        EXPECT_EQ(mode.dmPaperSize, paper.expectedCode);
        EXPECT_EQ(mode.dmPaperLength, paper.expectedLength);
        EXPECT_EQ(mode.dmPaperWidth, paper.expectedWidth);
    }
}

TEST(PaperSizes, APaperIsFittedToThePapersThePrinterLists)
{
    // The tests' printer lists letter and A4, and not A3.
    installTestPrinter();
    struct FitCase
    {
        PaperCase paper;
        // The expected return value: whether the function dealt with the paper, not whether the
        // printer has it.
        bool fitted;
    };
    // A listed code drops the size. An unlisted one with a size gives up its code and form name
    // and keeps the size, 4200 by 2970 for A3. Without a size there is nothing to fall back on, so
    // the code stays. A mode without a code is refused and left unchanged.
    const FitCase cases[] = {
        {{"a listed code", DM_PAPERSIZE | kDimensions, DMPAPER_A4, 2970, 2100, DM_PAPERSIZE, DMPAPER_A4, 0, 0}, true},
        {{"an unlisted code with a size", DM_PAPERSIZE | kDimensions | DM_FORMNAME, DMPAPER_A3, 4200, 2970,
          DM_PAPERSIZE | kDimensions, 0, 4200, 2970},
         true},
        {{"an unlisted code alone", DM_PAPERSIZE, DMPAPER_A3, 0, 0, DM_PAPERSIZE, DMPAPER_A3, 0, 0}, true},
        {{"no code", kDimensions, 0, 2970, 2100, kDimensions, 0, 2970, 2100}, false},
    };
    for (const FitCase& fit : cases) {
        const PaperCase& paper = fit.paper;
        SCOPED_TRACE(paper.what);
        DEVMODEW mode = genericMode(paper.fields);
        mode.dmPaperSize = paper.code;
        mode.dmPaperLength = paper.length;
        mode.dmPaperWidth = paper.width;
        short unavailable = FALSE;
        EXPECT_EQ(setPaperSizeForPrinter(kTestPrinter, kTestPrinterPort, &mode, unavailable) != FALSE, fit.fitted);
        // Stays false even for A3: a missing paper isn't a missing printer.
        EXPECT_FALSE(unavailable);
        EXPECT_EQ(mode.dmFields, paper.expectedFields);
        EXPECT_EQ(mode.dmPaperSize, paper.expectedCode);
        EXPECT_EQ(mode.dmPaperLength, paper.expectedLength);
        EXPECT_EQ(mode.dmPaperWidth, paper.expectedWidth);
    }

    // A named printer asks its driver first: the base rule would have kept A3 and dropped the size.
    DEVMODEW a3 = genericMode(DM_PAPERSIZE | kDimensions);
    a3.dmPaperSize = DMPAPER_A3;
    a3.dmPaperLength = 4200;
    a3.dmPaperWidth = 2970;
    const OwnedPrinter printer = specificPrinter(L"", kTestPrinter, kTestPrinterPort, nullptr);
    printer->standardisePaperSize(&a3);
    EXPECT_EQ(a3.dmPaperSize, 0);
    EXPECT_EQ(a3.dmPaperLength, 4200);

    // A driver that lists no papers marks its printer unavailable, and the base rule decides.
    SpoolerCalls silent = systemSpoolerCalls();
    // DeviceCapabilities reports failure as -1, which here answers every question, the list of
    // papers included.
    silent.deviceCapabilities = [](LPCWSTR, LPCWSTR, WORD, LPWSTR, const DEVMODEW*) -> int { return -1; };
    const SpoolerCalls previous = SetSpoolerCalls(silent);
    DEVMODEW a4 = genericMode(DM_PAPERSIZE | kDimensions);
    a4.dmPaperSize = DMPAPER_A4;
    a4.dmPaperLength = 2970;
    short unavailable = FALSE;
    const KXBool fitted = setPaperSizeForPrinter(kTestPrinter, kTestPrinterPort, &a4, unavailable);
    const OwnedPrinter broken = specificPrinter(L"", kTestPrinter, kTestPrinterPort, nullptr);
    // The earlier call has already turned a3 into code 0 with a bare size, so the code and the
    // fields are set again; the lengths are still 4200 and 2970.
    DEVMODEW a3again = a3;
    a3again.dmPaperSize = DMPAPER_A3;
    a3again.dmFields = DM_PAPERSIZE | kDimensions;
    broken->standardisePaperSize(&a3again);
    // Put back before the results are checked, so the expectations run with the real spooler in
    // place.
    SetSpoolerCalls(previous);
    EXPECT_FALSE(fitted);
    EXPECT_TRUE(unavailable);
    EXPECT_EQ(a4.dmPaperLength, 2970);
    EXPECT_EQ(a3again.dmPaperSize, DMPAPER_A3);
    // The reverse of the result with a working driver: the code is kept and the size is dropped.
    EXPECT_EQ(a3again.dmPaperLength, 0);
    EXPECT_EQ(a3again.dmFields, DWORD(DM_PAPERSIZE));
}

TEST(PaperSizes, ACopyDropsTheSizeOfAStandardPaperOnly)
{
    // One standard code and 256, the user-defined one, whose size exists nowhere but in the mode
    // and so has to survive the copy.
    for (const short code : {short(DMPAPER_A4), short(256)}) {
        DEVMODEW mode = genericMode(DM_PAPERSIZE | kDimensions);
        mode.dmPaperSize = code;
        mode.dmPaperLength = 2970;
        mode.dmPaperWidth = 2100;
        const OwnedMode copy = owned(Printer::copyMode(&mode));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->dmPaperLength, code == 256 ? 2970 : 0) << code;
        EXPECT_EQ(copy->dmFields & kDimensions, code == 256 ? kDimensions : 0) << code;
    }
    EXPECT_EQ(Printer::copyMode(nullptr), nullptr);
}

TEST(DeviceModes, TheGenericFormKeepsOnlyTheFieldsOfTheDriversMode)
{
    // A driver's mode: a larger header of its own, private bytes behind it, and fields that are not generic.
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + 100, 0xA5);
    auto* driver = reinterpret_cast<DEVMODEW*>(bytes.data());
    std::memset(driver, 0, sizeof(DEVMODEW));
    driver->dmSize = sizeof(DEVMODEW);
    driver->dmDriverExtra = 100;
    driver->dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES;
    driver->dmPaperSize = DMPAPER_A4;
    driver->dmOrientation = DMORIENT_LANDSCAPE;
    driver->dmCopies = 3;
    // This value and the colour depth have no bit in dmFields, so they must not appear in the
    // generic form.
    driver->dmScale = 77;
    driver->dmBitsPerPel = 24;
    std::wcscpy(driver->dmDeviceName, L"Some printer");

    const OwnedMode generic = owned(KXLIB_makeGenericMode(driver));
    ASSERT_NE(generic, nullptr);
    DEVMODEW expected{};
    expected.dmSize = 220;
    expected.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES;
    expected.dmPaperSize = DMPAPER_A4;
    expected.dmOrientation = DMORIENT_LANDSCAPE;
    expected.dmCopies = 3;
    EXPECT_EQ(modeSize(generic.get()), 220u);
    // Compares the whole structure, so the device name and each field left out must be zero, not
    // merely unannounced.
    EXPECT_EQ(std::memcmp(generic.get(), &expected, sizeof expected), 0);
    EXPECT_TRUE(isGeneric(generic.get()));
    EXPECT_FALSE(isGeneric(driver));
    // No mode at all counts as generic too.
    EXPECT_TRUE(isGeneric(nullptr));
}

TEST(DeviceModes, MergingAPaperReplacesEveryOtherWayOfNamingOne)
{
    DEVMODEW target = genericMode(DM_PAPERSIZE | kDimensions);
    target.dmPaperSize = DMPAPER_A4;
    target.dmPaperLength = 2970;

    DEVMODEW form = genericMode(DM_FORMNAME);
    std::wcscpy(form.dmFormName, L"Ledger");
    mergePaperSizes(&target, &form);
    // The form name takes over, and the code and both lengths are cleared together with their
    // bits.
    EXPECT_EQ(target.dmFields, DWORD(DM_FORMNAME));
    EXPECT_EQ(target.dmPaperSize, 0);
    EXPECT_EQ(target.dmPaperLength, 0);
    EXPECT_STREQ(target.dmFormName, L"Ledger");

    DEVMODEW sized = genericMode(kDimensions);
    sized.dmPaperLength = 1000;
    sized.dmPaperWidth = 800;
    mergePaperSizes(&target, &sized);
    EXPECT_EQ(target.dmFields, DWORD(DM_PAPERSIZE | kDimensions));
    // The source brought a size without a code; the merge adds 256, the code for a user-defined
    // paper.
    EXPECT_EQ(target.dmPaperSize, 256);
    EXPECT_EQ(target.dmPaperLength, 1000);
    EXPECT_EQ(target.dmPaperWidth, 800);

    DEVMODEW coded = genericMode(DM_PAPERSIZE);
    coded.dmPaperSize = DMPAPER_LETTER;
    mergePaperSizes(&target, &coded);
    EXPECT_EQ(target.dmFields, DWORD(DM_PAPERSIZE));
    EXPECT_EQ(target.dmPaperSize, DMPAPER_LETTER);
    // The last round in the other direction: a standard code removes the size set just before.
    EXPECT_EQ(target.dmPaperWidth, 0);
}

TEST(DeviceModes, MergingStopsAtTheEndOfAShortTarget)
{
    // A mode of an old driver that ends after the paper code: nothing may be written behind it.
    std::vector<BYTE> bytes(sizeof(DEVMODEW), 0xEE);
    auto* target = reinterpret_cast<DEVMODEW*>(bytes.data());
    // Ends the structure just before the paper's length. Orientation and paper code lie inside;
    // copies and collation lie behind the end.
    target->dmSize = offsetof(DEVMODEW, dmPaperLength);
    // The filler would otherwise read as a set of announced fields.
    target->dmFields = 0;
    DEVMODEW source = genericMode(DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_COLLATE);
    source.dmPaperSize = DMPAPER_A4;
    source.dmOrientation = DMORIENT_LANDSCAPE;
    source.dmCopies = 2;
    mergeGenericFields(target, &source);
    EXPECT_EQ(target->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(target->dmOrientation, DMORIENT_LANDSCAPE);
    // The bits of the two fields that found no room are left out as well, so the target doesn't
    // announce values it can't hold.
    EXPECT_EQ(target->dmFields, DWORD(DM_PAPERSIZE | DM_ORIENTATION));
    for (std::size_t at = offsetof(DEVMODEW, dmPaperLength); at < bytes.size(); ++at)
        ASSERT_EQ(bytes[at], 0xEE) << at;
}

TEST(DeviceModes, APrinterNormalisesEveryModeItTakesAndMayTakeItsOwn)
{
    // Print quality is announced with the value 0. It becomes DMRES_HIGH but loses its bit, while
    // the zero copies become 1 and keep theirs.
    DEVMODEW mode = genericMode(DM_COPIES | DM_PRINTQUALITY | DM_ORIENTATION);
    mode.dmCopies = 0;
    mode.dmPrintQuality = 0;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    const OwnedPrinter printer = unPrinter();
    ASSERT_TRUE(printer->setMode(&mode));
    // Points into the printer's own mode, so don't use it beyond the next setMode, which replaces
    // that block.
    const DEVMODEW* taken = printer->getMode();
    EXPECT_EQ(taken->dmScale, 100);
    EXPECT_EQ(taken->dmPrintQuality, DMRES_HIGH);
    EXPECT_EQ(taken->dmCopies, 1);
    EXPECT_EQ(taken->dmFields, DWORD(DM_COPIES | DM_ORIENTATION));

    // Its own mode, handed back to it, is copied before the old one goes.
    ASSERT_TRUE(printer->setMode(printer->getMode()));
    EXPECT_EQ(printer->getMode()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(printer->getMode()->dmSize, 220);

    // The cast gives the null a type. The call reports false, yet it has an effect: the printer is
    // left without a mode.
    EXPECT_FALSE(printer->setMode(static_cast<const DEVMODEW*>(nullptr)));
    EXPECT_EQ(printer->getMode(), nullptr);
}

TEST(PaperSizes, AnAbsentPrintersPageComesFromItsMode)
{
    // Paper lengths go in as tenths of a millimetre and the page comes out in twips.
    struct PageCase
    {
        DWORD fields;
        short code, length, width, orientation;
        long expectedWidth, expectedHeight;
    };
    // The expected sizes fit 567 twips to the centimetre, cut to whole numbers: A4 is 2970 * 567 /
    // 100 = 16839 by 11907. Landscape exchanges the two, and a width of 1000 replaces just the
    // width, giving 5670. No mode, or 256 without a size, gives letter paper, 12240 by 15840.
    const PageCase cases[] = {
        {0, 0, 0, 0, 0, 12240, 15840},
        {DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A4, 0, 0, DMORIENT_LANDSCAPE, 16839, 11907},
        {DM_PAPERSIZE, DMPAPER_A3, 0, 0, 0, 16839, 23814},
        {DM_PAPERSIZE | DM_PAPERWIDTH, DMPAPER_A4, 0, 1000, 0, 5670, 16839},
        {DM_PAPERSIZE, 256, 0, 0, 0, 12240, 15840},
    };
    for (const PageCase& page : cases) {
        DEVMODEW mode = genericMode(page.fields);
        mode.dmPaperSize = page.code;
        mode.dmPaperLength = page.length;
        mode.dmPaperWidth = page.width;
        mode.dmOrientation = page.orientation;
        // The case without fields passes null, so it covers a printer that was made with no mode
        // at all.
        const OwnedPrinter printer = unPrinter(page.fields ? &mode : nullptr);
        const PageSize size = printer->getPageSize();
        EXPECT_EQ(size.width, page.expectedWidth) << page.code;
        EXPECT_EQ(size.height, page.expectedHeight) << page.code;
    }
}

TEST(PaperSizes, EveryStepWritesThePaperToTheDiagnosticLogWhenItIsOn)
{
    const IsolatedRegistry registry;
    const TempFolder folder;
    DEVMODEW mode = genericMode(kDimensions);
    mode.dmPaperLength = 2970;
    mode.dmPaperWidth = 2100;
    const OwnedPrinter printer = unPrinter();
    // Runs with the log still off and turns the size into the code for A4, so the second run finds
    // the lengths already gone.
    printer->standardisePaperSize(&mode);
    InitDiagnosticLogging(const_cast<wchar_t*>(L"PaperHost"));
    EnableDiagnosticLogging(folder.path(), TRUE);
    printer->standardisePaperSize(&mode);
    // Logging is ended before the file is read below.
    ExitDiagnosticLogging();

    const std::string table = readText(folder / L"Diagnostics.log");
    for (const char* entry : {"Printer::standardisePaperSize before", "Printer::standardisePaperSize after",
                              "mode->dmFields", "mode->dmPaperSize", "mode->dmPaperWidth", "mode->dmPaperLength"})
        EXPECT_NE(table.find(entry), std::string::npos) << entry;
    // Only the second step was logged, and it found A4 already.
    EXPECT_EQ(table.find("2970"), std::string::npos);
    // DMPAPER_A4 is 9, and the log puts its values in quotes after the step and the field's name.
    EXPECT_NE(table.find("standardisePaperSize after,mode->dmPaperSize,\"9\""), std::string::npos) << table;
}

} // namespace
