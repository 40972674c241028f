#include "decoders.h"

#include <bit>
#include <cstring>

namespace kximaging {

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t coreHeaderSize = 12;
constexpr std::size_t infoHeaderSize = 40;

// The channels of pixels without masks: 5 bits each in 16 bits, 8 bits each in 32 bits.
constexpr std::uint32_t red16 = 0x7C00, green16 = 0x03E0, blue16 = 0x001F;
constexpr std::uint32_t red32 = 0xFF0000, green32 = 0x00FF00, blue32 = 0x0000FF;

// What the header of a BMP file says, in the terms of the info header.
struct Layout
{
    long width = 0;
    long height = 0; // positive; topDown says which way the rows run
    bool topDown = false;
    unsigned bitCount = 0;
    unsigned compression = BI_RGB;
    unsigned colors = 0;
    std::size_t tableOffset = 0;
    std::size_t tableEntrySize = 4;
    std::uint32_t masks[3] = {};
    std::size_t bitsOffset = 0;
    long ppmX = 0;
    long ppmY = 0;
};

Layout readLayout(Bytes b)
{
    if (b.size() < fileHeaderSize + coreHeaderSize)
        damaged("the bitmap's header is cut short");
    Layout l;
    const std::size_t headerSize = le32(b, fileHeaderSize);
    const std::size_t h = fileHeaderSize;
    l.bitsOffset = le32(b, 10);
    if (headerSize == coreHeaderSize) {
        l.width = le16(b, h + 4);
        l.height = le16(b, h + 6);
        l.bitCount = le16(b, h + 10);
        l.tableEntrySize = 3;
        l.tableOffset = h + coreHeaderSize;
        l.colors = l.bitCount <= 8 ? 1u << l.bitCount : 0;
        return l;
    }
    if (headerSize < infoHeaderSize || headerSize > 1024 || b.size() < h + headerSize)
        damaged("the bitmap's header is not one the kit reads");
    const std::int32_t height = static_cast<std::int32_t>(le32(b, h + 8));
    l.width = static_cast<std::int32_t>(le32(b, h + 4));
    l.topDown = height < 0;
    l.height = height < 0 ? -static_cast<long long>(height) > kLargestDimension ? 0 : -height : height;
    l.bitCount = le16(b, h + 14);
    l.compression = le32(b, h + 16);
    l.ppmX = static_cast<std::int32_t>(le32(b, h + 24));
    l.ppmY = static_cast<std::int32_t>(le32(b, h + 28));
    const std::uint32_t used = le32(b, h + 32);
    l.tableOffset = h + headerSize;
    if (l.compression == BI_BITFIELDS) {
        // A 40-byte header leaves the masks behind it; longer ones hold them.
        if (b.size() < h + infoHeaderSize + 12)
            damaged("the bitmap's colour masks are cut short");
        if (headerSize == infoHeaderSize)
            l.tableOffset += 12;
        for (int i = 0; i < 3; ++i)
            l.masks[i] = le32(b, h + infoHeaderSize + 4 * i);
    }
    if (l.bitCount <= 8)
        l.colors = used != 0 && used < (1u << l.bitCount) ? used : 1u << l.bitCount;
    return l;
}

void checkLayout(const Layout& l, Bytes b)
{
    const bool depthFits = l.bitCount == 1 || l.bitCount == 4 || l.bitCount == 8 || l.bitCount == 16 ||
                           l.bitCount == 24 || l.bitCount == 32;
    const bool compressionFits = l.compression == BI_RGB || (l.compression == BI_RLE8 && l.bitCount == 8) ||
                                 (l.compression == BI_RLE4 && l.bitCount == 4) ||
                                 (l.compression == BI_BITFIELDS && (l.bitCount == 16 || l.bitCount == 32));
    if (!depthFits || !compressionFits || l.width <= 0 || l.height <= 0)
        damaged("the bitmap's header is not one the kit reads");
    if (l.tableOffset + std::uint64_t(l.colors) * l.tableEntrySize > b.size() || l.bitsOffset > b.size())
        damaged("the bitmap's colour table or rows lie beyond the end of the file");
}

void copyTable(const Layout& l, Bytes b, CWinBmp& bitmap)
{
    RGBQUAD* table = bitmap.colorTable();
    for (unsigned i = 0; i < l.colors; ++i) {
        const std::size_t at = l.tableOffset + i * l.tableEntrySize;
        table[i] = {b[at], b[at + 1], b[at + 2], 0};
    }
}

// One row of an uncompressed file, in the file's order.
void copyRows(const Layout& l, Bytes b, CWinBmp& bitmap, std::size_t sourceStride)
{
    if (l.bitsOffset + std::uint64_t(sourceStride) * std::uint64_t(l.height) > b.size())
        damaged("the bitmap's rows lie beyond the end of the file");
    for (long i = 0; i < l.height; ++i) {
        const std::uint8_t* source = b.data() + l.bitsOffset + sourceStride * std::size_t(i);
        std::uint8_t* target = bitmap.row(l.topDown ? i : l.height - 1 - i);
        std::memcpy(target, source, std::min(sourceStride, bitmap.stride()));
    }
}

struct Channel
{
    std::uint32_t mask;
    int shift;
    std::uint32_t maximum;

