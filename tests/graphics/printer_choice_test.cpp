// Choosing printers and making their contexts, on the tests' printer and on a spooler that misbehaves.
#include "printer_support.h"

#include <kxlib/kxport.h>
#include <kxlib/pagemargins.h>

#include "graphics/spooler.h"
#include "support/printers.h"
#include "system/windows_version.h"

#include <cstring>

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

/// The driver that the system profile lists the tests' printer with.
CString listedDriver()
{
    // An entry of the "devices" section has the form "driver,port". When the printer isn't listed
    // the default is empty, Find gives -1, and Left treats that as zero, so the result is empty.
    wchar_t entry[256] = {};
    GetProfileStringW(L"devices", kTestPrinter, L"", entry, 256);
    const CString listed(entry);
    return listed.Left(listed.Find(L','));
}

/// The driver's name as the spooler reports it.
CString spoolerDriver()
{
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kTestPrinter), &printer, nullptr))
        return {};
    // DRIVER_INFO_1W holds just a pointer, and the spooler puts the name itself further on in the
    // same buffer. The name must therefore be copied into a CString before this array goes out of
    // scope.
    BYTE data[1024] = {};
    DWORD needed = 0;
    const BOOL read = GetPrinterDriverW(printer, nullptr, 1, data, sizeof data, &needed);
    ClosePrinter(printer);
    // A failed call gives an empty name; the test that uses this also expects the name not to be
    // empty, so two failures can't pass as a match.
    return read ? CString(reinterpret_cast<DRIVER_INFO_1W*>(data)->pName) : CString();
}

class Printers : public testing::Test
{
protected:
    void SetUp() override { installTestPrinter(); }
};

/// What the spooler was asked while it lives, in the place of the real one, whose calls it passes on.
class SpoolerSpy
{
public:
    // The table of calls is process-wide and its entries are plain function pointers, so the
    // lambdas can't capture this object and reach it through s_current instead. That allows one
    // spy at a time. No spooler call may come between the exchange of the tables and the
    // assignment of s_current.
    SpoolerSpy() : m_previous(SetSpoolerCalls(makeCalls())) { s_current = this; }
    // A copy would put the previous table back a second time when it is destroyed.
    SpoolerSpy(const SpoolerSpy&) = delete;
    ~SpoolerSpy()
    {
        // The former table comes back first; once s_current is null, none of the spy's functions
        // may be called.
        SetSpoolerCalls(m_previous);
        s_current = nullptr;
    }

    // Counts every question put to the driver, whether the spy answers it or passes it on.
    int capabilitiesCalls = 0;
    int copiesAnswer = 0; ///< 0 passes DC_COPIES on
    // Read at each call, like the other answers, so a test can change it halfway.
    bool failOpening = false;
    const wchar_t* driverName = nullptr; ///< in place of the spooler's, when given
    // Goes up for calls that merely ask for the size too.
    int ansiDriverCalls = 0;
    bool contextMade = false;
    bool contextHadMode = false;
    // Stays 0 when the context was made without a mode; contextHadMode tells that case from a mode
    // with no copies.
    short copiesOfContext = 0;
    DWORD escapedOrientation = 0;
    short resetOrientation = 0;

private:
    static SpoolerSpy& spy() { return *s_current; }

