// Multiple selection kept in the tree items' own selected bits.
#include <kxlib/treectrlex.h>

#include "core/kxassert.h"
#include "system/key_state.h"

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDINGW, &CTreeCtrlEx::OnItemExpanding)
    ON_NOTIFY_REFLECT_EX(TVN_BEGINLABELEDITW, &CTreeCtrlEx::OnLabelEditing)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, &CTreeCtrlEx::OnBeginDrag)
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The part of a notification's action that says expand, collapse or toggle.
constexpr UINT kExpandActions = 0x0003;

} // namespace

BOOL CTreeCtrlEx::Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id)
{
    afx::initCommonControls();
    return CWnd::CreateEx(exStyle, WC_TREEVIEWW, nullptr, style | WS_CHILD, rect, parent, id);
}

void CTreeCtrlEx::EnableMultiSelect()
{
    m_bIsAdvancedMode = true;
    m_bMultiSelect = TRUE;
}

BOOL CTreeCtrlEx::DeleteAllItems()
{
    return CTreeCtrl::DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrlEx::DeleteItem(HTREEITEM item)
{
    return CTreeCtrl::DeleteItem(item);
}

BOOL CTreeCtrlEx::IsItemHighlighted(HTREEITEM item) const
{
    return (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) ? TRUE : FALSE;
}

UINT CTreeCtrlEx::GetSelectedCount() const
{
    UINT count = 0;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item))
        ++count;
    return count;
}

HTREEITEM CTreeCtrlEx::GetFirstSelectedItem() const
{
    for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item))
        if (isSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetNextSelectedItem(HTREEITEM item) const
{
    for (item = GetNextVisibleItem(item); item; item = GetNextVisibleItem(item))
        if (isSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetPrevSelectedItem(HTREEITEM item) const
{
    for (item = GetPrevVisibleItem(item); item; item = GetPrevVisibleItem(item))
        if (isSelected(item))
            return item;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::GetLastSelectedItem() const
{
    HTREEITEM last = nullptr;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item))
        last = item;
    return last;
}

void CTreeCtrlEx::MultiSelectItem(HTREEITEM item)
{
    KX_ASSERT(m_bIsAdvancedMode);
    KX_ASSERT(item != nullptr);
    setSelected(item, true);
}

void CTreeCtrlEx::MultiUnSelectItem(HTREEITEM item)
{
    KX_ASSERT(m_bIsAdvancedMode);
    KX_ASSERT(item != nullptr);
    setSelected(item, false);
}

void CTreeCtrlEx::ClearSelection()
{
    const HTREEITEM caret = GetSelectedItem();
    for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item))
        if (item != caret && isSelected(item))
            setSelected(item, false);
}

BOOL CTreeCtrlEx::SelectItems(HTREEITEM from, HTREEITEM to)
{
    HTREEITEM first = GetRootItem();
    while (first && first != from && first != to)
        first = GetNextVisibleItem(first);
    if (!first)
        return FALSE;
    const HTREEITEM last = first == from ? to : from;
    ClearSelection();
    SelectItem(to);
    // A last item that was deleted or lies in a collapsed branch is never met: the range runs to the end.
    for (HTREEITEM item = first; item; item = GetNextVisibleItem(item)) {
        if (!isSelected(item))
            setSelected(item, true);
        if (item == last)
            break;
    }
    return TRUE;
}

