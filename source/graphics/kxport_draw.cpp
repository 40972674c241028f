// The drawing port's tools, shapes, bitmaps and clipping.
#include <kxlib/kxdib.h>
#include <kxlib/kxport.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

/// The stock objects a port may select: the brushes, the pens and NULL_PEN.
constexpr int kLastSelectableStockObject = NULL_PEN;

/// A depth above 8 bits asks for halftone stretching where the system has it.
constexpr unsigned short kStretchAsTrueColour = 24;

/// What the Windows 95 family takes as a coordinate of a line.
bool fitsSixteenBits(CPoint point)
{
    return point.x >= -32768 && point.x <= 65535 && point.y >= -32768 && point.y <= 65535;
}

/// A memory context for bitmap output, deleted when it goes.
class MemoryContext
{
public:
    // Creation may fail, so callers must check ok() before they use dc().
    explicit MemoryContext(CDC* like) { m_ok = m_dc.CreateCompatibleDC(like); }
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;
    ~MemoryContext() = default;

    bool ok() const { return m_ok; }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    bool m_ok = false;
};

} // namespace

KXBool KXPort::selectStockObject(int index)
{
    KX_ASSERT(outputDC != nullptr);
    // The stock brushes and pens run from WHITE_BRUSH, 0, to NULL_PEN, 8. The stock fonts start at
    // 10 and fail this assertion.
    KX_ASSERT(index >= 0 && index <= kLastSelectableStockObject);
    return outputDC->SelectStockObject(index) != nullptr;
}

// Returns the font it displaced, so that the caller can put it back. Null means that the selection
// failed and the device's default font is in place instead.
CFont* KXPort::selectFontObject(CFont* plainFont)
{
    KX_ASSERT(outputDC != nullptr);
    // Text is measured on the attribute port with the font that selectFont hands over. A plain
    // font selected here would not reach that port, so the two would disagree.
    KX_ASSERT(attributePort == nullptr);
    if (CFont* previous = outputDC->SelectObject(plainFont))
        return previous;
    outputDC->SelectStockObject(DEVICE_DEFAULT_FONT);
    return nullptr;
}

// The caller gets the displaced pen and should select it again before deleting its own. On failure
// the context holds BLACK_PEN, and null says that there is nothing to restore.
CPen* KXPort::selectPen(CPen* pen)
{
    KX_ASSERT(outputDC != nullptr);
    if (CPen* previous = outputDC->SelectObject(pen))
        return previous;
    outputDC->SelectStockObject(BLACK_PEN);
    return nullptr;
}

CBrush* KXPort::selectBrush(CBrush* brush)
{
    KX_ASSERT(outputDC != nullptr);
    if (CBrush* previous = outputDC->SelectObject(brush))
        return previous;
    outputDC->SelectStockObject(WHITE_BRUSH);
    return nullptr;
}

// Returns the previous position, converted back from view units. It has been rounded on the way,
// so it can differ by some twips from the point that was once passed in.
TwipPoint KXPort::moveTo(long x, long y)
{
    KX_ASSERT(outputDC != nullptr);
    const CPoint to = docPtToViewPt(TwipPoint{x, y}, FALSE);
    KX_ASSERT(!IsWindows95() || fitsSixteenBits(to));
    return viewPtToDocPt(outputDC->MoveTo(to), FALSE);
}

TwipPoint KXPort::moveTo(TwipPoint point)
{
    return moveTo(point.x, point.y);
}

// Draws from the current position, which an earlier moveTo or lineTo has left, and makes the end
// point the new one. The system does not paint the last pixel itself.
KXBool KXPort::lineTo(long x, long y)
{
    KX_ASSERT(outputDC != nullptr);
    const CPoint to = docPtToViewPt(TwipPoint{x, y}, FALSE);
    KX_ASSERT(!IsWindows95() || fitsSixteenBits(to));
    return outputDC->LineTo(to) ? TRUE : FALSE;
}

KXBool KXPort::lineTo(TwipPoint point)
{
    return lineTo(point.x, point.y);
}

// Uses the selected pen for the outline and the selected brush for the inside.
KXBool KXPort::rectangle(const TwipRect& rect)
{
    KX_ASSERT(outputDC != nullptr);
    CRect view;
    docRectToViewRect(rect, view, FALSE);
    return outputDC->Rectangle(view) ? TRUE : FALSE;
}

KXBool KXPort::rectangle(long left, long top, long right, long bottom)
{
    return rectangle(TwipRect{left, top, right, bottom});
}

// The brush goes straight to the system, so the selected brush stays in place and no outline is
// drawn.
KXBool KXPort::fillRect(const TwipRect& rect, CBrush& brush)
{
    KX_ASSERT(outputDC != nullptr);
    CRect view;
    docRectToViewRect(rect, view, FALSE);
    return ::FillRect(outputDC->GetSafeHdc(), view, brush) ? TRUE : FALSE;
}