    static SpoolerCalls makeCalls()
    {
        // Starting from the system's table leaves every call that isn't replaced below working as
        // usual.
        SpoolerCalls calls = systemSpoolerCalls();
        calls.openPrinter = [](LPWSTR device, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) -> BOOL {
            if (spy().failOpening)
                return FALSE;
            return OpenPrinterW(device, printer, defaults);
        };
        calls.deviceCapabilities = [](LPCWSTR device, LPCWSTR port, WORD what, LPWSTR out,
                                      const DEVMODEW* mode) -> int {
            ++spy().capabilitiesCalls;
            // Just the question for copies can be answered here; papers and the rest still come
            // from the real driver.
            if (what == DC_COPIES && spy().copiesAnswer != 0)
                return spy().copiesAnswer;
            return DeviceCapabilitiesW(device, port, what, out, mode);
        };
        calls.getPrinterDriverW = [](HANDLE printer, LPWSTR environment, DWORD level, LPBYTE data, DWORD size,
                                     LPDWORD needed) -> BOOL {
            if (!spy().driverName)
                return GetPrinterDriverW(printer, environment, level, data, size, needed);
            return answerDriver(data, size, needed);
        };
        // Never reaches the spooler: the name is fixed, and it keeps to the spooler's habit of two
        // calls. A buffer that is too small gets FALSE and the size needed, and a second call with
        // enough room gets the data.
        calls.getPrinterDriverA = [](HANDLE, LPSTR, DWORD, LPBYTE data, DWORD size, LPDWORD needed) -> BOOL {
            ++spy().ansiDriverCalls;
            const char name[] = "Black Ice Printer Driver";
            *needed = sizeof(DRIVER_INFO_1A) + sizeof name;
            if (size < *needed)
                return FALSE;
            auto* info = reinterpret_cast<DRIVER_INFO_1A*>(data);
            // The text goes directly behind the structure in the caller's buffer, so the pointer
            // holds for as long as that buffer does.
            info->pName = reinterpret_cast<char*>(data + sizeof(DRIVER_INFO_1A));
            std::memcpy(info->pName, name, sizeof name);
            return TRUE;
        };
        calls.createIC = [](LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) -> HDC {
            // Noted before the context is made, so contextMade says that one was asked for, not
            // that the driver delivered it.
            spy().noteContext(mode);
            return CreateICW(driver, device, port, mode);
        };
        calls.createDC = [](LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) -> HDC {
            spy().noteContext(mode);
            return CreateDCW(driver, device, port, mode);
        };
        // Answers 1, a success, to every escape and sends none to the driver. The orientation is
        // taken from the first DWORD of the 20-byte input.
        calls.escape = [](HDC, int escape, int size, LPCSTR input, LPVOID) -> int {
            if (escape == GETSETPRINTORIENT && size == 20)
                spy().escapedOrientation = *reinterpret_cast<const DWORD*>(input);
            return 1;
        };
        // Reads the orientation before passing the call on, so it needs a mode and can't take
        // null.
        calls.resetDC = [](HDC dc, const DEVMODEW* mode) -> HDC {
            spy().resetOrientation = mode->dmOrientation;
            return ResetDCW(dc, mode);
        };
        return calls;
    }

    // The wide counterpart of the answer above. The length counts the terminator and is turned
    // into bytes: the 24 letters and spaces used in the fax test make 25 units, 50 bytes behind
    // the structure.
    static BOOL answerDriver(LPBYTE data, DWORD size, LPDWORD needed)
    {
        // The size is reported before it is compared, since a caller with too small a buffer needs
        // the number to try again.
        const std::size_t units = std::wcslen(spy().driverName) + 1;
        *needed = static_cast<DWORD>(sizeof(DRIVER_INFO_1W) + units * sizeof(wchar_t));
        if (size < *needed)
            return FALSE;
        auto* info = reinterpret_cast<DRIVER_INFO_1W*>(data);
        info->pName = reinterpret_cast<wchar_t*>(data + sizeof(DRIVER_INFO_1W));
        std::wmemcpy(info->pName, spy().driverName, units);
        return TRUE;
    }

    // Information contexts and device contexts both end up here, and a later one overwrites what
    // an earlier one left.
    void noteContext(const DEVMODEW* mode)
    {
        contextMade = true;
        contextHadMode = mode != nullptr;
        copiesOfContext = mode ? mode->dmCopies : 0;
    }

    static inline SpoolerSpy* s_current = nullptr;
    SpoolerCalls m_previous;
};

TEST_F(Printers, TheDisplayDriverGivesNoPrinterAndOnlyInItsOwnSpelling)
{
    const OwnedPrinter display = owned(Printer::GetPrinter(L"DISPLAY", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsKindOf(printerKind("UnPrinter")));
    EXPECT_FALSE(display->canPrint());

    // In lower case the name isn't taken for the display, and the search goes on to the installed
    // printer.
    const OwnedPrinter other = owned(Printer::GetPrinter(L"display", kTestPrinter, L"", nullptr, FALSE));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsKindOf(printerKind("SpecificPrinter")));
}

TEST_F(Printers, AnInstalledPrinterIsFoundWithTheDriverAndPortItIsListedWith)
{
    // The driver and the port are wrong on purpose. The device name alone finds the printer, and
    // the description below must show the listed driver and port in place of these.
    const OwnedPrinter printer = owned(Printer::GetPrinter(L"old driver", kTestPrinter, L"LPT9:", nullptr, FALSE));
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(isExactly(*printer, "SpecificPrinter"));
    KXString driver, device, port;
    DEVMODEW* mode = nullptr;
    ASSERT_TRUE(printer->describePrinter(driver, device, port, mode));
    EXPECT_EQ(driver, listedDriver());
    EXPECT_FALSE(driver.IsEmpty());
    EXPECT_EQ(device, kTestPrinter);
    EXPECT_EQ(port, kTestPrinterPort);
    // Making the context turned its mode into the driver's.
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(isGeneric(mode));
    // describePrinter hands the mode over to its caller, who has to delete it.
    deleteMode(mode);
    EXPECT_TRUE(printer->canPrint());
    EXPECT_FALSE(printer->isDefaultPrinter());
}

