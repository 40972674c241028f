// A light open and save dialog: the system's dialog with a places bar on its left and an optional check box.
#pragma once

#include <kxframe/common_dialog.h>
#include <kxframe/imagelist.h>
#include <kxlib/kxstring.h>
#include <kxlib/simpledialoglayoutmgr.h>

#include <commctrl.h>

namespace KXLib300 {

/// The framework's file dialog with the panel IDD_FILE_DIALOG_PANEL: four large places buttons (History, Desktop,
/// My Documents, Favorites), each shown when its places flag is set and its folder exists, and a check box whose
/// label and state the host gives before DoModal. The box's state is not read back. User-interface thread only.
class KXLIB_API KXSimpleFileDialog : public CFileDialog, public SimpleDialogLayoutManager<KXSimpleFileDialog>
{
public:
    /// The places flags.
    enum : DWORD
    {
        kPlacesHistory = 0x01,
        kPlacesDesktop = 0x02,
        kPlacesPersonal = 0x04,
        kPlacesFavorites = 0x08,
    };
    static const int PlacesBtnHt; ///< The height of a places button, in pixels.
    static const int ListMinHt;

    /// As CFileDialog, with the panel; files and paths must exist, and the window keeps its size.
    KXSimpleFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                       const wchar_t* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       const wchar_t* filter = nullptr, CWnd* parent = nullptr, DWORD placesFlags = 0x0F,
                       DWORD structSize = 0);

    static const ControlSizingInfo* GetControlSizingInfos();

    using CFileDialog::GetDlgItem;
    using CFileDialog::GetWindowRect;
    using CFileDialog::ScreenToClient;

protected:
    void OnInitDone() override;
    void OnFolderChange() override;
    void DoDataExchange(CDataExchange* exchange) override;

    virtual CWnd* GetParentWnd();
    virtual void CreatePlacesBarButtons();
    /// The one-time layout, at the first folder change.
    virtual void addToolBarButtons();
    virtual void adjustDialogWidth();
    virtual void adjustLayout();
    virtual void UpdateControls();

    void InitPlacesBar();
    void CreatePlacesBarButton(TBBUTTON& button, int command, int folder, UINT icon, UINT label);
    void ToggleButton(int command);
    void GotoFolder(int folder);
    KXString GetDirectoryPath(int folder);
    CWnd* findToolBar();
    CWnd* findListCtrl();
    void getPreferredSize(SIZE& panel, SIZE& placesBar);
    void InitCheckBox();
    void UpdateCheckBox(BOOL shrink);

    afx_msg void OnHistoryButton();
    afx_msg void OnDesktopButton();
    afx_msg void OnPersonalButton();
    afx_msg void OnFavoritesButton();
    afx_msg void OnPlacesBarCustomDraw(NMHDR* notice, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    CWnd m_placesBar;
    CImageList m_placesImages;
    int m_laidOut = 0;
    int m_pressedCommand = 0;
    int m_placesCount = 0;
    TBBUTTON m_placesButtons[10]{};
    DWORD m_placesFlags;
    int m_placesButtonWidth = 83;
    SIZE m_listSize{};

public:
    // The extra check box, set before DoModal: shown when set and the label is not empty. These four follow the
    // dialog's own state.
    BOOL m_bShowCheckBox = FALSE;
    BOOL m_bCheckBoxChecked = FALSE;
    BOOL m_bCheckBoxDisabled = FALSE;
    KXString m_checkBoxText;

private:
    void onPlacesCommand(int command);
    /// Makes the panel end at `top` (in the system's window) and the window shorter by as much.
    void cutPanelAt(int top);
};

} // namespace KXLib300
