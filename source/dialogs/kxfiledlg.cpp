// The full open and save dialog: set-up, places bar, preview pane, check box and the layout of the bottom rows.
#include <kxlib/kxfiledlg.h>

#include "dialogs/file_dialog_panel.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/webfolderctrlmgr.h>
#include <kxlib/winutil.h>

#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>

namespace KXLib300 {

using namespace filepanel;

namespace {

/// Posted to the panel: update the check box (wParam 1 the first time); lay the bottom rows out again.
constexpr UINT kUpdateCheckBoxMessage = 1337;
constexpr UINT kResizeAgainMessage = 1338;
constexpr int kPreviewGap = 8;
constexpr int kPlacesBarPadding = 4;
constexpr int kRowSpacingDialogUnits = 4;
constexpr int kLastTooltipCommand = 10007;

// The bottom rows of the system's window, the lowest first, each scanned from the right.
const int kBottomRows[] = {
    chx1,     IDC_FILE_DIALOG_CHECK,
    -1, //
    stc2,     cmb1,
    IDCANCEL, //
    stc3,     edt1,
    IDOK, //
};

OSVERSIONINFOW systemVersion()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExW(&version);
    return version;
}

/// Vista and later keep recent documents in a saved search; read once for the process.
bool recentDocumentsAreASearch()
{
    static const bool search = systemVersion().dwMajorVersion > 5;
    return search;
}

bool atLeastWindows2000()
{
    return IsWindowsNT() && systemVersion().dwMajorVersion >= 5;
}

} // namespace

// The companion of the system's window.

BEGIN_MESSAGE_MAP(KXFileParentDialog, CWnd)
    ON_COMMAND(kUpOneLevel, &KXFileParentDialog::OnUpLevel)
    ON_COMMAND(kViewList, &KXFileParentDialog::OnList)
    ON_COMMAND(kViewDetails, &KXFileParentDialog::OnDetails)
    ON_COMMAND(ID_FILE_VIEW_SUMMARY, &KXFileParentDialog::OnSummary)
    ON_COMMAND(ID_FILE_VIEW_THUMBNAIL, &KXFileParentDialog::OnThumbnail)
    ON_COMMAND(kCreateFolder, &KXFileParentDialog::OnCreateFolder)
    ON_COMMAND(IDC_FILE_DIALOG_CHECK, &KXFileParentDialog::OnCheckBox)
    ON_COMMAND(IDOK, &KXFileParentDialog::OnOK)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

KXFileParentDialog::KXFileParentDialog() = default;

KXFileParentDialog::KXFileParentDialog(KXFileDialog* dialog) : m_pFileDialog(dialog) {}

void KXFileParentDialog::OnUpLevel()
{
    if (!m_pFileDialog || !m_pFileDialog->OnViewUpLevel())
        Default();
}

void KXFileParentDialog::OnList()
{
    Default();
    if (m_pFileDialog)
        m_pFileDialog->OnViewList();
}

void KXFileParentDialog::OnDetails()
{
    Default();
    if (m_pFileDialog)
        m_pFileDialog->OnViewDetails();
}

void KXFileParentDialog::OnSummary()
{
    Default();
    if (m_pFileDialog)
        m_pFileDialog->OnViewSummary();
}

void KXFileParentDialog::OnThumbnail()
{
    Default();
    if (m_pFileDialog)
        m_pFileDialog->OnViewThumbnail();
}

void KXFileParentDialog::OnCreateFolder()
{
    if (!m_pFileDialog || !m_pFileDialog->OnViewCreateFolder())
        Default();
}

void KXFileParentDialog::OnCheckBox()
{
    if (m_pFileDialog)
        m_pFileDialog->OnCheckBoxClicked();
}

void KXFileParentDialog::OnOK()
{
    if (!m_pFileDialog || !m_pFileDialog->OnClickOK())
        Default();
}

BOOL KXFileParentDialog::OnHelpInfo(HELPINFO*)
{
    return Default() > 0;
}

// The dialog.

