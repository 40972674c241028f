// The stored forms of printers, against bytes packed by hand.
#include "printer_support.h"

#include "support/printers.h"

#include <string>

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

/// A mode of a landscape A4 page.
DEVMODEW landscapeA4(DWORD moreFields = 0)
{
    DEVMODEW mode = genericMode(DM_ORIENTATION | DM_PAPERSIZE | moreFields);
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    mode.dmPaperSize = DMPAPER_A4;
    return mode;
}

// Both words and fields are little-endian here: version 0x0500, then a flag word, 0 without a mode
// and 1 with one. A mode follows as its field bits, 1 for orientation plus 2 for paper size, and
// one word for each value, 2 for landscape and 9 for A4.
TEST(PrinterArchive, APrinterWritesItsVersionItsModeFlagAndTheGenericFields)
{
    const OwnedPrinter bare = unPrinter();
    EXPECT_EQ(archived([&](KXArchive& archive) { EXPECT_OK(bare->serialize(archive)); }), hex("00 05 00 00"));

    // Position and pixel depth are no generic fields: their bits and values stay out.
    const DEVMODEW mode = landscapeA4(DM_POSITION | DM_LOGPIXELS);
    const OwnedPrinter printer = unPrinter(&mode);
    EXPECT_EQ(archived([&](KXArchive& archive) { EXPECT_OK(printer->serialize(archive)); }),
              hex("00 05 01 00  03 00 00 00  02 00  09 00"));
}

TEST(PrinterArchive, OlderStreamsLegacyValuesAreReadAndTheirBitsKept)
{
    // Orientation, a form name of 40 characters and a legacy bit, whose value follows the form name.
    const std::wstring longName(40, L'F');
    // The field bits read 0x00810001. FF FE FF is the mark MFC puts before a string of wide
    // characters, and 0x28 its length, 40.
    Bytes stored = hex("00 05 01 00  01 00 81 00  02 00  FF FE FF 28");
    for (const wchar_t unit : longName)
        stored = stored + Bytes{static_cast<BYTE>(unit), 0};
    // The first four bytes are the legacy value; the last two belong to nobody and must stay
    // unread.
    stored = stored + hex("EF BE AD DE  77 77");

    const OwnedPrinter printer = unPrinter();
    std::size_t left = 0;
    EXPECT_OK(unarchived(stored, [&](KXArchive& archive) { return printer->serialize(archive); }, &left));
    // Two bytes left prove that the legacy value was consumed although no assertion looks at it;
    // if it were skipped, six would remain.
    EXPECT_EQ(left, 2u);
    const DEVMODEW* mode = printer->getMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmSize, 220);
    EXPECT_EQ(mode->dmFields, DWORD(0x00810001));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    // `dmFormName` holds 32 units with its terminator, so 31 of the 40 stored characters survive,
    // while the stream still advances past all 40.
    EXPECT_EQ(std::wstring(mode->dmFormName), std::wstring(31, L'F'));
}

TEST(PrinterArchive, AWrongVersionWordIsRefused)
{
    const OwnedPrinter printer = unPrinter();
    EXPECT_EQ(unarchived(hex("00 04 00 00"), [&](KXArchive& archive) { return printer->serialize(archive); }),
              KXRBadFormat);
}

// MFC opens a class it has not met in the stream with the tag 0xFFFF, a schema word and the length
// of the name, here 9, so the reader finds the class by name before the object reads its own data.
TEST(PrinterArchive, APrinterIsReadAsAnObjectOfItsStoredClass)
{
    // A new class, "UnPrinter" of schema 0, then its data: no mode.
    const Bytes stored =
        hex("FF FF 00 00 09 00") + Bytes{'U', 'n', 'P', 'r', 'i', 'n', 't', 'e', 'r'} + hex("00 05 00 00");
    Printer* printer = nullptr;
    EXPECT_OK(unarchived(stored, [&](KXArchive& archive) { return LoadObject(archive, printer); }));
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(isExactly(*printer, "UnPrinter"));
    EXPECT_EQ(printer->getMode(), nullptr);
    delete printer;
}

// Unlike the typed archive, records hold their numbers high byte first. The opening record has a
// one-byte length, 2, and the mode flag; the mode record has a two-byte length, 8, for four bytes
// of field bits and two words; the closing record has neither length nor data. Without a mode the
// flag is 0 and the middle record is left out.
TEST(PrinterRecords, AnAbsentPrinterWritesItsOpeningModeAndClosingRecords)
{
    const DEVMODEW mode = landscapeA4();
    const OwnedPrinter printer = unPrinter(&mode);
    EXPECT_EQ(recorded([&](KXRecordArchive& archive) { EXPECT_OK(printer->store(archive)); }),
              hex("60 05 07 00 02  00 01"
                  "A0 07 07 00 00 08  00 00 00 03  00 02  00 09"
                  "20 06 07 00"));

    const OwnedPrinter bare = unPrinter();
    EXPECT_EQ(recorded([&](KXRecordArchive& archive) { EXPECT_OK(bare->store(archive)); }),
              hex("60 05 07 00 02 00 00  20 06 07 00"));
}

