// The light open and save dialog: places bar, one-time layout and the host's check box.
#include <kxlib/kxsimplefiledialog.h>

#include <kxlib/ids/dialogs.h>
#include <kxlib/winutil.h>

#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>

namespace KXLib300 {

namespace {

constexpr int kHistoryCommand = 10002;
constexpr int kDesktopCommand = 10003;
constexpr int kPersonalCommand = 10004;
constexpr int kFavoritesCommand = 10005;
constexpr int kPlacesBarMargin = 5;
constexpr int kPanelMargin = 10;
// The panel keeps this shape when the places bar or the system's toolbar makes it grow.
constexpr int kPanelShapeWidth = 552;
constexpr int kPanelShapeHeight = 335;

const ControlSizingInfo kFileDialogLayout[] = {
    {IDOK, kSizingFollowRight},
    {IDCANCEL, kSizingFollowRight},
    {edt1, kSizingKeepLeft | kSizingFollowRight},
    {cmb1, kSizingKeepLeft | kSizingFollowRight},
    {0, 0},
};

RECT rectIn(HWND window, HWND reference)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int widthOf(const RECT& rect)
{
    return rect.right - rect.left;
}

int heightOf(const RECT& rect)
{
    return rect.bottom - rect.top;
}

/// The descendant of `window` with that id, at any depth.
HWND findDescendant(HWND window, int id)
{
    if (HWND child = ::GetDlgItem(window, id))
        return child;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (HWND found = findDescendant(child, id))
            return found;
    return nullptr;
}

/// Moves the controls of `container` whose top is at or below `edge` (in `reference`'s coordinates) down by `grow`;
/// a nested container, such as the panel, grows its stc32 placeholder by as much and moves its own controls.
void moveControlsBelow(HWND container, HWND reference, int edge, int grow)
{
    for (HWND child = ::GetWindow(container, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = rectIn(child, container);
        const RECT seen = rectIn(child, reference);
        if (::GetDlgCtrlID(child) == stc32 && container != reference) {
            ::SetWindowPos(child, nullptr, 0, 0, widthOf(rect), heightOf(rect) + grow, SWP_NOMOVE | SWP_NOZORDER);
        } else if (seen.top >= edge) {
            ::SetWindowPos(child, nullptr, rect.left, rect.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if ((::GetWindowLongW(child, GWL_STYLE) & WS_CHILD) && ::GetWindow(child, GW_CHILD) &&
                   (::GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
            moveControlsBelow(child, reference, edge, grow);
        }
    }
}

/// The path without a separator at its end, unless it is a drive's root: the shell gives some special folders with
/// one, and the system's window gives its folder without.
CString withoutTrailingSeparator(CString path)
{
    if (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\')
        path.Truncate(path.GetLength() - 1);
    return path;
}

} // namespace

const int KXSimpleFileDialog::PlacesBtnHt = 52;
const int KXSimpleFileDialog::ListMinHt = 123;

BEGIN_MESSAGE_MAP(KXSimpleFileDialog, CFileDialog)
    ON_COMMAND(kHistoryCommand, &KXSimpleFileDialog::OnHistoryButton)
    ON_COMMAND(kDesktopCommand, &KXSimpleFileDialog::OnDesktopButton)
    ON_COMMAND(kPersonalCommand, &KXSimpleFileDialog::OnPersonalButton)
    ON_COMMAND(kFavoritesCommand, &KXSimpleFileDialog::OnFavoritesButton)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLACES_BAR, &KXSimpleFileDialog::OnPlacesBarCustomDraw)
END_MESSAGE_MAP()

KXSimpleFileDialog::KXSimpleFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                                       DWORD flags, const wchar_t* filter, CWnd* parent, DWORD placesFlags,
                                       DWORD structSize)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, structSize),
      m_placesFlags(placesFlags)
{
    m_lpszTemplateName = MAKEINTRESOURCEW(IDD_FILE_DIALOG_PANEL);
    m_ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE;
    m_ofn.Flags &= ~OFN_ENABLESIZING;
}

const ControlSizingInfo* KXSimpleFileDialog::GetControlSizingInfos()
{
    return kFileDialogLayout;
}

void KXSimpleFileDialog::DoDataExchange(CDataExchange* exchange)
{
    CFileDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PLACES_BAR, m_placesBar);
}

CWnd* KXSimpleFileDialog::GetParentWnd()
{
    return GetParent();
}

void KXSimpleFileDialog::OnInitDone()
{
    CFileDialog::OnInitDone();
    InitCheckBox();
    InitPlacesBar();
}

// Places bar.

void KXSimpleFileDialog::InitPlacesBar()
{
    m_placesBar.SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(32, 32));
    m_placesBar.SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    m_placesImages.DeleteImageList();
    m_placesImages.Create(32, 32, ILC_COLORDDB | ILC_MASK, 10, 1);
    m_placesBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_placesImages.GetSafeHandle()));
    m_placesCount = 0;
    CreatePlacesBarButtons();
    m_placesBar.SendMessage(TB_ADDBUTTONSW, m_placesCount, reinterpret_cast<LPARAM>(m_placesButtons));
    COLORSCHEME scheme{sizeof(scheme), ::GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0)};
    m_placesBar.SendMessage(TB_SETCOLORSCHEME, 0, reinterpret_cast<LPARAM>(&scheme));
}