BEGIN_MESSAGE_MAP(KXFileDialog, CFileDialog)
    ON_COMMAND(ID_PLACES_HISTORY, &KXFileDialog::OnHistoryButton)
    ON_COMMAND(ID_PLACES_DESKTOP, &KXFileDialog::OnDesktopButton)
    ON_COMMAND(ID_PLACES_PERSONAL, &KXFileDialog::OnPersonalButton)
    ON_COMMAND(ID_PLACES_FAVORITES, &KXFileDialog::OnFavoritesButton)
    ON_COMMAND(ID_PLACES_WEB_FOLDERS, &KXFileDialog::OnWebfoldersButton)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLACES_BAR, &KXFileDialog::OnPlacesBarCustomDraw)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &KXFileDialog::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &KXFileDialog::OnToolTipText)
    ON_MESSAGE(kUpdateCheckBoxMessage, &KXFileDialog::OnUpdateCheckBox)
    ON_MESSAGE(kResizeAgainMessage, &KXFileDialog::OnResizeDialogAgain)
END_MESSAGE_MAP()

KXFileDialog::KXFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                           const wchar_t* filter, CWnd* parent, DWORD placesFlags, DWORD structSize)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, structSize),
      m_parentDialog(this),
      m_placesFlags(placesFlags)
{
    m_lpszTemplateName = MAKEINTRESOURCEW(IDD_FILE_DIALOG_PANEL);
    m_ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE;
    m_ofn.Flags &= ~OFN_ENABLESIZING;
}

KXFileDialog::~KXFileDialog()
{
    delete m_pWebFolderMgr;
}

const ControlSizingInfo* KXFileDialog::GetControlSizingInfos()
{
    return kFileDialogLayout;
}

INT_PTR KXFileDialog::DoModal()
{
    // The windows of a former run are gone; so is everything laid out for them.
    delete m_pWebFolderMgr;
    m_pWebFolderMgr = nullptr;
    m_fileType = fileTypeStandard;
    m_typedName.Empty();
    m_previewButtonsAdded = 0;
    m_checkBoxReady = 0;
    m_pressedCommand = 0;
    const INT_PTR result = CFileDialog::DoModal();
    if (m_parentDialog.GetSafeHwnd())
        m_parentDialog.UnsubclassWindow();
    if (m_fileType == fileTypeWebFolder && m_pWebFolderMgr && m_pWebFolderMgr->IsOK()) {
        m_pWebFolderMgr->SetStatus(0);
        return IDOK;
    }
    return result;
}

KXString KXFileDialog::GetPathName() const
{
    if (m_fileType == fileTypeWebFolder)
        return (m_pWebFolderMgr ? m_pWebFolderMgr->GetURLPathName() : KXString()) + m_typedName;
    return getStandardPathName();
}

KXString KXFileDialog::GetFileName() const
{
    return m_fileType == fileTypeWebFolder ? m_typedName : getStandardFileName();
}

KXString KXFileDialog::GetFolderPath() const
{
    return KXString(CFileDialog::GetFolderPath());
}

KXString KXFileDialog::getStandardPathName() const
{
    return KXString(CFileDialog::GetPathName());
}

KXString KXFileDialog::getStandardFileName() const
{
    return KXString(CFileDialog::GetFileName());
}

CWnd* KXFileDialog::GetDlgItem(int id)
{
    CWnd* dialog = GetParentWnd();
    return dialog ? dialog->GetDlgItem(id) : nullptr;
}

void KXFileDialog::ScreenToClient(RECT* rect)
{
    if (CWnd* dialog = GetParentWnd())
        dialog->ScreenToClient(rect);
}

CWnd* KXFileDialog::GetParentWnd()
{
    return GetParent();
}

CWnd* KXFileDialog::shellList()
{
    CWnd* dialog = GetParentWnd();
    return dialog ? dialog->GetDlgItem(lst2) : nullptr;
}

CWnd* KXFileDialog::commonToolBar()
{
    CWnd* dialog = GetParentWnd();
    const HWND toolBar = dialog ? findCommonToolBar(dialog->GetSafeHwnd()) : nullptr;
    return toolBar ? CWnd::FromHandle(toolBar) : nullptr;
}

void KXFileDialog::DoDataExchange(CDataExchange* exchange)
{
    CFileDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PLACES_BAR, m_placesBar);
}

