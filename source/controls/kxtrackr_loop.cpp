// The tracking loops of the library's trackers.
#include <kxlib/kxtrackr.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

/// The drawing context of a tracking loop: the clip window's cached one, else the window's.
class LoopDC
{
public:
    LoopDC(CWnd* window, CWnd* clipTo)
        : m_window(clipTo ? clipTo->m_hWnd : window->m_hWnd),
          m_dc(clipTo ? ::GetDCEx(m_window, nullptr, DCX_CACHE) : ::GetDC(m_window))
    {
        KX_ASSERT(m_dc != nullptr);
        if (m_dc)
            m_wrapper.Attach(m_dc);
    }
    LoopDC(const LoopDC&) = delete;
    ~LoopDC()
    {
        // Detach comes first, since CDC's destructor would delete a context that is still
        // attached, and this one must be released.
        if (m_dc) {
            m_wrapper.Detach();
            ::ReleaseDC(m_window, m_dc);
        }
    }
    CDC* get() { return &m_wrapper; }

private:
    HWND m_window;
    HDC m_dc;
    CDC m_wrapper;
};

// Under capture the pointer may be left of or above the client area, so the words are taken as
// signed.
CPoint pointOf(const MSG& message)
{
    return CPoint(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
}

/// Takes the next message of the thread. A quit is not this loop's to take: it ends the loop and is posted again.
bool nextMessage(MSG& message)
{
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got > 0)
        return true;
    if (got == 0)
        ::PostQuitMessage(static_cast<int>(message.wParam));
    return false;
}

bool hasCapture(CWnd* window)
{
    return ::GetCapture() == window->m_hWnd;
}

} // namespace

/// What a tracking loop holds from its start to its end: the capture, the drawing context and the temporary maps.
struct KXTracker::Loop
{
    // Starts the tracking state. The capture keeps mouse messages coming from outside the window,
    // and pending paints are done before an outline is drawn, since painting over it would spoil
    // its later removal.
    Loop(KXTracker& tracker, int handle, CWnd* window, CPoint point, CWnd* clipTo)
        : handle(handle),
          window(window),
          clipTo(clipTo),
          start(tracker.m_rect),
          width(tracker.m_rect.Width()),
          height(tracker.m_rect.Height())
    {
        window->SetCapture();
        KX_ASSERT(hasCapture(window));
        window->UpdateWindow();
        if (clipTo)
            clipTo->UpdateWindow();
        int offsetX = 0, offsetY = 0;
        // x and y point at the edges of m_rect that the handle moves; a side handle leaves one of
        // them null, and hitMiddle moves left and top.
        tracker.GetModifyPointers(handle, &x, &y, &offsetX, &offsetY);
        origin = CPoint(x ? *x : 0, y ? *y : 0);
        // The distance between pointer and edge is kept through the drag: an edge at 100 taken at
        // 103 gives 3, and a move to 150 puts the edge at 147.
        offset = CPoint(point.x - offsetX, point.y - offsetY);
        drawing.emplace(window, clipTo);
        // Keeps the framework from deleting temporary wrappers, which window and clipTo may be,
        // while the loop dispatches messages.
        AfxLockTempMaps();
    }
    Loop(const Loop&) = delete;
    ~Loop()
    {
        drawing.reset();
        if (hasCapture(window))
            ::ReleaseCapture();
        AfxUnlockTempMaps();
    }
    CDC* dc() { return drawing->get(); } // NOLINT(bugprone-unchecked-optional-access): only while drawing

    const int handle;
    CWnd* const window;
    CWnd* const clipTo;
    const CRect start;
    const int width;
    // Not constant like width: step stores the height again after AdjustRect, and later moves keep
    // that height.
    int height;
    LONG* x = nullptr;
    LONG* y = nullptr;
    CPoint origin;
    CPoint offset;
    std::optional<LoopDC> drawing;
    bool firstStep = true;
    // Set once a step has changed the rectangle; until then the steps have no outline to erase,
    // and the starting rectangle is restored at the end.
    bool moved = false;
};

