#include <kxlib/kxthumbnail.h>

#include <kxlib/kxfile.h>

#include "core/kxassert.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>

#include <jpeglib.h>

namespace KXLib300 {

namespace {

// The thumbnail value: a clipboard-format tag, the format, then the picture's mapping mode and extents, a handle
// field, and the metafile's bits.
constexpr unsigned long kFormatOffset = 4;
constexpr unsigned long kMappingModeOffset = 8;
constexpr unsigned long kXExtentOffset = 10;
constexpr unsigned long kYExtentOffset = 12;
constexpr unsigned long kBitsOffset = 16;
constexpr unsigned long kMetafilePicture = CF_METAFILEPICT;

unsigned short word(const unsigned char* data, unsigned long offset)
{
    return static_cast<unsigned short>(data[offset] | data[offset + 1] << 8);
}

unsigned long dword(const unsigned char* data, unsigned long offset)
{
    return word(data, offset) | static_cast<unsigned long>(word(data, offset + 2)) << 16;
}

// The standard error manager, whose fatal error marks the converter and jumps back to toJpeg.
struct ErrorManager
{
    jpeg_error_mgr standard;
    short* converter;
    std::jmp_buf jump;
};

void quiet(j_common_ptr, int) {}

} // namespace

KXThumbnailConverter::~KXThumbnailConverter()
{
    releaseSurface();
    delete[] std::exchange(m_row, nullptr);
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
}

void KXThumbnailConverter::releaseSurface()
{
    if (m_screenDC)
        DeleteDC(std::exchange(m_screenDC, nullptr));
    if (m_memoryDC && m_oldBitmap)
        SelectObject(m_memoryDC, std::exchange(m_oldBitmap, nullptr));
    if (m_memoryDC)
        DeleteDC(std::exchange(m_memoryDC, nullptr));
    if (m_bitmap)
        DeleteObject(std::exchange(m_bitmap, nullptr));
}

KXBool KXThumbnailConverter::convert(unsigned char* data, unsigned long length, KXString& path, ImageFormat format,
                                     unsigned long width, unsigned long height)
{
    m_status = statusNone;
    path.Empty();
    if (!data)
        return TRUE;
    // A value too short for its own header has no picture to read.
    if (length < kBitsOffset) {
        m_status = statusNoBits;
        return FALSE;
    }
    path = KXFile::MakeTempFileName(format == ImageFormatJPEG ? L"jpg" : L"img");
    if (path.IsEmpty())
        return FALSE;
    KXBool converted = FALSE;
    if (KX_VERIFY(dword(data, kFormatOffset) == kMetafilePicture))
        converted =
            convertAsMetafile(data + kBitsOffset, length - kBitsOffset, word(data, kXExtentOffset),
                              word(data, kYExtentOffset), word(data, kMappingModeOffset), path, format, width, height);
    if (converted)
        return TRUE;
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
    KXFile::Remove(path);
    path.Empty();
    return FALSE;
}

KXBool KXThumbnailConverter::convertAsMetafile(unsigned char* bits, unsigned long size, unsigned short xExt,
                                               unsigned short yExt, unsigned short mappingMode, const KXString& path,
                                               ImageFormat format, unsigned long width, unsigned long height)
{
    if (!bits || size == 0) {
        m_status = statusNoBits;
        return FALSE;
    }
    HMETAFILE metafile = SetMetaFileBitsEx(size, bits);
    if (!metafile) {
        m_status = statusNoPicture;
        return FALSE;
    }
    const KXBool converted = convertThumbnail(metafile, mappingMode, xExt, yExt, width, height, path, format);
    DeleteMetaFile(metafile);
    return converted;
}

KXBool KXThumbnailConverter::convertThumbnail(HMETAFILE metafile, unsigned short, unsigned short xExt,
                                              unsigned short yExt, unsigned long width, unsigned long height,
                                              const KXString& path, ImageFormat format)
{
    m_status = statusNone;
    // The largest rectangle of the picture's proportions inside the requested size, at its top-left corner.
    long fittedWidth = static_cast<long>(width), fittedHeight = static_cast<long>(height);
    if (xExt != 0 && yExt != 0 && width != 0 && height != 0) {
        const double ratio = static_cast<double>(xExt) / yExt;
        if (width > height * ratio)
            fittedWidth = std::lround(height * ratio);
        else
            fittedHeight = std::lround(width / ratio);
    }
    m_screenDC = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    m_memoryDC = m_screenDC ? CreateCompatibleDC(m_screenDC) : nullptr;
    m_bitmap = m_memoryDC ? CreateCompatibleBitmap(m_screenDC, fittedWidth, fittedHeight) : nullptr;
    if (m_screenDC)
        DeleteDC(std::exchange(m_screenDC, nullptr));
    m_oldBitmap = m_bitmap ? SelectObject(m_memoryDC, m_bitmap) : nullptr;
    if (!m_oldBitmap || !PatBlt(m_memoryDC, 0, 0, fittedWidth, fittedHeight, WHITENESS)) {
        releaseSurface();
        m_status = statusNoPicture;
        return FALSE;
    }
    const int saved = SaveDC(m_memoryDC);
    SetMapMode(m_memoryDC, MM_ANISOTROPIC);
    SetViewportExtEx(m_memoryDC, fittedWidth, fittedHeight, nullptr);
    SetWindowExtEx(m_memoryDC, xExt, yExt, nullptr);
    SetLastError(0);
    if (!PlayMetaFile(m_memoryDC, metafile) && GetLastError() != 0) {
        releaseSurface();
        m_status = statusNoPicture;
        return FALSE;
    }
    RestoreDC(m_memoryDC, saved);
    const KXBool written =
        format == ImageFormatJPEG && toJpeg(m_memoryDC, static_cast<long>(width), static_cast<long>(height), path);
    releaseSurface();
    return written;
}

void KXThumbnailConverter::jpegErrorCallback(jpeg_common_struct* info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    *errors->converter = TRUE;
    std::longjmp(errors->jump, 1);
}

// libjpeg reports a fatal error by a long jump back here; this frame holds nothing with a destructor.
KXBool KXThumbnailConverter::toJpeg(HDC dc, long width, long height, const KXString& path)
{
    m_error = FALSE;
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
    m_file = _wfopen(path, L"wb");
    if (!m_file || width <= 0 || height <= 0) {
        m_status = statusJpegStart;
        return FALSE;
    }
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = jpegErrorCallback;
    errors.standard.emit_message = quiet;
    errors.converter = &m_error;
    volatile long stage = statusJpegStart;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        m_status = stage;
        return FALSE;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, m_file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&info, TRUE);
    delete[] std::exchange(m_row, nullptr);
    m_row = new (std::nothrow) unsigned char[3 * static_cast<std::size_t>(width)];
    if (!m_row) {
        jpeg_destroy_compress(&info);
        m_status = statusNoMemory;
        return FALSE;
    }
    stage = statusJpegRows;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Outside the drawn bitmap GetPixel fails; those pixels are the white padding.
            const COLORREF colour = GetPixel(dc, x, y);
            const bool outside = colour == CLR_INVALID;
            m_row[3 * x] = outside ? 255 : GetRValue(colour);
            m_row[3 * x + 1] = outside ? 255 : GetGValue(colour);
            m_row[3 * x + 2] = outside ? 255 : GetBValue(colour);
        }
        JSAMPROW row = m_row;
        jpeg_write_scanlines(&info, &row, 1);
    }
    stage = statusJpegFinish;
    jpeg_finish_compress(&info);
    std::fclose(std::exchange(m_file, nullptr));
    jpeg_destroy_compress(&info);
    delete[] std::exchange(m_row, nullptr);
    return TRUE;
}

} // namespace KXLib300
