// TIFF through libtiff, read from memory as RGBA and turned into blue, green, red rows. libtiff reports errors by
// return values, so no jump is involved.
#include "decoders.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <tiffio.h>

namespace kximaging {

namespace {

// The read position that libtiff moves through the callbacks below. The library keeps a pointer to
// it, so it must outlive the TIFF handle.
struct Reader
{
    Bytes bytes;
    std::uint64_t at = 0;
};

tmsize_t readBytes(thandle_t handle, void* target, tmsize_t count)
{
    auto* reader = static_cast<Reader*>(handle);
    // A seek may have left the position past the end, where the subtraction below would wrap to a
    // huge count. A short read is not an error: with 100 bytes and the position at 90, a request
    // for 20 copies 10 and returns 10.
    if (count < 0 || reader->at > reader->bytes.size())
        return -1;
    const std::uint64_t left = reader->bytes.size() - reader->at;
    const std::uint64_t n = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(count));
    std::memcpy(target, reader->bytes.data() + reader->at, static_cast<std::size_t>(n));
    reader->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeBytes(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto* reader = static_cast<Reader*>(handle);
    const std::uint64_t base = whence == SEEK_CUR ? reader->at : whence == SEEK_END ? reader->bytes.size() : 0;
    // Offsets are unsigned, so a backward seek arrives as a wrapped value and the addition wraps
    // it back: 100 plus 2^64 - 10 is 90. Bounds are left to readBytes.
    reader->at = base + offset;
    return reader->at;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return static_cast<Reader*>(handle)->bytes.size();
}

// The nonzero result tells libtiff that the message is dealt with, so its global handlers are not
// called either.
int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct CloseTiff
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct FreeRaster
{
    void operator()(std::uint32_t* raster) const { _TIFFfree(raster); }
};

std::unique_ptr<TIFF, CloseTiff> open(Reader& reader)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw CTextException(errNoMemory, "out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF* tiff = TIFFClientOpenExt("image", "rm", &reader, readBytes, writeBytes, seekTo, closeNothing, sizeOf, nullptr,
                                   nullptr, options);
    // Freed before the result is tested, so that the throw below does not leak the options.
    TIFFOpenOptionsFree(options);
    if (!tiff)
        damaged("cannot read the TIFF header");
    return std::unique_ptr<TIFF, CloseTiff>(tiff);
}

void setResolution(TIFF* tiff, CWinBmp& bitmap)
{
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y))
        return;
    // Supplies inches when the file omits the unit. RESUNIT_NONE matches neither branch and leaves
    // the resolution alone; 118.11 dots per centimetre become 11811 per metre.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_INCH)
        bitmap.setResolutionDpi(x, y);
    else if (unit == RESUNIT_CENTIMETER)
        bitmap.setResolutionPpm(std::lround(x * 100.0), std::lround(y * 100.0));
}

} // namespace

void decodeTiff(Bytes bytes, CWinBmp& bitmap)
{
    // Declared before the handle and so destroyed after it, since the handle's callbacks use the
    // reader until TIFFClose returns.
    Reader reader{bytes};
    const auto tiff = open(reader);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), message))
        damaged("the TIFF image is not one the kit reads");
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > kLargestDimension || height > kLargestDimension)
        damaged("the TIFF image has no pixels");
    // The limit comes to 536870911 pixels: 20000 x 20000 passes, while 40000 x 20000 is refused
    // before either pixel buffer is allocated.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels > kLargestDimension / 4) // four bytes a pixel while it is read
        throw CTextException(errTooLarge, "the image is too large");
    bitmap.create(static_cast<long>(width), static_cast<long>(height), 24);
    const std::unique_ptr<std::uint32_t, FreeRaster> raster(
        static_cast<std::uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(pixels * 4))));
    if (!raster)
        throw CTextException(errNoMemory, "out of memory");
    // Bottom-left orientation gives the rows in the order of a DIB.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.get(), ORIENTATION_BOTLEFT, 0))
        damaged("cannot decode the TIFF image");
    // Both buffers start with the bottom row, so y runs through them alike; CWinBmp::row counts
    // from the top and would flip the picture. Raster rows are packed but bitmap rows are padded:
    // 5 pixels take 15 bytes in a stride of 16. Alpha is dropped.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t* source = raster.get() + std::uint64_t(y) * width;
        std::uint8_t* target = bitmap.bits() + bitmap.stride() * y;
        for (std::uint32_t x = 0; x < width; ++x) {
            target[3 * x] = static_cast<std::uint8_t>(TIFFGetB(source[x]));
            target[3 * x + 1] = static_cast<std::uint8_t>(TIFFGetG(source[x]));
            target[3 * x + 2] = static_cast<std::uint8_t>(TIFFGetR(source[x]));
        }
    }
    setResolution(tiff.get(), bitmap);
}

} // namespace kximaging
