// JPEG through libjpeg. The library reports a fatal error by a long jump back into decodeInto, whose frame holds
// nothing with a destructor, so that no C++ clean-up is ever jumped over.
#include "decoders.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

namespace kximaging {

namespace {

struct ErrorManager
{
    jpeg_error_mgr standard;
    std::jmp_buf jump;
};

void fatalError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void noMessage(j_common_ptr, int) {}

// Adobe's CMYK JPEGs store the inks inverted.
void cmykToBgr(const std::uint8_t* ink, std::uint8_t* row, long width, bool inverted)
{
    for (long x = 0; x < width; ++x) {
        std::uint8_t c = ink[4 * x], m = ink[4 * x + 1], y = ink[4 * x + 2], k = ink[4 * x + 3];
        if (!inverted)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        row[3 * x] = static_cast<std::uint8_t>(y * k / 255);
        row[3 * x + 1] = static_cast<std::uint8_t>(m * k / 255);
        row[3 * x + 2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

void setGreyTable(CWinBmp& bitmap)
{
    RGBQUAD* table = bitmap.colorTable();
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
}

// The bitmap's allocation may throw; it runs between two library calls, never inside one, and the exception is
// turned into a code here so that the library's state is always destroyed.
KitError allocate(CWinBmp& bitmap, std::vector<std::uint8_t>& ink, long width, long height, bool grey, bool cmyk)
{
    try {
        bitmap.create(width, height, grey ? 8 : 24, grey ? 256 : 0);
        if (cmyk)
            ink.resize(4 * std::size_t(width));
        if (grey)
            setGreyTable(bitmap);
        return errOK;
    } catch (const CTextException& failure) {
        return failure.GetCode();
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    }
}

KitError decodeInto(Bytes bytes, CWinBmp& bitmap, std::vector<std::uint8_t>& ink)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = fatalError;
    errors.standard.emit_message = noMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errBadData;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const KitError allocated =
        allocate(bitmap, ink, static_cast<long>(info.output_width), static_cast<long>(info.output_height), grey, cmyk);
    if (allocated != errOK) {
        jpeg_destroy_decompress(&info);
        return allocated;
    }
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = bitmap.row(static_cast<long>(info.output_scanline));
        JSAMPROW target = cmyk ? ink.data() : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            cmykToBgr(ink.data(), row, static_cast<long>(info.output_width), info.saw_Adobe_marker);
    }
    // Density unit 1 is dots per inch, 2 dots per centimetre; 0 gives only the aspect ratio.
    if (info.density_unit == 1)
        bitmap.setResolutionDpi(info.X_density, info.Y_density);
    else if (info.density_unit == 2)
        bitmap.setResolutionPpm(info.X_density * 100L, info.Y_density * 100L);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return errOK;
}

} // namespace

void decodeJpeg(Bytes bytes, CWinBmp& bitmap)
{
    std::vector<std::uint8_t> ink;
    const KitError result = decodeInto(bytes, bitmap, ink);
    if (result != errOK)
        throw CTextException(result, "cannot decode the JPEG image");
}

} // namespace kximaging
