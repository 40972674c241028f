// The engine that moves a window's registered controls, and the remembered positions in the profile.
#include <kxlib/kxsizedlg.h>
#include <kxlib/winutil.h>

#include <kxframe/dc.h>

#include "core/kxassert.h"

#include <algorithm>
#include <cwchar>

namespace KXLib300 {

namespace {

/// The whole amount of a share of a growth, cut toward zero.
int share(int growth, double fraction)
{
    // The cut is toward zero for a shrinking window as well: 5 * 0.5 gives 2 and -5 * 0.5 gives
    // -2.
    return static_cast<int>(growth * fraction);
}

/// The rectangle of a child in the owner's client coordinates.
CRect rectIn(HWND owner, HWND child)
{
    // A RECT is laid out as two POINTs, so one call maps both corners from the screen to the
    // owner. With a count of exactly two the system also keeps left and right in order for a
    // mirrored owner.
    CRect place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

/// Shifts `rect` into `area` keeping its size; the left and top edges win for one that is too large.
void keepInside(CRect& rect, const CRect& area)
{
    // The far edge is corrected before the near one, which makes the near edge win. In an area
    // from 0 to 1000, a rect from 200 to 1400 first goes to -200..1000 and then to 0..1200, so its
    // top-left corner stays reachable.
    if (rect.right > area.right)
        rect.OffsetRect(area.right - rect.right, 0);
    if (rect.left < area.left)
        rect.OffsetRect(area.left - rect.left, 0);
    if (rect.bottom > area.bottom)
        rect.OffsetRect(0, area.bottom - rect.bottom);
    if (rect.top < area.top)
        rect.OffsetRect(0, area.top - rect.top);
}

/// The work area of the monitor nearest to the centre of `rect`.
CRect workAreaNear(const CRect& rect)
{
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless cbSize is filled in first.
    monitor.cbSize = sizeof monitor;
    // On failure the primary monitor's work area is written to the same field, so the return below
    // serves both cases.
    if (!::GetMonitorInfoW(::MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &monitor))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    return monitor.rcWork;
}

} // namespace

// ---- one control ----

KXCtrlItemState::KXCtrlItemState(HWND window, UINT controlId, const CRect& initialRect, double xSize, double ySize,
                                 double xMove, double yMove, KXBool exclude)
    : window(window),
      controlId(controlId),
      initialRect(initialRect),
      currentRect(initialRect),
      xSize(xSize),
      ySize(ySize),
      xMove(xMove),
      yMove(yMove),
      exclude(exclude)
{}

// Computed from initialRect and not from currentRect, so repeated sizing does not pile up rounding
// errors. For a growth of 5 with xSize and xMove both 0.5, left moves by 2 and right by 5; cutting
// the two shares separately would move right by only 4.
CRect KXCtrlItemState::movedRect(CSize growth) const
{
    // Right and bottom cut the sum once, so that a half share of size and a half share of move add up whole.
    return {initialRect.left + share(growth.cx, xMove), initialRect.top + share(growth.cy, yMove),
            initialRect.right + static_cast<int>(growth.cx * xSize + growth.cx * xMove),
            initialRect.bottom + static_cast<int>(growth.cy * ySize + growth.cy * yMove)};
}

// ---- the engine ----

KXDialogResizeInfo::KXDialogResizeInfo() = default;

KXDialogResizeInfo::~KXDialogResizeInfo() = default;

// Needed before controls are registered. Passing the same object with an unchanged handle keeps
// the items.
void KXDialogResizeInfo::SetOwnerWindow(CWnd* window)
{
    if (!KX_VERIFY_TEXT(window != nullptr, "pWnd"))
        return;
    // A window made again for the same object starts without the registrations of the one before.
    if (window != pOwnerWindow || window->m_hWnd != m_ownerHandle)
        m_items.clear();
    pOwnerWindow = window;
    m_ownerHandle = window->m_hWnd;
}

// For the calls that require an owner. UpdateResizeInfo and ExcludeItemRects test the same
// condition quietly, so they may run before the window exists.
bool KXDialogResizeInfo::hasOwner() const
{
    return KX_VERIFY_TEXT(pOwnerWindow != nullptr && pOwnerWindow->m_hWnd, "pOwnerWindow");
}

// An item with a window is bound to that handle; one without is looked up by id at each call, so
// it also finds a control created anew under that id. The caller must have checked the owner,
// which is dereferenced here.
HWND KXDialogResizeInfo::handleOf(const KXCtrlItemState& item) const
{
    if (item.window)
        return ::IsWindow(item.window) ? item.window : nullptr;
    return ::GetDlgItem(pOwnerWindow->m_hWnd, static_cast<int>(item.controlId));
}

// The control's place at this moment becomes its starting place, so growths given to Resize must
// count from the owner's size at the time of this call. An id the owner lacks is ignored, and one
// registered twice gets two items.
void KXDialogResizeInfo::AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude)
{
    if (!hasOwner())
        return;
    const HWND control = ::GetDlgItem(pOwnerWindow->m_hWnd, static_cast<int>(id));
    if (!control)
        return;
    // The null window marks the item as one found by id, which handleOf and searchItem rely on.
    m_items.push_back(std::make_unique<KXCtrlItemState>(nullptr, id, rectIn(pOwnerWindow->m_hWnd, control), xSize,
                                                        ySize, xMove, yMove, exclude));
}

void KXDialogResizeInfo::AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove,
                                    KXBool exclude, const CRect* initialRect)
{
    if (!hasOwner() || !window || !window->m_hWnd)
        return;
    const CRect current = rectIn(pOwnerWindow->m_hWnd, window->m_hWnd);
    auto item = std::make_unique<KXCtrlItemState>(window->m_hWnd, 0, initialRect ? *initialRect : current, xSize, ySize,
                                                  xMove, yMove, exclude);
    // The constructor set both rectangles to the starting place. A caller's own initialRect may
    // differ from where the control stands, and ExcludeItemRects needs the real place even before
    // the first Resize.
    item->currentRect = current;
    m_items.push_back(std::move(item));
}

