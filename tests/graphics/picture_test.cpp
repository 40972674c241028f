// Picture formats: cropping, scaling and their stored forms.
#include <kxlib/kxpicfmt.h>

#include "picture_archives.h"

using namespace KXLib300;
using kxtest::Bytes;
using kxtest::hex;

namespace {

// Cropping is corrected, scales are worked out from a dragged size, and both are applied and
// stored, each step checked with numbers that can be followed by hand. A crop rectangle holds the
// amount cut from each side, not coordinates, and a negative amount is legal. Scales are in
// thousandths, so 1000 is full size, and they relate to what cropping leaves of the picture. The
// typed archive form is little-endian behind a version; the record form is big-endian and keeps
// the crops twice.
constexpr unsigned short kStopRecord = 101;

KXPictureFormat cropped(long left, long top, long right, long bottom)
{
    KXPictureFormat format;
    format.cropRect = {left, top, right, bottom};
    return format;
}

class Picture : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(Picture, CorrectingKeeps180TwipsVisibleOnEachAxis)
{
    struct Case
    {
        const char* name;
        TwipSize size;
        TwipRect before;
        TwipRect after;
    };
    // An axis of 2000 leaves room for 1820 of cropping. The near side (left or top) is served
    // first: 1500 stays and the far side drops from 500 to 320, while a near side of 1900 is cut
    // to 1820 and leaves the far side 0. An axis shorter than 180 loses its positive crops but
    // keeps its negative ones.
    const Case cases[] = {
        {"both sides too much", {2000, 1000}, {1500, 0, 500, 0}, {1500, 0, 320, 0}},
        {"near side alone too much", {2000, 1000}, {1900, 0, 300, 0}, {1820, 0, 0, 0}},
        {"too narrow to crop", {150, 1000}, {10, 0, 20, 0}, {0, 0, 0, 0}},
        {"negative crops stay", {150, 150}, {-10, 5, 20, -3}, {-10, 0, 0, -3}},
        {"far side alone", {1000, 1000}, {0, 0, 0, 900}, {0, 0, 0, 820}},
        {"top and bottom", {1000, 1000}, {0, 700, 0, 300}, {0, 700, 0, 120}},
        {"within the room", {2000, 2000}, {100, 200, 300, 400}, {100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXPictureFormat format = cropped(c.before.left, c.before.top, c.before.right, c.before.bottom);
        format.correctCropping(c.size);
        EXPECT_EQ(format.cropRect, c.after);
    }
}

TEST_F(Picture, ScalingFollowsTheSizeDraggedTo)
{
    KXPictureFormat format;
    EXPECT_FALSE(format.isCropped());
    EXPECT_FALSE(format.isScaled());
    // The first size is the picture's own and the second the size wanted: 720 of 1440 gives 500,
    // and 2160 of 1440 gives 1500.
    format.calcScaling({1440, 1440}, {720, 2160});
    EXPECT_EQ(format.xScale, 500u);
    EXPECT_EQ(format.yScale, 1500u);
    EXPECT_TRUE(format.isScaled());

    KXPictureFormat croppedFormat = cropped(240, 0, 240, 0);
    // The crops take 480 of the 1440, so a width of 960 is exactly full size.
    croppedFormat.calcScaling({1440, 1440}, {960, 1440});
    EXPECT_EQ(croppedFormat.xScale, 1000u);
    // A zero dimension stands for the formatted one.
    croppedFormat.calcScaling({0, 0}, {960, 700});
    // The width is taken as 960, less 480 of crops; 960 over 480 gives 2000. The height has no
    // crops, so 700 over 700 gives 1000.
    EXPECT_EQ(croppedFormat.xScale, 2000u);
    EXPECT_EQ(croppedFormat.yScale, 1000u);
    // Rounded to the nearest thousandth.
    croppedFormat.calcScaling({3000 + 480, 3}, {1, 2});
    EXPECT_EQ(croppedFormat.xScale, 0u);
    EXPECT_EQ(croppedFormat.yScale, 667u);
}

TEST_F(Picture, ScalingFromNothingLeavesTheScales)
{
    KXPictureFormat format = cropped(800, 0, 800, 0);
    format.xScale = 300;
    format.yScale = 400;
    // Crops of 1600 exceed the width of 1440. The height alone would have given 500, yet yScale
    // stays at 400 too: one impossible axis leaves both scales alone.
    format.calcScaling({1440, 1440}, {720, 720});
    EXPECT_EQ(format.xScale, 300u);
    EXPECT_EQ(format.yScale, 400u);
}

TEST_F(Picture, ApplyingCropsThenScales)
{
    KXPictureFormat format = cropped(0, 240, 0, 0);
    format.xScale = format.yScale = 500;
    TwipSize size{1440, 1440};
    format.apply(size);
    // The order matters: (1440 - 240) halved is 600, whereas scaling before cropping would give
    // 480.
    EXPECT_EQ(size, (TwipSize{720, 600}));
    EXPECT_TRUE(format.isCropped());
}

TEST_F(Picture, ArchiveFormRoundTripsAndRefusesAnotherVersion)
{
    KXPictureFormat stored = cropped(1, -2, 3, 4);
    stored.xScale = 250;
    stored.yScale = 0x01020304;
    const Bytes bytes = kxtest::archived([&](KXArchive& a) { ASSERT_OK(stored.serialize(a)); });
    EXPECT_EQ(bytes, hex("00 05  01 00 00 00  FE FF FF FF  03 00 00 00  04 00 00 00  FA 00 00 00  04 03 02 01"));
    KXPictureFormat loaded;
    kxtest::unarchive(bytes, [&](KXArchive& a) { ASSERT_OK(loaded.serialize(a)); });
    EXPECT_EQ(loaded.cropRect, stored.cropRect);
    EXPECT_EQ(loaded.xScale, 250u);
    EXPECT_EQ(loaded.yScale, 0x01020304u);

    Bytes older = bytes;
    // The second byte belongs to the version; the values behind it are still well formed, so the
    // refusal comes from the version alone.
    older[1] = 0x04;
    kxtest::unarchive(older, [&](KXArchive& a) { EXPECT_EQ(loaded.serialize(a), KXRBadFormat); });
}

TEST_F(Picture, RecordHoldsCompactAndPlainCropsSoThatNegativeOnesSurvive)
{
    KXPictureFormat stored = cropped(240, 0, 100, -5);
    stored.xScale = 500;
    stored.yScale = 1500;
    const Bytes bytes = kxtest::recorded([&](KXRecordArchive& a) { ASSERT_OK(stored.store(a)); });
    // The length 20 is 32 bytes: four 16-bit crops, two 32-bit scales, then four 32-bit crops. The
    // bottom crop of -5 is 0 in the compact group and FF FF FF FB in the plain one, from which
    // load must take it.
    EXPECT_EQ(bytes, hex("40 09 20  00 F0 00 00 00 64 00 00  00 00 01 F4 00 00 05 DC"
                         "  00 00 00 F0  00 00 00 00  00 00 00 64  FF FF FF FB"));
    KXPictureFormat loaded;
    ASSERT_OK(loaded.load(*kxtest::recordReader(bytes)));
    EXPECT_EQ(loaded.cropRect, stored.cropRect);
    EXPECT_EQ(loaded.xScale, 500u);
    EXPECT_EQ(loaded.yScale, 1500u);
}

TEST_F(Picture, RecordWithoutPlainCropsLoadsTheCompactOnes)
{
    // An older writer: compact crops and scales only; a record of another type comes first and is passed over.
    const Bytes bytes = hex("40 03 01 AA  40 09 10  00 F0 00 01 00 02 00 03  00 00 03 E8 00 00 03 E8  40 0A 00");
    const auto reader = kxtest::recordReader(bytes);
    KXPictureFormat loaded;
    ASSERT_OK(loaded.load(*reader));
    EXPECT_EQ(loaded.cropRect, (TwipRect{240, 1, 2, 3}));
    EXPECT_EQ(loaded.xScale, 1000u);
    // The record was read to its end: the next one follows.
    unsigned short schema = kxtest::kRecordSchema;
    unsigned long length = 0;
    EXPECT_OK(reader->loadNextRecordHeader(10, schema, kStopRecord, length));
}
