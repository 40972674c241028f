// Drawing each kind of image into a twip rectangle of a drawing port.
#include "graphics/image_kinds.h"

#include <kxlib/kxport.h>

#include "graphics/kxport_stretch.h"

#include <wrl/client.h>

namespace KXLib300 {

namespace {

constexpr int kContentIndex = -1;
// The depth that the stretch of a picture of unknown depth is chosen for: halftone on NT-family systems.
constexpr unsigned short kPictureDepth = 24;

/// The port's output context and the rectangle on it; null without a context.
CDC* target(KXPort* port, const TwipRect& rect, CRect& out)
{
    CDC* dc = port ? port->getDC() : nullptr;
    if (dc)
        port->docRectToViewRect(rect, out, FALSE);
    return dc;
}

} // namespace

KXBool KXDIBImage::draw(KXPort* port, TwipRect rect)
{
    return port ? port->drawDIB(&dib, rect) : FALSE;
}

KXBool KXMetafileImage::draw(KXPort* port, TwipRect rect)
{
    CRect bounds;
    CDC* dc = target(port, rect, bounds);
    if (!dc)
        return FALSE;
    const gdiplus::Api* api = gdiplus::api();
    gdiplus::Image* image = liveGdiplusImage();
    gdiplus::Graphics* graphics = nullptr;
    // A context that GDI+ cannot draw on still gets the picture, played through GDI.
    if (api && image && api->createFromHDC(dc->GetSafeHdc(), &graphics) == gdiplus::Ok) {
        api->setSmoothingMode(graphics, gdiplus::SmoothingModeAntiAlias);
        api->setPixelOffsetMode(graphics, gdiplus::PixelOffsetModeHighQuality);
        api->drawImageRectI(graphics, image, bounds.left, bounds.top, bounds.Width(), bounds.Height());
        api->deleteGraphics(graphics);
        return TRUE;
    }
    return PlayEnhMetaFile(dc->GetSafeHdc(), hEmf, &bounds);
}

KXBool KXOleImage::draw(KXPort* port, TwipRect rect)
{
    CRect bounds;
    CDC* dc = target(port, rect, bounds);
    if (!dc)
        return FALSE;
    const StretchModeSaver saver(dc, bounds.TopLeft(), kPictureDepth, FALSE);
    const RECTL rectl{bounds.left, bounds.top, bounds.right, bounds.bottom};
    const HRESULT drawn = viewObject->Draw(DVASPECT_CONTENT, kContentIndex, nullptr, nullptr, nullptr, dc->GetSafeHdc(),
                                           &rectl, nullptr, nullptr, 0);
    return SUCCEEDED(drawn) || drawn == OLE_E_BLANK;
}

KXBool KXDecodedImage::draw(KXPort* port, TwipRect rect)
{
    CRect bounds;
    CDC* dc = target(port, rect, bounds);
    if (!dc)
        return FALSE;
    const StretchModeSaver saver(dc, bounds.TopLeft(), kPictureDepth, FALSE);
    bitmap.stretchDraw(dc->GetSafeHdc(), bounds.left, bounds.top, bounds.Width(), bounds.Height(), SRCCOPY);
    return TRUE;
}

} // namespace KXLib300
