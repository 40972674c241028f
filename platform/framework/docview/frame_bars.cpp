// Where a frame puts its control bars: docked along the edges of its client area, around the view.
#include "docview/docview_internal.h"

#include <kxframe/toolbar.h>

#include <algorithm>

namespace afx::docview {

namespace {

/// The room that `bar` takes along its edge of `client`, which loses it; the bar goes there.
void dock(CControlBar& bar, CRect& client)
{
    const DWORD align = bar.GetBarStyle() & CBRS_ALIGN_ANY;
    const bool horizontal = (align & CBRS_ORIENT_HORZ) != 0;
    // The bar also arranges its items for that edge: a toolbar along a side stands its buttons in a column.
    CSize size = bar.CalcDynamicLayout(-1, LM_STRETCH | LM_COMMIT | (horizontal ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
    size.cx = std::clamp<LONG>(size.cx, 0, client.Width());
    size.cy = std::clamp<LONG>(size.cy, 0, client.Height());
    CRect place(client.TopLeft(), size);
    if (align & CBRS_ALIGN_TOP) {
        client.top += size.cy;
    } else if (align & CBRS_ALIGN_BOTTOM) {
        place.OffsetRect(0, client.bottom - size.cy - client.top);
        client.bottom -= size.cy;
    } else if (align & CBRS_ALIGN_LEFT) {
        client.left += size.cx;
    } else {
        place.OffsetRect(client.right - size.cx - client.left, 0);
        client.right -= size.cx;
    }
    ::SetWindowPos(bar.m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void placeControlBars(const CFrameWnd& frame, CRect& client)
{
    for (HWND child = ::GetWindow(frame.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child));
        // A bar without an edge, or floating in a window of its own, is not the frame's to place.
        if (bar && ::IsWindowVisible(child) && !bar->IsFloating() && (bar->GetBarStyle() & CBRS_ALIGN_ANY))
            dock(*bar, client);
    }
}

} // namespace afx::docview
