// List boxes that show cut-off items whole in a tip, and that keep their horizontal extent fitted to their strings.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxtooltip.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// Shows the whole text of an item that the list box cuts off, in a tip laid over the item. The tip's window is made
/// on the first pre-translated message. Used on the thread that owns its window.
class KXLIB_API KXListBox : public CListBox
{
public:
    KXListBox();
    KXListBox(const KXListBox&) = delete;
    KXListBox& operator=(const KXListBox&) = delete;
    ~KXListBox() override;

    CToolTipCtrl* getToolTips() { return &toolTip; }

    BOOL PreTranslateMessage(MSG* message) override;
    /// The item under `point` whose text is cut off, as a tool whose text is asked for later; -1 for none.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* info) const override;

protected:
    /// The first item whose rectangle holds the client point; -1 outside the client area or below the items.
    virtual long getItemHit(CPoint point) const;
    /// The item's rectangle, widened to its whole text for a list box that draws its own strings. `index` must not be
    /// negative; an index the list box rejects leaves `rect` as the list box left it.
    virtual void getFullItemRect(long index, CRect& rect) const;

    /// FALSE when there is nothing to show: no item, or its text fits. Otherwise `rect` is the item's whole text in
    /// screen coordinates, following the horizontal scroll and kept on the work area of the cursor's monitor.
    short adjustFullItemRect(long index, CRect& rect) const;

    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    KXToolTipCtrl toolTip;

private:
    wchar_t* m_tipText = nullptr;
};

/// Keeps the horizontal scroll extent at the width of its widest string, so that a scroll bar shows exactly when one
/// is needed. Deleting a string shrinks the extent only after a wider string had raised an earlier, non-zero one.
class KXLIB_API KXHSLBox : public KXListBox
{
public:
    KXHSLBox() = default;

protected:
    /// The width of the text in the list box's font plus one average character; null measures as empty.
    DWORD calcStringExtent(const wchar_t* text) const;
    DWORD calcStringExtent(DWORD index) const;

    afx_msg LRESULT OnAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    DWORD m_currentExtent = 0;
    short m_raised = 0;

private:
    bool measuresStrings() const;
};

} // namespace KXLib300