void KXSimpleFileDialog::CreatePlacesBarButtons()
{
    struct Place
    {
        DWORD flag;
        int command;
        int folder;
        UINT icon;
        UINT label;
    };
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExW(&version);
    const UINT personalLabel =
        IsWindowsNT() && version.dwMajorVersion < 5 ? IDS_PLACES_PERSONAL_OLD : IDS_PLACES_PERSONAL;
    const Place places[] = {
        {kPlacesHistory, kHistoryCommand, CSIDL_RECENT, IDI_PLACES_HISTORY, IDS_PLACES_HISTORY},
        {kPlacesDesktop, kDesktopCommand, CSIDL_DESKTOP, IDI_PLACES_DESKTOP, IDS_PLACES_DESKTOP},
        {kPlacesPersonal, kPersonalCommand, CSIDL_PERSONAL, IDI_PLACES_PERSONAL, personalLabel},
        {kPlacesFavorites, kFavoritesCommand, CSIDL_FAVORITES, IDI_PLACES_FAVORITES, IDS_PLACES_FAVORITES},
    };
    for (const Place& place : places) {
        if ((m_placesFlags & place.flag) && SpecialFolderExists(place.folder) &&
            m_placesCount < static_cast<int>(std::size(m_placesButtons)))
            CreatePlacesBarButton(m_placesButtons[m_placesCount++], place.command, place.folder, place.icon,
                                  place.label);
    }
}

void KXSimpleFileDialog::CreatePlacesBarButton(TBBUTTON& button, int command, int folder, UINT icon, UINT label)
{
    const HINSTANCE resources = AfxGetResourceHandle();
    KXString text;
    text.LoadString(label);
    // A toolbar string list ends in two nulls.
    std::wstring strings(text.GetString());
    strings.push_back(L'\0');
    const LRESULT stringIndex = m_placesBar.SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings.c_str()));
    const HICON picture =
        static_cast<HICON>(::LoadImageW(resources, MAKEINTRESOURCEW(icon), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    const int image = picture ? m_placesImages.Add(picture) : -1;
    if (picture)
        ::DestroyIcon(picture);
    button = TBBUTTON{};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    button.dwData = static_cast<DWORD_PTR>(folder);
    button.iString = stringIndex;
}

void KXSimpleFileDialog::OnPlacesBarCustomDraw(NMHDR* notice, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(notice);
    if (draw->dwDrawStage == CDDS_PREPAINT) {
        RECT client;
        m_placesBar.GetClientRect(&client);
        ::FillRect(draw->hdc, &client, ::GetSysColorBrush(COLOR_BTNSHADOW));
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    *result = CDRF_DODEFAULT;
}

void KXSimpleFileDialog::ToggleButton(int command)
{
    if (m_pressedCommand != 0)
        m_placesBar.SendMessage(TB_PRESSBUTTON, m_pressedCommand, MAKELPARAM(FALSE, 0));
    m_pressedCommand = command;
    m_placesBar.SendMessage(TB_PRESSBUTTON, command, MAKELPARAM(TRUE, 0));
}

KXString KXSimpleFileDialog::GetDirectoryPath(int folder)
{
    KXString path;
    GetSpecialFolder(folder, path);
    return path;
}

void KXSimpleFileDialog::GotoFolder(int folder)
{
    CWnd* dialog = GetParentWnd();
    if (folder == CSIDL_DESKTOP) {
        // Wine navigates on the end of the selection, not on the close-up alone; Windows ignores the extra notice.
        if (dialog->SendDlgItemMessage(cmb2, CB_SETCURSEL, 0) != CB_ERR) {
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELENDOK),
                                reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), cmb2)));
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(cmb2, CBN_CLOSEUP),
                                reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), cmb2)));
        }
        return;
    }
    if (HWND shellList = ::GetDlgItem(dialog->GetSafeHwnd(), lst2)) {
        if (HWND listView = ::FindWindowExW(shellList, nullptr, WC_LISTVIEWW, nullptr))
            ListView_SetItemState(listView, -1, 0, LVIS_SELECTED);
    }
    CString saved;
    dialog->GetDlgItemText(edt1, saved);
    dialog->SetDlgItemText(edt1, GetDirectoryPath(folder));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), IDOK)));
    dialog->SetDlgItemText(edt1, saved);
}

