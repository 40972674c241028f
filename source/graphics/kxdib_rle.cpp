// RLE8 compression of a bitmap in place.
#include <kxlib/kxdib.h>

#include "core/kxassert.h"
#include "graphics/global_block.h"

#include <cstring>
#include <vector>

namespace KXLib300 {

namespace {

// A pixel beyond the row's end reads as a value that no pixel has.
constexpr int beyondRow = 256;
// The run length is written as a single byte.
constexpr int longestRun = 255;
// Absolute runs grow two pixels at a time from 4, so the limit is the largest even number that a
// byte holds.
constexpr int longestAbsoluteRun = 254;

// Encodes one row and appends it to `out`. The row 5 5 5 7 becomes 3 5, 1 7, 0 0: three fives, one
// seven, end of row.
class RowEncoder
{
public:
    RowEncoder(const unsigned char* row, long width, std::vector<unsigned char>& out)
        : m_row(row), m_width(width), m_out(out)
    {}

    void encode()
    {
        for (long p = 0; p < m_width;)
            p += encodeAt(p);
        emit(0, 0);
    }

private:
    int pixel(long p) const { return p < m_width ? m_row[p] : beyondRow; }
    void emit(int first, int second)
    {
        m_out.push_back(static_cast<unsigned char>(first));
        m_out.push_back(static_cast<unsigned char>(second));
    }

    // Emits the codes that start at p; returns the pixels they cover.
    long encodeAt(long p)
    {
        // Reading past the row gives equal values that match no pixel, so the last one or two
        // pixels fall into the short cases below without a test for the row's end.
        const int b = pixel(p), c = pixel(p + 1), d = pixel(p + 2);
        if (b == c) {
            int k = 2;
            while (k < longestRun && pixel(p + k) == b)
                ++k;
            emit(k, b);
            return k;
        }
        if (c == d) {
            emit(1, b);
            return 1;
        }
        if (pixel(p + 3) == d) {
            emit(1, b);
            emit(1, c);
            return 2;
        }
        // At least three pixels are left here, as an absolute run needs: a zero followed by 0, 1
        // or 2 is an escape code, not a count.
        return encodeAbsolute(p);
    }

    long encodeAbsolute(long p)
    {
        // Pixels are compared in pairs at even offsets, and the run stops before an equal pair: 1
        // 2 3 4 5 5 gives 0 4 1 2 3 4, and the fives become a run of their own.
        int k = 4;
        while (k < longestAbsoluteRun && pixel(p + k) != pixel(p + k + 1))
            k += 2;
        // The count can pass the row's end by one pixel. The row 1 2 3 starts with k = 4, drops to
        // 3 and is written as 0 3 1 2 3 0.
        if (p + k - 1 >= m_width)
            --k;
        emit(0, k);
        for (int i = 0; i < k; ++i)
            m_out.push_back(p + i < m_width ? m_row[p + i] : 0);
        // Absolute runs are padded to an even number of bytes, as RLE8 requires; the padding is
        // not part of the count.
        if (k % 2)
            m_out.push_back(0);
        return k;
    }

    const unsigned char* m_row;
    long m_width;
    std::vector<unsigned char>& m_out;
};

} // namespace

DIBError KXDIB::rleCompress()
{
    const LockedBlock block(hDIB);
    if (!block)
        return FEInvalidFile;
    if (block.size() < sizeof(BITMAPINFOHEADER) || block.as<BITMAPINFOHEADER>()->biSize != sizeof(BITMAPINFOHEADER))
        return KXRNoError;
    auto* header = block.as<BITMAPINFOHEADER>();
    // Only an uncompressed, bottom-up 8-bit bitmap is compressed; any other stays as it is.
    if (!KX_VERIFY(header->biBitCount == 8 && header->biCompression == BI_RGB && header->biHeight > 0))
        return KXRNoError;
    const unsigned long imageSize = calculateImageSize(header);
    const long width = header->biWidth;
    std::vector<unsigned char> out;
    try {
        // A row takes at most two bytes a pixel plus two for its end, and two more close the
        // bitmap. As rows start only while `out` is below imageSize, this room suffices and no
        // later push can throw outside the try.
        out.reserve(imageSize + 2 * static_cast<std::size_t>(width) + 4);
    } catch (const std::bad_alloc&) {
        return KXRMemoryFull;
    }
    unsigned char* bits = DIBitmapBits(reinterpret_cast<BITMAPINFO*>(header));
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t(3);
    // Stops once the result is no smaller than the image; the test after the loop then leaves the
    // bitmap unchanged.
    for (long y = 0; y < header->biHeight && out.size() < imageSize; ++y)
        RowEncoder(bits + stride * y, width, out).encode();
    out.push_back(0);
    out.push_back(1);
    // Only a shorter result is copied back, so it fits over the old rows. The block keeps its
    // size; only the header tells the new length.
    if (out.size() < imageSize) {
        std::memcpy(bits, out.data(), out.size());
        header->biCompression = BI_RLE8;
        header->biSizeImage = static_cast<DWORD>(out.size());
    }
    return KXRNoError;
}

} // namespace KXLib300
