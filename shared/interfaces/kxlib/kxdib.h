// A device-independent bitmap held as one packed block of global memory.
#pragma once

#include <kxframe/dc.h>
#include <kxframe/geometry.h>
#include <kxlib/kxstring.h>
#include <kxlib/kxtwips.h>

namespace KXLib300 {

/// The outcome of rleCompress and loadImageFromFile: KXRNoError, FEFileNotFound, FEBadPath, FEInvalidFile (the
/// block cannot be locked), KXRMemoryFull or KXRImageLoadFailed (the file gives no usable bitmap).
using DIBError = KXReturn;

/// Owns one packed DIB (header, colour table, rows) in a movable global block, the form in which the clipboard, OLE
/// and GDI exchange bitmaps. Only the header test understands the 12-byte core header; every other member reads the
/// 40-byte info header and treats any other header as holding no data. The block is locked for each access. Nothing
/// here records into the error chain. One thread at a time.
class KXLIB_API KXDIB : public CObject
{
public:
    KXDIB() = default;
    /// Frees the block.
    ~KXDIB() override;
    KXDIB(const KXDIB&) = delete;
    KXDIB& operator=(const KXDIB&) = delete;

    /// Whether the memory starts with a header that a DIB may have; false for null. The caller vouches that the
    /// memory holds at least a header; IsDIB checks that against the block's size.
    static KXBool IsDIBData(const void* p);
    /// IsDIBData on the locked block `h`, which must not be null. The block must also hold the header, the colour
    /// table and the rows that the header announces.
    static KXBool IsDIB(void* h);

    /// Takes ownership of `h` when it holds a DIB and frees the block it replaces; false, keeping the current bitmap,
    /// otherwise. A resolution under 72 dpi is rewritten in the block as the screen's.
    KXBool Attach(void* h);
    /// Gives the block away; the object is empty afterwards.
    void* Detach();
    void* getHandle() const { return hDIB; }

    /// Dots per inch; a value under 72, or a bitmap without info header, reads as the screen's.
    CSize getResolution();
    CSize getPelSize();
    /// 0 without a block; for a core header, its bit count.
    unsigned short getBitsPerPixel();
    /// The size of the rows in bytes.
    unsigned long getImageSize();
    /// Copies `len` bytes from the end of the header into `dst`, no more than the block holds.
    void fillColorTable(unsigned char* dst, unsigned long len);
    unsigned long getColorsUsed();
    /// Pixels at the resolution's dots per inch, in twips.
    TwipSize getSize();
    /// A new movable block with a copy of this one; null when there is none or memory runs out. The caller owns it.
    void* clone();

    /// Compresses an uncompressed bottom-up 8-bit bitmap in place as RLE8 when that makes it smaller. Any other bitmap
    /// is left as it is. KXRNoError in both cases; FEInvalidFile when the block cannot be locked, KXRMemoryFull when
    /// the work buffer cannot be had.
    DIBError rleCompress();
    /// Writes a BMP file; reports nothing. A failed create or write leaves a partial file or none.
    void saveToFile(wchar_t* path);
    /// Stretches the bitmap into `rect` (device units); `bits` is the depth to choose a stretch mode for. True for an
    /// empty rectangle, which draws nothing.
    KXBool drawDIB(CDC* dc, CRect& rect, unsigned short bits);
    /// Decodes a BMP, TIFF, JPEG, PNG or DOS EPS file (by its first bytes) into a new block and attaches it. On
    /// failure the bitmap held before stays.
    DIBError loadImageFromFile(KXString path);
    /// Copies a GDI DIB section into a new block and attaches it; KXRProgrammingError when the bitmap is not one,
    /// KXRMemoryFull when the block cannot be had. On failure the bitmap held before stays.
    unsigned long createFromDIBSection(CBitmap& bitmap);

protected:
    static unsigned long DIBitmapColors(BITMAPINFO* info);
    static unsigned char* DIBitmapBits(BITMAPINFO* info);

private:
    static unsigned long calculateImageSize(BITMAPINFOHEADER* header);

    void* hDIB = nullptr;
};

} // namespace KXLib300
