// A tree view whose user may select several items with Ctrl-click, Shift-click and Shift plus the arrow keys.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// The owner message that reports a new selection; wParam is the control id, lParam the item.
inline constexpr UINT KXTN_SELCHANGED = 0x525;

/// The selection is the set of items whose state carries TVIS_SELECTED; the caret item is the control's own selected
/// item. Every selection query walks the visible items only: the first root, then TVGN_NEXTVISIBLE. Collapsing a
/// branch unselects what it hides, so a hidden item is never counted. Runs on the thread that owns the window.
class KXLIB_API CTreeCtrlEx : public CTreeCtrl
{
public:
    CTreeCtrlEx() = default;

    BOOL Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id);
    /// One way: multiple selection cannot be switched off again.
    void EnableMultiSelect();

    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    BOOL IsItemHighlighted(HTREEITEM item) const;
    UINT GetSelectedCount() const;
    /// Null when there is none.
    HTREEITEM GetFirstSelectedItem() const;
    HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
    HTREEITEM GetPrevSelectedItem(HTREEITEM item) const;
    HTREEITEM GetLastSelectedItem() const;
    void MultiSelectItem(HTREEITEM item);
    void MultiUnSelectItem(HTREEITEM item);

protected:
    /// Virtual so that a derived class can drop its own per-item data first.
    virtual BOOL DeleteAllItems();
    /// The item and its subtree.
    virtual BOOL DeleteItem(HTREEITEM item);

    /// Null removes the caret.
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL Select(HTREEITEM item, UINT code) { return CTreeCtrl::Select(item, code); }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) { return CTreeCtrl::SetItemState(item, state, mask); }
    /// Every visible item but the caret loses its selected bit.
    void ClearSelection();
    /// Selects the visible items from whichever of the two comes first up to the other; the caret moves to `to`.
    /// FALSE, with nothing changed, when neither is visible.
    BOOL SelectItems(HTREEITEM from, HTREEITEM to);
    /// Posts KXTN_SELCHANGED to the owner, else the parent, whatever a derived class's notification switch says.
    void notifyOnwerSelChanged(HTREEITEM item);

    afx_msg void OnLButtonDown(UINT keys, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    /// The handlers of reflected notifications answer whether they consumed them.
    afx_msg BOOL OnItemExpanding(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnLabelEditing(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    afx_msg void OnRButtonDown(UINT keys, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

    bool m_bIsAdvancedMode = true;
    BOOL m_bMultiSelect = FALSE;
    HTREEITEM m_hSelectAnchor = nullptr;
    BOOL m_bSuppressLabelEdit = FALSE;
    BOOL m_bDragStarted = FALSE;

private:
    void ctrlClick(HTREEITEM hit);
    void plainClick(HTREEITEM hit);
    void shiftVertical(HTREEITEM next);
    /// The pre-order successor of `item` among the descendants of `top`; null past the last.
    HTREEITEM nextInSubtree(HTREEITEM item, HTREEITEM top) const;
    HTREEITEM nextVisible(HTREEITEM item, UINT key) const;
    bool isSelected(HTREEITEM item) const { return IsItemHighlighted(item) != FALSE; }
    void setSelected(HTREEITEM item, bool on) { SetItemState(item, on ? TVIS_SELECTED : 0, TVIS_SELECTED); }
};

} // namespace KXLib300
