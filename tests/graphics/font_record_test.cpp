// Font records and the archive form of older documents' font caches, against bytes packed by hand.
#include "printer_support.h"

#include <kxlib/kxfontmanager.h>

#include <kxlib/ids/fonts.h>

#include "support/faults.h"
#include "support/printers.h"

#include <string>

using namespace KXLib300;
using namespace kxtest;
using namespace printtest;

namespace {

// Checks a font manager's two stored forms against bytes packed by hand: single font records and
// the older archive of a whole font cache. The helpers below build those bytes. The record tests
// exchange them with a manager set up on a test printer; the cache tests load a new manager from
// them and delete it before its printer. Archived parts refer back to earlier objects by index, so
// moving or adding a part shifts the indexes written in later ones. Refused input must give an
// error status and leave a null result.
Bytes ansi(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

/// An archive string of plain ASCII text.
Bytes archiveString(const std::string& text)
{
    // The length takes one byte, so the text must stay short: "Arial" gives FF FE FF 05, then 41
    // 00 72 00 and so on, each letter widened to two bytes, low byte first.
    Bytes bytes = hex("FF FE FF") + Bytes{static_cast<BYTE>(text.size())};
    for (const char letter : text)
        bytes = bytes + Bytes{static_cast<BYTE>(letter), 0};
    return bytes;
}

/// A new class of schema 0 in the object protocol.
Bytes newClass(const std::string& name)
{
    // The length of the name is two bytes, low byte first, with the high one fixed at 0:
    // "UnPrinter" gives 09 00 and its nine letters.
    return hex("FF FF 00 00") + Bytes{static_cast<BYTE>(name.size()), 0} + ansi(name);
}

/// The font record of a 10.5-point Liberation Sans, with or without its exact size in twips.
Bytes fontRecord(bool withTwips)
{
    // Numbers in a record stand high byte first: 00 0A is 10 whole points, 01 90 the weight 400
    // and 00 00 00 D2 the exact 210 twips. The exact size comes last, so a record can simply end
    // before it.
    const Bytes fields = ansi("Liberation Sans") + hex("00  20 02 01  00 0A  00 00 00 00 00 01  01 90") +
                         (withTwips ? hex("00 00 00 D2") : Bytes{});
    // The length byte counts the fields alone: 15 letters and 14 bytes make 29, or 33 with the
    // exact size.
    return hex("60 08 07 00") + Bytes{static_cast<BYTE>(fields.size())} + fields;
}

class FontRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        installTestPrinter();
        printer.reset(Printer::GetDefaultPrinter(TRUE));
        ASSERT_NE(printer, nullptr);
        fonts = std::make_unique<FontManager>(printer.get());
    }
    // The manager measures on the printer without owning it, so it goes first, while the fixture
    // still holds the printer.
    void TearDown() override { fonts.reset(); }

    OwnedPrinter printer{nullptr, &Printer::ReleasePrinter};
    std::unique_ptr<FontManager> fonts;
};

TEST_F(FontRecords, AFontIsStoredWithItsPointsAndItsExactSize)
{
    // 10.5 points at 20 twips each are 210.
    LogicalFont* font = fonts->findFont(L"Liberation Sans", swiss, variablePitch, 210, FALSE, FALSE, TRUE, 400);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(recorded([&](KXRecordArchive& archive) { EXPECT_OK(fonts->storeFont(archive, font)); }),
              fontRecord(true));

    const auto reader = recordReader(fontRecord(true));
    LogicalFont* loaded = nullptr;
    ASSERT_OK(fonts->loadFont(*reader, loaded));
    // The manager already has this font, so loading must find the same object, not add an equal
    // one.
    EXPECT_EQ(loaded, font);
}

TEST_F(FontRecords, ARecordWithoutTheExactSizeGivesWholePoints)
{
    const auto reader = recordReader(fontRecord(false));
    LogicalFont* font = nullptr;
    ASSERT_OK(fonts->loadFont(*reader, font));
    ASSERT_NE(font, nullptr);
    // Only the 10 whole points are left to go by, and 10 * 20 = 200: the half point is lost.
    EXPECT_EQ(font->getSize(), 200);
    EXPECT_TRUE(font->isStruckOut());
    EXPECT_FALSE(font->isItalic());
    // A face the manager had not seen is added, and the font measured on the printer.
    EXPECT_EQ(fonts->getFaces().size(), 1u);
    EXPECT_TRUE(font->isMeasured());
    EXPECT_EQ(font->getFamily(), swiss);
}

TEST_F(FontRecords, AFontThePrinterCannotRealiseFailsTheLoad)
{
    // Replaces the function as the library imports it, so font creation there fails for as long as
    // the patch lives.
    const ImportPatch noFonts(kLibrary, "CreateFontIndirectW", +[](const LOGFONTW*) -> HFONT { return nullptr; });
    // Starts as a non-null value that is never dereferenced, so the null checked below must have
    // been written by the failed load.
    LogicalFont* font = reinterpret_cast<LogicalFont*>(1);
    const KXReturn status = fonts->loadFont(*recordReader(fontRecord(true)), font);
    EXPECT_EQ(status, GRNoFontFace);
    EXPECT_EQ(font, nullptr);
}