void KXFileDialog::SubclassParentDialog()
{
    if (CWnd* dialog = GetParent())
        m_parentDialog.SubclassWindow(dialog->GetSafeHwnd());
}

void KXFileDialog::OnInitDone()
{
    CFileDialog::OnInitDone();
    SubclassParentDialog();
    m_preview.Create(WS_CHILD, CRect(0, 0, 10, 10), GetParentWnd(), filepanel::kUnnumberedControl);
    m_preview.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT));
    const HDC screen = ::GetDC(nullptr);
    m_marginX = ::GetDeviceCaps(screen, LOGPIXELSX) * 7 / 96;
    m_marginY = ::GetDeviceCaps(screen, LOGPIXELSY) * 7 / 96;
    m_checkBoxSpacing = ::GetDeviceCaps(screen, LOGPIXELSY) * 10 / 96;
    ::ReleaseDC(nullptr, screen);
    // The window made for the larger record brings places of its own, where the panel's stand already.
    if (CWnd* dialog = GetParentWnd())
        if (HWND systemPlaces = ::GetDlgItem(dialog->GetSafeHwnd(), kSystemPlacesBar))
            ::ShowWindow(systemPlaces, SW_HIDE);
    InitCheckBox();
    InitPlacesBar();
}

// Places bar.

void KXFileDialog::InitPlacesBar()
{
    initPlacesBar(m_placesBar, m_placesImages);
    CreatePlacesBarButtons();
    addPlacesButtons(m_placesBar, m_placesButtons, m_placesCount);
}

void KXFileDialog::CreatePlacesBarButtons()
{
    struct Place
    {
        DWORD flag;
        int command;
        int folder;
        UINT icon;
        UINT label;
        bool available;
    };
    const bool before2000 = IsWindowsNT() && !atLeastWindows2000();
    const Place places[] = {
        {PLACES_HISTORY, ID_PLACES_HISTORY, CSIDL_RECENT, IDI_PLACES_HISTORY, IDS_PLACES_HISTORY,
         SpecialFolderExists(CSIDL_RECENT) != FALSE},
        {PLACES_DESKTOP, ID_PLACES_DESKTOP, CSIDL_DESKTOP, IDI_PLACES_DESKTOP, IDS_PLACES_DESKTOP,
         SpecialFolderExists(CSIDL_DESKTOP) != FALSE},
        {PLACES_PERSONAL, ID_PLACES_PERSONAL, CSIDL_PERSONAL, IDI_PLACES_PERSONAL,
         before2000 ? IDS_PLACES_PERSONAL_OLD : IDS_PLACES_PERSONAL, SpecialFolderExists(CSIDL_PERSONAL) != FALSE},
        {PLACES_FAVORITES, ID_PLACES_FAVORITES, CSIDL_FAVORITES, IDI_PLACES_FAVORITES, IDS_PLACES_FAVORITES,
         SpecialFolderExists(CSIDL_FAVORITES) != FALSE},
        {PLACES_WEBFOLDERS, ID_PLACES_WEB_FOLDERS, CSIDL_NETHOOD, IDI_PLACES_WEB_FOLDERS, IDS_PLACES_WEB_FOLDERS,
         atLeastWindows2000() || IsWebFoldersAvailable()},
    };
    m_placesCount = 0;
    for (const Place& place : places)
        if ((m_placesFlags & place.flag) && place.available &&
            m_placesCount < static_cast<int>(std::size(m_placesButtons)))
            CreatePlacesBarButton(m_placesButtons[m_placesCount++], place.command, place.folder, place.icon,
                                  place.label);
}

void KXFileDialog::CreatePlacesBarButton(TBBUTTON& button, int command, int folder, UINT icon, UINT label)
{
    makePlacesButton(m_placesBar, m_placesImages, button, command, folder, icon, label);
}

void KXFileDialog::OnPlacesBarCustomDraw(NMHDR* notice, LRESULT* result)
{
    *result = paintPlacesBar(m_placesBar, *reinterpret_cast<NMCUSTOMDRAW*>(notice));
}