// Takes one mouse message: moves the edges under the handle, applies the aspect lock, notes the
// direction and redraws. Returns false when the loop is to end, at the button's release.
bool KXTracker::step(Loop& loop, const MSG& message)
{
    const CPoint at = pointOf(message);
    const CRect old = m_rect;
    LONG* const x = loop.x;
    LONG* const y = loop.y;
    const bool locked = m_aspectLock == 1 && x && y && m_resizing != 0 && m_startAspect != 0.0f;
    if (x)
        *x = at.x - loop.offset.x;
    if (y)
        *y = at.y - loop.offset.y;
    if (locked) {
        // The edge that grew most leads, and the other follows at the starting ratio. A start of width 0 has
        // ratio 0, which would be divided by: such a rectangle is never locked.
        const float ratio = m_startAspect;
        CRect tentative = m_rect;
        const bool rightEdge = *x == m_rect.right;
        const bool bottomEdge = *y == m_rect.bottom;
        // With a start of 200 by 100 the ratio is 2. Dragged to 300 by 120, 2.5 is too wide, so
        // the width leads and its growth of 100 makes the height 150. Dragged to 220 by 150, the
        // height leads and its growth of 50 makes the width 300.
        if (static_cast<float>(calcAspectRatio(tentative)) > ratio) {
            const float growth = static_cast<float>(rightEdge ? *x - loop.origin.x : loop.origin.x - *x);
            *y = static_cast<LONG>(bottomEdge ? loop.origin.y + growth / ratio : loop.origin.y - growth / ratio);
        } else {
            const float growth = static_cast<float>(bottomEdge ? *y - loop.origin.y : loop.origin.y - *y);
            *x = static_cast<LONG>(rightEdge ? loop.origin.x + growth * ratio : loop.origin.x - growth * ratio);
        }
    }
    // A move shifts just left and top, so right and bottom are set again from the size.
    if (loop.handle == hitMiddle) {
        m_rect.right = m_rect.left + loop.width;
        m_rect.bottom = m_rect.top + loop.height;
    }
    if (loop.firstStep) {
        loop.firstStep = false;
    } else {
        // A direction counts from 3 units on: top going from 100 to 97 sets m_movedUp, to 98 does
        // not.
        m_movedUp = m_rect.top + 2 < old.top;
        m_movedLeft = m_rect.left + 2 < old.left;
        m_movedDown = m_rect.top > old.top + 2;
        m_movedRight = m_rect.left > old.left + 2;
    }
    if (loop.moved || message.message == WM_MOUSEMOVE)
        AdjustRect(loop.handle, &m_rect);
    loop.height = m_rect.Height();
    return redrawStep(loop, message, old, true);
}

// The steps of both loops end here. The old outline is erased first, then OnChangedRect hears of
// the change, then the new outline is drawn; m_drawn is 0 in between.
bool KXTracker::redrawStep(Loop& loop, const MSG& message, const CRect& old, bool notePosition)
{
    m_drawn = 0;
    m_bFinalErase = message.message == WM_LBUTTONUP;
    // A release comes in even with the rectangle unchanged, because the last outline still has to
    // go.
    if (m_rect != old || m_bFinalErase) {
        if (notePosition)
            m_positionChanged = 1;
        if (loop.moved) {
            m_bErase = TRUE;
            DrawTrackerRect(&old, loop.clipTo, loop.dc(), loop.window);
        }
        OnChangedRect(old);
        // The release doesn't set it: a rectangle that changes at the release alone goes back to
        // its start when the loop is done.
        if (message.message != WM_LBUTTONUP)
            loop.moved = true;
    }
    if (m_bFinalErase)
        return false;
    m_drawn = 1;
    if (m_rect != old) {
        m_bErase = FALSE;
        DrawTrackerRect(&m_rect, loop.clipTo, loop.dc(), loop.window);
    }
    return true;
}

void KXTracker::cancel(Loop& loop)
{
    m_cancelled = 1;
    if (loop.moved) {
        // Both flags together make DrawTrackerRect take the outline away without a new one.
        m_bFinalErase = TRUE;
        m_bErase = TRUE;
        DrawTrackerRect(&m_rect, loop.clipTo, loop.dc(), loop.window);
    }
    m_rect = loop.start;
}