void KXDialogResizeInfo::RemoveControl(CWnd* window)
{
    if (!hasOwner() || !window || !window->m_hWnd)
        return;
    // Comparing resolved handles finds items registered by id as well as by window. Only the first
    // match goes.
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const auto& item) { return handleOf(*item) == window->m_hWnd; });
    if (found != m_items.end())
        m_items.erase(found);
}

void KXDialogResizeInfo::ModifyControl(UINT id, const CRect& initialRect, double xSize, double ySize, double xMove,
                                       double yMove, KXBool exclude)
{
    if (!hasOwner())
        return;
    const HWND control = ::GetDlgItem(pOwnerWindow->m_hWnd, static_cast<int>(id));
    // Only items registered by id are found; one registered by window is left unchanged.
    KXCtrlItemState* item = control ? searchItem(id) : nullptr;
    if (!item)
        return;
    item->initialRect = initialRect;
    item->currentRect = rectIn(pOwnerWindow->m_hWnd, control);
    item->xSize = xSize;
    item->ySize = ySize;
    item->xMove = xMove;
    item->yMove = yMove;
    item->exclude = exclude;
}

KXBool KXDialogResizeInfo::GetControlInitRect(UINT id, CRect& rect)
{
    const KXCtrlItemState* item = searchItem(id);
    if (!item)
        return FALSE;
    // The starting place, not the present one; `rect` stays untouched when the id is not
    // registered.
    rect = item->initialRect;
    return TRUE;
}

// The item stays owned by m_items. The pointer survives further registrations, but not the item's
// removal or a change of owner.
KXCtrlItemState* KXDialogResizeInfo::searchItem(UINT id)
{
    if (!hasOwner())
        return nullptr;
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const auto& item) { return !item->window && item->controlId == id; });
    return found == m_items.end() ? nullptr : found->get();
}

CWnd* KXDialogResizeInfo::GetItemWindow(const KXCtrlItemState* item)
{
    if (!hasOwner() || !item)
        return nullptr;
    return CWnd::FromHandle(handleOf(*item));
}

// Makes the present places the new starting places, so later growths must count from the owner's
// size at this call. Items whose control is missing keep their old rectangles.
void KXDialogResizeInfo::UpdateResizeInfo()
{
    if (!pOwnerWindow || !pOwnerWindow->m_hWnd)
        return;
    for (const auto& item : m_items)
        if (const HWND control = handleOf(*item))
            item->initialRect = item->currentRect = rectIn(pOwnerWindow->m_hWnd, control);
}

// `growth` is the total since the starting places, not the step since the last call. A left edge
// at 10 with xMove 1 goes to 40 for a growth of 30, then to 60 for 50; had the first call rebased,
// the second would give 90.
void KXDialogResizeInfo::Resize(CSize growth, KXBool rebase)
{
    if (!hasOwner())
        return;
    HDWP deferral = ::BeginDeferWindowPos(static_cast<int>(m_items.size()));
    for (const auto& item : m_items) {
        const CRect moved = item->movedRect(growth);
        // A control destroyed since it was registered is skipped: it would void the moves of all the others.
        const HWND control = handleOf(*item);
        // The call may return another handle, or null on failure, so its result must replace the
        // old one. The moves take effect together in EndDeferWindowPos.
        if (deferral && control)
            deferral = ::DeferWindowPos(deferral, control, nullptr, moved.left, moved.top, moved.Width(),
                                        moved.Height(), SWP_NOZORDER);
        item->currentRect = moved;
        if (rebase)
            item->initialRect = moved;
    }
    if (deferral)
        ::EndDeferWindowPos(deferral);
}

void KXDialogResizeInfo::ExcludeItemRects(CDC* dc)
{
    if (!dc || !pOwnerWindow || !pOwnerWindow->m_hWnd)
        return;
    for (const auto& item : m_items) {
        const HWND control = handleOf(*item);
        // Hidden controls are not cut out, so the background is still painted where they stand.
        if (item->exclude && control && ::IsWindowVisible(control))
            dc->ExcludeClipRect(&item->currentRect);
    }
}

// ---- remembered positions ----

KXBool KXDialogResizeInfo::LoadDialogPosition(const KXString& section, const KXString& entry, CRect& rect)
{
    if (section.IsEmpty() || entry.IsEmpty())
        return FALSE;
    const CString stored = GetAppProfileString(section, entry, L"");
    if (!stored.IsEmpty())
        swscanf(stored, L"%d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom);
    // With nothing stored, `rect` is still what the caller passed, so a null one ends here.
    if (rect.IsRectNull())
        return FALSE;
    // The monitor of the stored place may be gone or smaller by now.
    keepInside(rect, workAreaNear(rect));
    return TRUE;
}

KXBool KXDialogResizeInfo::StoreDialogPosition(const KXString& section, const KXString& entry, const CRect& rect)
{
    if (section.IsEmpty() || entry.IsEmpty())
        return FALSE;
    // The order and the commas must match what LoadDialogPosition scans.
    const CString text = CString::Formatted(L"%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    return WriteAppProfileString(section, entry, text) ? TRUE : FALSE;
}

} // namespace KXLib300
