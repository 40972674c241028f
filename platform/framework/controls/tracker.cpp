// The rectangle tracker: handles, hit-testing, drawing and the tracking loop.
#include <kxframe/tracker.h>

#include <kxframe/module_state.h>
#include <kxframe/resource_ids.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kDefaultHandleSize = 6;

CRect normalised(const CRect& rect)
{
    CRect copy = rect;
    copy.NormalizeRect();
    return copy;
}

/// The message loop of a tracking step ends for one of these reasons.
enum class LoopEnd
{
    accepted,
    cancelled,
};

/// Every other pixel, for drag feedback that shows what lies under it.
CBitmap& halftonePattern()
{
    static constexpr WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    static CBitmap pattern;
    if (!pattern.GetSafeHandle())
        pattern.Attach(::CreateBitmap(8, 8, 1, 1, rows));
    return pattern;
}

} // namespace

namespace afx {

HCURSOR trackerCursor(int handle)
{
    static constexpr std::array<UINT, 10> ids{
        AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNS,
        AFX_IDC_TRACKWE,   AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,   AFX_IDC_TRACK4WAY, AFX_IDC_MOVE4WAY};
    static std::array<HCURSOR, 10> cursors{};
    if (handle < 0 || handle >= static_cast<int>(ids.size()))
        return nullptr;
    if (!cursors[handle]) {
        const wchar_t* name = MAKEINTRESOURCEW(ids[handle]);
        cursors[handle] = ::LoadCursorW(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
    }
    return cursors[handle];
}

} // namespace afx

void CRectTracker::construct()
{
    m_nHandleSize = kDefaultHandleSize;
    m_sizeMin = CSize(kDefaultHandleSize * 2, kDefaultHandleSize * 2);
}

CRectTracker::CRectTracker(const RECT* rect, UINT style)
{
    construct();
    m_rect = *rect;
    m_nStyle = style;
}

int CRectTracker::GetHandleSize(const RECT* rect) const
{
    const CRect area = normalised(rect ? CRect(*rect) : m_rect);
    int size = m_nHandleSize;
    if (!(m_nStyle & resizeOutside)) {
        // Handles inside a small rectangle would cover it; they shrink to a third of its shorter side.
        size = std::min(size, std::max(1, std::min(area.Width(), area.Height()) / 3));
    }
    return size;
}

UINT CRectTracker::GetHandleMask() const
{
    // Side handles of a rectangle too small to hold three of them are left out.
    UINT mask = 0x0F;
    const CRect area = normalised(m_rect);
    const int size = m_nHandleSize * 3;
    if (area.Width() > size)
        mask |= 0x50;
    if (area.Height() > size)
        mask |= 0xA0;
    return mask;
}

void CRectTracker::GetTrueRect(RECT* rect) const
{
    CRect area = normalised(m_rect);
    if (m_nStyle & (resizeOutside | hatchedBorder))
        area.InflateRect(GetHandleSize() - 1, GetHandleSize() - 1);
    if (m_nStyle & (solidLine | dottedLine))
        area.InflateRect(1, 1);
    *rect = area;
}

void CRectTracker::GetHandleRect(int handle, RECT* rect) const
{
    const CRect area = normalised(m_rect);
    const int size = GetHandleSize();
    const bool outside = (m_nStyle & resizeOutside) != 0;
    // Where the handle starts along one edge: before or after the edge, or centred on the middle.
    auto start = [&](int low, int high, int where) {
        if (where < 0)
            return outside ? low - size : low;
        if (where > 0)
            return outside ? high : high - size;
        return low + (high - low - size) / 2;
    };
    static constexpr std::array<std::pair<int, int>, 8> places{
        {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    if (handle < 0 || handle >= 8) {
        *rect = area;
        return;
    }
    const int x = start(area.left, area.right, places[handle].first);
    const int y = start(area.top, area.bottom, places[handle].second);
    *rect = CRect(x, y, x + size, y + size);
}

int CRectTracker::HitTestHandles(CPoint point) const
{
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int handle = 0; handle < 8; ++handle) {
            CRect box;
            GetHandleRect(handle, &box);
            if ((mask & (1u << handle)) && box.PtInRect(point))
                return handle;
        }
    }
    CRect area;
    if (m_nStyle & hatchedBorder)
        GetTrueRect(&area);
    else
        area = normalised(m_rect);
    return area.PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::HitTest(CPoint point) const
{
    return HitTestHandles(point);
}

int CRectTracker::NormalizeHit(int handle) const
{
    if (handle < 0 || handle >= 8)
        return handle;
    static constexpr std::array<int, 8> acrossX{1, 0, 3, 2, 4, 7, 6, 5};
    static constexpr std::array<int, 8> acrossY{3, 2, 1, 0, 6, 5, 4, 7};
    if (m_rect.Width() < 0)
        handle = acrossX[handle];
    if (m_rect.Height() < 0)
        handle = acrossY[handle];
    return handle;
}

void CRectTracker::GetModifyPointers(int handle, LONG** x, LONG** y, int* offsetX, int* offsetY)
{
    LONG* const xs[9] = {&m_rect.left,  &m_rect.right, &m_rect.right, &m_rect.left, nullptr,
                         &m_rect.right, nullptr,       &m_rect.left,  &m_rect.left};
    LONG* const ys[9] = {&m_rect.top, &m_rect.top,    &m_rect.bottom, &m_rect.bottom, &m_rect.top,
                         nullptr,     &m_rect.bottom, nullptr,        &m_rect.top};
    *x = xs[handle];
    *y = ys[handle];
    if (offsetX)
        *offsetX = *x ? **x : 0;
    if (offsetY)
        *offsetY = *y ? **y : 0;
}

void CRectTracker::AdjustRect(int, RECT*) {}

void CRectTracker::OnChangedRect(const CRect&) {}

void CRectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window)
{
    CRect area = normalised(CRect(*rect));
    if (clipTo)
        ::MapWindowPoints(window->m_hWnd, clipTo->m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    CSize size(0, 0);
    if (!m_bFinalErase) {
        size = CSize(1, 1);
        if (m_nStyle & hatchedBorder) {
            const int thick = std::max(1, GetHandleSize(&area) - 1);
            size = CSize(thick, thick);
            area.InflateRect(thick, thick);
        }
    }
    if (m_bFinalErase || !m_bErase) {
        CBrush pattern;
        pattern.CreatePatternBrush(&halftonePattern());
        const bool first = m_sizeLast.cx == 0 && m_sizeLast.cy == 0;
        dc->DrawDragRect(&area, size, first ? nullptr : &m_rectLast, m_sizeLast, &pattern);
    }
    m_rectLast = area;
    m_sizeLast = size;
}

BOOL CRectTracker::Track(CWnd* window, CPoint point, BOOL allowInvert, CWnd* clipTo)
{
    const int handle = HitTestHandles(point);
    if (handle < 0)
        return FALSE;
    m_bAllowInvert = allowInvert;
    return TrackHandle(NormalizeHit(handle), window, point, clipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert)
{
    m_bAllowInvert = allowInvert;
    m_rect = CRect(point, point);
    return TrackHandle(hitBottomRight, window, point, nullptr);
}

namespace {

/// The device context that a tracking loop draws its feedback on, released at the end.
class TrackingDC
{
public:
    TrackingDC(CWnd* window, CWnd* clipTo)
        : m_window(clipTo ? clipTo->m_hWnd : window->m_hWnd),
          m_dc(clipTo ? ::GetDCEx(m_window, nullptr, DCX_CACHE) : ::GetDC(m_window))
    {
        m_wrapper.Attach(m_dc);
    }
    ~TrackingDC()
    {
        m_wrapper.Detach();
        if (m_dc)
            ::ReleaseDC(m_window, m_dc);
    }
    CDC* get() { return m_dc ? &m_wrapper : nullptr; }

private:
    HWND m_window;
    HDC m_dc;
    CDC m_wrapper;
};

} // namespace

BOOL CRectTracker::TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo)
{
    if (handle < 0 || handle > hitMiddle || ::GetCapture())
        return FALSE;
    const CRect before = m_rect;
    const int width = m_rect.Width(), height = m_rect.Height();
    window->SetCapture();
    window->UpdateWindow();
    if (clipTo)
        clipTo->UpdateWindow();

    LONG *x = nullptr, *y = nullptr;
    int offsetX = 0, offsetY = 0;
    GetModifyPointers(handle, &x, &y, &offsetX, &offsetY);
    offsetX = point.x - offsetX;
    offsetY = point.y - offsetY;

    TrackingDC drawing(window, clipTo);
    m_sizeLast = CSize(0, 0);
    m_rectLast.SetRectEmpty();
    m_bErase = FALSE;
    m_bFinalErase = FALSE;
    bool drawn = false;
    LoopEnd end = LoopEnd::cancelled;
    for (;;) {
        MSG message;
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit belongs to the loop outside this one: tracking is cancelled and the quit goes on.
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (::GetCapture() != window->m_hWnd)
            break;
        switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const CRect old = m_rect;
            const CPoint at(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
            if (x)
                *x = at.x - offsetX;
            if (y)
                *y = at.y - offsetY;
            if (handle == hitMiddle) {
                m_rect.right = m_rect.left + width;
                m_rect.bottom = m_rect.top + height;
            } else if (!m_bAllowInvert) {
                if (x == &m_rect.left)
                    m_rect.left = std::min<int>(m_rect.left, m_rect.right - m_sizeMin.cx);
                if (x == &m_rect.right)
                    m_rect.right = std::max<int>(m_rect.right, m_rect.left + m_sizeMin.cx);
                if (y == &m_rect.top)
                    m_rect.top = std::min<int>(m_rect.top, m_rect.bottom - m_sizeMin.cy);
                if (y == &m_rect.bottom)
                    m_rect.bottom = std::max<int>(m_rect.bottom, m_rect.top + m_sizeMin.cy);
            }
            AdjustRect(handle, &m_rect);
            m_bErase = message.message == WM_LBUTTONUP;
            if (m_rect != old || !drawn) {
                if (drawing.get())
                    DrawTrackerRect(&m_rect, clipTo, drawing.get(), window);
                drawn = drawn || !m_bErase;
                if (m_rect != old)
                    OnChangedRect(old);
            }
            if (message.message == WM_LBUTTONUP) {
                end = LoopEnd::accepted;
                goto finished;
            }
            break;
        }
        case WM_KEYDOWN:
            if (message.wParam == VK_ESCAPE)
                goto finished;
            break;
        case WM_RBUTTONDOWN:
            goto finished;
        default:
            ::DispatchMessageW(&message);
            break;
        }
    }
finished:
    if (drawn && drawing.get()) {
        m_bFinalErase = TRUE;
        DrawTrackerRect(&m_rect, clipTo, drawing.get(), window);
        m_bFinalErase = FALSE;
    }
    if (::GetCapture() == window->m_hWnd)
        ::ReleaseCapture();
    if (end == LoopEnd::cancelled)
        m_rect = before;
    return m_rect != before;
}