// Runs the drag as a message loop of its own and returns when it is over: TRUE if the rectangle
// ended up different. It refuses to start while a window of the thread has the capture, which also
// rules out a nested loop.
BOOL KXTracker::TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo)
{
    KX_ASSERT(handle >= 0);
    KX_ASSERT(handle <= hitMiddle);
    if (handle < 0 || handle > hitMiddle || ::GetCapture())
        return FALSE;
    KX_ASSERT(!m_bFinalErase);
    m_aspectLock = 0;
    m_startAspect = static_cast<float>(calcAspectRatio(m_rect));
    m_cancelled = 0;
    // Loop gives up capture and context at the end of the inner block, before the result is
    // settled, so these two values are kept outside it.
    CRect start;
    bool moved = false;
    {
        Loop loop(*this, handle, window, point, clipTo);
        start = loop.start;
        for (bool going = true; going;) {
            MSG message;
            if (!nextMessage(message)) {
                cancel(loop);
                break;
            }
            // The capture has gone elsewhere: the drag stops, and a rectangle already moved stays
            // as it is.
            if (!hasCapture(window))
                break;
            switch (message.message) {
            case WM_KEYDOWN:
                if (message.wParam == VK_RETURN) {
                    going = false;
                } else if (message.wParam == VK_ESCAPE) {
                    cancel(loop);
                    going = false;
                } else if (message.wParam == VK_SHIFT) {
                    m_aspectLock = m_resizing;
                } else if (message.wParam >= VK_LEFT && message.wParam <= VK_DOWN) {
                    handleArrowKey(handle, window, clipTo, static_cast<UINT>(message.wParam), loop.dc());
                }
                break;
            case WM_KEYUP:
                if (message.wParam == VK_SHIFT) {
                    m_aspectLock = 0;
                    ::DispatchMessageW(&message);
                }
                break;
            case WM_LBUTTONUP:
                // One release is swallowed, and the drag goes on until the next.
                if (m_skipRelease) {
                    m_skipRelease = 0;
                    break;
                }
                going = step(loop, message);
                break;
            case WM_MOUSEMOVE:
                going = step(loop, message);
                break;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONUP:
                break;
            case WM_RBUTTONDOWN:
                cancel(loop);
                going = false;
                break;
            default:
                ::DispatchMessageW(&message);
                break;
            }
        }
        moved = loop.moved;
    }
    if (!moved)
        m_rect = start;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    return m_rect != start;
}

// The two-phase tracker.

void KXTwoPhaseTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window)
{
    // The phase is read at each draw, so an outline has to be erased before m_phaseOne changes.
    if (m_phaseOne)
        drawPhaseOneTrackerRect(rect, clipTo, dc, window);
    else
        drawPhaseTwoTrackerRect(rect, clipTo, dc, window);
}

void KXTwoPhaseTracker::drawPhaseOneTrackerRect(const RECT*, CWnd*, CDC*, CWnd*) {}

void KXTwoPhaseTracker::drawPhaseTwoTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window)
{
    KXTracker::DrawTrackerRect(rect, clipTo, dc, window);
}

void KXTwoPhaseTracker::adjustRectOnLButtonDown(int, RECT*) {}

BOOL KXTwoPhaseTracker::track(CWnd* window, CPoint point, BOOL allowInvert, CWnd* clipTo)
{
    m_phaseOne = 1;
    const int handle = HitTestHandles(point);
    if (handle < 0) {
        m_phaseOne = 0;
        return FALSE;
    }
    m_bAllowInvert = allowInvert;
    return trackHandle(NormalizeHit(handle), window, point, clipTo);
}

// Starts from an empty rectangle at the point and drags its bottom right corner: from (10, 10) to
// (60, 40) gives a rectangle of 50 by 30, if AdjustRect leaves it alone.
BOOL KXTwoPhaseTracker::trackRubberBand(CWnd* window, CPoint point, BOOL allowInvert)
{
    m_bAllowInvert = allowInvert;
    m_phaseOne = 1;
    m_rect = CRect(point, point);
    return trackHandle(hitBottomRight, window, point, nullptr);
}

