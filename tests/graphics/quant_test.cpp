// The colour quantiser: which pixels it reads, how it merges, and its palette.
#include <kxlib/kxquantizer.h>

#include "support/host.h"

#include <array>
#include <cstring>
#include <vector>

using namespace KXLib300;

namespace {

/// A DIB section of `width` x `height` at `bitCount`, its rows (bottom first) from `bits`, with optional masks or
/// colours behind the header.
class Section
{
public:
    Section(long width, long height, WORD bitCount, const std::vector<BYTE>& bits, DWORD compression = BI_RGB,
            const std::vector<DWORD>& table = {})
    {
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4 * std::max<std::size_t>(table.size(), 3));
        auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header = {sizeof(BITMAPINFOHEADER),
                  width,
                  height,
                  1,
                  bitCount,
                  compression,
                  0,
                  0,
                  0,
                  static_cast<DWORD>(compression == BI_BITFIELDS ? 0 : table.size()),
                  0};
        std::memcpy(info.data() + sizeof header, table.data(), 4 * table.size());
        void* pixels = nullptr;
        handle =
            CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (pixels)
            std::memcpy(pixels, bits.data(), bits.size());
    }
    ~Section() { DeleteObject(handle); }

    HBITMAP handle = nullptr;
};

/// Red, green and blue of each entry.
using Palette = std::vector<std::array<int, 3>>;

Palette paletteOf(const KXQuantizer& quantizer)
{
    std::vector<RGBQUAD> table(quantizer.GetColorCount());
    quantizer.GetColorTable(table.data());
    Palette palette;
    for (const RGBQUAD& entry : table) {
        EXPECT_EQ(entry.rgbReserved, 0);
        palette.push_back({entry.rgbRed, entry.rgbGreen, entry.rgbBlue});
    }
    return palette;
}

class Quant : public testing::Test
{
protected:
    void SetUp() override { kxtest::host(); }
};

} // namespace

TEST_F(Quant, SingleColourGivesThatColour)
{
    std::vector<BYTE> bits;
    for (int i = 0; i < 12 * 6; ++i)
        bits.insert(bits.end(), {0x10, 0x80, 0xF0}); // blue, green, red
    const Section section(12, 6, 24, bits);
    KXQuantizer quantizer(256, 8);
    ASSERT_EQ(quantizer.ProcessImage(section.handle), 1);
    ASSERT_EQ(paletteOf(quantizer), (Palette{{0xF0, 0x80, 0x10}}));
}