    explicit Channel(std::uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), maximum(m ? m >> shift : 1) {}
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        // In 64 bits: a mask as wide as the pixel would wrap the product.
        return static_cast<std::uint8_t>(std::uint64_t((pixel & mask) >> shift) * 255 / maximum);
    }
};

// 16-bit pixels and masked 32-bit pixels become blue, green, red bytes.
void convertMasked(const Layout& l, Bytes b, CWinBmp& bitmap, std::size_t sourceStride)
{
    const bool masked = l.compression == BI_BITFIELDS;
    const bool small = l.bitCount == 16;
    const Channel red(masked ? l.masks[0] : small ? red16 : red32);
    const Channel green(masked ? l.masks[1] : small ? green16 : green32);
    const Channel blue(masked ? l.masks[2] : small ? blue16 : blue32);
    if (l.bitsOffset + std::uint64_t(sourceStride) * std::uint64_t(l.height) > b.size())
        damaged("the bitmap's rows lie beyond the end of the file");
    for (long i = 0; i < l.height; ++i) {
        Bytes source = b.subspan(l.bitsOffset + sourceStride * std::size_t(i), sourceStride);
        std::uint8_t* target = bitmap.row(l.topDown ? i : l.height - 1 - i);
        for (long x = 0; x < l.width; ++x) {
            const std::uint32_t pixel = l.bitCount == 16 ? le16(source, 2 * x) : le32(source, 4 * x);
            target[3 * x] = blue(pixel);
            target[3 * x + 1] = green(pixel);
            target[3 * x + 2] = red(pixel);
        }
    }
}

// Run-length coded rows of 8 or 4 bits a pixel. Whatever a run would put outside the bitmap is dropped.
void expandRle(const Layout& l, Bytes b, CWinBmp& bitmap)
{
    const bool four = l.compression == BI_RLE4;
    long x = 0, y = 0; // y counts rows in the file's order, bottom first
    auto put = [&](std::uint8_t value) {
        if (x < l.width && y < l.height) {
            std::uint8_t* row = bitmap.row(l.height - 1 - y);
            if (four)
                row[x / 2] |= x % 2 ? value & 0x0F : static_cast<std::uint8_t>(value << 4);
            else
                row[x] = value;
        }
        ++x;
    };
    std::size_t at = l.bitsOffset;
    auto next = [&]() -> std::uint8_t {
        if (at >= b.size())
            damaged("the bitmap's runs end before the end of the bitmap");
        return b[at++];
    };
    for (;;) {
        const std::uint8_t count = next(), value = next();
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            x += next();
            y += next();
        } else {
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            for (int i = 0; i < value; ++i) {
                const std::uint8_t byte = four ? b.size() > at + i / 2 ? b[at + i / 2] : 0 : next();
                put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            if (four)
                at += bytes;
            if (bytes % 2)
                next();
        }
        if (y > l.height)
            return;
    }
}

} // namespace

void decodeBmp(Bytes b, CWinBmp& bitmap)
{
    const Layout l = readLayout(b);
    checkLayout(l, b);
    const bool converted = l.bitCount == 16 || l.compression == BI_BITFIELDS;
    bitmap.create(l.width, l.height, converted ? 24 : l.bitCount, l.colors);
    copyTable(l, b, bitmap);
    const std::size_t sourceStride = (std::size_t(l.width) * l.bitCount + 31) / 32 * 4;
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        if (l.topDown)
            damaged("a run-length coded bitmap runs bottom up");
        expandRle(l, b, bitmap);
    } else if (converted) {
        convertMasked(l, b, bitmap, sourceStride);
    } else {
        copyRows(l, b, bitmap, sourceStride);
    }
    bitmap.setResolutionPpm(l.ppmX, l.ppmY);
}

} // namespace kximaging
