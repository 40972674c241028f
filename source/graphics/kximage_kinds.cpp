// Bitmaps, metafiles and decoded files as images: their sizes and copies.
#include "graphics/image_kinds.h"

#include "graphics/global_block.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace KXLib300 {

namespace {

constexpr double kPelsPerMetrePerDpi = 39.37;
constexpr long kDefaultDpi = 96;

long decodedDpi(long pixelsPerMetre)
{
    // Under 39.37 pixels a metre the resolution would round to nothing; such a file says nothing usable.
    const long dpi = static_cast<long>(pixelsPerMetre / kPelsPerMetrePerDpi);
    return dpi > 0 ? dpi : kDefaultDpi;
}

/// The extent between two edges of a metafile's frame, in twips, rounded as MulDiv rounds. A damaged frame's edges
/// may lie further apart than an int holds; the extent is then the largest that one holds, as its sign says.
long frameToTwips(LONG from, LONG to)
{
    const long long extent = static_cast<long long>(to) - from;
    const long long scaled = extent * TwipsPerCentimetre;
    const long long half = HimetricPerCentimetre / 2;
    const long long twips = (scaled + (scaled < 0 ? -half : half)) / HimetricPerCentimetre;
    return static_cast<long>(
        std::clamp<long long>(twips, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

KXBool KXDIBImage::getSize(TwipSize& size)
{
    size = dib.getSize();
    return TRUE;
}

void* KXDIBImage::cloneDIB()
{
    return dib.clone();
}

KXMetafileImage::KXMetafileImage(HENHMETAFILE metafile) : hEmf(metafile)
{
    const gdiplus::Api* api = gdiplus::api();
    if (!api || !api->createMetafileFromEmf)
        return;
    // GDI+ is not given the metafile to delete: this image keeps it.
    if (api->createMetafileFromEmf(hEmf, FALSE, &gdiplusImage) != gdiplus::Ok)
        gdiplusImage = nullptr;
    gdiplusGeneration = gdiplus::generation();
}

KXMetafileImage::~KXMetafileImage()
{
    // A GDI+ object outlives nothing of a GDI+ that has been shut down; it is touched only while its start runs.
    if (gdiplus::Image* image = liveGdiplusImage())
        gdiplus::api()->disposeImage(image);
    if (hEmf)
        DeleteEnhMetaFile(hEmf);
}

gdiplus::Image* KXMetafileImage::liveGdiplusImage() const
{
    return gdiplusImage && gdiplusGeneration == gdiplus::generation() ? gdiplusImage : nullptr;
}

KXBool KXMetafileImage::getSize(TwipSize& size)
{
    ENHMETAHEADER header{};
    if (!hEmf || !GetEnhMetaFileHeader(hEmf, sizeof header, &header))
        return FALSE;
    size.cx = frameToTwips(header.rclFrame.left, header.rclFrame.right);
    size.cy = frameToTwips(header.rclFrame.top, header.rclFrame.bottom);
    return TRUE;
}

HENHMETAFILE KXMetafileImage::getMetafileHandle()
{
    return hEmf ? CopyEnhMetaFileW(hEmf, nullptr) : nullptr;
}

void KXDecodedImage::decode(const void* bytes, std::size_t size)
{
    const kximaging::CMemSource source(bytes, size, "image");
    kximaging::CAnyPicDecoder().MakeBmp(source, bitmap);
}

KXBool KXDecodedImage::getSize(TwipSize& size)
{
    const BITMAPINFOHEADER* header = bitmap.empty() ? nullptr : bitmap.header();
    const long dpiX = header ? decodedDpi(header->biXPelsPerMeter) : kDefaultDpi;
    const long dpiY = header ? decodedDpi(header->biYPelsPerMeter) : kDefaultDpi;
    size.cx = bitmap.width() * TwipsPerInch / dpiX;
    size.cy = bitmap.height() * TwipsPerInch / dpiY;
    return TRUE;
}

void* KXDecodedImage::cloneDIB()
{
    OwnedBlock block(GMEM_MOVEABLE | GMEM_SHARE, bitmap.packedSize());
    {
        const LockedBlock target(block.get());
        if (!target)
            return nullptr;
        std::memcpy(target.data(), bitmap.packed(), bitmap.packedSize());
    }
    return block.release();
}

} // namespace KXLib300
