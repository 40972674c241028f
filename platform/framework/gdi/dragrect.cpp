// The feedback rectangle of a drag, drawn by inverting a brush pattern so that drawing it again erases it exactly.
#include <kxframe/dc.h>
#include <kxframe/scoped.h>

#include <memory>
#include <vector>

namespace {

struct RegionDeleter
{
    void operator()(HRGN region) const
    {
        const afx::KeepLastError keep;
        DeleteObject(region);
    }
};
using Region = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

/// The border `size` thick inside `rect`; empty without a rectangle or with no thickness.
Region borderOf(const RECT* rect, SIZE size)
{
    Region border(CreateRectRgn(0, 0, 0, 0));
    if (!border || !rect || size.cx <= 0 || size.cy <= 0)
        return border;
    CRect outer(rect);
    outer.NormalizeRect();
    CRect inner = outer;
    inner.DeflateRect(size.cx, size.cy);
    const Region whole(CreateRectRgnIndirect(&outer));
    if (!whole)
        return border;
    if (inner.IsRectEmpty()) {
        CombineRgn(border.get(), whole.get(), nullptr, RGN_COPY);
        return border;
    }
    const Region hole(CreateRectRgnIndirect(&inner));
    if (hole)
        CombineRgn(border.get(), whole.get(), hole.get(), RGN_DIFF);
    return border;
}

/// Inverts every rectangle of the region with the brush's pattern; the region is in the context's logical units.
void invert(HDC dc, HRGN region, HBRUSH brush)
{
    const DWORD bytes = GetRegionData(region, 0, nullptr);
    if (!brush || bytes == 0)
        return;
    std::vector<char> buffer(bytes);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, bytes, data) == 0)
        return;
    const HGDIOBJ previous = SelectObject(dc, brush);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        PatBlt(dc, rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top,
               PATINVERT);
    SelectObject(dc, previous);
}

} // namespace

void CDC::DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush)
{
    if (!m_hDC || !brush || !brush->GetSafeHandle())
        return;
    if (!lastBrush)
        lastBrush = brush;
    const Region next = borderOf(rect, size);
    const Region last = borderOf(lastRect, lastSize);
    if (!next || !last)
        return;
    if (lastBrush->GetSafeHandle() == brush->GetSafeHandle()) {
        // Inverting twice with one pattern is no change: only the pixels in one border and not the other flip, so the
        // overlap does not flicker.
        CombineRgn(next.get(), next.get(), last.get(), RGN_XOR);
        invert(m_hDC, next.get(), *brush);
        return;
    }
    invert(m_hDC, last.get(), *lastBrush);
    invert(m_hDC, next.get(), *brush);
}
