// The drag rectangle of interactive editing, drawn in the look of the current theme.
#include <kxlib/kxport.h>
#include <kxlib/kxtheme.h>

#include "core/kxassert.h"

#include <memory>

namespace KXLib300 {

namespace {

/// The drag rectangle's border, in device pixels; the rectangle is widened by as much, so that the border lies
/// outside what is dragged.
constexpr int kDragBorder = 3;

} // namespace

void KXPort::drawDragRect(const TwipRect* rect, const TwipRect* lastRect)
{
    KX_ASSERT(outputDC != nullptr);
    if (!rect && !lastRect)
        return;
    KXThemeFactory* factory = KXThemeFactory::Instance();
    const std::unique_ptr<KXThemeGuideline> guideline(factory ? factory->createGuideline() : nullptr);
    CBrush brush;
    if (!guideline || !brush.CreateSolidBrush(guideline->getFirstColor()))
        return;

    // Both in device pixels, while the context's own mapping still holds.
    const auto widened = [this](const TwipRect& twips) {
        CRect device;
        docRectToViewRect(twips, device, TRUE);
        device.NormalizeRect();
        device.InflateRect(kDragBorder, kDragBorder);
        return device;
    };
    // Given only the last rectangle, drawing it once more with none before it inverts it back.
    const CRect now = widened(rect ? *rect : *lastRect);
    CRect before;
    if (rect && lastRect)
        before = widened(*lastRect);
    const CSize border(kDragBorder, kDragBorder);

    // The framework draws in the context's logical units: an identity mapping, for this call alone, makes them pixels.
    const HDC dc = outputDC->GetSafeHdc();
    const int saved = ::SaveDC(dc);
    ::SetMapMode(dc, MM_TEXT);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    outputDC->DrawDragRect(now, border, rect && lastRect ? static_cast<const RECT*>(before) : nullptr, border, &brush,
                           &brush);
    ::RestoreDC(dc, saved);
}

} // namespace KXLib300