void KXSimpleFileDialog::onPlacesCommand(int command)
{
    if (m_pressedCommand != command) {
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_LPARAM;
        if (m_placesBar.SendMessage(TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info)) >= 0)
            GotoFolder(static_cast<int>(info.lParam));
        UpdateControls();
    }
    ToggleButton(command);
}

void KXSimpleFileDialog::OnHistoryButton()
{
    onPlacesCommand(kHistoryCommand);
}

void KXSimpleFileDialog::OnDesktopButton()
{
    onPlacesCommand(kDesktopCommand);
}

void KXSimpleFileDialog::OnPersonalButton()
{
    onPlacesCommand(kPersonalCommand);
}

void KXSimpleFileDialog::OnFavoritesButton()
{
    onPlacesCommand(kFavoritesCommand);
}

// Folder changes and layout.

void KXSimpleFileDialog::OnFolderChange()
{
    if (!m_laidOut) {
        m_laidOut = 1;
        addToolBarButtons();
    }
    const CString folder = withoutTrailingSeparator(GetFolderPath());
    m_pressedCommand = 0;
    for (int index = 0; index < m_placesCount; ++index)
        m_placesBar.SendMessage(TB_PRESSBUTTON, m_placesButtons[index].idCommand, MAKELPARAM(FALSE, 0));
    for (int index = 0; index < m_placesCount; ++index) {
        const TBBUTTON& button = m_placesButtons[index];
        if (button.dwData != static_cast<DWORD_PTR>(-1) &&
            withoutTrailingSeparator(GetDirectoryPath(static_cast<int>(button.dwData))) == folder) {
            ToggleButton(button.idCommand);
            break;
        }
    }
    adjustLayout();
}

CWnd* KXSimpleFileDialog::findToolBar()
{
    for (HWND child = ::GetWindow(GetParentWnd()->GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64];
        if (::GetClassNameW(child, name, std::size(name)) && _wcsicmp(name, TOOLBARCLASSNAMEW) == 0)
            return CWnd::FromHandle(child);
    }
    return nullptr;
}

CWnd* KXSimpleFileDialog::findListCtrl()
{
    return GetParentWnd()->GetDlgItem(lst2);
}

void KXSimpleFileDialog::getPreferredSize(SIZE& panel, SIZE& placesBar)
{
    placesBar = {m_placesButtonWidth + 4, PlacesBtnHt * m_placesCount + 4};
    CWnd* toolBar = findToolBar();
    const int toolBarRight = toolBar ? rectIn(toolBar->GetSafeHwnd(), m_hWnd).right : 0;
    const int h = placesBar.cy + kPanelMargin;
    const int w = toolBarRight + kPlacesBarMargin;
    if (h * kPanelShapeWidth / kPanelShapeHeight < w)
        panel = {w, w * kPanelShapeHeight / kPanelShapeWidth};
    else
        panel = {h * kPanelShapeWidth / kPanelShapeHeight, h};
    placesBar.cy = panel.cy - kPanelMargin;
}

void KXSimpleFileDialog::adjustDialogWidth() {}

void KXSimpleFileDialog::UpdateControls() {}