BOOL KXFileDialog::OnToolTipText(UINT, NMHDR* notice, LRESULT* result)
{
    const UINT_PTR id = notice->idFrom;
    if (id < ID_PLACES_HISTORY || id > kLastTooltipCommand)
        return FALSE;
    KXString text;
    text.LoadString(static_cast<UINT>(id));
    text = text.Left(79);
    if (notice->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(notice);
        wcsncpy_s(request->szText, text, _TRUNCATE);
    } else {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(notice);
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, request->szText, std::size(request->szText), nullptr, nullptr);
        request->szText[std::size(request->szText) - 1] = '\0';
    }
    *result = 0;
    return TRUE;
}

void KXFileDialog::ToggleButton(int command)
{
    pressPlacesButton(m_placesBar, m_pressedCommand, command);
}

KXString KXFileDialog::GetDirectoryPath(int folder)
{
    if (folder != CSIDL_RECENT || !recentDocumentsAreASearch())
        return specialFolderPath(folder);
    // The saved search lies in the Searches folder beside the documents folder. Where there is none, the folder of
    // recent items stands in: a save dialog would otherwise end with the search's path as the chosen file.
    const CString personal = withoutTrailingSeparator(specialFolderPath(CSIDL_PERSONAL));
    const int cut = personal.ReverseFind(L'\\');
    if (cut > 0) {
        const KXString search = KXString(personal.Left(cut)) + L"\\Searches\\Recent Documents.search-ms";
        if (::GetFileAttributesW(search) != INVALID_FILE_ATTRIBUTES)
            return search;
    }
    return specialFolderPath(CSIDL_RECENT);
}

void KXFileDialog::GotoFolder(int folder)
{
    CWnd* dialog = GetParentWnd();
    if (!dialog)
        return;
    navigateTo(dialog->GetSafeHwnd(), GetDirectoryPath(folder));
    if (folder == CSIDL_DESKTOP)
        navigateToDesktop(dialog->GetSafeHwnd());
}

void KXFileDialog::onPlacesCommand(int command)
{
    m_fileType = fileTypeStandard;
    if (m_pressedCommand != command) {
        const int folder = placesFolderOf(m_placesBar, command);
        if (folder != -1)
            GotoFolder(folder);
        UpdateControls();
    }
    ToggleButton(command);
}

void KXFileDialog::OnHistoryButton()
{
    onPlacesCommand(ID_PLACES_HISTORY);
}

void KXFileDialog::OnDesktopButton()
{
    onPlacesCommand(ID_PLACES_DESKTOP);
}

void KXFileDialog::OnPersonalButton()
{
    onPlacesCommand(ID_PLACES_PERSONAL);
}

void KXFileDialog::OnFavoritesButton()
{
    onPlacesCommand(ID_PLACES_FAVORITES);
}

void KXFileDialog::updatePlacesBar()
{
    const CString folder = withoutTrailingSeparator(CFileDialog::GetFolderPath());
    m_pressedCommand = 0;
    for (int index = 0; index < m_placesCount; ++index) {
        const TBBUTTON& button = m_placesButtons[index];
        m_placesBar.SendMessage(TB_PRESSBUTTON, button.idCommand, MAKELPARAM(FALSE, 0));
        if (button.dwData != static_cast<DWORD_PTR>(-1) &&
            withoutTrailingSeparator(GetDirectoryPath(static_cast<int>(button.dwData))) == folder)
            ToggleButton(button.idCommand);
    }
}

// Folder changes, the preview and the layout around it.

void KXFileDialog::OnFolderChange()
{
    addToolBarButtons();
    adjustLayout();
    if (m_showPreview)
        checkPreviewButton(m_preview.getMode() == previewSummary ? ID_FILE_VIEW_SUMMARY : ID_FILE_VIEW_THUMBNAIL, true);
    updatePlacesBar();
    if (m_checkBoxReady)
        UpdateCheckBox();
}

void KXFileDialog::OnFileNameChange()
{
    if (m_showPreview)
        m_preview.setFile(GetPathName());
}

bool KXFileDialog::checkPreviewButton(int command, bool checked)
{
    CWnd* toolBar = commonToolBar();
    return toolBar && toolBar->SendMessage(TB_CHECKBUTTON, command, MAKELPARAM(checked ? TRUE : FALSE, 0));
}

void KXFileDialog::adjustDialogWidth() {}

BOOL KXFileDialog::canShowFileType()
{
    return TRUE;
}

