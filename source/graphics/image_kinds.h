// The kinds of picture behind KXImage; hosts reach them only through it.
#pragma once

#include <kxlib/kxdib.h>
#include <kxlib/kximage.h>

#include "graphics/gdiplus_api.h"

#include <kximaging/kit.h>

#include <memory>

namespace KXLib300 {

/// Metafile frames and OLE extents are in hundredths of a millimetre.
inline constexpr long HimetricPerCentimetre = 1000;

/// A bitmap, copied from a DIB or BMP block.
class KXDIBImage : public KXImage
{
public:
    /// Takes ownership of `block`, which must hold a DIB; false leaves it with the caller.
    KXBool attach(HGLOBAL block) { return dib.Attach(block); }

    KXBool getSize(TwipSize& size) override;
    KXBool draw(KXPort* port, TwipRect rect) override;
    void* cloneDIB() override;
    KXBool isVectorImage() override { return FALSE; }

private:
    KXDIB dib;
};

/// An enhanced metafile, drawn anti-aliased through GDI+ when that ran when the image was made and runs still.
class KXMetafileImage : public KXImage
{
public:
    /// Takes ownership of `metafile`.
    explicit KXMetafileImage(HENHMETAFILE metafile);
    ~KXMetafileImage() override;

    KXBool getSize(TwipSize& size) override;
    KXBool draw(KXPort* port, TwipRect rect) override;
    void* cloneDIB() override { return nullptr; }
    KXBool isVectorImage() override { return TRUE; }
    KXBool isMetafileImage() override { return TRUE; }
    HENHMETAFILE getMetafileHandle() override;

private:
    /// The GDI+ object while the start of GDI+ that made it is running; null otherwise.
    gdiplus::Image* liveGdiplusImage() const;

    HENHMETAFILE hEmf;
    gdiplus::Image* gdiplusImage = nullptr;
    unsigned long gdiplusGeneration = 0;
};

/// An embedded OLE object, drawn through its view.
class KXOleImage : public KXImage
{
public:
    /// Holds one reference to `view`, given by the caller.
    explicit KXOleImage(IViewObject* view) : viewObject(view) {}
    ~KXOleImage() override;

    KXBool getSize(TwipSize& size) override;
    KXBool draw(KXPort* port, TwipRect rect) override;
    void* cloneDIB() override;
    KXBool isVectorImage() override;

private:
    IViewObject* viewObject;
};

/// An image file of another format, decoded by the image decoder kit.
class KXDecodedImage : public KXImage
{
public:
    /// Decodes `bytes`; throws the kit's CTextException.
    void decode(const void* bytes, std::size_t size);

    KXBool getSize(TwipSize& size) override;
    KXBool draw(KXPort* port, TwipRect rect) override;
    void* cloneDIB() override;
    KXBool isVectorImage() override { return FALSE; }

private:
    kximaging::CWinBmp bitmap;
};

/// The OLE object of an OLE 1 object block, null when it cannot be loaded.
KXImage* createOleImage(const unsigned char* bytes, std::size_t size);

} // namespace KXLib300