/// The records of a named printer, as a document stored it.
Bytes storedSpecificPrinter(const char* device)
{
    // Each '\0' is appended as a character, since a terminator inside a literal would end the
    // string there. For "Gone" the names take 9 + 5 + 6 = 20 bytes, so the record's length is 22
    // with the flag word. The high byte of that length is fixed at 0, which limits the names to
    // 253 bytes.
    const std::string names = std::string("winspool") + '\0' + device + '\0' + "FILE:" + '\0';
    return hex("A0 03 07 00") + Bytes{0, static_cast<BYTE>(2 + names.size()), 0, 1} +
           Bytes(names.begin(), names.end()) + hex("A0 07 07 00 00 06  00 00 00 01  00 02") + hex("20 04 07 00");
}

TEST(PrinterRecords, APrinterThatIsNotInstalledKeepsItsStoredNames)
{
    const auto reader = recordReader(storedSpecificPrinter("Gone"));
    Printer* printer = nullptr;
    ASSERT_OK(Printer::Load(*reader, printer));
    const OwnedPrinter loaded = owned(printer);
    ASSERT_TRUE(isExactly(*loaded, "SpecificPrinter"));

    KXString driver, device, port;
    DEVMODEW* mode = nullptr;
    ASSERT_TRUE(loaded->savedPrinter(driver, device, port, mode));
    EXPECT_EQ(driver, L"winspool");
    EXPECT_EQ(device, L"Gone");
    EXPECT_EQ(port, L"FILE:");
    EXPECT_EQ(mode, nullptr);
    // The same variables are passed again, so the empty names below show that the stored ones were
    // overwritten. The mode received here belongs to the caller, hence `deleteMode`.
    ASSERT_TRUE(loaded->describePrinter(driver, device, port, mode));
    EXPECT_EQ(device, L"");
    EXPECT_EQ(driver, L"");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    deleteMode(mode);
    EXPECT_FALSE(loaded->isValid());

    // Saved again, the document still names the printer it was laid out for.
    EXPECT_EQ(recorded([&](KXRecordArchive& archive) { EXPECT_OK(loaded->store(archive)); }),
              storedSpecificPrinter("Gone"));
}

TEST(PrinterRecords, AnInstalledPrinterComesBackWithItsModeAndCanPrint)
{
    installTestPrinter();
    // Narrows unit by unit, which keeps the name intact only while it is plain ASCII.
    const std::string device(kTestPrinter, kTestPrinter + std::wcslen(kTestPrinter));
    // The stop record after the printer shows where `Load` leaves the stream: just past the
    // closing record.
    const auto reader = recordReader(storedSpecificPrinter(device.c_str()) + hex("00 65"));
    Printer* printer = nullptr;
    ASSERT_OK(Printer::Load(*reader, printer));
    const OwnedPrinter loaded = owned(printer);
    EXPECT_TRUE(loaded->isValid());
    EXPECT_TRUE(loaded->canPrint());
    // The stored mode sets only the orientation, so the paper is still the printer's Letter;
    // turned, its width is 11 inches, 11 * 1440 = 15840 twips.
    EXPECT_EQ(loaded->getPageSize().width, 15840);
    short atStop = FALSE;
    ASSERT_OK(reader->isTSLVRecordOfType(KXStopRecord, atStop));
    EXPECT_TRUE(atStop);
}

TEST(PrinterRecords, AStoredDefaultPrinterWithAModeTakesTheCurrentDefaultsNames)
{
    installTestPrinter();
    // No names record lies between the opening and the mode, which is why the saved device is
    // empty and the name has to come from the current default.
    const auto reader = recordReader(hex("60 01 07 00 02 00 01  A0 07 07 00 00 06  00 00 00 01  00 02  20 02 07 00"));
    Printer* printer = nullptr;
    ASSERT_OK(Printer::Load(*reader, printer));
    const OwnedPrinter loaded = owned(printer);
    ASSERT_TRUE(isExactly(*loaded, "DefaultPrinter"));
    KXString driver, device, port;
    DEVMODEW* mode = nullptr;
    ASSERT_TRUE(loaded->savedPrinter(driver, device, port, mode));
    EXPECT_EQ(device, L"");
    EXPECT_EQ(asSpecific(loaded.get())->getPrinterName(), kTestPrinter);
    EXPECT_TRUE(loaded->isValid());
}

TEST(PrinterRecords, ARecordOfAnotherKindIsNoPrinter)
{
    const auto reader = recordReader(hex("20 02 07 00"));
    // A non-null start value, never dereferenced, so that null afterwards can only have been
    // written by `Load`.
    Printer* printer = reinterpret_cast<Printer*>(1);
    EXPECT_EQ(Printer::Load(*reader, printer), KXRProgrammingError);
    EXPECT_EQ(printer, nullptr);
}

TEST(PrinterRecords, ACutStreamGivesNoPrinter)
{
    const Bytes whole = storedSpecificPrinter("Gone");
    // Tries every proper prefix, from the empty stream to one byte short of the whole: 44 bytes
    // for "Gone", so sizes 0 to 43. The cuts fall inside headers, lengths, names and the mode as
    // well as between records.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const auto reader = recordReader(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        Printer* printer = reinterpret_cast<Printer*>(1);
        EXPECT_NE(Printer::Load(*reader, printer), KXRNoError) << size;
        EXPECT_EQ(printer, nullptr) << size;
    }
}

} // namespace
