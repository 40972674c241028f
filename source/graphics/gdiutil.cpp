// Twips of a few display pixels, measured once, and placeable metafiles made enhanced.
#include "graphics/gdiutil.h"

#include <kxlib/kxgdiutil.h>
#include <kxlib/kximage.h>
#include <kxlib/kxtwips.h>

#include <array>
#include <cstring>

namespace KXLib300 {

namespace {

struct TwipsPerPixel
{
    long x = 0;
    long y = 0;
};

/// Twips of 1 to 5 pixels; an entry counts as missing while its coordinate is 0. Not locked: concurrent first fills
/// write the same values.
std::array<TwipsPerPixel, 5> twipsPerPixel;

long atLeastOne(long twips)
{
    return twips > 0 ? twips : 1;
}

void fillTwipsPerPixel()
{
    for (short k = 1; k <= static_cast<short>(twipsPerPixel.size()); ++k) {
        const TwipPoint twips = PixelsToTwips(k, k);
        twipsPerPixel[k - 1] = {atLeastOne(twips.x), atLeastOne(twips.y)};
    }
}

// The placeable header: a key, then a signed 16-bit bounding box at offset 6 and the units per inch at 14.
constexpr unsigned long kPlaceableHeaderSize = 22;

short readShort(const unsigned char* bits, int offset)
{
    short value;
    std::memcpy(&value, bits + offset, sizeof value);
    return value;
}

} // namespace

long TwipsPerXPixel(unsigned short n)
{
    if (n == 0)
        return 0;
    if (n > twipsPerPixel.size())
        return atLeastOne(PixelsToTwips(static_cast<short>(n), 1).x);
    if (twipsPerPixel[n - 1].x == 0)
        fillTwipsPerPixel();
    return twipsPerPixel[n - 1].x;
}

long TwipsPerYPixel(unsigned short n)
{
    if (n == 0)
        return 0;
    if (n > twipsPerPixel.size())
        return atLeastOne(PixelsToTwips(1, static_cast<short>(n)).y);
    if (twipsPerPixel[n - 1].y == 0)
        fillTwipsPerPixel();
    return twipsPerPixel[n - 1].y;
}

HENHMETAFILE ConvertAPMToEMF(const unsigned char* bits, unsigned long size)
{
    // A header cut short, or one with no units per inch, would be read past its end or divide by zero.
    if (!KXImage::IsAPM(size, bits) || size <= kPlaceableHeaderSize)
        return nullptr;
    const auto unitsPerInch = static_cast<unsigned short>(readShort(bits, 14));
    if (unitsPerInch == 0)
        return nullptr;
    const long width = (readShort(bits, 10) - readShort(bits, 6)) * TwipsPerInch / unitsPerInch;
    const long height = (readShort(bits, 12) - readShort(bits, 8)) * TwipsPerInch / unitsPerInch;

    const METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(width, 1000, TwipsPerCentimetre),
                               MulDiv(height, 1000, TwipsPerCentimetre), nullptr};
    const HDC screen = GetDC(nullptr);
    const HENHMETAFILE result =
        SetWinMetaFileBits(size - kPlaceableHeaderSize, bits + kPlaceableHeaderSize, screen, &picture);
    ReleaseDC(nullptr, screen);
    return result;
}

} // namespace KXLib300
