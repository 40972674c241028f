// Device-independent bitmaps: the header test, attaching, measuring, copying, saving and RLE8 compression.
#include <kxlib/kxdib.h>

#include "dib_blocks.h"
#include "image_magick.h"
#include "support/host.h"
#include "support/ui.h"

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::DibShape;

namespace {

// Both values come from the device capabilities of the whole screen's context, which
// GetDC(nullptr) lends and which has to be given back. Reading them at run time keeps the
// resolution test independent of the display scaling of the machine.
CSize screenDpi()
{
    HDC screen = GetDC(nullptr);
    const CSize dpi(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Turns dots per inch into the pixels per metre that a bitmap header stores. Adding 0.5 before the
// cast, which cuts off the fraction, rounds to the nearest: 96 / 0.025403 + 0.5 = 3779.58, so
// 3779.
long screenPpm(long dpi)
{
    return static_cast<long>(dpi / 0.025403 + 0.5);
}

// Views the first 40 bytes in place, without a copy. The reference is good for as long as `bytes`
// lives and is not resized, so a temporary may be passed only when the field is read within the
// same expression.
const BITMAPINFOHEADER& headerOf(const Bytes& bytes)
{
    return *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
}

/// A bitmap that owns a block made from `bytes`; the test fails when it is refused.
void attach(KXDIB& dib, const Bytes& bytes)
{
    // Ownership depends on the answer: an accepted block belongs to the bitmap from then on, a
    // refused one is still the caller's and is freed here.
    HGLOBAL block = kxtest::globalWith(bytes);
    if (!dib.Attach(block)) {
        GlobalFree(block);
        // FAIL returns from this helper alone. The calling test is marked as failed but carries on
        // with a bitmap that holds no new block.
        FAIL() << "the bitmap was refused";
    }
}

class Dib : public testing::Test
{
protected:
    // Runs ahead of each test in the fixture, so the host is asked for many times in one process.
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(Dib, HeaderTestKnowsWhichDepthsAndCompressionsGoTogether)
{
    // The shape lists width, height and bits a pixel, then optionally the compression, the number
    // of colours, the pixels per metre and the header's size. No colour table or rows are
    // supplied, so the verdict has to come from the header fields.
    struct Case
    {
        const char* name;
        DibShape shape;
        bool isDib;
    };
    // A negative height marks a top-down bitmap and is accepted, whereas zero is refused. Each
    // run-length scheme goes with one depth: RLE8 with 8 bits and RLE4 with 4. The last case
    // differs from an ordinary 24-bit header in its size, 108 bytes instead of 40.
    const Case cases[] = {
        {"8 bits", {4, 4, 8}, true},
        {"top-down", {4, -4, 24}, true},
        {"RLE8 at 8 bits", {4, 4, 8, BI_RLE8}, true},
        {"RLE8 at 4 bits", {4, 4, 4, BI_RLE8}, false},
        {"RLE4 at 8 bits", {4, 4, 8, BI_RLE4}, false},
        {"bit fields at 32 bits", {4, 4, 32, BI_BITFIELDS}, true},
        {"bit fields at 24 bits", {4, 4, 24, BI_BITFIELDS}, false},
        {"JPEG inside", {4, 4, 24, BI_JPEG}, false},
        {"2 bits", {4, 4, 2}, false},
        {"no width", {0, 4, 8}, false},
        {"no height", {4, 0, 8}, false},
        {"a later, longer header", {4, 4, 24, BI_RGB, 0, 3780, 108}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KXDIB::IsDIBData(kxtest::dibBytes(c.shape, {}, {}).data()) != 0, c.isDib);
    }
    EXPECT_FALSE(KXDIB::IsDIBData(nullptr));

    // The older 12-byte core header is recognised by its size field. It has no compression field
    // and knows fewer depths: 24 bits pass, 16 do not.
    BITMAPCOREHEADER core{sizeof core, 2, 2, 1, 24};
    EXPECT_TRUE(KXDIB::IsDIBData(&core));
    core.bcBitCount = 16;
    EXPECT_FALSE(KXDIB::IsDIBData(&core));
}

TEST_F(Dib, BlockShorterThanItsHeaderSaysIsNoBitmap)
{
    // Five pixels of 8 bits take 5 bytes, padded to a multiple of four: 8 bytes a row. The whole
    // block is 40 + 256 x 4 + 3 x 8 = 1088 bytes, and the cases below cut it at 1087, 552 and 20.
    const Bytes whole = kxtest::dibBytes({5, 3, 8}, kxtest::greyTable(256), Bytes(8 * 3, 7));
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool isDib;
    };
    // The rows need 24 bytes and are all there, but the header now claims 100000. The claim has to
    // be checked against the block too, or a reader that believes it would run past the end.
    Bytes claimsMore = whole;
    reinterpret_cast<BITMAPINFOHEADER*>(claimsMore.data())->biSizeImage = 100000;
    // The length of compressed rows does not follow from width and depth, so a compressed bitmap
    // whose header gives no length cannot be checked against its block.
    Bytes rleWithoutLength = kxtest::dibBytes({5, 3, 8, BI_RLE8}, kxtest::greyTable(256), {0, 1});
    const Case cases[] = {
        {"whole", whole, true},
        {"a row byte short", Bytes(whole.begin(), whole.end() - 1), false},
        {"within the colour table", Bytes(whole.begin(), whole.begin() + 40 + 512), false},
        {"within the header", Bytes(whole.begin(), whole.begin() + 20), false},
        {"rows longer than the block", claimsMore, false},
        {"compressed without a length", rleWithoutLength, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = kxtest::globalWith(c.bytes);
        EXPECT_EQ(KXDIB::IsDIB(block) != 0, c.isDib);
        // IsDIB looks at the block without taking it over, so the test frees it whatever the
        // answer was.
        GlobalFree(block);
    }
}

TEST_F(Dib, AttachRefusesWhatIsNoBitmapAndKeepsTheOldOne)
{
    KXDIB dib;
    // Two pixels of 3 bytes make 6, padded to 8, and two such rows make the 16 bytes given here.
    attach(dib, kxtest::dibBytes({2, 2, 24}, {}, Bytes(16, 0)));
    HGLOBAL before = dib.getHandle();
    // Read as a header, the junk claims a size of 0x55555555 bytes, which is no header's size.
    HGLOBAL junk = kxtest::globalWith(Bytes(64, 0x55));
    EXPECT_FALSE(dib.Attach(junk));
    GlobalFree(junk);
    // A refusal has to come before the old block is let go. The same handle and the same
    // measurements show that neither was touched.
    EXPECT_EQ(dib.getHandle(), before);
    EXPECT_EQ(dib.getPelSize(), CSize(2, 2));

    // Its own block again: kept, not freed.
    EXPECT_TRUE(dib.Attach(before));
    EXPECT_EQ(kxtest::globalBytes(before).size(), 40u + 16);

    // Detaching passes the block back to the caller, who frees it at the end. The emptied bitmap
    // must still answer every question below, with zeros or null, rather than reach for a block it
    // no longer has.
    HGLOBAL detached = dib.Detach();
    EXPECT_EQ(detached, before);
    EXPECT_EQ(dib.getHandle(), nullptr);
    EXPECT_EQ(dib.getBitsPerPixel(), 0);
    EXPECT_EQ(dib.getImageSize(), 0u);
    EXPECT_EQ(dib.getSize(), TwipSize{});
    EXPECT_EQ(dib.clone(), nullptr);
    GlobalFree(detached);
}

TEST_F(Dib, ResolutionsUnder72DpiBecomeTheScreens)
{
    const CSize screen = screenDpi();
    struct Case
    {
        long ppm;
        long dpi;
        // What the header holds once the resolution has been asked for. It differs from `ppm`
        // where the screen's resolution took over, so that later readers of the block see the same
        // value as getResolution reports.
        long storedPpm;
    };
    // The fourth case gives 2000 x 0.025403 + 0.5 = 51.3, so 51 dpi, which is under 72 and gives
    // way to the screen's. On a 96 dpi screen the header then holds 3779. A header that states no
    // resolution, the zero, goes the same way.
    const Case cases[] = {
        {3780, 96, 3780},  // 3780 x 0.025403 + 0.5 = 96.52
        {5906, 150, 5906}, // rounded to the nearest
        {2835, 72, 2835},  // 72.5: just enough
        {2000, screen.cx, screenPpm(screen.cx)},
        {0, screen.cx, screenPpm(screen.cx)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppm);
        KXDIB dib;
        // The picture is one inch wide and two inches high at the expected resolution. The rows
        // get 18 x dpi x dpi bytes where about 6 x dpi x dpi are needed, so no row padding can
        // make the block too short.
        attach(dib,
               kxtest::dibBytes({c.dpi, 2 * c.dpi, 24, BI_RGB, 0, c.ppm}, {}, Bytes(2 * c.dpi * 3 * c.dpi * 3, 0)));
        EXPECT_EQ(dib.getResolution(), CSize(c.dpi, c.dpi));
        const Bytes stored = kxtest::globalBytes(dib.getHandle());
        EXPECT_EQ(headerOf(stored).biXPelsPerMeter, c.storedPpm);
        EXPECT_EQ(headerOf(stored).biYPelsPerMeter, c.storedPpm);
        // As many pixels as dots per inch make an inch.
        EXPECT_EQ(dib.getSize(), (TwipSize{1440, 2880}));
    }
}

TEST_F(Dib, AnswersFromItsHeader)
{
    KXDIB dib;
    // Five pixels of 4 bits are 20 bits, padded to 4 bytes a row, and three rows give the 12 bytes
    // expected below. The header lists 3 colours, so the table has 12 bytes and not the 64 of a
    // full sixteen-colour table.
    attach(dib, kxtest::dibBytes({5, 3, 4, BI_RGB, 3}, kxtest::greyTable(3), Bytes(4 * 3, 0x12)));
    EXPECT_EQ(dib.getBitsPerPixel(), 4);
    EXPECT_EQ(dib.getColorsUsed(), 3u);
    EXPECT_EQ(dib.getImageSize(), 12u);
    // Exactly three entries of four bytes. The buffer's size goes along with it, so the bitmap
    // knows how much it may write.
    unsigned char table[12] = {};
    dib.fillColorTable(table, sizeof table);
    EXPECT_EQ(Bytes(table, table + 12), kxtest::greyTable(3));

    // A clone is a second block with the same bytes. It belongs to the caller, and the bitmap
    // keeps its own.
    HGLOBAL copy = dib.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, dib.getHandle());
    EXPECT_EQ(kxtest::globalBytes(copy), kxtest::globalBytes(dib.getHandle()));
    GlobalFree(copy);
}

TEST_F(Dib, RleCompressionEncodesRunsAndAbsoluteStretches)
{
    struct Case
    {
        const char* name;
        Bytes row;
        Bytes encoded; // before the end of the bitmap
    };
    // Eight pixels without a repeat become one absolute stretch: a zero, the count 8, then the
    // pixels themselves. Eight is even, so no padding byte follows. The twelve nines after them
    // become the pair 12, 9.
    Bytes counting = {0, 1, 2, 3, 4, 5, 6, 7};
    counting.insert(counting.end(), 12, 9);
    // An absolute stretch needs at least three pixels, because a zero followed by 0, 1 or 2 means
    // end of row, end of bitmap or a jump. The two odd pixels are therefore written as runs of
    // one: 1, 1 and 1, 2.
    Bytes lastTwoDiffer(10, 5);
    lastTwoDiffer.insert(lastTwoDiffer.end(), {1, 2});
    // A lone pixel between two runs is too short for an absolute stretch as well and becomes 1, 4.
    Bytes pairs = {3, 3, 4};
    pairs.insert(pairs.end(), 20, 5);
    // A run's count is a single byte, so 300 equal pixels split into 255 and 45. The pair 0, 0
    // that closes each expectation marks the end of the row.
    const Case cases[] = {
        {"300 equal pixels", Bytes(300, 7), {255, 7, 45, 7, 0, 0}},
        {"counting, then a run", counting, {0, 8, 0, 1, 2, 3, 4, 5, 6, 7, 12, 9, 0, 0}},
        {"the last two differ", lastTwoDiffer, {10, 5, 1, 1, 1, 2, 0, 0}},
        {"a single pixel before a run", pairs, {2, 3, 1, 4, 20, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXDIB dib;
        const long width = static_cast<long>(c.row.size());
        attach(dib, kxtest::eightBitDib(width, {c.row}));
        ASSERT_OK(dib.rleCompress());
        const Bytes after = kxtest::globalBytes(dib.getHandle());
        Bytes expected = c.encoded;
        // The pair 0, 1 ends the bitmap and follows the end of the last row.
        expected.insert(expected.end(), {0, 1});
        EXPECT_EQ(headerOf(after).biCompression, DWORD(BI_RLE8));
        // The block is not shrunk, so this field alone tells where the encoded rows stop. For the
        // 300 equal pixels it is 8.
        EXPECT_EQ(headerOf(after).biSizeImage, expected.size());
        // The rows start behind the 40-byte header and the full table of 256 colours at 4 bytes
        // each, at byte 1064.
        const auto* bits = after.data() + 40 + 1024;
        EXPECT_EQ(Bytes(bits, bits + expected.size()), expected);
        // The block keeps its size.
        EXPECT_EQ(after.size(), kxtest::eightBitDib(width, {c.row}).size());
    }
}

TEST_F(Dib, RleCompressionLeavesWhatItCannotShortenOrMayNotTouch)
{
    Bytes allDifferent(64);
    // Stepping by 7 gives 64 different values, so no two neighbours form a run. Each row would
    // take 2 + 64 + 2 = 68 bytes encoded against 64 plain.
    for (std::size_t i = 0; i < allDifferent.size(); ++i)
        allDifferent[i] = static_cast<BYTE>(i * 7);
    Bytes notBottomUp = kxtest::eightBitDib(8, {Bytes(8, 1), Bytes(8, 1)});
    // Encoded, these two rows would take 4 + 4 + 2 = 10 bytes instead of 16, so the negative
    // height is the one thing that holds the compression back.
    reinterpret_cast<BITMAPINFOHEADER*>(notBottomUp.data())->biHeight = -2;
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // In the first case a row is 4 bytes plain with its padding and also 4 encoded, as 1, 5, 0, 0.
    // The end mark then makes it 18 bytes against 16, so encoding would lengthen it.
    const Case cases[] = {
        {"one pixel wide", kxtest::eightBitDib(1, {{5}, {5}, {5}, {5}})},
        {"every pixel differs", kxtest::eightBitDib(64, {allDifferent, allDifferent})},
        {"24 bits", kxtest::dibBytes({8, 2, 24}, {}, Bytes(48, 1))},
        {"4 bits", kxtest::dibBytes({8, 2, 4}, kxtest::greyTable(16), Bytes(8, 0x11))},
        {"top-down", notBottomUp},
        {"compressed already", kxtest::dibBytes({4, 1, 8, BI_RLE8}, kxtest::greyTable(256), {4, 1, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        // Measuring writes the image size into a header that lacks it; these headers have it already.
        auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
        // Six is the length of the encoded bytes in the last case. For the others it is the row
        // length times the number of rows, and the height loses its sign because it is negative in
        // the top-down case.
        header.biSizeImage = header.biCompression == BI_RLE8
                                 ? 6
                                 : kxtest::dibStride(header.biWidth, header.biBitCount) * std::abs(header.biHeight);
        KXDIB dib;
        attach(dib, bytes);
        const Bytes before = kxtest::globalBytes(dib.getHandle());
        // Leaving a bitmap as it is counts as success. Callers cannot tell from the result whether
        // anything was compressed and have to look at the header.
        EXPECT_OK(dib.rleCompress());
        EXPECT_EQ(kxtest::globalBytes(dib.getHandle()), before);
    }
}

TEST_F(Dib, SavesABmpFileThatImageMagickReads)
{
    const kxtest::TempFolder folder;
    // Stripes and a gradient: runs, absolute stretches and single pixels on every row.
    std::vector<Bytes> rows;
    // Each row has twelve equal pixels, then eight rising by 11, then steps of four. The 37th
    // pixel stands alone: 36 / 4 x 30 = 270, which the cast to a byte turns into 14. The odd width
    // also brings in row padding, 37 to 40 bytes.
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        for (int x = 0; x < 37; ++x)
            row.push_back(static_cast<BYTE>(x < 12 ? y * 20 : x < 20 ? x * 11 + y : (x / 4) * 30));
        rows.push_back(row);
    }
    KXDIB plain;
    attach(plain, kxtest::eightBitDib(37, rows));
    CString plainPath = folder / L"plain.bmp";
    plain.saveToFile(plainPath.GetBuffer());
    const Bytes file = kxtest::readFile(plainPath);
    ASSERT_GE(file.size(), 14u);
    const Bytes block = kxtest::globalBytes(plain.getHandle());
    // "BM", the size, two reserved words, the offset of the rows; then the block.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), kxtest::hex("42 4D  9E 05 00 00  00 00 00 00  36 04 00 00"));
    EXPECT_EQ(Bytes(file.begin() + 14, file.end()), block);

    KXDIB compressed;
    attach(compressed, kxtest::eightBitDib(37, rows));
    ASSERT_OK(compressed.rleCompress());
    // Compression may decline without an error. Unless this holds, the second file would be
    // another plain one and the comparison below would prove nothing about the encoding.
    ASSERT_EQ(headerOf(kxtest::globalBytes(compressed.getHandle())).biCompression, DWORD(BI_RLE8));
    CString rlePath = folder / L"rle.bmp";
    compressed.saveToFile(rlePath.GetBuffer());
    EXPECT_EQ(kxtest::identify(folder, "rle.bmp", "%w %h %C"), "37 9 RLE");

    Bytes expected;
    // The first row handed to the bitmap is its lowest, while ImageMagick lists pixels from the
    // top, so the rows are taken backwards. Each grey index stands for three equal bytes.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (const BYTE grey : *row)
            expected.insert(expected.end(), {grey, grey, grey});
    EXPECT_EQ(kxtest::magickRgb(folder, "plain.bmp"), expected);
    EXPECT_EQ(kxtest::magickRgb(folder, "rle.bmp"), expected);
}

TEST_F(Dib, BitFieldsWithAColourCountKeepTheMasksAheadOfTheColours)
{
    // 16 bits a pixel, three masks, then two listed colours, then the rows.
    Bytes table = kxtest::hex("00 7C 00 00  E0 03 00 00  1F 00 00 00");
    const Bytes colours = kxtest::greyTable(2);
    table.insert(table.end(), colours.begin(), colours.end());
    KXDIB dib;
    // Two pixels of 16 bits fill a row of 4 bytes without padding. The table passed in holds the
    // 12 bytes of masks followed by the 8 bytes of colours, in that order.
    attach(dib, kxtest::dibBytes({2, 1, 16, BI_BITFIELDS, 2}, table, kxtest::hex("FF 7F 00 7C")));
    EXPECT_EQ(dib.getColorsUsed(), 2u);
    const kxtest::TempFolder folder;
    CString path = folder / L"fields.bmp";
    dib.saveToFile(path.GetBuffer());
    const Bytes file = kxtest::readFile(path);
    ASSERT_EQ(file.size(), 14u + 40 + 12 + 8 + 4);
    // The offset of the rows has to count masks and colours both: 14 + 40 + 12 + 8 = 74, or 0x4A.
    // If either were left out, a reader would take table bytes for pixels.
    EXPECT_EQ(Bytes(file.begin() + 10, file.begin() + 14), kxtest::hex("4A 00 00 00"));
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), kxtest::hex("FF 7F 00 7C"));
}

TEST_F(Dib, CopiesADibSectionWithItsColours)
{
    struct
    {
        // Nine pixels of one bit need two bytes, padded to 4 a row, so two rows take 8. The count
        // of colours is left at zero, which at this depth means both. The entries are stored as
        // blue, green, red: the first is red, the second green.
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{{sizeof(BITMAPINFOHEADER), 9, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 255, 0}, {0, 255, 0, 0}}};
    void* bits = nullptr;
    CBitmap bitmap;
    // The CBitmap takes the section over and deletes it when the test ends. `bits` points into the
    // section and goes with it.
    bitmap.Attach(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(bits, nullptr);
    std::memcpy(bits, kxtest::hex("A5 80 00 00  5A 00 00 00").data(), 8);
    KXDIB dib;
    ASSERT_OK(dib.createFromDIBSection(bitmap));
    const Bytes bytes = kxtest::globalBytes(dib.getHandle());
    ASSERT_EQ(bytes.size(), 40u + 8 + 8);
    EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.end()),
              kxtest::hex("00 00 FF 00  00 FF 00 00  A5 80 00 00  5A 00 00 00"));

    // An ordinary bitmap has no section behind it from which header and colours could be read, so
    // it is reported as a programming error. The block copied before stays attached.
    CBitmap notASection;
    notASection.Attach(CreateBitmap(4, 4, 1, 1, nullptr));
    EXPECT_EQ(dib.createFromDIBSection(notASection), KXRProgrammingError);
    EXPECT_EQ(dib.getHandle() != nullptr, true);
}

TEST_F(Dib, LoadingReportsWhyAFileGivesNoBitmap)
{
    const kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"notes.txt", "these are words, not pixels");
    kxtest::writeFile(folder / L"empty.png", "");
    KXDIB dib;
    // The folder itself is missing here, while in the next line the folder exists and the file
    // does not. The two get different codes. A file that is there but holds no picture, even an
    // empty one, gives a third.
    EXPECT_EQ(dib.loadImageFromFile(folder / L"missing\\picture.png"), FEBadPath);
    EXPECT_EQ(dib.loadImageFromFile(folder / L"picture.png"), FEFileNotFound);
    EXPECT_EQ(dib.loadImageFromFile(folder / L"notes.txt"), KXRImageLoadFailed);
    EXPECT_EQ(dib.loadImageFromFile(folder / L"empty.png"), KXRImageLoadFailed);

    // A file that another holds without sharing cannot be read.
    const HANDLE held = CreateFileW(folder / L"notes.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The sharing conflict is reported with the same code as a missing file, so that code alone
    // does not prove the file is absent.
    EXPECT_EQ(dib.loadImageFromFile(folder / L"notes.txt"), FEFileNotFound);
    CloseHandle(held);
    // None of the failed attempts may leave a half-made bitmap behind.
    EXPECT_EQ(dib.getHandle(), nullptr);
}

// Red and green below, blue and white above; stretched to fill the rectangle, and nothing for an empty one.
TEST_F(Dib, DrawsIntoARectangleOfDeviceUnits)
{
    // Pixels are stored as blue, green, red, and the lowest row comes first. Each row's 6 bytes
    // are padded with two zeros to 8, hence the lone pairs of zeros in the listing.
    KXDIB dib;
    const Bytes colours =
        kxtest::dibBytes({2, 2, 24}, {}, kxtest::hex("00 00 FF  00 FF 00  00 00  FF 00 00  FF FF FF  00 00"));
    ASSERT_TRUE(dib.Attach(kxtest::globalWith(colours)));
    kxtest::Picture picture(40, 40);
    // Left and right are both 10, so the rectangle has no width. Drawing into it still succeeds
    // but must leave the white picture untouched.
    CRect empty(10, 10, 10, 30);
    EXPECT_TRUE(dib.drawDIB(&picture.dc(), empty, 24));
    for (const COLORREF pixel : picture.pixels())
        ASSERT_EQ(pixel, RGB(255, 255, 255));
    CRect rect(0, 0, 40, 40);
    EXPECT_TRUE(dib.drawDIB(&picture.dc(), rect, 24));
    // Halftone stretching blends the four colours towards the middle; each corner keeps its own.
    auto resembles = [](COLORREF pixel, COLORREF colour) {
        // Each channel may stray by up to 47 from the expected one, which leaves room for blending
        // and still tells the four colours apart.
        return std::abs(GetRValue(pixel) - GetRValue(colour)) < 48 &&
               std::abs(GetGValue(pixel) - GetGValue(colour)) < 48 &&
               std::abs(GetBValue(pixel) - GetBValue(colour)) < 48;
    };
    // Picture rows count downwards, so y = 38 is near the bottom, where the bitmap's first stored
    // row belongs. Red at the lower left shows that the picture is not upside down.
    EXPECT_PRED2(resembles, picture.pixel(1, 38), RGB(255, 0, 0));
    EXPECT_PRED2(resembles, picture.pixel(38, 38), RGB(0, 255, 0));
    EXPECT_PRED2(resembles, picture.pixel(1, 1), RGB(0, 0, 255));
    EXPECT_PRED2(resembles, picture.pixel(38, 1), RGB(255, 255, 255));
    picture.save(L"dib_stretched");
}