void KXSimpleFileDialog::addToolBarButtons()
{
    adjustDialogWidth();
    Init();
    CWnd* toolBar = findToolBar();
    CWnd* list = findListCtrl();
    if (!toolBar || !list)
        return;
    const HWND dialog = GetParentWnd()->GetSafeHwnd();

    // The system's toolbar reaches to the file list's right edge, or further for its last button.
    RECT bar = rectIn(toolBar->GetSafeHwnd(), dialog);
    int right = rectIn(list->GetSafeHwnd(), dialog).right;
    const LRESULT buttons = toolBar->SendMessage(TB_BUTTONCOUNT);
    RECT last{};
    if (buttons > 0 && toolBar->SendMessage(TB_GETITEMRECT, buttons - 1, reinterpret_cast<LPARAM>(&last)))
        right = std::max<int>(right, bar.left + last.right);
    ::SetWindowPos(toolBar->GetSafeHwnd(), nullptr, 0, 0, right - bar.left, heightOf(bar), SWP_NOMOVE | SWP_NOZORDER);

    SIZE panel, placesBar;
    getPreferredSize(panel, placesBar);
    RECT before;
    GetWindowRect(&before);
    m_placesBar.MoveWindow(kPlacesBarMargin, kPlacesBarMargin, placesBar.cx, placesBar.cy);
    SetWindowPos(nullptr, 0, 0, panel.cx, panel.cy, SWP_NOMOVE | SWP_NOZORDER);
    OnSizeChanged();

    const int growX = std::max<int>(panel.cx - widthOf(before), 0);
    const int growY = std::max<int>(panel.cy - heightOf(before), 0);
    const RECT listRect = rectIn(list->GetSafeHwnd(), dialog);
    if (growX > 0 || growY > 0) {
        RECT outer;
        ::GetWindowRect(dialog, &outer);
        ::SetWindowPos(dialog, nullptr, 0, 0, widthOf(outer) + growX, heightOf(outer) + growY,
                       SWP_NOMOVE | SWP_NOZORDER);
    }
    if (growY > 0)
        moveControlsBelow(dialog, dialog, listRect.bottom, growY);
    ::SetWindowPos(list->GetSafeHwnd(), nullptr, 0, 0, widthOf(listRect) + growX, heightOf(listRect) + growY,
                   SWP_NOMOVE | SWP_NOZORDER);

    const RECT grown = rectIn(list->GetSafeHwnd(), dialog);
    // Wine puts the file list back over the hidden list box lst1 once the first folder change is over, so the box
    // takes the list's new place too; Windows does not use the box in this dialog, so moving it costs nothing there.
    if (const HWND placeholder = ::GetDlgItem(dialog, lst1))
        ::SetWindowPos(placeholder, nullptr, grown.left, grown.top, widthOf(grown), heightOf(grown),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    m_listSize = {widthOf(grown), heightOf(grown)};
    m_placesBar.SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_placesButtonWidth, PlacesBtnHt));
}

void KXSimpleFileDialog::adjustLayout()
{
    CWnd* list = findListCtrl();
    if (!list || m_listSize.cx == 0)
        return;
    const HWND listWindow = list->GetSafeHwnd();
    RECT rect;
    ::GetWindowRect(listWindow, &rect);
    if (widthOf(rect) == m_listSize.cx && heightOf(rect) == m_listSize.cy)
        return;
    ::SetWindowPos(listWindow, nullptr, 0, 0, m_listSize.cx, m_listSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    const HWND parent = ::GetParent(listWindow);
    if (parent != GetParentWnd()->GetSafeHwnd())
        ::SetWindowPos(parent, nullptr, 0, 0, m_listSize.cx, m_listSize.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// The check box.

void KXSimpleFileDialog::InitCheckBox()
{
    const HWND box = findDescendant(m_hWnd, IDC_FILE_DIALOG_CHECK);
    if (!box)
        return;
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    const RECT place = rectIn(box, dialog);
    ::SetParent(box, dialog);
    ::SetWindowPos(box, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateCheckBox(TRUE);
}

void KXSimpleFileDialog::cutPanelAt(int top)
{
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    RECT panel;
    GetWindowRect(&panel);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&panel), 2);
    const int cut = panel.bottom - top;
    if (cut <= 0)
        return;
    SetWindowPos(nullptr, 0, 0, widthOf(panel), heightOf(panel) - cut, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer;
    ::GetWindowRect(dialog, &outer);
    ::SetWindowPos(dialog, nullptr, 0, 0, widthOf(outer), heightOf(outer) - cut, SWP_NOMOVE | SWP_NOZORDER);
}

void KXSimpleFileDialog::UpdateCheckBox(BOOL shrink)
{
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    const HWND box = ::GetDlgItem(dialog, IDC_FILE_DIALOG_CHECK);
    if (!box)
        return;
    const RECT former = rectIn(box, dialog);
    bool freedItsRow = true;
    if (m_bShowCheckBox && !m_checkBoxText.IsEmpty()) {
        const HWND typeCombo = ::GetDlgItem(dialog, cmb1);
        freedItsRow = !m_bOpenFileDialog && typeCombo && !::IsWindowVisible(typeCombo);
        if (freedItsRow) {
            // A save dialog without file types: the box takes the combo's place.
            const RECT combo = rectIn(typeCombo, dialog);
            ::SetWindowPos(box, nullptr, combo.left, combo.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        ::ShowWindow(box, SW_SHOW);
    } else {
        ::ShowWindow(box, SW_HIDE);
    }
    if (freedItsRow && shrink)
        cutPanelAt(former.top);
    ::EnableWindow(box, !m_bCheckBoxDisabled);
    ::SendMessageW(box, BM_SETCHECK, m_bCheckBoxChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SetWindowTextW(box, m_checkBoxText);
}

} // namespace KXLib300
