/*
 * Draws button edges, frames, lines, text and button bitmaps in normal, mask, etched and embossed
 * looks through plain GDI calls on the caller's CDC. DrawImage turns flag bits into a style and
 * passes bitmaps to DrawBitmap, which copies them from a memory context or paints them pixel by
 * pixel; DrawEdge builds its edges from FillRect, DrawLine and an array of colours. The tiling set
 * by SetTiling is shared state: GetBitmapSize rewrites it into a pixel origin as it reads it, so
 * SetTiling has to be called again for each new tile.
 */
#include <kxlib/cdc16.h>

#include "core/kxassert.h"

#include <kxframe/module_state.h>

#include <cstring>

namespace KXLib300 {

namespace {

// Indexes into the colour array of DrawEdge. setDefaultColors and the arrays given to
// SetEdgeColors must follow this order: entry 3, for instance, is innerLight, by default the
// button face colour.
enum EdgeRole
{
    faceFill,
    alternateFill,
    outerLight,
    innerLight,
    innerDark,
    outerDark,
    text,
    frame,
};

/// Paints the selected brush where the source is black, and leaves the target elsewhere.
constexpr DWORD kBrushWhereSourceBlack = 0xB8074A;
/// Wider or higher bitmaps are taken as strips of images of this size.
constexpr int kLargestImage = 1024;
constexpr int kStripImageSize = 16;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kPaleGrey = RGB(223, 223, 223);

void setDefaultColors(COLORREF* colors)
{
    const COLORREF defaults[] = {GetSysColor(COLOR_BTNFACE),      GetSysColor(COLOR_BTNFACE),
                                 GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE),
                                 GetSysColor(COLOR_BTNSHADOW),    kBlack,
                                 GetSysColor(COLOR_BTNTEXT),      kBlack};
    // Writes eight entries, so the target needs room for at least that many.
    std::memcpy(colors, defaults, sizeof defaults);
}

/// The classic button colours of an icon, in the user's colours.
COLORREF recoloured(COLORREF color)
{
    switch (color) {
    case kBlack:
        return GetSysColor(COLOR_BTNTEXT);
    case kDarkGrey:
        return GetSysColor(COLOR_BTNSHADOW);
    case kLightGrey:
        return GetSysColor(COLOR_BTNFACE);
    case kWhite:
        return GetSysColor(COLOR_BTNHIGHLIGHT);
    default:
        return color;
    }
}

/// Calls `paint(x, y, colour)` for each pixel of `sourceRect` that is not the colour of its top-left pixel.
template <class Paint>
void forEachForegroundPixel(CDC* source, const CRect& sourceRect, Paint paint)
{
    // Pixels of this colour inside the image are left out as well, not only those around it.
    const COLORREF background = source->GetPixel(sourceRect.left, sourceRect.top);
    for (int y = sourceRect.top; y < sourceRect.bottom; ++y)
        for (int x = sourceRect.left; x < sourceRect.right; ++x)
            if (const COLORREF color = source->GetPixel(x, y); color != background)
                paint(x - sourceRect.left, y - sourceRect.top, color);
}

/// A memory context with a bitmap selected into it, both put back when it goes.
class SelectedBitmap
{
public:
    SelectedBitmap(CDC* like, HBITMAP bitmap)
    {
        // If either step fails, m_previous stays null and dc() returns null, which the user of
        // this class has to check.
        if (m_dc.CreateCompatibleDC(like))
            m_previous = m_dc.SelectObject(bitmap);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    ~SelectedBitmap()
    {
        // Runs before m_dc is destroyed. The bitmap itself belongs to the caller and is not
        // deleted.
        if (m_previous)
            m_dc.SelectObject(m_previous);
    }

    CDC* dc() { return m_previous ? &m_dc : nullptr; }

private:
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

CDC16::CDC16(CDC* dc, unsigned long* edgeColors)
    : dc(dc),
      instance(AfxGetInstanceHandle()),
      tilingState(tilingNone),
      tileWidth(0),
      tileHeight(0),
      tileRow(0),
      tileColumn(0),
      edgeColors{}
{
    // The parameter hides the member of the same name, hence this-> below. The default colours are
    // read once, at construction; DrawEdge reads them afresh only under edgeSystemColors.
    if (edgeColors)
        SetEdgeColors(edgeColors);
    else
        setDefaultColors(this->edgeColors);
}

CDC16::~CDC16() = default;

// Copies as many entries as the member array holds, so colors must not be null and must be at
// least that long.
void CDC16::SetEdgeColors(unsigned long* colors)
{
    std::memcpy(edgeColors, colors, sizeof edgeColors);
}

// What row and column mean depends on state: by index, row holds the tile's number and column is
// overwritten later; by row and column, both count tiles; by origin, both are pixels.
void CDC16::SetTiling(short state, short width, short height, short row, short column)
{
    tilingState = state;
    tileWidth = width;
    tileHeight = height;
    tileRow = row;
    tileColumn = column;
}

// The caller owns the returned bitmap and has to delete it.
HBITMAP CDC16::LoadBitmap(const wchar_t* name)
{
    return ::LoadBitmapW(instance, name);
}

// Converts the tiling on its way to the answer: index, then row and column, then pixel origin,
// each test falling through to the next. With a bitmap 64 wide and tiles of 16 by 16, index 6
// means 4 tiles per row, so column 2 and row 1, and then the origin (32, 16). The new state stays
// in the members, so a later call does not multiply again.
int CDC16::GetBitmapSize(HBITMAP bitmap, CRect* rect, short which)
{
    const short stateOnEntry = tilingState;
    BITMAP description{};
    int read = 0;
    const auto describe = [&] {
        if (!read)
            read = GetObjectW(bitmap, sizeof description, &description);
        return read;
    };
    // A tile as wide as nothing, or wider than the bitmap, would divide by zero or find no tile: the whole bitmap
    // stands for it then.
    bool wholeBitmap = stateOnEntry == tilingNone;
    if (tilingState == tilingByIndex) {
        describe();
        if (tileWidth <= 0 || tileWidth > description.bmWidth) {
            wholeBitmap = true;
        } else {
            const int tilesPerRow = description.bmWidth / tileWidth;
            const int index = tileRow;
            tileColumn = static_cast<short>(index % tilesPerRow);
            tileRow = static_cast<short>(index / tilesPerRow);
            tilingState = tilingByRowColumn;
        }
    }
    if (tilingState == tilingByRowColumn) {
        tileColumn = static_cast<short>(tileColumn * tileWidth);
        tileRow = static_cast<short>(tileRow * tileHeight);
        tilingState = tilingByOrigin;
    }
    if (wholeBitmap || which == bitmapWhole) {
        describe();
        if (rect)
            rect->SetRect(0, 0, description.bmWidth, description.bmHeight);
    } else if (which == bitmapTileSize) {
        if (rect)
            rect->SetRect(0, 0, tileWidth, tileHeight);
    } else if (which == bitmapTileRect) {
        if (rect)
            rect->SetRect(tileColumn, tileRow, tileColumn + tileWidth, tileRow + tileHeight);
    } else {
        KX_ASSERT(which >= bitmapTileSize && which <= bitmapTileRect);
    }
    // The bytes read by GetObject, or 0 when the bitmap was not described: a tile request by row
    // and column or by origin fills rect and still returns 0.
    return read;
}

void CDC16::FrameRect(CRect* rect, COLORREF color)
{
    if (!dc || !rect)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(color))
        return;
    CBrush* previous = dc->SelectObject(&brush);
    dc->FrameRect(rect, &brush);
    // The old brush goes back before the local one is destroyed, since GDI does not delete a
    // selected object.
    dc->SelectObject(previous);
}

void CDC16::FillRect(CRect* rect, COLORREF color)
{
    if (!dc || !rect)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(color))
        return;
    CBrush* previous = dc->SelectObject(&brush);
    dc->FillRect(rect, &brush);
    dc->SelectObject(previous);
}

// Draws on right and bottom themselves, not one before them, and adds 1 because LineTo leaves out
// its end point. For 0, 0, 10, 10 the left line covers rows 0 to 10, or 1 to 9 when shortened.
// With lineDiagonal, left and top give the falling diagonal, right and bottom the rising one, and
// shortening is ignored.
void CDC16::DrawLine(CRect* rect, COLORREF color, unsigned flags)
{
    if (!dc || !rect)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, flags & lineWide ? 2 : 1, color))
        return;
    CPen* previous = dc->SelectObject(&pen);
    const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    const bool diagonal = flags & lineDiagonal;
    const bool shortened = !diagonal && (flags & lineShortened);
    const auto line = [&](int x1, int y1, int x2, int y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    if (flags & lineLeft)
        diagonal ? line(l, t, r, b + 1) : shortened ? line(l, t + 1, l, b) : line(l, t, l, b + 1);
    if (flags & lineRight)
        diagonal ? line(r, t, l, b + 1) : shortened ? line(r, t + 1, r, b) : line(r, t, r, b + 1);
    if (flags & lineTop)
        diagonal ? line(l, t, r + 1, b) : shortened ? line(l + 1, t, r, t) : line(l, t, r + 1, t);
    if (flags & lineBottom)
        diagonal ? line(l, b, r + 1, t) : shortened ? line(l + 1, b, r, b) : line(l, b, r + 1, b);
    dc->SelectObject(previous);
}