void KXFileDialog::getPreferredSize(SIZE& panel, SIZE& placesBar)
{
    CWnd* list = shellList();
    CWnd* toolBar = commonToolBar();
    const RECT listRect = list ? rectIn(list->GetSafeHwnd(), m_hWnd) : RECT{};
    const LRESULT buttonSize = m_placesBar.SendMessage(TB_GETBUTTONSIZE);
    placesBar.cx = listRect.left - 2 * m_marginX;
    placesBar.cy = HIWORD(buttonSize) * m_placesCount + kPlacesBarPadding;
    CWnd* dialog = GetParentWnd();
    if (HWND box = dialog ? ::GetDlgItem(dialog->GetSafeHwnd(), IDC_FILE_DIALOG_CHECK) : nullptr)
        placesBar.cy = std::max<LONG>(placesBar.cy, rectIn(box, m_hWnd).bottom - m_marginY);
    m_placesBar.SendMessage(TB_SETBUTTONSIZE, 0,
                            MAKELPARAM(std::max<int>(placesBar.cx - kPlacesBarPadding, 0), HIWORD(buttonSize)));
    panel.cx = widthOf(listRect) + placesBar.cx + 2 * m_marginX;
    if (toolBar)
        panel.cx = std::max<LONG>(panel.cx, rectIn(toolBar->GetSafeHwnd(), m_hWnd).right + m_marginX);
    panel.cy = placesBar.cy + 2 * m_marginY;
}

