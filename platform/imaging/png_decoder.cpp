// PNG through libpng. As with JPEG, the library's long jump lands in a frame that holds nothing with a destructor;
// the row table lives in the caller's frame.
#include "decoders.h"

#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace kximaging {

namespace {

struct Reader
{
    Bytes bytes;
    std::size_t at = 0;
};

void readBytes(png_structp png, png_bytep target, png_size_t count)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->bytes.size() - reader->at)
        png_error(png, "the file is cut short");
    std::memcpy(target, reader->bytes.data() + reader->at, count);
    reader->at += count;
}

void quiet(png_structp, png_const_charp) {}

// The library prints an error whose handler returns; this one jumps back to decodeInto at once.
void fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The chunks whose data the library reads into a buffer of the length the chunk claims, zeroed first, before it
// reads the data. Its limit on that length only warns, so a damaged chunk that claims a gigabyte costs a gigabyte
// and seconds of zeroing, however short the file. None of them changes the pixels: they are skipped unread.
constexpr png_byte kUnusedChunks[] = "tEXt"
                                     "zTXt"
                                     "iTXt"
                                     "iCCP"
                                     "sPLT"
                                     "eXIf"
                                     "sCAL"
                                     "pCAL";

void skipUnusedChunks(png_structp png)
{
    constexpr int kNameLength = 4;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, (sizeof kUnusedChunks - 1) / kNameLength);
}

// How the decoded rows are laid out: palette indices or greys of 8 bits with a table, or blue, green, red (and
// alpha) bytes.
struct Shape
{
    unsigned short bitCount;
    unsigned colors;
};

// Sets the library's transformations for `png` and says what rows come out.
Shape chooseTransformations(png_structp png, png_infop info)
{
    const int type = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_scale_16(png);
    png_set_interlace_handling(png);
    if (type == PNG_COLOR_TYPE_PALETTE && !transparency) {
        png_set_packing(png);
        int count = 0;
        png_colorp palette = nullptr;
        png_get_PLTE(png, info, &palette, &count);
        return {8, static_cast<unsigned>(count)};
    }
    if (type == PNG_COLOR_TYPE_GRAY && !transparency) {
        png_set_expand_gray_1_2_4_to_8(png);
        return {8, 256};
    }
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const bool alpha = transparency || (type & PNG_COLOR_MASK_ALPHA) != 0;
    return {static_cast<unsigned short>(alpha ? 32 : 24), 0};
}

void fillTable(png_structp png, png_infop info, CWinBmp& bitmap, const Shape& shape)
{
    RGBQUAD* table = bitmap.colorTable();
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &count)) {
        for (int i = 0; i < count && i < 256; ++i)
            table[i] = {palette[i].blue, palette[i].green, palette[i].red, 0};
        return;
    }
    for (unsigned i = 0; i < shape.colors; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
}

// Between two library calls: the bitmap and the row table, whose failure becomes a code.
KitError allocate(png_structp png, png_infop info, CWinBmp& bitmap, std::vector<png_bytep>& rows, const Shape& shape)
{
    try {
        const long width = static_cast<long>(png_get_image_width(png, info));
        const long height = static_cast<long>(png_get_image_height(png, info));
        if (width <= 0 || height <= 0)
            return errBadData;
        bitmap.create(width, height, shape.bitCount, shape.colors);
        fillTable(png, info, bitmap, shape);
        rows.resize(static_cast<std::size_t>(height));
        for (long y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] = bitmap.row(y);
        return errOK;
    } catch (const CTextException& failure) {
        return failure.GetCode();
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    }
}

KitError decodeInto(Reader& reader, CWinBmp& bitmap, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return errNoMemory;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return errBadData;
    }
    png_set_read_fn(png, &reader, readBytes);
    skipUnusedChunks(png);
    png_read_info(png, info);
    const Shape shape = chooseTransformations(png, info);
    png_read_update_info(png, info);
    const KitError allocated = allocate(png, info, bitmap, rows, shape);
    if (allocated != errOK) {
        png_destroy_read_struct(&png, &info, nullptr);
        return allocated;
    }
    png_read_image(png, rows.data());
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER)
        bitmap.setResolutionPpm(static_cast<long>(x), static_cast<long>(y));
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return errOK;
}

} // namespace

void decodePng(Bytes bytes, CWinBmp& bitmap)
{
    Reader reader{bytes};
    std::vector<png_bytep> rows;
    const KitError result = decodeInto(reader, bitmap, rows);
    if (result != errOK)
        throw CTextException(result, "cannot decode the PNG image");
}

} // namespace kximaging