// Shrinks the caller's rectangle as it draws, leaving the room inside the edge: 0, 0, 20, 20 comes
// back as 2, 2, 18, 18, or as 3, 3, 17, 17 with edgeFrame.
int CDC16::DrawEdge(CRect* rect, unsigned edge, unsigned flags)
{
    if (!dc || !rect)
        return TRUE;
    COLORREF systemColors[16]{};
    const COLORREF* colors = edgeColors;
    if (flags & edgeSystemColors) {
        setDefaultColors(systemColors);
        colors = systemColors;
    }
    // DrawLine draws on right and bottom themselves; without this step those lines would fall
    // outside the rectangle.
    rect->DeflateRect(1, 1);
    if (flags & edgeFillFace)
        FillRect(rect, colors[faceFill]);
    // Comes second, so it covers the face fill when both flags are set.
    if (flags & edgeFillAlternate)
        FillRect(rect, colors[alternateFill]);
    const unsigned shortened = flags & edgeNoCorners ? lineShortened : 0;
    if (flags & edgeFrame) {
        DrawLine(rect, colors[frame], lineLeft | lineRight | lineTop | lineBottom | shortened);
        rect->DeflateRect(1, 1);
    }
    const unsigned style = (flags & edgeDiagonal ? lineDiagonal : 0) | shortened | (flags & edgeWide ? lineWide : 0);
    // Left and top in the first colour, then right and bottom in the second.
    const auto drawSides = [&](COLORREF leftTop, COLORREF rightBottom) {
        if (flags & sideLeft)
            DrawLine(rect, leftTop, lineLeft | style);
        if (flags & sideTop)
            DrawLine(rect, leftTop, lineTop | style);
        // Drawn after left and top, these sides take the shared corner pixels unless the lines are
        // shortened.
        if (flags & sideRight)
            DrawLine(rect, rightBottom, lineRight | style);
        if (flags & sideBottom)
            DrawLine(rect, rightBottom, lineBottom | style);
    };
    // Raised wins when both bits are given; sunken only swaps the two colours.
    if (edge & edgeRaisedOuter)
        drawSides(colors[outerLight], colors[outerDark]);
    else if (edge & edgeSunkenOuter)
        drawSides(colors[outerDark], colors[outerLight]);
    rect->DeflateRect(1, 1);
    if (edge & edgeRaisedInner)
        drawSides(colors[innerLight], colors[innerDark]);
    else if (edge & edgeSunkenInner)
        drawSides(colors[innerDark], colors[innerLight]);
    return TRUE;
}

