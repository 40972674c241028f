// The list box that selects by itself and starts drags.
#include <kxlib/kxddlist.h>

#include "core/kxassert.h"

#include <algorithm>
#include <cstdlib>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXDDListBox, KXHSLBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The mouse must move further than this, either way, before a press becomes a drag.
constexpr int kDragDistance = 3;
/// Page Up and Page Down move this many items.
constexpr int kPageStep = 5;

bool shiftHeld()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}

} // namespace

bool KXDDListBox::multipleSelection() const
{
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int KXDDListBox::indexFromPoint(CPoint point) const
{
    KX_ASSERT((GetStyle() & (LBS_MULTICOLUMN | LBS_OWNERDRAWVARIABLE)) == 0);
    const int top = GetTopIndex();
    const int height = GetItemHeight(0);
    if (top == LB_ERR || height <= 0 || point.y < 0)
        return -1;
    const int index = top + point.y / height;
    return index < GetCount() ? index : -1;
}

void KXDDListBox::notifySelectionChange()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void KXDDListBox::updateSelection(int index, UINT nFlags, CPoint)
{
    if (!multipleSelection()) {
        SetCurSel(index);
    } else if (nFlags & MK_CONTROL) {
        SetSel(index, GetSel(index) <= 0);
    } else {
        SetSel(-1, FALSE);
        if (nFlags & MK_SHIFT) {
            SelItemRange(TRUE, std::min(m_anchor, index), std::max(m_anchor, index));
        } else {
            SetSel(index, TRUE);
            m_anchor = index;
        }
    }
    notifySelectionChange();
}

void KXDDListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int index = indexFromPoint(point);
    if (index == -1)
        return;
    SetCapture();
    m_buttonDown = TRUE;
    m_pressPoint = point;
    // A press on a selected item may start dragging the whole selection, so the click waits for the release.
    m_deferredUpdate = GetSel(index) > 0;
    if (!m_deferredUpdate)
        updateSelection(index, nFlags, point);
}

void KXDDListBox::OnMouseMove(UINT, CPoint point)
{
    if (!m_buttonDown)
        return;
    if (std::abs(point.x - m_pressPoint.x) <= kDragDistance && std::abs(point.y - m_pressPoint.y) <= kDragDistance)
        return;
    m_buttonDown = FALSE;
    ::ReleaseCapture();
    beginDrag();
}

void KXDDListBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_buttonDown)
        return;
    if (m_deferredUpdate) {
        if (const int index = indexFromPoint(point); index != -1)
            updateSelection(index, nFlags, point);
    }
    m_deferredUpdate = FALSE;
    m_buttonDown = FALSE;
    ::ReleaseCapture();
}

void KXDDListBox::OnKeyDown(UINT key, UINT, UINT)
{
    const int last = GetCount() - 1;
    bool handled = false;
    if (last >= 0) {
        if (!multipleSelection())
            handled = singleKey(key, last);
        else if (shiftHeld())
            handled = shiftedKey(key, GetCaretIndex(), last);
        else
            handled = plainMultipleKey(key, GetCaretIndex(), last);
    }
    if (!handled)
        Default();
}

/// Grows or shrinks the selection from the caret. Returns false for a key that gets the list box's own handling.
bool KXDDListBox::shiftedKey(UINT key, int caret, int last)
{
    switch (key) {
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT: {
        const bool justSelected = GetSel(caret) <= 0;
        if (justSelected)
            SetSel(caret, TRUE);
        const bool up = key == VK_UP || key == VK_LEFT;
        if (caret == (up ? 0 : last)) {
            if (justSelected)
                notifySelectionChange();
            return true;
        }
        const int target = up ? caret - 1 : caret + 1;
        if (GetSel(target) > 0)
            SetSel(caret, FALSE);
        else
            SetSel(target, TRUE);
        SetCaretIndex(target);
        m_anchor = target;
        break;
    }
    case VK_HOME:
        if (caret == 0)
            return true;
        SetSel(-1, FALSE);
        SelItemRange(TRUE, 0, caret);
        break;
    case VK_END:
        if (caret == last)
            return true;
        SetSel(-1, FALSE);
        SelItemRange(TRUE, caret, last);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int target = key == VK_PRIOR ? std::max(caret - kPageStep, 0) : std::min(caret + kPageStep, last);
        SelItemRange(TRUE, std::min(caret, target), std::max(caret, target));
        SetSel(target, TRUE);
        SetCaretIndex(target);
        m_anchor = target;
        break;
    }
    default:
        return false;
    }
    notifySelectionChange();
    return true;
}

bool KXDDListBox::plainMultipleKey(UINT key, int caret, int last)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        SetSel(-1, FALSE);
        const bool up = key == VK_UP;
        // At the end of the list nothing stays selected.
        if (caret != (up ? 0 : last)) {
            const int target = up ? caret - 1 : caret + 1;
            SetSel(target, TRUE);
            SetCaretIndex(target);
            m_anchor = target;
        }
        notifySelectionChange();
        return true;
    }
    case VK_HOME:
        m_anchor = 0;
        break;
    case VK_END:
        m_anchor = last;
        break;
    case VK_PRIOR:
        m_anchor = std::max(m_anchor - kPageStep, 0);
        break;
    case VK_NEXT:
        m_anchor = std::min(m_anchor + kPageStep, last);
        break;
    default:
        return false;
    }
    selectAnchorAlone();
    return true;
}

void KXDDListBox::selectAnchorAlone()
{
    SetSel(-1, FALSE);
    SetSel(m_anchor, TRUE);
    SetCaretIndex(m_anchor);
    notifySelectionChange();
}

bool KXDDListBox::singleKey(UINT key, int last)
{
    const int current = GetCurSel();
    int next = 0;
    switch (key) {
    case VK_UP:
        next = current <= 0 ? last : current - 1;
        break;
    case VK_DOWN:
        next = current < 0 || current >= last ? 0 : current + 1;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = last;
        break;
    case VK_PRIOR:
        next = std::max(current - kPageStep, 0);
        break;
    case VK_NEXT:
        next = std::min(current + kPageStep, last);
        break;
    default:
        return false;
    }
    SetCurSel(next);
    notifySelectionChange();
    return true;
}

} // namespace KXLib300
