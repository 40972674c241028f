// The icon, remembered rectangle, tracking limits and background of resizable dialogs and sheets.
#include "dialogs/resize_placement.h"

#include "core/kxassert.h"

#include <kxframe/dc.h>

namespace KXLib300::resize {

namespace {

/// The icon that resizable windows show in their caption, from whichever resource module has it.
constexpr UINT kWindowIcon = 2;

} // namespace

void setBigIcon(CWnd& window)
{
    const wchar_t* name = MAKEINTRESOURCEW(kWindowIcon);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
    if (const HICON icon = module ? ::LoadIconW(module, name) : nullptr)
        window.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void prepareStoredPosition(CWnd& window, KXString& section, KXString& entry, const wchar_t* fallbackEntry)
{
    if (section.IsEmpty())
        section = kResizableDialogsSection;
    if (entry.IsEmpty()) {
        CString title;
        window.GetWindowText(title);
        entry = title.IsEmpty() && fallbackEntry ? CString(fallbackEntry) : title;
    }
    window.PostMessage(WM_SIZE, kApplyStoredPosition, 0);
    CRect stored;
    if (!KXDialogResizeInfo::LoadDialogPosition(section, entry, stored))
        return;
    CRect place;
    window.GetWindowRect(&place);
    window.MoveWindow(stored.left, stored.top, place.Width(), place.Height(), FALSE);
}

void applyStoredPosition(CWnd& window, const KXString& section, const KXString& entry, bool keepSize)
{
    CRect stored;
    if (KXDialogResizeInfo::LoadDialogPosition(section, entry, stored))
        window.SetWindowPos(nullptr, stored.left, stored.top, stored.Width(), stored.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | (keepSize ? SWP_NOSIZE : 0));
    window.ShowWindow(SW_SHOW);
}

namespace {

/// The window's rectangle on the screen; for a minimised window, the one it is restored to.
CRect restoredRect(const CWnd& window)
{
    CRect place;
    window.GetWindowRect(&place);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::IsIconic(window.m_hWnd) || !::GetWindowPlacement(window.m_hWnd, &placement))
        return place;
    // The restored rectangle of a window that is no tool window is in workspace coordinates, which begin at the work
    // area of its monitor.
    CRect restored(placement.rcNormalPosition);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!(window.GetExStyle() & WS_EX_TOOLWINDOW) &&
        ::GetMonitorInfoW(::MonitorFromWindow(window.m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        restored.OffsetRect(monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    return restored;
}

} // namespace

void storePosition(CWnd& window, const KXString& section, const KXString& entry, const CRect& initialRect)
{
    const CRect place = restoredRect(window);
    if (place != initialRect)
        KXDialogResizeInfo::StoreDialogPosition(section, entry, place);
}

void limitTracking(MINMAXINFO& limits, CSize minimumSize, CSize initialSize, bool allowX, bool allowY)
{
    limits.ptMinTrackSize = CPoint(minimumSize.cx, minimumSize.cy);
    if (!allowX)
        limits.ptMaxSize.x = limits.ptMaxTrackSize.x = initialSize.cx;
    if (!allowY)
        limits.ptMaxSize.y = limits.ptMaxTrackSize.y = initialSize.cy;
}

BOOL eraseAround(CDC& dc, KXDialogResizeInfo* items, const std::function<LRESULT()>& erase)
{
    const int saved = dc.SaveDC();
    KX_VERIFY_TEXT(saved != 0, "saveDCn");
    if (items)
        items->ExcludeItemRects(&dc);
    const auto result = static_cast<BOOL>(erase());
    if (saved)
        dc.RestoreDC(saved);
    return result;
}

} // namespace KXLib300::resize
