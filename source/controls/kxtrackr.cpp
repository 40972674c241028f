// The library's tracker: drawing through the current look, the cursor rule and the tracking loop.
#include <kxlib/kxtrackr.h>

#include "core/kxassert.h"

#include <kxlib/kxport.h>
#include <kxlib/kxtheme.h>

#include <algorithm>
#include <memory>

namespace KXLib300 {

namespace {

// RGB values leave the top byte zero, so this value can't be taken for a real colour.
constexpr COLORREF kDefaultColour = 0xFFFFFFFF;

COLORREF orSystem(COLORREF colour, int systemColour)
{
    return colour == kDefaultColour ? ::GetSysColor(systemColour) : colour;
}

} // namespace

KXTracker::KXTracker() : m_firstColor(::GetSysColor(COLOR_HIGHLIGHT)), m_secondColor(::GetSysColor(COLOR_WINDOW)) {}

KXTracker::KXTracker(COLORREF first, COLORREF second)
    : m_firstColor(orSystem(first, COLOR_HIGHLIGHT)), m_secondColor(orSystem(second, COLOR_WINDOW))
{}

KXTracker::KXTracker(const RECT* rect, UINT style, COLORREF first, COLORREF second)
    : CRectTracker(rect, style), m_firstColor(first), m_secondColor(second)
{
    // The framework's own code, which hit-tests and sizes the border, knows only its styles.
    if (style & extHatchInside)
        m_nStyle |= hatchInside;
    // DrawTrackerRect, too, tests only hatchedBorder, so it relies on this added bit.
    if (style & extHatchedBorder)
        m_nStyle |= hatchedBorder;
}

short KXTracker::canDrop(CPoint)
{
    return 1;
}

// Width over height: 200 by 100 gives 2.0. A height of 0 counts as 1, and an empty rectangle gives
// 1.0. A width of 0 alone gives 0, which the tracking loop must not divide by.
double KXTracker::calcAspectRatio(CRect& rect)
{
    if (rect.Height() != 0)
        return static_cast<double>(rect.Width()) / rect.Height();
    if (rect.Width() != 0)
        return rect.Width();
    return 1.0;
}

UINT KXTracker::GetHandleMask() const
{
    // Corner handles of a small tracker would crowd out its side handles, so only the sides stay.
    const int size = m_nHandleSize;
    // With handles of 8, a side must be longer than 28 to count as roomy. Bits 0 to 3 are the
    // corners and 4 to 7 the sides; the absolute values allow for an inverted rectangle.
    const bool roomy = std::abs(m_rect.Width()) - 3 * size > 4 && std::abs(m_rect.Height()) - 3 * size > 4;
    return roomy ? 0xFF : 0xF0;
}

void KXTracker::Draw(CDC* dc) const
{
    const int saved = dc->SaveDC();
    KX_ASSERT(saved != 0);
    // The rectangle is in device units, so mapping and origins are reset for the drawing, and
    // RestoreDC gives the caller's settings back.
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    KXThemeFactory* factory = KXThemeFactory::Instance();
    const std::unique_ptr<KXThemeSelect> select(factory ? factory->createSelect(dc, m_firstColor, m_secondColor)
                                                        : nullptr);
    if (select) {
        CRect rect = m_rect;
        rect.NormalizeRect();
        if (m_nStyle & (solidLine | dottedLine))
            select->drawBorder(rect, (m_nStyle & dottedLine) ? 1 : 0);
        // The constructor sets the plain hatch bit beside the extended one, so the extended style
        // has to be tested first.
        if (m_nStyle & extHatchInside)
            select->drawExtHatchInside(rect);
        else if (m_nStyle & hatchInside)
            select->drawHatchInside(rect);
        CRect trueRect;
        GetTrueRect(&trueRect);
        if (m_nStyle & extHatchedBorder)
            select->drawExtHatchedBorder(trueRect, rect);
        else if (m_nStyle & hatchedBorder)
            select->drawHatchedBorder(trueRect, rect);
        if (m_nStyle & (resizeInside | resizeOutside)) {
            const UINT mask = GetHandleMask();
            for (int handle = 0; handle < 8; ++handle) {
                if (!(mask & (1u << handle)))
                    continue;
                CRect box;
                GetHandleRect(handle, &box);
                select->drawHandle(box);
            }
        }
    }
    KX_VERIFY(dc->RestoreDC(saved));
}

void KXTracker::draw(KXPort& port) const
{
    if (CDC* dc = port.getDC())
        Draw(dc);
}

// Moves the drag outline on the screen. DrawDragRect takes the previous outline away while it
// draws the new one, so m_rectLast and m_sizeLast must hold what was drawn last.
void KXTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window)
{
    CRect area = *rect;
    area.NormalizeRect();
    if (clipTo)
        ::MapWindowPoints(window->m_hWnd, clipTo->m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    CSize size(0, 0);
    if (!m_bFinalErase) {
        size = CSize(3, 3);
        if (m_nStyle & hatchedBorder) {
            // A hatched border gets a thicker outline, which lies around the rectangle: a handle
            // size of 8 gives 7 on each side.
            const int thick = std::max(1, GetHandleSize(&area) - 1);
            size = CSize(thick, thick);
            area.InflateRect(thick, thick);
        }
    }
    KXThemeFactory* factory = KXThemeFactory::Instance();
    const std::unique_ptr<KXThemeGuideline> guideline(factory ? factory->createGuideline() : nullptr);
    // A plain erase draws nothing, because the next draw undoes the last outline itself. The final
    // erase has no draw after it, so it passes the zero size and leaves just the removal.
    if (guideline && (m_bFinalErase || !m_bErase)) {
        CBrush brush;
        brush.CreateSolidBrush(guideline->getFirstColor());
        const bool nothingLast = m_sizeLast.cx == 0 && m_sizeLast.cy == 0;
        dc->DrawDragRect(&area, size, nothingLast ? nullptr : &m_rectLast, m_sizeLast, &brush);
    }
    m_rectLast = area;
    m_sizeLast = size;
}

BOOL KXTracker::SetCursor(CWnd* window, UINT hitTest, short allowResizeCursors) const
{
    if (hitTest != HTCLIENT)
        return FALSE;
    // The words are signed: screens left of or above the primary one have negative coordinates.
    const DWORD position = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    window->ScreenToClient(&point);
    int handle = HitTestHandles(point);
    if (handle < 0)
        return FALSE;
    handle = NormalizeHit(handle);
    if (!allowResizeCursors && handle < hitMiddle)
        handle = hitMiddle;
    if (handle == hitMiddle) {
        CRect inside = m_rect;
        inside.NormalizeRect();
        // The hit lies on the hatched border around the rectangle, which has a cursor number of
        // its own.
        if (!inside.PtInRect(point) && (m_nStyle & hatchedBorder))
            handle = 9;
    }
    HCURSOR cursor = afx::trackerCursor(handle);
    if (!KX_VERIFY(cursor != nullptr))
        return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

// Starts a move as if the rectangle had been taken 2 units inside its top left corner; wherever
// the pointer is, the first mouse move brings that corner beside it.
BOOL KXTracker::trackPosition(CWnd* window, BOOL allowInvert, CWnd* clipTo)
{
    m_bAllowInvert = allowInvert;
    return TrackHandle(hitMiddle, window, CPoint(m_rect.left + 2, m_rect.top + 2), clipTo);
}

// An arrow key moves rectangle and pointer by the same step, 10 or with Shift 1, so the distance
// between them that the loop keeps stays true.
void KXTracker::handleArrowKey(int handle, CWnd* window, CWnd* clipTo, UINT key, CDC* dc)
{
    m_movedUp = m_movedLeft = m_movedDown = m_movedRight = 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const int step = ::GetKeyState(VK_SHIFT) < 0 ? 1 : 10;
    switch (key) {
    case VK_LEFT:
        m_rect.OffsetRect(-step, 0);
        cursor.x -= step;
        m_movedLeft = 1;
        break;
    case VK_UP:
        m_rect.OffsetRect(0, -step);
        cursor.y -= step;
        m_movedUp = 1;
        break;
    case VK_RIGHT:
        m_rect.OffsetRect(step, 0);
        cursor.x += step;
        m_movedRight = 1;
        break;
    case VK_DOWN:
        m_rect.OffsetRect(0, step);
        cursor.y += step;
        m_movedDown = 1;
        break;
    default:
        break;
    }
    AdjustRect(handle, &m_rect);
    if (m_movedUp || m_movedLeft || m_movedDown || m_movedRight) {
        // The system answers the new cursor position with a mouse move, which the loop takes as a step.
        ::SetCursorPos(cursor.x, cursor.y);
        m_drawn = 1;
        DrawTrackerRect(&m_rect, clipTo, dc, window);
    }
}

} // namespace KXLib300