// Moves the pointer alone. The mouse move that follows brings the rectangle along through
// phaseStep. FALSE means the key was no arrow, which trackHandle takes as giving up.
BOOL KXTwoPhaseTracker::handleArrowKey(UINT key, CPoint& point)
{
    ::GetCursorPos(&point);
    const int step = ::GetKeyState(VK_SHIFT) < 0 ? 1 : 10;
    switch (key) {
    case VK_LEFT:
        point.x -= step;
        break;
    case VK_UP:
        point.y -= step;
        break;
    case VK_RIGHT:
        point.x += step;
        break;
    case VK_DOWN:
        point.y += step;
        break;
    default:
        return FALSE;
    }
    ::SetCursorPos(point.x, point.y);
    return TRUE;
}

// Like step, but without aspect lock and direction flags; AdjustRect runs for each message, and a
// move takes its height from the start.
bool KXTwoPhaseTracker::phaseStep(Loop& loop, const MSG& message)
{
    const CPoint at = pointOf(message);
    const CRect old = m_rect;
    if (loop.x)
        *loop.x = at.x - loop.offset.x;
    if (loop.y)
        *loop.y = at.y - loop.offset.y;
    if (loop.handle == hitMiddle) {
        m_rect.right = m_rect.left + loop.width;
        m_rect.bottom = m_rect.top + loop.start.Height();
    }
    AdjustRect(loop.handle, &m_rect);
    return redrawStep(loop, message, old, false);
}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): the two-phase loop, beside the base's TrackHandle
BOOL KXTwoPhaseTracker::trackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo)
{
    KX_ASSERT(handle >= 0);
    KX_ASSERT(handle <= hitMiddle);
    if (handle < 0 || handle > hitMiddle || ::GetCapture())
        return FALSE;
    KX_ASSERT(!m_bFinalErase);
    CRect start;
    bool moved = false;
    {
        Loop loop(*this, handle, window, point, clipTo);
        start = loop.start;
        // Escape, and any key that is not an arrow, end the loop with an empty rectangle as the result.
        auto giveUp = [&] {
            // start is set as well, so the final comparison finds no change and the result is
            // FALSE, whether or not anything had moved.
            CRect empty(0, 0, 0, 0);
            window->ScreenToClient(&empty);
            m_rect = empty;
            start = empty;
        };
        for (bool going = true; going;) {
            MSG message;
            if (!nextMessage(message)) {
                if (loop.moved) {
                    m_bFinalErase = m_bErase = TRUE;
                    DrawTrackerRect(&m_rect, clipTo, loop.dc(), window);
                }
                m_rect = start;
                break;
            }
            if (!hasCapture(window))
                break;
            switch (message.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
                going = phaseStep(loop, message);
                break;
            case WM_LBUTTONDOWN:
                // The order matters: the old outline is erased while phase one is still on, then
                // the phase changes and the adjusted rectangle is drawn the phase-two way.
                m_bErase = TRUE;
                DrawTrackerRect(&m_rect, clipTo, loop.dc(), window);
                m_phaseOne = 0;
                adjustRectOnLButtonDown(handle, &m_rect);
                m_bErase = FALSE;
                DrawTrackerRect(&m_rect, clipTo, loop.dc(), window);
                break;
            case WM_KEYDOWN:
                if (message.wParam == VK_RETURN) {
                    if (m_rect.IsRectEmpty()) {
                        POINT cursor{};
                        ::GetCursorPos(&cursor);
                        window->ScreenToClient(&cursor);
                        // Return on an empty rectangle places one of the default size at the
                        // pointer: a pointer at (30, 40) with defaults 0 to 100 and 0 to 50 gives
                        // 30, 40, 130, 90. Marking it as moved keeps the end from restoring the
                        // start.
                        m_rect = CRect(cursor.x, cursor.y, cursor.x + (m_defaultRight - m_defaultLeft),
                                       cursor.y + (m_defaultBottom - m_defaultTop));
                        loop.moved = true;
                    }
                    going = false;
                } else if (message.wParam == VK_ESCAPE) {
                    giveUp();
                    going = false;
                } else {
                    CPoint cursor;
                    if (!handleArrowKey(static_cast<UINT>(message.wParam), cursor)) {
                        giveUp();
                        going = false;
                    }
                }
                break;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
                break;
            default:
                ::DispatchMessageW(&message);
                break;
            }
        }
        moved = loop.moved;
    }
    m_phaseOne = 0;
    if (!moved)
        m_rect = start;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    return m_rect != start;
}

} // namespace KXLib300