TEST_F(Printers, APrinterThatIsNotInstalledGivesTheDefaultOrNothingWhenExact)
{
    const OwnedPrinter fallback = owned(Printer::GetPrinter(L"winspool", L"Gone", L"FILE:", nullptr, FALSE));
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->isDefaultPrinter());
    // The last argument asks for an exact match: with it there is no falling back to the default
    // printer, and the result is null.
    EXPECT_EQ(Printer::GetPrinter(L"winspool", L"Gone", L"FILE:", nullptr, TRUE), nullptr);
}

TEST_F(Printers, TheDefaultPrinterFollowsTheSystemsDefault)
{
    const OwnedPrinter printer = owned(Printer::GetDefaultPrinter(TRUE));
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(isExactly(*printer, "DefaultPrinter"));
    SpecificPrinter* asDefault = asSpecific(printer.get());
    EXPECT_EQ(asDefault->getPrinterName(), kTestPrinter);
    EXPECT_EQ(asDefault->getPortName(), kTestPrinterPort);
    // Filled beforehand to show that the default printer leaves the driver's name alone rather
    // than emptying it.
    KXString driver = L"untouched", device, port;
    DEVMODEW* mode = nullptr;
    ASSERT_TRUE(printer->describePrinter(driver, device, port, mode));
    EXPECT_EQ(driver, L"untouched");
    deleteMode(mode);

    // With a mode it is named as the default is now, and keeps the generic fields of the mode.
    DEVMODEW landscape = genericMode(DM_ORIENTATION);
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    const OwnedPrinter named = owned(Printer::GetDefaultPrinter(&landscape, TRUE));
    ASSERT_NE(named, nullptr);
    KXLib300::PageSize page = named->getPageSize();
    // Letter paper on its side: 11 inches * 1440 = 15840 across and 8.5 * 1440 = 12240 down.
    EXPECT_EQ(page.width, 15840);
    EXPECT_EQ(page.height, 12240);
}

