// The library's open and save dialog: the system's dialog with a places bar, a preview pane, an optional check box
// and a view of the user's web folders.
#pragma once

#include <kxframe/common_dialog.h>
#include <kxframe/imagelist.h>
#include <kxlib/kxprevwctrl.h>
#include <kxlib/kxstring.h>
#include <kxlib/simpledialoglayoutmgr.h>

#include <commctrl.h>

namespace KXLib300 {

class KXFileDialog;
class CWebFolderCtrlMgr;

/// Subclasses the system's window around a KXFileDialog's panel and hands the dialog the commands of that window:
/// its toolbar, OK, the check box and help. User-interface thread only.
class KXLIB_API KXFileParentDialog : public CWnd
{
public:
    KXFileParentDialog();
    explicit KXFileParentDialog(KXFileDialog* dialog);

    KXFileDialog* m_pFileDialog = nullptr;

protected:
    afx_msg void OnUpLevel();
    afx_msg void OnList();
    afx_msg void OnDetails();
    afx_msg void OnSummary();
    afx_msg void OnThumbnail();
    afx_msg void OnCreateFolder();
    afx_msg void OnCheckBox();
    afx_msg void OnOK();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};

/// The system's Explorer-style dialog with the panel IDD_FILE_DIALOG_PANEL on its left: large places buttons
/// (History, Desktop, My Documents, Favorites, Web Folders), two buttons on the system's toolbar that open a summary
/// or thumbnail preview of the selected document beside the file list, the host's check box, and a web-folders mode
/// in which the dialog returns a document's URL. Hosts set the check-box members, call DoModal and read GetPathName,
/// GetFileName and GetFileType. User-interface thread only.
class KXLIB_API KXFileDialog : public CFileDialog, public SimpleDialogLayoutManager<KXFileDialog>
{
    friend class KXFileParentDialog;

public:
    /// The places flags.
    enum : DWORD
    {
        PLACES_HISTORY = 0x01,
        PLACES_DESKTOP = 0x02,
        PLACES_PERSONAL = 0x04,
        PLACES_FAVORITES = 0x08,
        PLACES_WEBFOLDERS = 0x10,
    };
    enum FileType
    {
        fileTypeStandard = 0, ///< The system's window browses the file system.
        fileTypeWebFolder = 1 ///< The web list is shown; names and paths come from it.
    };
    /// Ids of controls row by row, the lowest row first; -1 is an empty cell.
    struct ResizeControlMap
    {
        int columns;
        int rows;
        const int* ids;
    };

    /// As CFileDialog, with the panel; files and paths must exist, and the window keeps its size. `placesFlags`
    /// chooses the places buttons.
    KXFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr, const wchar_t* fileName = nullptr,
                 DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                 CWnd* parent = nullptr, DWORD placesFlags = 0x1F, DWORD structSize = 0);
    ~KXFileDialog() override;

    /// IDOK also when a web file was chosen, which ends the system's window by its Cancel.
    INT_PTR DoModal() override;

    /// In web-folder mode the name typed and the open web folder's URL path followed by it (the path is empty at
    /// the web folders' root); otherwise the system's.
    KXString GetPathName() const;
    KXString GetFileName() const;
    KXString GetFolderPath() const;
    KXString getStandardPathName() const;
    KXString getStandardFileName() const;
    FileType GetFileType() const { return m_fileType; }
    /// Before DoModal: whether the preview opens with the dialog.
    void showPreview(KXBool show) { m_showPreview = show ? 1 : 0; }

    /// The system's window's control and coordinates, for the layout manager.
    CWnd* GetDlgItem(int id);
    void ScreenToClient(RECT* rect);
    using CFileDialog::GetWindowRect;
    static const ControlSizingInfo* GetControlSizingInfos();

    // The extra check box: shown when set and the label is not empty; the state the user left is read back.
    BOOL m_bShowCheckBox = FALSE;
    BOOL m_bCheckBoxChecked = FALSE;
    BOOL m_bCheckBoxDisabled = FALSE;
    KXString m_checkBoxText;

protected:
    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    void OnTypeChange() override;
    void DoDataExchange(CDataExchange* exchange) override;

    virtual void OnViewList();
    virtual void OnViewDetails();
    virtual void OnViewSummary();
    virtual void OnViewThumbnail();
    virtual bool OnViewCreateFolder();
    virtual BOOL OnViewUpLevel();
    virtual BOOL OnViewDownLevel(KXString name);
    /// TRUE: handled, the system's window must not take OK.
    virtual BOOL OnClickOK();
    virtual void OnCheckBoxClicked();
    virtual void SubclassParentDialog();
    /// The window in which the system's controls live.
    virtual CWnd* GetParentWnd();
    virtual void adjustLayout();
    virtual void CreatePlacesBarButtons();
    virtual void ResizeControls(int dy, int resizeList, int moveControls);
    virtual ResizeControlMap GetResizeControlMap();
    /// Lays the bottom rows out again, centred on their lines, and the file list down to them.
    virtual void ResizeControls2();
    virtual void UpdateControls();
    /// A hook run before the preview buttons are added.
    virtual void adjustDialogWidth();
    /// FALSE puts the check box in the file-type combo's place.
    virtual BOOL canShowFileType();

    void InitCheckBox();
    void UpdateCheckBox();
    void InitPlacesBar();
    void CreatePlacesBarButton(TBBUTTON& button, int command, int folder, UINT icon, UINT label);
    void ToggleButton(int command);
    void GotoFolder(int folder);
    KXString GetDirectoryPath(int folder);
    void updatePlacesBar();
    void addToolBarButtons();
    void getPreferredSize(SIZE& panel, SIZE& placesBar);
    void CreateWebFolderCtrlMgr();
    void EnableButtons();
    void ShowMessageBox(const KXString& text);

    afx_msg void OnHistoryButton();
    afx_msg void OnDesktopButton();
    afx_msg void OnPersonalButton();
    afx_msg void OnFavoritesButton();
    afx_msg void OnWebfoldersButton();
    afx_msg void OnPlacesBarCustomDraw(NMHDR* notice, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notice, LRESULT* result);
    afx_msg LRESULT OnUpdateCheckBox(WPARAM first, LPARAM);
    afx_msg LRESULT OnResizeDialogAgain(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    int m_previewButtonsAdded = 0;
    int m_showPreview = 0;
    int m_checkBoxReady = 0;
    KXFileParentDialog m_parentDialog;
    KXPreviewCtrl m_preview;
    SIZE m_fullListSize{};
    SIZE m_narrowListSize{};
    CWnd m_placesBar;
    CImageList m_placesImages;
    FileType m_fileType = fileTypeStandard;
    KXString m_typedName;
    CWebFolderCtrlMgr* m_pWebFolderMgr = nullptr;
    int m_placesCount = 0;
    int m_pressedCommand = 0;
    TBBUTTON m_placesButtons[10]{};
    DWORD m_placesFlags;
    int m_marginX = 7;
    int m_marginY = 7;
    int m_checkBoxSpacing = 10;

private:
    void onPlacesCommand(int command);
    void setPreviewMode(KXPreviewMode mode);
    bool checkPreviewButton(int command, bool checked);
    int filterIndexFromZero() const;
    CWnd* shellList();
    CWnd* commonToolBar();
    /// The control of a cell of the bottom rows, or null.
    HWND rowControl(HWND window, int id);

    bool m_resizingAgain = false;
};

} // namespace KXLib300
