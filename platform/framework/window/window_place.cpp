// A window's relatives, text, style, place, drawing and scroll bars.
#include "window/thread_data.h"

namespace {

/// The next window up the line of parents and owners; the framework's owner of a permanent object counts first.
HWND parentOrOwner(HWND window)
{
    if (const CWnd* object = CWnd::FromHandlePermanent(window))
        if (const CWnd* owner = object->GetOwner(); owner && owner->m_hWnd != window)
            return owner->m_hWnd;
    if (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
        return ::GetParent(window);
    return ::GetWindow(window, GW_OWNER);
}

HWND findDescendant(HWND parent, int id, bool onlyPermanent)
{
    for (HWND child = ::GetTopWindow(parent); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id && (!onlyPermanent || CWnd::FromHandlePermanent(child)))
            return child;
        if (const HWND found = findDescendant(child, id, onlyPermanent))
            return found;
    }
    return nullptr;
}

} // namespace

void CWnd::SetOwner(CWnd* owner)
{
    m_hWndOwner = afx::handleOf(owner);
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    for (HWND next = parentOrOwner(top); next; next = parentOrOwner(top))
        top = next;
    return FromHandle(top);
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    return FromHandle(findDescendant(m_hWnd, id, onlyPermanent));
}

void CWnd::GetWindowText(CString& text) const
{
    text = afx::windowText(m_hWnd);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text = afx::windowText(::GetDlgItem(m_hWnd, id));
    return text.GetLength();
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(afx::handleOf(font)), redraw);
}

namespace {

BOOL modifyLong(HWND window, int index, DWORD remove, DWORD add, UINT positionFlags)
{
    const auto before = static_cast<DWORD>(::GetWindowLongW(window, index));
    const DWORD after = (before & ~remove) | add;
    if (before == after)
        return FALSE;
    ::SetWindowLongW(window, index, static_cast<LONG>(after));
    if (positionFlags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | positionFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT positionFlags)
{
    return modifyLong(m_hWnd, GWL_STYLE, remove, add, positionFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT positionFlags)
{
    return modifyLong(m_hWnd, GWL_EXSTYLE, remove, add, positionFlags);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int width, int height, UINT flags)
{
    return ::SetWindowPos(m_hWnd, afx::handleOf(after), x, y, width, height, flags);
}

void CWnd::CenterWindow(CWnd* other)
{
    const DWORD style = GetStyle();
    HWND center = afx::handleOf(other);
    if (!center)
        center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    CRect area;
    CRect around;
    CRect mine;
    ::GetWindowRect(m_hWnd, &mine);
    if (style & WS_CHILD) {
        const HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        // Centring on the parent means on its client area; on a sibling, on the whole of it.
        if (center && center != parent) {
            ::GetWindowRect(center, &around);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&around), 2);
        } else {
            around = area;
        }
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&mine), 2);
    } else {
        // A hidden or minimised owner is no place to centre on; the work area of its monitor is.
        if (center && (!::IsWindowVisible(center) || ::IsIconic(center)))
            center = nullptr;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        area = monitor.rcWork;
        if (center)
            ::GetWindowRect(center, &around);
        else
            around = area;
    }

    const CPoint middle = around.CenterPoint();
    int x = middle.x - mine.Width() / 2;
    int y = middle.y - mine.Height() / 2;
    x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - mine.Width()));
    y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - mine.Height()));
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::CalcWindowRect(RECT* rect, UINT adjustType)
{
    DWORD exStyle = GetExStyle();
    if (adjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(rect, GetStyle(), FALSE, exStyle);
    if (adjustType == adjustOutside) {
        if (GetStyle() & WS_VSCROLL)
            rect->right += ::GetSystemMetrics(SM_CXVSCROLL);
        if (GetStyle() & WS_HSCROLL)
            rect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    }
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

BOOL CWnd::RedrawWindow(const RECT* rect, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const
{
    info->cbSize = sizeof *info;
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

void CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw)
{
    info->cbSize = sizeof *info;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
}

int CWnd::GetScrollLimit(int bar) const
{
    SCROLLINFO info{};
    if (!GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    const int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
    return std::max(info.nMin, info.nMax - page);
}
