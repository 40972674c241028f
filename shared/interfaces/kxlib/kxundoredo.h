// The undo and redo drop-down: a list of the actions that can be undone (or redone), most recent first, in which the
// pointer chooses the top N entries; releasing the button confirms. The host then undoes or redoes that many.
#pragma once

#include <kxframe/controls.h>
#include <kxlib/kxdialog.h>
#include <kxlib/ordcltn.h>

namespace KXLib300 {

/// A list box with no behaviour of its own, the base of the drop-down's list. (Distinct from the control library's
/// KXListBox; hosts name both.)
class KXLIB_API KXListbox : public CListBox
{
    DECLARE_DYNAMIC(KXListbox)

protected:
    DECLARE_MESSAGE_MAP()
};

/// The drop-down's list: while it holds the capture, the pointer selects the entries from the top to the one under
/// it; a button press does nothing and the release ends the dialog. The list must allow multiple selection.
class KXLIB_API KXUndoRedoListbox : public KXListbox
{
public:
    KXUndoRedoListbox() = default;

    /// Takes the capture; the next release, that of the opening click, is ignored.
    void beginTracking();

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    /// Selects the entries 0 to `item`; above the list, item 0 stays unselected.
    void selectTopTo(int item, bool aboveList);
    void notifyOwner(bool wait);

    short m_ignoreNextRelease = 0;
    int m_lastItem = -1;
};

/// The modal drop-down itself, on the user-interface thread; it copies the descriptions and does not undo
/// anything: the caller does, when DoModal returns IDOK.
class KXLIB_API KXUndoRedoDlg : public KXDialog
{
public:
    /// `position` is the screen point of the top-left corner; `descriptions` is copied; `commandId` is the
    /// framework's Undo (57643) or Redo (57644) command.
    KXUndoRedoDlg(CPoint position, const KXStringArray& descriptions, UINT commandId, CWnd* parent = nullptr);
    ~KXUndoRedoDlg() override;

    /// How many entries were chosen; read it after DoModal returned IDOK.
    short getSelectedItemCount() const { return m_selectedCount; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    /// Sizes the list to the widest of the entry `index` and the captions, and places the dialog.
    void setOptimumSizeAndPosition(int index);

    afx_msg void OnSelchangeUndoredoList();
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    /// The caption for `count` chosen entries above one.
    KXString manyActionsText(long count) const;

    CButton m_actionButton;
    KXUndoRedoListbox m_list;
    KXStringArray m_descriptions;
    int m_x;
    int m_y;
    short m_selectedCount = -1;
    UINT m_commandId;
    KXString m_oneActionText;
    KXString m_cancelText;
};

} // namespace KXLib300
