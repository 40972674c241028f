// Drawing a bitmap stretched into a rectangle of device units.
#include <kxlib/kxdib.h>

#include <kxlib/winutil.h>

#include "graphics/global_block.h"
#include "graphics/kxport_stretch.h"

#include <cstdlib>

namespace KXLib300 {

namespace {

int stretch(CDC* dc, const CRect& rect, const BITMAPINFO* info, const void* bits, int width, int height)
{
    return StretchDIBits(dc->GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, width, height, bits,
                         info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

KXBool KXDIB::drawDIB(CDC* dc, CRect& rect, unsigned short bits)
{
    const LockedBlock block(hDIB);
    if (!block || block.size() < sizeof(BITMAPINFOHEADER))
        return FALSE;
    auto* info = block.as<BITMAPINFO>();
    if (info->bmiHeader.biSize != sizeof(BITMAPINFOHEADER))
        return FALSE;
    // A top-down bitmap is drawn from its first row, which GDI finds by the height's sign.
    const int width = info->bmiHeader.biWidth & 0xFFFF;
    const int height = std::abs(info->bmiHeader.biHeight) & 0xFFFF;
    if (rect.Width() <= 0 || rect.Height() <= 0 || width <= 0 || height <= 0)
        return TRUE;
    const void* pixels = DIBitmapBits(info);
    if (IsWindowsNT()) {
        const StretchModeSaver saver(dc, rect.TopLeft(), bits, FALSE);
        const int drawn = stretch(dc, rect, info, pixels, width, height);
        if (drawn > 0) // GDI_ERROR, as an int, is negative too
            return TRUE;
    }
    const StretchModeSaver saver(dc, rect.TopLeft(), bits, TRUE);
    return stretch(dc, rect, info, pixels, width, height) != static_cast<int>(GDI_ERROR);
}

} // namespace KXLib300
