// Page margins: layering, and their stored forms against bytes packed by hand.
#include <kxlib/pagemargins.h>

#include "picture_archives.h"

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

// Margins are layered, stored and loaded here against literal values and bytes, so a mistake made
// alike in writing and reading still shows. The typed archive form carries its own version, while
// the record form holds bare values: the caller opens the record and hands its length to load.
// Left, right, top, bottom is the order of the constructor, of expectMargins and of both stored
// forms.
constexpr long kUnset = PageMargins::unset;

void expectMargins(const PageMargins& m, long left, long right, long top, long bottom)
{
    EXPECT_EQ(m.left, left);
    EXPECT_EQ(m.right, right);
    EXPECT_EQ(m.top, top);
    EXPECT_EQ(m.bottom, bottom);
}

class Margin : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(Margin, SetValuesOfTheOtherWinAndUnsetOnesShowThrough)
{
    expectMargins(PageMargins(), kUnset, kUnset, kUnset, kUnset);
    PageMargins full(720, 720, 1440, 1440);
    expectMargins(full.deferTo(PageMargins()), 720, 720, 1440, 1440);

    PageMargins leftOnly;
    leftOnly.left = 360;
    PageMargins zeros = leftOnly;
    // Zero counts as a set value, so it replaces the 360 as well as the three unset sides. The
    // copy keeps leftOnly intact for the last case.
    expectMargins(zeros.deferTo(PageMargins(0, 0, 0, 0)), 0, 0, 0, 0);
    PageMargins layered(100, 200, 300, 400);
    // The argument sets left alone: 360 replaces 100, and the other three sides keep their values.
    expectMargins(layered.deferTo(leftOnly), 360, 200, 300, 400);
}

TEST_F(Margin, ArchiveFormIsTheVersionAndFourLittleEndianValues)
{
    PageMargins stored(720, -1, 0x12345678, kUnset);
    const Bytes bytes = kxtest::archived([&](KXArchive& a) { ASSERT_OK(stored.serialize(a)); });
    // 720 is 0x2D0, hence D0 02 00 00. An unset side is written like any other number, as 00 00 00
    // 80.
    EXPECT_EQ(bytes, hex("00 05  D0 02 00 00  FF FF FF FF  78 56 34 12  00 00 00 80"));

    PageMargins loaded(1, 2, 3, 4);
    kxtest::unarchive(bytes, [&](KXArchive& a) { ASSERT_OK(loaded.serialize(a)); });
    expectMargins(loaded, 720, -1, 0x12345678, kUnset);
}

TEST_F(Margin, ArchiveOfAnotherVersionIsRefusedAndReadsNothingMore)
{
    PageMargins loaded(1, 2, 3, 4);
    kxtest::unarchive(hex("00 04  D0 02 00 00  FF FF FF FF  78 56 34 12  00 00 00 80"),
                      [&](KXArchive& a) { EXPECT_EQ(loaded.serialize(a), KXRBadFormat); });
    // A refused archive must leave the earlier values whole; starting from 1 to 4 makes a partial
    // load visible.
    expectMargins(loaded, 1, 2, 3, 4);
}

TEST_F(Margin, RecordFormIsFourBigEndianValuesInTheOwnersRecord)
{
    const PageMargins stored(kUnset, 360, -2, 1440);
    const Bytes bytes = kxtest::recorded([&](KXRecordArchive& a) {
        ASSERT_OK(a.startRecord(1, kxtest::kRecordSchema, kOneByteLength));
        ASSERT_OK(stored.store(a));
        ASSERT_OK(a.endRecord());
    });
    // The length byte 10 means 16: four values of four bytes, with no version among them.
    EXPECT_EQ(bytes, hex("40 01 10  80 00 00 00  00 00 01 68  FF FF FF FE  00 00 05 A0"));

    const auto reader = kxtest::recordReader(bytes);
    unsigned short schema = kxtest::kRecordSchema;
    unsigned long length = 0;
    ASSERT_OK(reader->loadNextRecordHeader(1, schema, 0xFFFE, length));
    PageMargins loaded;
    unsigned long remaining = length;
    ASSERT_OK(loaded.load(*reader, remaining));
    expectMargins(loaded, kUnset, 360, -2, 1440);
    // load lowers the caller's count by what it consumes: 16 less four times 4 is 0.
    EXPECT_EQ(remaining, 0u);
}

TEST_F(Margin, ShortRecordStopsAtTheFirstFailedValue)
{
    const auto reader = kxtest::recordReader(hex("40 01 06  00 00 00 05  00 00"));
    unsigned short schema = kxtest::kRecordSchema;
    unsigned long length = 0;
    ASSERT_OK(reader->loadNextRecordHeader(1, schema, 0xFFFE, length));
    PageMargins loaded;
    unsigned long remaining = length;
    // Of the six bytes, four give left its 5. The two that remain are too few for right, which
    // keeps its unset default.
    EXPECT_NE(loaded.load(*reader, remaining), KXRNoError);
    EXPECT_EQ(loaded.left, 5);
    EXPECT_EQ(loaded.right, kUnset);
}
