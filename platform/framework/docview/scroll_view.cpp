// Scroll views: the content's size, the bars that show where the window is in it, and scrolling by bar or by call.
#include <kxframe/dc.h>
#include <kxframe/scroll_view.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

// clang-format off
BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr UINT kNoBar = 0xFF;

CSize barSizes()
{
    return {::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL)};
}

/// Where a bar's code moves its position: `line` and `page` are the steps, `limit` the last position.
int newPosition(UINT code, int current, int line, int page, int limit, UINT thumb)
{
    switch (code) {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return limit;
    case SB_LINEUP:
        return current - line;
    case SB_LINEDOWN:
        return current + line;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return static_cast<int>(thumb);
    default:
        return current;
    }
}

} // namespace

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    // Content in other mappings would need a device context to measure; the library's views always scroll pixels.
    m_nMapMode = mapMode == MM_TEXT ? mapMode : MM_TEXT;
    m_totalLog = total;
    m_totalDev = total;
    m_pageDev = page;
    m_lineDev = line;
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = std::max<LONG>(m_pageDev.cx / 10, 1);
    if (m_lineDev.cy == 0)
        m_lineDev.cy = std::max<LONG>(m_pageDev.cy / 10, 1);
    if (m_hWnd)
        UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const
{
    return {GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)};
}

void CScrollView::ScrollToPosition(POINT position)
{
    const CPoint now = GetScrollPosition();
    OnScrollBy(CSize(position.x - now.x, position.y - now.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc)
{
    dc->SetMapMode(MM_TEXT);
    // A printed page starts at the content's origin, wherever the window is scrolled to.
    const CPoint position = dc->IsPrinting() ? CPoint(0, 0) : GetScrollPosition();
    dc->SetViewportOrg(-position.x, -position.y);
    CView::OnPrepareDC(dc);
}

BOOL CScrollView::GetTrueClientSize(CSize& size, CSize& barSize)
{
    CRect client;
    GetClientRect(&client);
    size = client.Size();
    barSize = barSizes();
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
        size.cx += barSize.cx;
    if (style & WS_HSCROLL)
        size.cy += barSize.cy;
    return size.cx > barSize.cx && size.cy > barSize.cy;
}

void CScrollView::UpdateBars()
{
    if (m_insideUpdate || !m_hWnd)
        return;
    m_insideUpdate = true;
    CSize client;
    CSize bars;
    GetTrueClientSize(client, bars);
    // A bar along one axis takes room from the other, which may then need its own.
    bool horizontal = m_totalDev.cx > client.cx;
    bool vertical = m_totalDev.cy > client.cy;
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = m_totalDev.cx > client.cx - (vertical ? bars.cx : 0);
        vertical = m_totalDev.cy > client.cy - (horizontal ? bars.cy : 0);
    }
    const CSize visible(client.cx - (vertical ? bars.cx : 0), client.cy - (horizontal ? bars.cy : 0));
    const CPoint before = GetScrollPosition();
    const CPoint after(horizontal ? std::clamp<LONG>(before.x, 0, std::max<LONG>(m_totalDev.cx - visible.cx, 0)) : 0,
                       vertical ? std::clamp<LONG>(before.y, 0, std::max<LONG>(m_totalDev.cy - visible.cy, 0)) : 0);
    auto setBar = [this](int bar, bool shown, LONG total, LONG page, LONG position) {
        SCROLLINFO info{sizeof info,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        shown ? total - 1 : 0,
                        shown ? static_cast<UINT>(std::max<LONG>(page, 0)) : 0,
                        shown ? position : 0,
                        0};
        SetScrollInfo(bar, &info, TRUE);
    };
    setBar(SB_HORZ, horizontal, m_totalDev.cx, visible.cx, after.x);
    setBar(SB_VERT, vertical, m_totalDev.cy, visible.cy, after.y);
    if (after != before)
        ::ScrollWindow(m_hWnd, before.x - after.x, before.y - after.y, nullptr, nullptr);
    m_insideUpdate = false;
}

void CScrollView::OnSize(UINT type, int width, int height)
{
    CView::OnSize(type, width, height);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT code, UINT position, CScrollBar*)
{
    OnScroll(MAKEWORD(code, kNoBar), position, TRUE);
}

void CScrollView::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    OnScroll(MAKEWORD(kNoBar, code), position, TRUE);
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT position, BOOL doScroll)
{
    const CPoint now = GetScrollPosition();
    const UINT horizontal = LOBYTE(scrollCode);
    const UINT vertical = HIBYTE(scrollCode);
    const int x = horizontal == kNoBar
                      ? now.x
                      : newPosition(horizontal, now.x, m_lineDev.cx, m_pageDev.cx, GetScrollLimit(SB_HORZ), position);
    const int y = vertical == kNoBar
                      ? now.y
                      : newPosition(vertical, now.y, m_lineDev.cy, m_pageDev.cy, GetScrollLimit(SB_VERT), position);
    return OnScrollBy(CSize(x - now.x, y - now.y), doScroll);
}

BOOL CScrollView::OnScrollBy(CSize size, BOOL doScroll)
{
    const DWORD style = GetStyle();
    const CPoint now = GetScrollPosition();
    const CPoint target((style & WS_HSCROLL) ? std::clamp<LONG>(now.x + size.cx, 0, GetScrollLimit(SB_HORZ)) : now.x,
                        (style & WS_VSCROLL) ? std::clamp<LONG>(now.y + size.cy, 0, GetScrollLimit(SB_VERT)) : now.y);
    if (target == now)
        return FALSE;
    if (doScroll) {
        if (target.x != now.x)
            SetScrollPos(SB_HORZ, target.x);
        if (target.y != now.y)
            SetScrollPos(SB_VERT, target.y);
        ::ScrollWindow(m_hWnd, now.x - target.x, now.y - target.y, nullptr, nullptr);
    }
    return TRUE;
}
