// Pictures of every kind a document holds, recognised from their bytes, and the run-time start of GDI+.
#pragma once

#include <kxlib/kxobject.h>
#include <kxlib/kxtwips.h>

namespace KXLib300 {

class KXPort;

/// A picture: a bitmap, a metafile, an OLE object or a decoded image file. Shared by counting within one thread:
/// each holder calls usingImage and later notUsingImage, and the last release deletes the image.
class KXLIB_API KXImage : public KXObject
{
    DECLARE_DYNAMIC(KXImage)

    KXImage() = default;
    /// The count must have dropped to 0.
    ~KXImage() override;

    /// The natural size in twips; true when known.
    virtual KXBool getSize(TwipSize& size) = 0;
    /// Draws the whole image scaled into `rect` of the port; true on success.
    virtual KXBool draw(KXPort* port, TwipRect rect) = 0;
    /// A new movable block holding the image as a packed DIB, which the caller owns; null when it has no bitmap form.
    virtual void* cloneDIB() = 0;
    /// True when the image is, or can render as, a metafile.
    virtual KXBool isVectorImage() = 0;
    virtual KXBool isMetafileImage();
    /// A copy of the enhanced metafile, which the caller deletes; null for kinds without one.
    virtual HENHMETAFILE getMetafileHandle();

    void usingImage();
    void notUsingImage();

    /// The image for the bytes of block `h` (a DIB, a BMP file, a metafile, an OLE 1 object, or a BMP, TIFF, JPEG,
    /// PNG or DOS EPS file); null when nothing fits or it fails to build. The block is left as it was; the image
    /// starts with a count of 0.
    static KXImage* CreateImage(void* h);
    /// Whether CreateImage would try one of its kinds; nothing is converted or decoded.
    static KXBool IsImage(void* h);

    /// A placeable Windows metafile.
    static KXBool IsAPM(unsigned long size, const unsigned char* bytes);
    static KXBool IsEMF(unsigned long size, const unsigned char* bytes);
    /// A Windows metafile of version 0x0100; stored pictures of version 0x0300 are not taken for metafiles.
    static KXBool IsWMF(unsigned long size, const unsigned char* bytes);

    /// Plays a Windows metafile into an enhanced one, which the caller owns; null on failure.
    static HENHMETAFILE ConvertWMFToEMF(HMETAFILE metafile);

protected:
    long referenceCount = 0;
};

/// Starts GDI+, loaded at run time with its background thread suppressed; nothing when it runs already or cannot be
/// loaded. The application calls it before its message loop, on its main thread.
KXLIB_API void LoadGdiplus();
/// Shuts GDI+ down and frees it. Images made while it ran draw through GDI afterwards.
KXLIB_API void UnloadGdiplus();
KXLIB_API KXBool IsGdiplusLoaded();

} // namespace KXLib300