void CDC16::DrawTransparentIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y)
{
    if (!KX_VERIFY(source && target))
        return;
    // The background is left out before recolouring: a light grey background would otherwise come out in the face
    // colour and be painted.
    forEachForegroundPixel(source, sourceRect, [&](int dx, int dy, COLORREF color) {
        target->SetPixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy, recoloured(color));
    });
}

void CDC16::DrawEmbossedIcon(CDC* source, CRect sourceRect, CDC* target, long x, long y)
{
    if (!KX_VERIFY(source && target))
        return;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    forEachForegroundPixel(source, sourceRect, [&](int dx, int dy, COLORREF color) {
        if (color == kLightGrey || color == kPaleGrey || color == kWhite)
            return;
        const int atX = static_cast<int>(x) + dx, atY = static_cast<int>(y) + dy;
        // Pixels are visited row by row from the top left, so the shadow of a later pixel covers
        // the highlight an earlier one left there. Dark pixels at (0, 0) and (1, 1) both end as
        // shadow, and the only highlight remains at (2, 2).
        target->SetPixel(atX, atY, shadow);
        target->SetPixel(atX + 1, atY + 1, highlight);
    });
}

// Only the top-left corner of rect counts; the size comes from the bitmap or its tile, and nothing
// is scaled.
void CDC16::DrawBitmap(CRect* rect, HBITMAP bitmap, unsigned transparent, unsigned style)
{
    if (!KX_VERIFY(dc && bitmap && rect))
        return;
    CRect whole;
    if (!KX_VERIFY(GetBitmapSize(bitmap, &whole, bitmapWhole) != 0))
        return;
    // Matters only without tiling: a strip of 1600 by 16 gives its first 16 by 16 image, while one
    // 1024 wide is drawn whole.
    const auto imageSize = [](int extent) { return extent > kLargestImage || extent < 0 ? kStripImageSize : extent; };
    SelectedBitmap memory(dc, bitmap);
    CDC* const source = memory.dc();
    if (!source)
        return;
    CRect sourceRect(0, 0, imageSize(whole.Width()), imageSize(whole.Height()));
    if (tilingState != tilingNone)
        GetBitmapSize(bitmap, &sourceRect, bitmapTileRect);

    const int x = rect->left, y = rect->top;
    const COLORREF previousBackground = dc->SetBkColor(kWhite);
    switch (style) {
    case bitmapNormal:
        if (transparent)
            DrawTransparentIcon(source, sourceRect, dc, x, y);
        else
            dc->BitBlt(x, y, sourceRect.Width(), sourceRect.Height(), source, sourceRect.left, sourceRect.top, SRCCOPY);
        break;
    case bitmapMask:
        if (transparent)
            forEachForegroundPixel(source, sourceRect,
                                   [&](int dx, int dy, COLORREF) { dc->SetPixel(x + dx, y + dy, kBlack); });
        else
            dc->BitBlt(x, y, sourceRect.Width(), sourceRect.Height(), source, sourceRect.left, sourceRect.top,
                       BLACKNESS);
        break;
    case bitmapEtched:
        for (const int offset : {1, 0})
            dc->BitBlt(x + offset, y + offset, sourceRect.Width(), sourceRect.Height(), source, sourceRect.left,
                       sourceRect.top, kBrushWhereSourceBlack);
        break;
    case bitmapEmbossed:
        // The embossed look leaves the background white for what the caller draws next.
        if (transparent)
            DrawEmbossedIcon(source, sourceRect, dc, x, y);
        return;
    default:
        break;
    }
    dc->SetBkColor(previousBackground);
}