void KXFileDialog::addToolBarButtons()
{
    if (m_previewButtonsAdded)
        return;
    adjustDialogWidth();
    CWnd* toolBar = commonToolBar();
    CWnd* list = shellList();
    if (!toolBar || !list)
        return;
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    const HWND bar = toolBar->GetSafeHwnd();

    const struct
    {
        int command;
        UINT bitmap;
        UINT tip;
    } previewButtons[] = {{ID_FILE_VIEW_SUMMARY, IDB_FILE_VIEW_SUMMARY, IDS_FILE_VIEW_SUMMARY_TIP},
                          {ID_FILE_VIEW_THUMBNAIL, IDB_FILE_VIEW_THUMBNAIL, IDS_FILE_VIEW_THUMBNAIL_TIP}};
    for (const auto& preview : previewButtons) {
        TBADDBITMAP picture{resourceModuleOf(preview.bitmap, RT_BITMAP), preview.bitmap};
        TBBUTTON button{};
        button.iBitmap = static_cast<int>(::SendMessageW(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&picture)));
        button.idCommand = preview.command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_CHECK;
        button.iString = -1;
        ::SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        if (HWND tips = reinterpret_cast<HWND>(::SendMessageW(bar, TB_GETTOOLTIPS, 0, 0))) {
            KXString text;
            text.LoadString(preview.tip);
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = bar;
            tool.uId = static_cast<UINT_PTR>(preview.command);
            tool.lpszText = const_cast<wchar_t*>(text.GetString());
            ::SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    widenToolBar(bar, list->GetSafeHwnd(), dialog);

    SIZE panel, placesBar;
    getPreferredSize(panel, placesBar);
    RECT before;
    CFileDialog::GetWindowRect(&before);
    m_placesBar.MoveWindow(m_marginX, m_marginY, placesBar.cx, placesBar.cy);
    // The placeholder of the system's controls has served; where the system's own places made the bar wide, it would
    // paint over it.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, stc32))
        ::ShowWindow(placeholder, SW_HIDE);
    SetWindowPos(nullptr, 0, 0, panel.cx, panel.cy, SWP_NOMOVE | SWP_NOZORDER);

    const int growX = std::max<int>(panel.cx - widthOf(before), 0);
    const int growY = std::max<int>(panel.cy - heightOf(before), 0);
    const RECT listRect = rectIn(list->GetSafeHwnd(), dialog);
    if (growX > 0 || growY > 0) {
        RECT outer;
        ::GetWindowRect(dialog, &outer);
        resizeTo(dialog, widthOf(outer) + growX, heightOf(outer) + growY);
        resizeTo(list->GetSafeHwnd(), widthOf(listRect) + growX, heightOf(listRect) + growY);
        moveControlsBelow(dialog, listRect.bottom, growX, growY, m_hWnd);
    }

    const RECT grown = rectIn(list->GetSafeHwnd(), dialog);
    m_fullListSize = {widthOf(grown), heightOf(grown)};
    m_narrowListSize = {(m_fullListSize.cx - kPreviewGap) / 2, m_fullListSize.cy};
    ::SetWindowPos(m_preview.GetSafeHwnd(), HWND_TOP, grown.left + m_narrowListSize.cx + kPreviewGap, grown.top,
                   grown.right - (grown.left + m_narrowListSize.cx + kPreviewGap), heightOf(grown), 0);
    toolBar->ModifyStyle(0, WS_TABSTOP);
    m_previewButtonsAdded = 1;
}

void KXFileDialog::adjustLayout()
{
    CWnd* list = shellList();
    if (list && m_fullListSize.cx != 0) {
        const SIZE wanted = m_showPreview ? m_narrowListSize : m_fullListSize;
        sizeFileList(list->GetSafeHwnd(), GetParentWnd()->GetSafeHwnd(), wanted);
    }
    if (m_preview.GetSafeHwnd())
        m_preview.ShowWindow(m_showPreview ? SW_SHOW : SW_HIDE);
}

void KXFileDialog::setPreviewMode(KXPreviewMode mode)
{
    if (m_showPreview && m_preview.getMode() == mode) {
        m_showPreview = 0;
        adjustLayout();
        return;
    }
    m_showPreview = 1;
    checkPreviewButton(mode == previewSummary ? ID_FILE_VIEW_THUMBNAIL : ID_FILE_VIEW_SUMMARY, false);
    m_preview.setMode(mode);
    m_preview.setFile(GetPathName());
    adjustLayout();
}

void KXFileDialog::OnViewSummary()
{
    setPreviewMode(previewSummary);
}

void KXFileDialog::OnViewThumbnail()
{
    setPreviewMode(previewThumbnail);
}

void KXFileDialog::OnViewList()
{
    if (m_pWebFolderMgr)
        m_pWebFolderMgr->ChangeViewList();
    m_showPreview = 0;
    adjustLayout();
}

void KXFileDialog::OnViewDetails()
{
    if (m_pWebFolderMgr)
        m_pWebFolderMgr->ChangeViewDetails();
    m_showPreview = 0;
    adjustLayout();
}

// The check box and the bottom rows.

void KXFileDialog::InitCheckBox()
{
    CWnd* dialog = GetParentWnd();
    if (dialog && adoptCheckBox(m_hWnd, dialog->GetSafeHwnd()))
        PostMessage(kUpdateCheckBoxMessage, 1);
}

LRESULT KXFileDialog::OnUpdateCheckBox(WPARAM, LPARAM)
{
    UpdateCheckBox();
    m_checkBoxReady = 1;
    return 0;
}

void KXFileDialog::UpdateCheckBox()
{
    CWnd* dialog = GetParentWnd();
    const HWND box = dialog ? ::GetDlgItem(dialog->GetSafeHwnd(), IDC_FILE_DIALOG_CHECK) : nullptr;
    if (!box)
        return;
    const HWND window = dialog->GetSafeHwnd();
    const HWND typeCombo = ::GetDlgItem(window, cmb1);
    if (!m_bShowCheckBox || m_checkBoxText.IsEmpty()) {
        ::ShowWindow(box, SW_HIDE);
    } else if (typeCombo) {
        const RECT combo = rectIn(typeCombo, window);
        if (canShowFileType()) {
            placeAt(box, combo.left, combo.bottom + m_checkBoxSpacing);
        } else {
            // The box takes the place of the file types, which are not offered.
            placeAt(box, combo.left, combo.top);
            ::ShowWindow(typeCombo, SW_HIDE);
            if (HWND label = ::GetDlgItem(window, stc2))
                ::ShowWindow(label, SW_HIDE);
        }
        ::ShowWindow(box, SW_SHOW);
    } else {
        ::ShowWindow(box, SW_SHOW);
    }
    ResizeControls2();
    setCheckBoxState(box, !m_bCheckBoxDisabled, m_bCheckBoxChecked, m_checkBoxText);
}

void KXFileDialog::OnCheckBoxClicked()
{
    CWnd* dialog = GetParentWnd();
    if (HWND box = dialog ? ::GetDlgItem(dialog->GetSafeHwnd(), IDC_FILE_DIALOG_CHECK) : nullptr)
        m_bCheckBoxChecked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

KXFileDialog::ResizeControlMap KXFileDialog::GetResizeControlMap()
{
    return {3, 3, kBottomRows};
}

HWND KXFileDialog::rowControl(HWND window, int id)
{
    // A check box that took the file types' place is laid out in their row.
    if (id != -1 && !canShowFileType()) {
        if (id == IDC_FILE_DIALOG_CHECK)
            return nullptr;
        if (id == cmb1)
            id = IDC_FILE_DIALOG_CHECK;
    }
    if (id == edt1)
        return fileNameBox(window);
    return id == -1 ? nullptr : ::GetDlgItem(window, id);
}

void KXFileDialog::ResizeControls2()
{
    CWnd* dialog = GetParentWnd();
    if (!dialog)
        return;
    const HWND window = dialog->GetSafeHwnd();
    static const int spacing = [this] {
        RECT units{0, 0, 0, kRowSpacingDialogUnits};
        ::MapDialogRect(m_hWnd, &units);
        return static_cast<int>(units.bottom);
    }();
    RECT client;
    ::GetClientRect(window, &client);
    int bottom = client.bottom - m_marginY;
    bool anyVisible = false;
    const ResizeControlMap map = GetResizeControlMap();
    for (int row = 0; row < map.rows; ++row) {
        int centre = 0;
        bool rowStarted = false;
        int nextBottom = bottom;
        for (int column = map.columns - 1; column >= 0; --column) {
            const HWND control = rowControl(window, map.ids[row * map.columns + column]);
            if (!control || !::IsWindowVisible(control))
                continue;
            const RECT rect = rectIn(control, window);
            if (!rowStarted) {
                rowStarted = true;
                centre = bottom - heightOf(rect) / 2;
                nextBottom = bottom - heightOf(rect) - spacing;
            }
            placeAt(control, rect.left, centre - heightOf(rect) / 2);
        }
        anyVisible = anyVisible || rowStarted;
        bottom = nextBottom;
    }
    if (CWnd* list = shellList()) {
        const RECT rect = rectIn(list->GetSafeHwnd(), window);
        if (bottom > rect.top) {
            resizeTo(list->GetSafeHwnd(), widthOf(rect), bottom - rect.top);
            // The sizes that the preview switches between follow, and so does the preview.
            if (m_fullListSize.cx != 0) {
                m_fullListSize.cy = m_narrowListSize.cy = bottom - rect.top;
                if (m_preview.GetSafeHwnd()) {
                    const RECT pane = rectIn(m_preview.GetSafeHwnd(), window);
                    resizeTo(m_preview.GetSafeHwnd(), widthOf(pane), bottom - rect.top);
                }
            }
        }
    }
    if (HWND cancel = ::GetDlgItem(window, IDCANCEL))
        ::SetFocus(cancel);
    if (HWND ok = ::GetDlgItem(window, IDOK))
        ::SetFocus(ok);
    if (!anyVisible && recentDocumentsAreASearch() && !m_resizingAgain)
        PostMessage(kResizeAgainMessage);
}

LRESULT KXFileDialog::OnResizeDialogAgain(WPARAM, LPARAM)
{
    // Once only: a window that still has no visible row would otherwise be laid out for ever.
    m_resizingAgain = true;
    ResizeControls2();
    m_resizingAgain = false;
    return 0;
}

void KXFileDialog::ResizeControls(int dy, int resizeList, int moveControls)
{
    CWnd* dialog = GetParentWnd();
    CWnd* list = shellList();
    if (!dialog || !list)
        return;
    const RECT listRect = rectIn(list->GetSafeHwnd(), dialog->GetSafeHwnd());
    if (dy != 0 && moveControls)
        moveControlsBelow(dialog->GetSafeHwnd(), listRect.bottom, 0, dy, nullptr);
    if (resizeList)
        resizeTo(list->GetSafeHwnd(), widthOf(listRect), heightOf(listRect) + dy);
}

} // namespace KXLib300
