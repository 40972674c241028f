// The button of four bitmaps.
#include <kxframe/imagelist.h>

#include <kxframe/dc.h>

// Draws an owner-drawn button from up to four bitmaps and loads bitmaps recoloured to the current
// system colours. DrawItem picks a picture by item state and falls back to the normal one when a
// special one is not loaded. The loader changes either the colour table or the pixels, using
// mappedColour for both.
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

void CBitmapButton::SizeToContent()
{
    BITMAP info{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetObject(sizeof(info), &info))
        return;
    // SWP_NOMOVE makes the zero position irrelevant; only the size of the normal bitmap is
    // applied.
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item)
{
    CBitmap* shown = &m_bitmap;
    // The order sets the priority: a button both pressed and focused shows the pressed picture, or
    // the focus picture if no pressed one is loaded.
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        shown = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        shown = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        shown = &m_bitmapDisabled;
    if (!shown->GetSafeHandle())
        return;
    HDC memory = ::CreateCompatibleDC(item->hDC);
    if (!memory)
        return;
    HGDIOBJ old = ::SelectObject(memory, shown->GetSafeHandle());
    // The picture is copied unscaled from its top left corner, so a button smaller than the bitmap
    // crops it.
    const RECT& area = item->rcItem;
    ::BitBlt(item->hDC, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

namespace {

/// The system colour that stands in for a classic button colour of a picture; the colour itself for any other.
RGBQUAD mappedColour(RGBQUAD colour)
{
    struct Pair
    {
        COLORREF classic;
        int system;
    };
    static constexpr Pair pairs[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                                     {RGB(128, 128, 128), COLOR_BTNSHADOW},
                                     {RGB(192, 192, 192), COLOR_BTNFACE},
                                     {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    // RGBQUAD stores blue first while COLORREF keeps red in the low byte, so the channels are
    // rearranged here and again on the way out.
    const COLORREF seen = RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
    for (const Pair& pair : pairs) {
        // Only exact matches are replaced: 192,192,192 becomes the button face, but 192,192,191
        // stays as it is.
        if (seen == pair.classic) {
            const COLORREF now = ::GetSysColor(pair.system);
            return RGBQUAD{GetBValue(now), GetGValue(now), GetRValue(now), colour.rgbReserved};
        }
    }
    return colour;
}

} // namespace

// Returns null if loading fails; otherwise the caller owns the bitmap and must delete it.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE module, const wchar_t* name)
{
    auto bitmap = static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; any other bitmap is returned
    // unchanged.
    if (!bitmap || ::GetObjectW(bitmap, sizeof(section), &section) != sizeof(section))
        return bitmap;
    const BITMAP& info = section.dsBm;
    // Up to 8 bits the pixels are indices, so editing the colour table recolours the picture.
    // Deeper pictures need each pixel rewritten, after GdiFlush has completed any batched drawing.
    if (info.bmBitsPixel <= 8) {
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RGBQUAD table[256];
        const UINT count = ::GetDIBColorTable(memory, 0, 256, table);
        for (UINT index = 0; index < count; ++index)
            table[index] = mappedColour(table[index]);
        ::SetDIBColorTable(memory, 0, count, table);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    } else if ((info.bmBitsPixel == 24 || info.bmBitsPixel == 32) && info.bmBits) {
        ::GdiFlush();
        const int bytes = info.bmBitsPixel / 8;
        for (int y = 0; y < info.bmHeight; ++y) {
            // Rows are stepped by bmWidthBytes because they are padded: five 24-bit pixels take 15
            // bytes but the row takes 16.
            auto* row = static_cast<BYTE*>(info.bmBits) + static_cast<size_t>(y) * info.bmWidthBytes;
            for (int x = 0; x < info.bmWidth; ++x) {
                BYTE* pixel = row + x * bytes;
                // A fourth byte in 32-bit pixels is neither read nor written, so its value
                // survives.
                const RGBQUAD mapped = mappedColour(RGBQUAD{pixel[0], pixel[1], pixel[2], 0});
                pixel[0] = mapped.rgbBlue;
                pixel[1] = mapped.rgbGreen;
                pixel[2] = mapped.rgbRed;
            }
        }
    }
    return bitmap;
}