int CDC16::DrawImage(CRect* rect, void* image, unsigned flags)
{
    if (!dc)
        return FALSE;
    // If several look bits are set, embossed comes before etched, and etched before mask.
    const unsigned style = flags & imageEmbossed ? bitmapEmbossed
                           : flags & imageEtched ? bitmapEtched
                           : flags & imageMask   ? bitmapMask
                                                 : bitmapNormal;
    switch (flags & imageKindMask) {
    case imageTextWithoutPrefixes:
    case imageTextWithPrefixes:
        // The kind bits decide what image points to: zero-terminated text here, since the length
        // is -1, and a bitmap handle below.
        if (image && rect)
            dc->DrawText(static_cast<const wchar_t*>(image), -1, rect,
                         (flags & imageKindMask) == imageTextWithoutPrefixes ? DT_NOPREFIX : 0);
        break;
    case imageTransparentBitmap:
        DrawBitmap(rect, static_cast<HBITMAP>(image), TRUE, style);
        break;
    case imageOpaqueBitmap:
        DrawBitmap(rect, static_cast<HBITMAP>(image), FALSE, style);
        break;
    default:
        break;
    }
    // TRUE says only that there was a context; an unknown kind draws nothing and returns it too.
    return TRUE;
}

} // namespace KXLib300
