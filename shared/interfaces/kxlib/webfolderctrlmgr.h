// The web-folders view of the file dialog: a list of the user's web folders laid over the system's file list.
#pragma once

#include <kxlib/WebFolderListCtrl.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// Owned by the file dialog from the first press of its Web Folders button. It creates the web list and a disabled
/// combo box that stands in for the system's look-in combo, shows them in place of the system's controls, and drives
/// the system's toolbar while they are shown. Its status says that a web file was chosen. User-interface thread only.
class KXLIB_API CWebFolderCtrlMgr
{
public:
    CWebFolderCtrlMgr();
    CWebFolderCtrlMgr(const CWebFolderCtrlMgr&) = delete;
    CWebFolderCtrlMgr& operator=(const CWebFolderCtrlMgr&) = delete;
    virtual ~CWebFolderCtrlMgr();

    /// Attaches the system's toolbar, which must exist, and takes its view style from it.
    void SetFileDialogToolBar(HWND toolBar);
    /// Creates the combo in `comboRect` and the list in `listRect` (client coordinates of `parent`, which must not be
    /// null). `filter` is the dialog's filter string (may be null), `filterIndex` counts its pairs from 0.
    void Create(CWnd* parent, RECT comboRect, RECT listRect, const wchar_t* filter, int filterIndex);
    void ChangeViewList();
    void ChangeViewDetails();
    /// FALSE before Create.
    BOOL ViewUpLevel();
    BOOL ViewDownLevel(KXString name);
    /// Shows the web controls in place of the system's look-in combo and file list, or hides them.
    void ShowCtrls(int show);
    /// Disables the toolbar commands that do not apply to web folders.
    void EnableButtons();
    void SetWindowSize(SIZE size);
    void SetWindowPosition(RECT rect);
    int IsOK() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    KXString GetURLPathName() const;
    void Reset();
    BOOL IsFileExist(KXString name);
    void SetFilterIndex(int index);

private:
    void setViewStyle(DWORD style);

    CWnd* m_parent = nullptr;
    CWnd m_toolBar;
    CComboBox m_combo;
    CWebFolderListCtrl m_WebFolderListCtrl;
    DWORD m_viewStyle = LVS_LIST;
    int m_status = 0;
};

} // namespace KXLib300
