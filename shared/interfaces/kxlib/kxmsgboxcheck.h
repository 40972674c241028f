// The system's message box with a check box under its message, for a choice such as not asking again.
#pragma once

#include <kxframe/controls.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// Shows the system's message box and adds a check box under its text; GetChecked gives the box's state afterwards.
/// It may be shown again and again, and keeps its state in between. User-interface thread only, and Show must not
/// overlap the creation of another window on that thread.
class KXLIB_API MessageBoxWithCheckBox : public CWnd
{
public:
    /// The box is owned by `parent` and centred over it; without a title it bears the application's.
    explicit MessageBoxWithCheckBox(CWnd* parent = nullptr, const wchar_t* title = nullptr);

    void SetCheckBoxLabel(const wchar_t* label);
    /// The string resource; an empty label when there is none.
    void SetCheckBoxLabel(UINT labelId);
    void SetChecked(int checked) { m_checked = checked; }
    int GetChecked() const { return m_checked; }

    /// The message box's answer (IDOK, IDYES...). `type` is the system's: buttons and icon.
    int Show(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
    int Show(UINT textId, UINT type = MB_OK, UINT helpId = 0);

protected:
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg LRESULT OnInitDialog(WPARAM, LPARAM);
    afx_msg void OnChecked();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    /// Widens the box for the label and adds the check box below the text.
    void addCheckBox();

    CWnd* m_parent;
    CButton m_checkBox;
    int m_checked = 0;
    KXString m_label;
    KXString m_title;
};

} // namespace KXLib300