TEST_F(FontRecords, RecordsOfOtherTypesAreSkippedAndTheStopRecordEndsTheSearch)
{
    // Three records in a row: one of another type with a single data byte, the font, and the stop
    // record.
    const auto reader = recordReader(hex("40 09 01 55") + fontRecord(true) + hex("00 65"));
    LogicalFont* font = nullptr;
    ASSERT_OK(fonts->loadFont(*reader, font));
    EXPECT_EQ(font->getSize(), 210);
    EXPECT_EQ(fonts->loadFont(*reader, font), KXRNoMoreRecords);
    EXPECT_EQ(font, nullptr);
    short atStop = FALSE;
    // The failed search must leave the stop record unread, so that whoever reads next can still
    // see it.
    ASSERT_OK(reader->isTSLVRecordOfType(KXStopRecord, atStop));
    EXPECT_TRUE(atStop);
}

TEST_F(FontRecords, ANewerSchemaAndACutRecordAreRefused)
{
    Bytes newer = fontRecord(true);
    // The third byte belongs to the record's schema; raising it from 7 to 8 is enough to have the
    // record refused.
    newer[2] = 0x08;
    LogicalFont* font = nullptr;
    EXPECT_EQ(fonts->loadFont(*recordReader(newer), font), KXRBadFormat);

    const Bytes whole = fontRecord(true);
    // The whole record has 38 bytes and the cuts keep 0 to 33 of them. Longer cuts would touch
    // only the four bytes of the optional exact size, so they are not tried.
    for (std::size_t size = 0; size + 4 < whole.size(); ++size) {
        const auto reader = recordReader(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        EXPECT_NE(fonts->loadFont(*reader, font), KXRNoError) << size;
        EXPECT_EQ(font, nullptr) << size;
    }
}

/// An older document's font cache: an absent printer and one face, Arial, with one italic 12-point font; the face's
/// two enumerations are given.
Bytes olderCache(const Bytes& enumerations, const Bytes& printer, const Bytes& faceOfFont)
{
    // Numbers here stand low byte first, unlike in the records: one face, one font, then the
    // font's italic flag 01 00, its weight 90 01 (400) and its size 0C 00 (12 points).
    return newClass("FontManager") + hex("00 05") + printer + hex("01 00 00 00") + newClass("TypeFace") + hex("00 05") +
           archiveString("Arial") + enumerations + hex("00 00  00 00  01 00 00 00") + newClass("LogicalFont") +
           hex("00 05") + faceOfFont + hex("01 00 00 00 00 00 90 01 0C 00");
}

// A complete object of its class, not the null reference 00 00, which counts as damage.
const Bytes kAbsentPrinter = newClass("UnPrinter") + hex("00 05 00 00");
// The face is object 6: after FontManager (class 1, object 2), UnPrinter (3, 4) and TypeFace (5).
const Bytes kFaceReference = hex("06 00");

/// A cache read from an older document, deleted before the printer that it measures on and does not own.
struct LoadedCache
{
    explicit LoadedCache(const Bytes& stored)
    {
        FontManager* loaded = nullptr;
        status = unarchived(stored, [&](KXArchive& archive) { return LoadObject(archive, loaded); });
        fonts.reset(loaded);
    }
    ~LoadedCache()
    {
        // The printer can be asked for only while the manager exists, yet may be released only
        // after it, hence the copy. After a failed load the pointer is null.
        Printer* printer = fonts ? fonts->getPrinter() : nullptr;
        fonts.reset();
        Printer::ReleasePrinter(printer);
    }

    KXReturn status;
    std::unique_ptr<FontManager> fonts;
};

TEST(OlderFontCaches, TheCacheComesBackWithItsPrinterAndMeasuredFonts)
{
    const LoadedCache cache(olderCache(hex("22 00 00 00"), kAbsentPrinter, kFaceReference));
    ASSERT_OK(cache.status);
    FontManager* fonts = cache.fonts.get();
    ASSERT_NE(fonts, nullptr);
    Printer* printer = fonts->getPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(isExactly(*printer, "UnPrinter"));
    ASSERT_EQ(fonts->getFontCount(), 1);
    TypeFace* face = fonts->getFaces()[0];
    EXPECT_EQ(face->getName(), L"Arial");
    EXPECT_EQ(face->getFamily(), swiss);
    EXPECT_EQ(face->getPitch(), variablePitch);
    LogicalFont* font = face->getFonts()[0];
    EXPECT_EQ(font->getSize(), 240);
    EXPECT_TRUE(font->isItalic());
    EXPECT_EQ(font->getWeight(), 400);
    // Compares addresses: the font refers to the name kept in its face and holds no copy.
    EXPECT_EQ(&font->getFaceName(), &face->getName());
    EXPECT_TRUE(font->isMeasured());
}

TEST(OlderFontCaches, FamilyAndPitchMayStandInEitherEnumeration)
{
    // Here the pitch, 2, stands in the first enumeration and the family, 0x10, in the second; the
    // other tests have both in the first, as 0x22.
    const LoadedCache cache(olderCache(hex("02 00 10 00"), kAbsentPrinter, kFaceReference));
    ASSERT_OK(cache.status);
    ASSERT_EQ(cache.fonts->getFaces().size(), 1u);
    EXPECT_EQ(cache.fonts->getFaces()[0]->getFamily(), roman);
    EXPECT_EQ(cache.fonts->getFaces()[0]->getPitch(), variablePitch);
}

TEST(OlderFontCaches, AMissingPrinterOrFaceOrAnObjectOfAnotherClassIsADamagedFile)
{
    struct DamageCase
    {
        const char* what;
        Bytes printer;
        Bytes faceOfFont;
    };
    // A reference of 00 00 is null, and 04 00 names the printer object, which exists but is no
    // face.
    const DamageCase cases[] = {
        {"no printer", hex("00 00"), kFaceReference},
        {"no face", kAbsentPrinter, hex("00 00")},
        {"the printer as the face", kAbsentPrinter, hex("04 00")},
    };
    for (const DamageCase& damage : cases) {
        FontManager* fonts = nullptr;
        const KXReturn status = unarchived(olderCache(hex("22 00 00 00"), damage.printer, damage.faceOfFont),
                                           [&](KXArchive& archive) { return LoadObject(archive, fonts); });
        EXPECT_EQ(status, KXRBadFormat) << damage.what;
        EXPECT_EQ(fonts, nullptr) << damage.what;
    }
}

TEST(OlderFontCaches, AFaceOrFontListedTwiceOrAFontOfAnotherFaceIsADamagedFile)
{
    // Objects: FontManager 2, UnPrinter 4, the face Arial 6, its first font 8.
    const Bytes manager = newClass("FontManager") + hex("00 05") + kAbsentPrinter;
    // Stops before the number of fonts, as the manager above stops before the number of faces, so
    // that each case can add its own count.
    const Bytes arial = newClass("TypeFace") + hex("00 05") + archiveString("Arial") + hex("22 00 00 00  00 00  00 00");
    const Bytes font = newClass("LogicalFont") + hex("00 05  06 00  01 00 00 00 00 00 90 01 0C 00");
    // A face of the class already read (class 5), with no fonts.
    const Bytes otherFace = hex("05 80 00 05") + archiveString("Other") + hex("22 00 00 00  00 00  00 00  00 00 00 00");
    const Bytes fontOfOther = newClass("LogicalFont") + hex("00 05") + otherFace + hex("01 00 00 00 00 00 90 01 0C 00");

    struct DamageCase
    {
        const char* what;
        Bytes stored;
    };
    // The counts agree with what follows, so only the repeated reference, 08 00 or 06 00, or the
    // foreign face is at fault.
    const DamageCase cases[] = {
        {"a font listed twice", manager + hex("01 00 00 00") + arial + hex("02 00 00 00") + font + hex("08 00")},
        {"a face listed twice", manager + hex("02 00 00 00") + arial + hex("01 00 00 00") + font + hex("06 00")},
        {"a font of another face", manager + hex("01 00 00 00") + arial + hex("01 00 00 00") + fontOfOther},
    };
    for (const DamageCase& damage : cases) {
        const LoadedCache cache(damage.stored);
        EXPECT_EQ(cache.status, KXRBadFormat) << damage.what;
        EXPECT_EQ(cache.fonts, nullptr) << damage.what;
    }
    // The same bytes with each listed once load.
    const LoadedCache whole(manager + hex("01 00 00 00") + arial + hex("01 00 00 00") + font);
    ASSERT_OK(whole.status);
    EXPECT_EQ(whole.fonts->getFontCount(), 1);
}

TEST(OlderFontCaches, NothingIsWrittenInTheOlderForm)
{
    FontManager fonts;
    LogicalFont* font = fonts.findFont(L"Arial", swiss, variablePitch, 240, FALSE, FALSE, FALSE, 400);
    ASSERT_NE(font, nullptr);
    TypeFace* face = fonts.getFaces()[0];
    // Each refusal must come before the first byte is written, so the archive stays empty.
    EXPECT_EQ(archived([&](KXArchive& archive) {
                  EXPECT_EQ(fonts.serialize(archive), KXRProgrammingError);
                  EXPECT_EQ(face->serialize(archive), KXRProgrammingError);
                  EXPECT_EQ(font->serialize(archive), KXRProgrammingError);
              }),
              Bytes{});
}

} // namespace
