// A rectangle that the user moves and resizes with the mouse, inside a window.
#pragma once

#include <kxframe/dc.h>
#include <kxframe/window.h>

/// The rectangle and its handles: 0 to 3 are the corners clockwise from the top left, 4 to 7 the middles of the top,
/// right, bottom and left sides, 8 the inside; -1 is none. Rectangles are in the client coordinates of the window
/// that the tracker is tracked in. Tracking runs a message loop of its own and holds the mouse capture meanwhile.
class KXFRAME_API CRectTracker
{
public:
    enum StyleFlags
    {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit
    {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() { construct(); }
    CRectTracker(const RECT* rect, UINT style);
    virtual ~CRectTracker() = default;

    /// The tracked rectangle with its border and outside handles.
    void GetTrueRect(RECT* rect) const;
    /// Tracks the handle under `point`; FALSE at once when there is none. TRUE when the rectangle changed.
    BOOL Track(CWnd* window, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    /// Drags a new rectangle out from `point`; TRUE when it is not empty.
    BOOL TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert = TRUE);
    int HitTest(CPoint point) const;
    /// Swaps a corner or side hit to its mirror image when the rectangle is inverted.
    int NormalizeHit(int handle) const;

    /// Called on every step with the rectangle being tracked; may change it.
    virtual void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window);
    virtual void AdjustRect(int handle, RECT* rect);
    virtual void OnChangedRect(const CRect& oldRect);
    /// The handles that are shown and hit-tested, one bit each in the order above.
    virtual UINT GetHandleMask() const;
    virtual int GetHandleSize(const RECT* rect = nullptr) const;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize = 0;

protected:
    /// The loop itself; `handle` is 0 to 8.
    virtual BOOL TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo);
    void GetHandleRect(int handle, RECT* rect) const;
    /// Which coordinates of m_rect a handle moves (either may be null) and the offsets of the mouse from them.
    void GetModifyPointers(int handle, LONG** x, LONG** y, int* offsetX, int* offsetY);
    int HitTestHandles(CPoint point) const;

    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

private:
    void construct();
};

namespace afx {
/// The cursor of a tracker handle 0 to 9 (9: over a hatched border), from the framework's resources; null for
/// another value.
KXFRAME_API HCURSOR trackerCursor(int handle);
} // namespace afx