void CTreeCtrlEx::notifyOnwerSelChanged(HTREEITEM item)
{
    if (CWnd* owner = GetOwner())
        owner->PostMessage(KXTN_SELCHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

void CTreeCtrlEx::OnLButtonDown(UINT keys, CPoint point)
{
    if (!m_bIsAdvancedMode) {
        Default();
        return;
    }
    m_bSuppressLabelEdit = FALSE;
    UINT flags = 0;
    const HTREEITEM hit = HitTest(point, &flags);
    if (GetEditControl() || !hit || !(flags & TVHT_ONITEM)) {
        Default();
        return;
    }
    m_bDragStarted = FALSE;
    if (m_bMultiSelect && (keys & (MK_SHIFT | MK_CONTROL))) {
        m_bSuppressLabelEdit = TRUE;
        if (keys & MK_SHIFT) {
            if (!m_hSelectAnchor)
                m_hSelectAnchor = GetSelectedItem();
            // With no caret either there is no start to range from, and a range from nothing would run to the end.
            if (!m_hSelectAnchor)
                m_hSelectAnchor = hit;
            SelectItems(m_hSelectAnchor, hit);
            UpdateWindow();
            Default();
            notifyOnwerSelChanged(hit);
        } else {
            ctrlClick(hit);
        }
        return;
    }
    plainClick(hit);
}

void CTreeCtrlEx::ctrlClick(HTREEITEM hit)
{
    const HTREEITEM caret = GetSelectedItem();
    const bool hitWasSelected = isSelected(hit);
    const bool caretWasSelected = caret && isSelected(caret);
    if (hit == caret) {
        if (hitWasSelected) {
            setSelected(hit, false);
            notifyOnwerSelChanged(hit);
            return;
        }
        SelectItem(nullptr);
    } else {
        setSelected(hit, true);
    }
    // The control moves the caret to the hit item and takes the selected bit off the old caret.
    Default();
    if (caret && caretWasSelected)
        setSelected(caret, true);
    setSelected(hit, isSelected(hit) && !hitWasSelected);
    m_hSelectAnchor = hit;
    notifyOnwerSelChanged(hit);
}

void CTreeCtrlEx::plainClick(HTREEITEM hit)
{
    const HTREEITEM caret = GetSelectedItem();
    const bool hitWasSelected = isSelected(hit);
    if (!hitWasSelected) {
        ClearSelection();
        if (hit != caret)
            SelectItem(nullptr);
        setSelected(hit, true);
    } else if (hit != caret) {
        // The whole selection must survive a drag that the click may start.
        SelectItem(nullptr);
        if (caret)
            setSelected(caret, true);
    }
    UpdateWindow();
    Default();
    if (!m_bDragStarted && hitWasSelected && hit != caret)
        ClearSelection();
    m_hSelectAnchor = GetSelectedItem();
}

HTREEITEM CTreeCtrlEx::nextInSubtree(HTREEITEM item, HTREEITEM top) const
{
    if (const HTREEITEM child = GetChildItem(item))
        return child;
    for (; item && item != top; item = GetParentItem(item))
        if (const HTREEITEM sibling = GetNextSiblingItem(item))
            return sibling;
    return nullptr;
}

HTREEITEM CTreeCtrlEx::nextVisible(HTREEITEM item, UINT key) const
{
    if (!item)
        return nullptr;
    return key == VK_UP ? GetPrevVisibleItem(item) : GetNextVisibleItem(item);
}

void CTreeCtrlEx::OnKeyDown(UINT key, UINT, UINT)
{
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (!m_bMultiSelect || !arrow) {
        Default();
        return;
    }
    const bool shift = isKeyDown(VK_SHIFT);
    const HTREEITEM caret = GetSelectedItem();
    if (key == VK_LEFT || key == VK_RIGHT) {
        Default();
        const HTREEITEM now = GetSelectedItem();
        if (now == caret)
            return;
        if (!shift)
            ClearSelection();
        else if (caret)
            setSelected(caret, key == VK_RIGHT);
        if (now)
            setSelected(now, true);
        m_hSelectAnchor = now;
        return;
    }
    if (isKeyDown(VK_CONTROL)) {
        Default();
        return;
    }
    const HTREEITEM next = nextVisible(caret, key);
    if (!shift) {
        ClearSelection();
        if (next)
            Default();
        const HTREEITEM now = GetSelectedItem();
        if (now) {
            KX_ASSERT(isSelected(now));
            setSelected(now, true);
        }
        m_hSelectAnchor = now;
        return;
    }
    if (next)
        shiftVertical(next);
    // The control never saw the key, so the parent learns of it here.
    NMTVKEYDOWN notice{};
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.hdr.code = TVN_KEYDOWN;
    notice.wVKey = static_cast<WORD>(key);
    notice.flags = 0;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void CTreeCtrlEx::shiftVertical(HTREEITEM next)
{
    const HTREEITEM caret = GetSelectedItem();
    if (m_hSelectAnchor && m_hSelectAnchor != caret) {
        if (!isSelected(next)) {
            setSelected(next, true);
            SelectItem(next);
            if (caret)
                setSelected(caret, true);
        } else {
            if (caret)
                setSelected(caret, false);
            SelectItem(next);
        }
        return;
    }
    m_hSelectAnchor = caret;
    SelectItems(caret, next);
    SelectItem(next);
}

BOOL CTreeCtrlEx::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    if (!m_bMultiSelect)
        return FALSE;
    const auto* notice = reinterpret_cast<const NMTREEVIEWW*>(header);
    if ((notice->action & kExpandActions) == TVE_COLLAPSE) {
        const HTREEITEM collapsing = notice->itemNew.hItem;
        const HTREEITEM caret = GetSelectedItem();
        bool caretHidden = false;
        for (HTREEITEM item = GetChildItem(collapsing); item; item = nextInSubtree(item, collapsing)) {
            if (isSelected(item)) {
                setSelected(item, false);
                caretHidden = caretHidden || item == caret;
            }
        }
        if (caretHidden)
            setSelected(collapsing, true);
    }
    *result = 0;
    return FALSE;
}

BOOL CTreeCtrlEx::OnLabelEditing(NMHDR*, LRESULT*)
{
    if (m_bMultiSelect && m_bSuppressLabelEdit) {
        m_bSuppressLabelEdit = FALSE;
        return TRUE;
    }
    return FALSE;
}

void CTreeCtrlEx::OnBeginDrag(NMHDR*, LRESULT* result)
{
    if (!m_bIsAdvancedMode) {
        Default();
        return;
    }
    m_bDragStarted = TRUE;
    *result = 1;
}

void CTreeCtrlEx::OnRButtonDown(UINT keys, CPoint point)
{
    if (m_bIsAdvancedMode) {
        m_bSuppressLabelEdit = FALSE;
        UINT flags = 0;
        const HTREEITEM hit = HitTest(point, &flags);
        if (hit && (flags & TVHT_ONITEM) && GetSelectedCount() < 2) {
            ClearSelection();
            SelectItem(hit);
            setSelected(hit, true);
        }
    }
    CTreeCtrl::OnRButtonDown(keys, point);
}

void CTreeCtrlEx::OnSetFocus(CWnd* previous)
{
    CTreeCtrl::OnSetFocus(previous);
    Invalidate();
}

void CTreeCtrlEx::OnKillFocus(CWnd* next)
{
    CTreeCtrl::OnKillFocus(next);
    Invalidate();
}

} // namespace KXLib300
