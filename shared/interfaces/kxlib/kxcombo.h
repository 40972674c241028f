// Combo boxes whose drop-down list shows long entries whole, fits its scroll extent, or completes typed text.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxlistbox.h>
#include <kxlib/kxstring.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// Sent along the owner chain of a KXAutoCompleteCombo when Enter is pressed in it: wParam is the combo's control id,
/// lParam 0. A non-zero answer stops the chain.
inline constexpr UINT KXCN_RETURN = 1329;

/// Subclasses its drop-down list with a KXListBox when the list first asks for its colours, so that entries too long
/// for the list show whole in a tip; an owner-drawn combo keeps its list as it is.
class KXLIB_API KXComboBox : public CComboBox
{
public:
    KXComboBox();
    ~KXComboBox() override;

    /// Empties the combo and adds the string resources `firstId` to firstId + count - 1 in order. FALSE at the first
    /// one that cannot be loaded; the strings before it stay.
    short initStrings(UINT firstId, WORD count);
    /// The same for any combo-box control `controlId` of `parent`; FALSE when there is no such control.
    static short InitStrings(CWnd* parent, int controlId, UINT firstId, WORD count);

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg BOOL OnCloseUp();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    KXListBox m_listBox;
};

/// Measures its strings and gives the drop-down list a horizontal extent as wide as the widest one, once
/// enableHScroll is called; the list is then made tall enough that the scroll bar hides no entry.
class KXLIB_API KXCustomWidthComboBox : public KXComboBox
{
public:
    KXCustomWidthComboBox() = default;

    void enableHScroll() { m_hScroll = 1; }
    long widestExtent() const { return m_widestExtent; }

protected:
    /// The extent of one entry; owner-drawn subclasses measure their own way.
    virtual long calcItemStringExtent(long index);

    /// The text's width in the combo's font plus one average character.
    long calcStringExtent(const KXString& text);
    void updateStringExtent(long extent);
    void updateAllStringExtent();

    afx_msg LRESULT OnAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg BOOL OnCloseUp();
    DECLARE_MESSAGE_MAP()

    short m_hScroll = 0;
    /// Set by subclasses only: strings are then measured when the list opens, not when they are added.
    short m_lazyMeasuring = 0;
    long m_widestExtent = 0;
    short m_resizeGuard = 0;
    short m_nudged = 0;

private:
    bool measuresStrings() const;
    void fitList(HWND list);
};

/// Completes typed text from its entries, opens its list with the Down key and reports Enter to its owners with
/// KXCN_RETURN; Enter never reaches the dialog.
class KXLIB_API KXAutoCompleteCombo : public KXCustomWidthComboBox
{
public:
    KXAutoCompleteCombo() = default;

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    afx_msg BOOL OnEditUpdate();
    DECLARE_MESSAGE_MAP()

    /// Off for the edit that Backspace or Delete caused, so that deleting does not complete again.
    short m_complete = 1;

private:
    /// Putting the typed text back may report an edit of its own.
    bool m_completing = false;
};

} // namespace KXLib300
