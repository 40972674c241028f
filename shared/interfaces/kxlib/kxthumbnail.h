// JPEG files from a document's thumbnail picture.
#pragma once

#include <kxlib/kxstring.h>

#include <cstdio>

struct jpeg_common_struct;

namespace KXLib300 {

/// An int underneath, as the converter is handed any value and refuses the others.
enum ImageFormat : int
{
    ImageFormatJPEG = 1,
};

/// Turns a summary-information thumbnail (a clipboard-format value holding a Windows metafile) into an image file in
/// the temporary folder, the picture fitted into the requested size with its aspect ratio, on white. Not copyable: it
/// owns handles and a file while it converts.
class KXLIB_API KXThumbnailConverter
{
public:
    /// Why the last conversion failed; none is 0.
    enum Status : long
    {
        statusNone = 0,
        statusNoBits = 2,
        statusNoPicture = 4,
        statusNoMemory = 6,
        statusJpegStart = 8,
        statusJpegRows = 9,
        statusJpegFinish = 10,
    };

    KXThumbnailConverter() = default;
    /// Releases whatever a conversion still holds.
    virtual ~KXThumbnailConverter();
    KXThumbnailConverter(const KXThumbnailConverter&) = delete;
    KXThumbnailConverter& operator=(const KXThumbnailConverter&) = delete;

    /// Writes the picture of `data` as a file of `width` x `height` pixels. On success `path` names the new file,
    /// which the caller owns; on failure it is empty and no file is left. Null data is success with an empty path.
    /// Only a CF_METAFILEPICT value of at least 16 bytes and JPEG output can succeed.
    KXBool convert(unsigned char* data, unsigned long length, KXString& path, ImageFormat format, unsigned long width,
                   unsigned long height);
    long getStatus() const { return m_status; }

protected:
    KXBool convertAsMetafile(unsigned char* bits, unsigned long size, unsigned short xExt, unsigned short yExt,
                             unsigned short mappingMode, const KXString& path, ImageFormat format, unsigned long width,
                             unsigned long height);
    KXBool convertThumbnail(HMETAFILE metafile, unsigned short mappingMode, unsigned short xExt, unsigned short yExt,
                            unsigned long width, unsigned long height, const KXString& path, ImageFormat format);

private:
    KXBool toJpeg(HDC dc, long width, long height, const KXString& path);
    static void jpegErrorCallback(jpeg_common_struct* info);
    void releaseSurface();

    HDC m_screenDC = nullptr;
    HDC m_memoryDC = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    unsigned char* m_row = nullptr;
    FILE* m_file = nullptr;
    short m_error = 0;
    long m_status = statusNone;
};

} // namespace KXLib300