TEST_F(Printers, TheDefaultPrintersDriverModeFollowsANewMode)
{
    // With a generic mode the driver's form is made on first need and kept.
    const OwnedPrinter printer = owned(Printer::GetDefaultPrinter(TRUE));
    ASSERT_NE(printer, nullptr);
    auto& asDefault = dynamic_cast<DefaultPrinter&>(*printer);
    DEVMODEW mode = genericMode(DM_ORIENTATION);
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(printer->setMode(&mode));
    ASSERT_NE(asDefault.getDriverMode(), nullptr);
    // Two separate blocks: the generic mode that was given, and the form the driver made of it.
    EXPECT_NE(asDefault.getDriverMode(), printer->getMode());
    EXPECT_EQ(asDefault.getDriverMode()->dmOrientation, DMORIENT_LANDSCAPE);

    mode.dmOrientation = DMORIENT_PORTRAIT;
    ASSERT_TRUE(printer->setMode(&mode));
    ASSERT_NE(asDefault.getDriverMode(), nullptr);
    // The form kept from the landscape mode has to be thrown away when a new mode comes in;
    // otherwise this would still read landscape.
    EXPECT_EQ(asDefault.getDriverMode()->dmOrientation, DMORIENT_PORTRAIT);

    // The driver's form itself may be given back, and becomes the mode.
    ASSERT_TRUE(printer->setMode(asDefault.getDriverMode()));
    // A mode that is already the driver's needs no second form, so one block serves as both.
    EXPECT_EQ(asDefault.getDriverMode(), printer->getMode());
    EXPECT_EQ(printer->getMode()->dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(Printers, ThePrintersPageAndMarginsComeFromItsContext)
{
    const OwnedPrinter printer = owned(Printer::GetDefaultPrinter(TRUE));
    ASSERT_NE(printer, nullptr);
    const KXLib300::PageSize page = printer->getPageSize();
    EXPECT_EQ(page.width, 12240);
    EXPECT_EQ(page.height, 15840);
    PageMargins margins;
    ASSERT_TRUE(printer->calcMargins(margins));
    // A quarter of an inch on each side, 1440 / 4 = 360 twips.
    EXPECT_EQ(margins.left, 360);
    EXPECT_EQ(margins.right, 360);
    EXPECT_EQ(margins.top, 360);
    EXPECT_EQ(margins.bottom, 360);
    EXPECT_TRUE(printer->getICPort().isForPrinter());

    CDC twips;
    ASSERT_TRUE(printer->createTwipIC(twips));
    CSize inch(1440, 1440);
    twips.LPtoDP(&inch);
    // One inch of 1440 twips covers 600 device units, so the tests' printer works at 600 dots to
    // the inch.
    EXPECT_EQ(inch.cx, 600);
}

TEST_F(Printers, AContextIsMadeWithOneCopyAndTheModeKeepsItsOwn)
{
    const OwnedPrinter printer = owned(Printer::GetPrinter(L"", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(asSpecific(printer.get()), nullptr);
    DEVMODEW* driver = asSpecific(printer.get())->makeDriverModeCopy();
    ASSERT_NE(driver, nullptr);
    driver->dmFields |= DM_COPIES;
    driver->dmCopies = 5;
    ASSERT_TRUE(printer->setMode(driver));
    // The printer keeps a copy of its own, so the caller's block can go at once; the copy count is
    // still read from the printer at the end.
    deleteMode(driver);

    // Placed after the printer is ready, so that what it notes comes from the context under test
    // and not from the preparation.
    SpoolerSpy spy;
    CDC dc;
    ASSERT_TRUE(printer->createDC(dc));
    EXPECT_TRUE(spy.contextHadMode);
    // The single copy is set in the mode given to the context, while the printer's own mode must
    // still say 5.
    EXPECT_EQ(spy.copiesOfContext, 1);
    EXPECT_EQ(printer->getMode()->dmCopies, 5);
}

TEST_F(Printers, AnOldDriversModeIsNotPassedAndItsOrientationGoesByEscape)
{
    const OwnedPrinter printer = owned(Printer::GetPrinter(L"", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(asSpecific(printer.get()), nullptr);
    DEVMODEW* driver = asSpecific(printer.get())->makeDriverModeCopy();
    ASSERT_NE(driver, nullptr);
    // Marks the mode as one from a driver of an old specification, which the printer must then
    // hold back from the context.
    driver->dmSpecVersion = 0x200;
    driver->dmFields |= DM_ORIENTATION;
    driver->dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(printer->setMode(driver));
    deleteMode(driver);

    SpoolerSpy spy;
    CDC ic;
    ASSERT_TRUE(printer->createIC(ic));
    EXPECT_TRUE(spy.contextMade);
    // The context was asked for with a null mode, so the orientation has to reach the driver by
    // the escape checked next.
    EXPECT_FALSE(spy.contextHadMode);
    EXPECT_EQ(spy.escapedOrientation, DWORD(DMORIENT_LANDSCAPE));
}

TEST_F(Printers, ResettingAContextTurnsItsPage)
{
    const OwnedPrinter printer = owned(Printer::GetPrinter(L"", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(printer, nullptr);
    CDC dc;
    ASSERT_TRUE(printer->createDC(dc));
    // Makes sure the page starts upright; without that, the opposite comparison after the reset
    // would prove nothing.
    ASSERT_LT(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));

    SpoolerSpy spy;
    DevModeFieldsToReset fields;
    fields.fields = DM_ORIENTATION;
    fields.orientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(printer->resetDC(dc, fields));
    EXPECT_EQ(spy.resetOrientation, DMORIENT_LANDSCAPE);
    EXPECT_GT(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
}

TEST_F(Printers, CopiesThatTheDriverCannotCountAreOneAndTheDriverIsNotAskedAgain)
{
    const OwnedPrinter printer = owned(Printer::GetPrinter(L"", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(printer, nullptr);
    SpoolerSpy spy;
    spy.copiesAnswer = 1;
    EXPECT_EQ(printer->getMaxCopies(), 1u);
    spy.copiesAnswer = 40;
    EXPECT_EQ(printer->getMaxCopies(), 40u);
    spy.copiesAnswer = -1;
    // A negative answer means failure and counts as one copy. Unlike the answers 1 and 40 before
    // it, it is remembered.
    EXPECT_EQ(printer->getMaxCopies(), 1u);
    const int asked = spy.capabilitiesCalls;
    spy.copiesAnswer = 40;
    // The spy would now say 40, so a result of 1 shows that the earlier failure still holds; the
    // unchanged call count confirms it.
    EXPECT_EQ(printer->getMaxCopies(), 1u);
    EXPECT_EQ(spy.capabilitiesCalls, asked);
}

TEST_F(Printers, APrinterThatCannotBeOpenedMakesNoContextAndIsNotTriedAgain)
{
    // In place before the printer is made, so the refusal applies from its first attempt to open.
    SpoolerSpy spy;
    spy.failOpening = true;
    const OwnedPrinter printer = specificPrinter(L"winspool", kTestPrinter, kTestPrinterPort, nullptr);
    EXPECT_FALSE(printer->isValid());
    spy.failOpening = false;
    // Opening would succeed by now, but the first failure is kept for the life of the object.
    EXPECT_FALSE(printer->isValid());
    EXPECT_FALSE(spy.contextMade);
    // One copy is the answer for a printer that isn't valid, and it is given without asking the
    // driver.
    EXPECT_EQ(printer->getMaxCopies(), 1u);
    EXPECT_EQ(spy.capabilitiesCalls, 0);
}

TEST_F(Printers, AFaxIsKnownByItsDriverInEitherFormOfTheSpooler)
{
    const OwnedPrinter plain = owned(Printer::GetPrinter(L"", kTestPrinter, L"", nullptr, TRUE));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isFaxPrinter());
    KXString device, driver, port;
    DEVMODEW* mode = nullptr;
    // Mind the order: device comes before driver here, the other way round than in
    // describePrinter. The driver's name also has another source, the spooler and not the system
    // profile.
    ASSERT_TRUE(plain->getPrinterInfo(device, driver, port, mode));
    EXPECT_EQ(driver, spoolerDriver());
    EXPECT_FALSE(driver.IsEmpty());
    deleteMode(mode);

    SpoolerSpy spy;
    spy.driverName = L"black ice printer driver";
    const OwnedPrinter fax = specificPrinter(L"winspool", kTestPrinter, kTestPrinterPort, nullptr);
    EXPECT_TRUE(fax->isFaxPrinter());

    const auto previous = SetWindowsVersionSource([](OSVERSIONINFOW* version) -> BOOL {
        *version = {sizeof *version, 4, 10, 1998, VER_PLATFORM_WIN32_WINDOWS, {}};
        return TRUE;
    });
    // The wide call now passes through and would report the real driver, which the first check
    // found not to be a fax. A true answer can therefore come from the ANSI call alone.
    spy.driverName = nullptr;
    const OwnedPrinter old = specificPrinter(L"winspool", kTestPrinter, kTestPrinterPort, nullptr);
    const KXBool oldFax = old->isFaxPrinter();
    SetWindowsVersionSource(previous);
    EXPECT_TRUE(oldFax);
    // One call to learn the size and one to fetch the name.
    EXPECT_EQ(spy.ansiDriverCalls, 2);
}

TEST_F(Printers, TheNamesOfAPrinterGoIntoAGlobalBlock)
{
    const OwnedPrinter printer = owned(Printer::GetDefaultPrinter(TRUE));
    ASSERT_NE(printer, nullptr);
    const HGLOBAL block = printer->makeDevNames();
    ASSERT_NE(block, nullptr);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
    const auto* text = reinterpret_cast<const wchar_t*>(names);
    // DEVNAMES counts its offsets in characters from the start of the block. The structure is four
    // WORDs, as long as four wide characters, so the first name begins at 4.
    EXPECT_EQ(names->wDriverOffset, 4);
    const CString driver = listedDriver();
    EXPECT_STREQ(text + names->wDriverOffset, driver);
    EXPECT_STREQ(text + names->wDeviceOffset, kTestPrinter);
    EXPECT_STREQ(text + names->wOutputOffset, kTestPrinterPort);
    EXPECT_EQ(names->wDefault, 1);
    EXPECT_EQ(GlobalSize(block), (driver.GetLength() + 1 + 16 + 6) * sizeof(wchar_t) + 40);
    // Both belong to the caller: the lock must be undone before the block is freed, and the name
    // pointers end with it.
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_EQ(owned(Printer::GetUnPrinter())->makeDevNames(), nullptr);
}

TEST_F(Printers, AnAbsentPrinterDescribesTheDisplayAndALetterPage)
{
    const OwnedPrinter printer = owned(Printer::GetUnPrinter());
    EXPECT_TRUE(printer->isValid());
    // The device is filled in beforehand, so the empty name expected below must have been written
    // by the call.
    KXString device = L"x", driver, port = L"x";
    DEVMODEW* mode = nullptr;
    ASSERT_TRUE(printer->getPrinterInfo(device, driver, port, mode));
    EXPECT_EQ(device, L"");
    EXPECT_EQ(driver, L"DISPLAY");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmFields, DWORD(DM_ORIENTATION | DM_PAPERSIZE));
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    deleteMode(mode);
    PageMargins margins;
    ASSERT_TRUE(printer->calcMargins(margins));
    EXPECT_EQ(margins.left, 0);
    CDC dc;
    // Being valid doesn't mean that it can print: a device context is refused.
    EXPECT_FALSE(printer->createDC(dc));
}

} // namespace