TEST_F(Quant, DeepBitmapsAreSampledEveryThirdRowAndColumn)
{
    // 2 x 2: only row 0, column 0 is read.
    const Section small(2, 2, 24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    KXQuantizer fromSmall(256, 8);
    ASSERT_EQ(fromSmall.ProcessImage(small.handle), 1);
    EXPECT_EQ(paletteOf(fromSmall), (Palette{{3, 2, 1}}));

    // 4 x 4: rows 0 and 3; row 0 gives columns 0 and 3, row 3 (the second read) column 1.
    std::vector<BYTE> bits(4 * 12, 0);
    auto put = [&](int x, int y, BYTE red) { bits[12 * y + 3 * x + 2] = red; };
    put(0, 0, 10);
    put(3, 0, 20);
    put(1, 3, 30);
    put(2, 1, 99); // never read
    const Section section(4, 4, 24, bits);
    KXQuantizer quantizer(256, 8);
    ASSERT_EQ(quantizer.ProcessImage(section.handle), 1);
    EXPECT_EQ(paletteOf(quantizer), (Palette{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}));
}

TEST_F(Quant, MergingAveragesByPixelCount)
{
    // 7 x 1: columns 0, 3 and 6 are read, twice one colour and once the other.
    std::vector<BYTE> bits(24, 0);
    for (const int x : {0, 6})
        std::memcpy(&bits[3 * x], "\x00\x1E\x5A", 3); // red 90, green 30
    std::memcpy(&bits[9], "\x5A\x00\x00", 3);         // blue 90
    const Section section(7, 1, 24, bits);
    KXQuantizer quantizer(1, 8);
    ASSERT_EQ(quantizer.ProcessImage(section.handle), 1);
    EXPECT_EQ(paletteOf(quantizer), (Palette{{60, 20, 30}}));
}

TEST_F(Quant, MaskedPixelsOfSixteenAndThirtyTwoBits)
{
    const Section fifteen(1, 1, 16, {0xFF, 0x7F, 0, 0});
    KXQuantizer fromFifteen(16, 8);
    ASSERT_EQ(fromFifteen.ProcessImage(fifteen.handle), 1);
    EXPECT_EQ(paletteOf(fromFifteen), (Palette{{248, 248, 248}}));

    // 5-6-5 masks: pure green is 0x07E0, widened by two bits.
    const Section sixteen(1, 1, 16, {0xE0, 0x07, 0, 0}, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
    KXQuantizer fromSixteen(16, 8);
    ASSERT_EQ(fromSixteen.ProcessImage(sixteen.handle), 1);
    EXPECT_EQ(paletteOf(fromSixteen), (Palette{{0, 252, 0}}));

    // Masked 32-bit pixels, here with red in the lowest byte.
    const Section thirtyTwo(1, 1, 32, {0x11, 0x22, 0x33, 0}, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000});
    KXQuantizer fromThirtyTwo(16, 8);
    ASSERT_EQ(fromThirtyTwo.ProcessImage(thirtyTwo.handle), 1);
    EXPECT_EQ(paletteOf(fromThirtyTwo), (Palette{{0x11, 0x22, 0x33}}));
}

TEST_F(Quant, PaletteBitmapsAreReadInFull)
{
    // 4 x 2 at 4 bits: every pixel counts, three colours.
    const Section section(4, 2, 4, {0x01, 0x22, 0, 0, 0x11, 0x10, 0, 0}, BI_RGB, {0x000000FF, 0x00FF0000, 0x0000FF00});
    KXQuantizer quantizer(256, 8);
    ASSERT_EQ(quantizer.ProcessImage(section.handle), 1);
    EXPECT_EQ(paletteOf(quantizer), (Palette{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}));

    const Section twoBits(4, 1, 2, {0, 0, 0, 0});
    KXQuantizer nothing(256, 8);
    EXPECT_EQ(nothing.ProcessImage(twoBits.handle), 0);
    EXPECT_EQ(nothing.GetColorCount(), 0u);
    EXPECT_EQ(nothing.ProcessImage(nullptr), 0);
}

TEST_F(Quant, OutOfRangeSettingsAreClampedAndLargeSumsDoNotWrap)
{
    // 20 million white pixels, all read: their sums pass 32 bits.
    const long width = 5000, height = 4000;
    const Section white(width, height, 8, std::vector<BYTE>(width * height, 1), BI_RGB, {0, 0xFFFFFF});
    // More than 8 colour bits and no colours at all are taken as 8 and 1.
    KXQuantizer quantizer(0, 12);
    ASSERT_EQ(quantizer.ProcessImage(white.handle), 1);
    EXPECT_EQ(paletteOf(quantizer), (Palette{{255, 255, 255}}));
}

TEST_F(Quant, NeverHoldsMoreColoursThanAllowed)
{
    std::vector<BYTE> bits;
    unsigned seed = 7;
    for (int i = 0; i < 90 * 90 * 3; ++i) {
        seed = seed * 1103515245 + 12345;
        bits.push_back(static_cast<BYTE>(seed >> 16));
    }
    const Section noise(90, 90, 24, bits);
    for (const unsigned most : {1u, 2u, 16u, 255u}) {
        SCOPED_TRACE(most);
        KXQuantizer quantizer(most, 6);
        ASSERT_EQ(quantizer.ProcessImage(noise.handle), 1);
        EXPECT_LE(quantizer.GetColorCount(), most);
        EXPECT_GE(quantizer.GetColorCount(), 1u);
    }
}