KXBool KXPort::setPixel(TwipPoint point, COLORREF color, KXRotation* turn)
{
    KX_ASSERT(outputDC != nullptr);
    // apply takes its input by value, so one variable can serve as both source and result.
    if (turn)
        turn->apply(point, point);
    const CPoint at = docPtToViewPt(point, FALSE);
    // SetPixel reports failure as -1, which includes a point outside the clipping region.
    return outputDC->SetPixel(at.x, at.y, color) != static_cast<COLORREF>(-1);
}

KXBool KXPort::drawDIB(KXDIB* dib, TwipRect rect)
{
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT(dib != nullptr);
    if (!dib)
        return FALSE;
    CRect view;
    docRectToViewRect(rect, view, FALSE);
    return dib->drawDIB(outputDC, view, kStretchAsTrueColour);
}

KXBool KXPort::drawUnscaledBitmap(CBitmap* bitmap, TwipPoint topLeft)
{
    return drawBitmap(bitmap, nullptr, topLeft);
}

KXBool KXPort::drawScaledBitmap(CBitmap* bitmap, TwipSize size, TwipPoint topLeft)
{
    return drawBitmap(bitmap, &size, topLeft);
}

// Serves both public forms: with a null size the bitmap is copied pixel for pixel, otherwise it is
// stretched to that size in twips. The bitmap must not be selected into another context, since the
// system then refuses to select it here and the method returns FALSE.
KXBool KXPort::drawBitmap(CBitmap* bitmap, const TwipSize* size, TwipPoint topLeft)
{
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT(bitmap != nullptr);
    if (!bitmap)
        return FALSE;
    MemoryContext memory(outputDC);
    if (!memory.ok())
        return FALSE;
    BITMAP description{};
    bitmap->GetBitmap(&description);
    CBitmap* previous = memory.dc().SelectObject(bitmap);
    if (!previous)
        return FALSE;
    const CPoint at = docPtToViewPt(topLeft, FALSE);
    BOOL copied;
    if (size) {
        const CSize to = docSizeToViewSize(*size);
        copied = outputDC->StretchBlt(at.x, at.y, to.cx, to.cy, &memory.dc(), 0, 0, description.bmWidth,
                                      description.bmHeight, SRCCOPY);
    } else {
        // One bitmap pixel to one device pixel: the extent is given in device pixels, whatever the mapping.
        CSize extent(description.bmWidth, description.bmHeight);
        // BitBlt reads the extent in logical units. Where one unit covers two pixels, a bitmap 100
        // pixels wide must be passed as 50.
        outputDC->DPtoLP(&extent);
        copied = outputDC->BitBlt(at.x, at.y, extent.cx, extent.cy, &memory.dc(), 0, 0, SRCCOPY);
    }
    // The bitmap has to leave the memory context before that context is deleted. The caller can
    // then select it elsewhere or delete it.
    KX_VERIFY(memory.dc().SelectObject(previous) == bitmap);
    return copied ? TRUE : FALSE;
}

// Creates a region from the bounding box of the current clip. The region object must arrive
// without a handle, because a new one is attached to it.
KXBool KXPort::getClipRgn(CRgn& rgn)
{
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT(rgn.GetSafeHandle() == nullptr);
    CRect box;
    if (outputDC->GetClipBox(box) == ERROR)
        return FALSE;
    // GetClipBox answers in logical units but regions are kept in device units, as setClipRgn
    // expects them.
    outputDC->LPtoDP(static_cast<RECT*>(&box));
    return rgn.CreateRectRgnIndirect(box) ? TRUE : FALSE;
}

// Replaces the current clip. The system works with a copy, so the caller still owns the region and
// may delete it.
KXBool KXPort::setClipRgn(const CRgn& rgn)
{
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT(rgn.GetSafeHandle() != nullptr);
    return outputDC->SelectClipRgn(const_cast<CRgn*>(&rgn)) != ERROR;
}

// Can only narrow the clip. The result is the kind of region left: NULLREGION means that nothing
// remains to draw in, which is not an error.
int KXPort::intersectClipRect(const TwipRect& rect)
{
    KX_ASSERT(outputDC != nullptr);
    CRect view;
    docRectToViewRect(rect, view, FALSE);
    limitRect(view);
    const int type = outputDC->IntersectClipRect(view);
    KX_ASSERT(type != ERROR);
    return type;
}

int KXPort::intersectClipRect(long left, long top, long right, long bottom)
{
    return intersectClipRect(TwipRect{left, top, right, bottom});
}

KXBool KXPort::isRectVisible(const TwipRect& rect)
{
    KX_ASSERT(outputDC != nullptr);
    CRect view;
    docRectToViewRect(rect, view, FALSE);
    return outputDC->RectVisible(view) ? TRUE : FALSE;
}

// An empty clip counts as success and gives an empty rectangle. On failure `rect` keeps its old
// value.
KXBool KXPort::getVisibleRect(TwipRect& rect)
{
    KX_ASSERT(outputDC != nullptr);
    CRect box;
    if (outputDC->GetClipBox(box) == ERROR)
        return FALSE;
    viewRectToDocRect(box, rect, FALSE);
    return TRUE;
}

} // namespace KXLib300
