// A list box that selects by itself and tells a subclass when the mouse starts dragging.
#pragma once

#include <kxlib/kxlistbox.h>

namespace KXLib300 {

/// Takes mouse and keyboard selection over from the list box, and calls beginDrag when the mouse moves more than 3
/// pixels with the button down. A press on an item that is already selected changes the selection only at the
/// release, so that dragging a selection keeps it. Single-column lists with a fixed item height only. Every change
/// ends with LBN_SELCHANGE to the parent.
class KXLIB_API KXDDListBox : public KXHSLBox
{
public:
    KXDDListBox() = default;

protected:
    /// Selects `index` for a click with `nFlags` (MK_CONTROL toggles, MK_SHIFT extends from the anchor) and tells
    /// the parent.
    virtual void updateSelection(int index, UINT nFlags, CPoint point);
    /// The mouse has moved far enough with the button down; the capture is already released.
    virtual void beginDrag() = 0;
    /// Never called here: the end of a drag, for the subclass that carries the drag out.
    virtual void endDrag() = 0;

    /// The item at a client point, from the top index and the item height; -1 for none.
    int indexFromPoint(CPoint point) const;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    DECLARE_MESSAGE_MAP()

    CPoint m_pressPoint;
    int m_anchor = 0;
    BOOL m_deferredUpdate = FALSE;
    BOOL m_buttonDown = FALSE;

private:
    bool multipleSelection() const;
    void notifySelectionChange();
    bool shiftedKey(UINT key, int caret, int last);
    bool plainMultipleKey(UINT key, int caret, int last);
    bool singleKey(UINT key, int last);
    void selectAnchorAlone();
};

} // namespace KXLib300
