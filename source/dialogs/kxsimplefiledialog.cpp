// The light open and save dialog: places bar, one-time layout and the host's check box.
#include <kxlib/kxsimplefiledialog.h>

#include "dialogs/file_dialog_panel.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/winutil.h>

#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>

namespace KXLib300 {

using namespace filepanel;

namespace {

// These ids serve twice, as the command ids of the places buttons and as the keys of the message
// map, so a click on a button arrives directly at its handler.
constexpr int kHistoryCommand = ID_PLACES_HISTORY;
constexpr int kDesktopCommand = ID_PLACES_DESKTOP;
constexpr int kPersonalCommand = ID_PLACES_PERSONAL;
constexpr int kFavoritesCommand = ID_PLACES_FAVORITES;
constexpr int kPlacesBarMargin = 5;
constexpr int kPanelMargin = 10;
// The panel keeps this shape when the places bar or the system's toolbar makes it grow.
constexpr int kPanelShapeWidth = 552;
// Width and height are used only as a ratio, in getPreferredSize.
constexpr int kPanelShapeHeight = 335;

} // namespace

// The height of one button in the places bar. getPreferredSize multiplies it by the number of
// buttons, and the toolbar gets the same value as its button size, so the two must not drift
// apart.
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
    // The caller's flags are kept and these are added. The template flag is needed for the panel
    // to appear in the dialog at all.
    m_ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE;
    // The layout is worked out once, for a fixed size, so the user must not be able to resize the
    // dialog.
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

// This object's own window is only the panel made from the template. The file dialog with the
// list, the toolbar and the buttons is its parent, and the code below goes there for them.
CWnd* KXSimpleFileDialog::GetParentWnd()
{
    return GetParent();
}

// The check box and the places bar can be set up now, but the sizes have to wait for the first
// folder change, where OnFolderChange does the layout.
void KXSimpleFileDialog::OnInitDone()
{
    CFileDialog::OnInitDone();
    InitCheckBox();
    InitPlacesBar();
}

// Places bar.

void KXSimpleFileDialog::InitPlacesBar()
{
    initPlacesBar(m_placesBar, m_placesImages);
    // The count starts again from zero. CreatePlacesBarButtons then fills the array from the
    // front, and the count tells addPlacesButtons how many entries are valid.
    m_placesCount = 0;
    CreatePlacesBarButtons();
    addPlacesButtons(m_placesBar, m_placesButtons, m_placesCount);
}

// Builds a button for each place that the caller asked for and whose folder exists, in the fixed
// order of the table.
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
    // GetVersionExW fails unless the structure's size is filled in first.
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExW(&version);
    // Windows NT before version 5 gets a label of its own for the personal folder.
    const UINT personalLabel =
        IsWindowsNT() && version.dwMajorVersion < 5 ? IDS_PLACES_PERSONAL_OLD : IDS_PLACES_PERSONAL;
    const Place places[] = {
        {kPlacesHistory, kHistoryCommand, CSIDL_RECENT, IDI_PLACES_HISTORY, IDS_PLACES_HISTORY},
        {kPlacesDesktop, kDesktopCommand, CSIDL_DESKTOP, IDI_PLACES_DESKTOP, IDS_PLACES_DESKTOP},
        {kPlacesPersonal, kPersonalCommand, CSIDL_PERSONAL, IDI_PLACES_PERSONAL, personalLabel},
        {kPlacesFavorites, kFavoritesCommand, CSIDL_FAVORITES, IDI_PLACES_FAVORITES, IDS_PLACES_FAVORITES},
    };
    for (const Place& place : places) {
        // The count goes up only for a place that passes all the tests, so the array has no gaps.
        // If only the desktop and the favourites qualify, they take entries 0 and 1 and the count
        // is 2. The last test keeps the index inside the array.
        if ((m_placesFlags & place.flag) && SpecialFolderExists(place.folder) &&
            m_placesCount < static_cast<int>(std::size(m_placesButtons)))
            CreatePlacesBarButton(m_placesButtons[m_placesCount++], place.command, place.folder, place.icon,
                                  place.label);
    }
}

void KXSimpleFileDialog::CreatePlacesBarButton(TBBUTTON& button, int command, int folder, UINT icon, UINT label)
{
    makePlacesButton(m_placesBar, m_placesImages, button, command, folder, icon, label);
}

void KXSimpleFileDialog::OnPlacesBarCustomDraw(NMHDR* notice, LRESULT* result)
{
    *result = paintPlacesBar(m_placesBar, *reinterpret_cast<NMCUSTOMDRAW*>(notice));
}

void KXSimpleFileDialog::ToggleButton(int command)
{
    pressPlacesButton(m_placesBar, m_pressedCommand, command);
}

KXString KXSimpleFileDialog::GetDirectoryPath(int folder)
{
    return specialFolderPath(folder);
}

// The desktop has a route of its own, while the other folders are opened through their file system
// path.
void KXSimpleFileDialog::GotoFolder(int folder)
{
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    if (folder == CSIDL_DESKTOP)
        navigateToDesktop(dialog);
    else
        navigateTo(dialog, GetDirectoryPath(folder));
}

// The shared path of the four button handlers. A click on the button that is already pressed
// doesn't navigate again, but ToggleButton runs in both cases.
void KXSimpleFileDialog::onPlacesCommand(int command)
{
    if (m_pressedCommand != command) {
        const int folder = placesFolderOf(m_placesBar, command);
        // A value of -1 marks a button without a folder, and there is then nowhere to go.
        if (folder != -1)
            GotoFolder(folder);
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
    // The one-time layout runs on the first folder change. The flag is set before the call, so
    // that another folder change raised during the layout can't start it a second time.
    if (!m_laidOut) {
        m_laidOut = 1;
        addToolBarButtons();
    }
    const CString folder = withoutTrailingSeparator(GetFolderPath());
    // All buttons are released before the search, as the user may have moved to a folder that is
    // none of the places. The search stops at the first match, so two places with the same path
    // don't both end up pressed.
    m_pressedCommand = 0;
    for (int index = 0; index < m_placesCount; ++index)
        m_placesBar.SendMessage(TB_PRESSBUTTON, m_placesButtons[index].idCommand, MAKELPARAM(FALSE, 0));
    for (int index = 0; index < m_placesCount; ++index) {
        const TBBUTTON& button = m_placesButtons[index];
        // A button without a folder holds -1, which must not be used as a folder number.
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
    const HWND toolBar = findCommonToolBar(GetParentWnd()->GetSafeHwnd());
    // FromHandle may return a temporary object that the framework deletes later, so the pointer is
    // fetched again for each use and not stored.
    return toolBar ? CWnd::FromHandle(toolBar) : nullptr;
}

// The result is null while the dialog has no such control, and the callers test for that.
CWnd* KXSimpleFileDialog::findListCtrl()
{
    return GetParentWnd()->GetDlgItem(lst2);
}

// Finds the panel size that holds both the places bar and the toolbar's width while keeping the
// fixed shape. The toolbar must already have its final width, because its right edge is measured
// here.
void KXSimpleFileDialog::getPreferredSize(SIZE& panel, SIZE& placesBar)
{
    placesBar = {m_placesButtonWidth + 4, PlacesBtnHt * m_placesCount + 4};
    CWnd* toolBar = findToolBar();
    const int toolBarRight = toolBar ? rectIn(toolBar->GetSafeHwnd(), m_hWnd).right : 0;
    const int h = placesBar.cy + kPanelMargin;
    const int w = toolBarRight + kPlacesBarMargin;
    // The larger need wins. Four buttons give a bar of 212 and h = 222, which calls for a width of
    // 222 * 552 / 335 = 365. A toolbar ending at 540 needs 545, so the panel becomes 545 by 330.
    // One ending at 300 needs only 305, and the panel stays at 365 by 222.
    if (h * kPanelShapeWidth / kPanelShapeHeight < w)
        panel = {w, w * kPanelShapeHeight / kPanelShapeWidth};
    else
        panel = {h * kPanelShapeWidth / kPanelShapeHeight, h};
    // The bar is stretched to the final panel height less the margin, so it also fills a panel
    // whose height came from the toolbar's width.
    placesBar.cy = panel.cy - kPanelMargin;
}

void KXSimpleFileDialog::adjustDialogWidth() {}

void KXSimpleFileDialog::UpdateControls() {}

// Widens the toolbar, sizes the panel to suit and passes the growth on to the dialog and the file
// list. Each step measures what the one before has left, so the order can't be changed freely. If
// the toolbar or the list isn't there, no sizes are touched.
void KXSimpleFileDialog::addToolBarButtons()
{
    adjustDialogWidth();
    Init();
    CWnd* toolBar = findToolBar();
    CWnd* list = findListCtrl();
    if (!toolBar || !list)
        return;
    const HWND dialog = GetParentWnd()->GetSafeHwnd();

    widenToolBar(toolBar->GetSafeHwnd(), list->GetSafeHwnd(), dialog);

    SIZE panel, placesBar;
    getPreferredSize(panel, placesBar);
    RECT before;
    GetWindowRect(&before);
    m_placesBar.MoveWindow(kPlacesBarMargin, kPlacesBarMargin, placesBar.cx, placesBar.cy);
    SetWindowPos(nullptr, 0, 0, panel.cx, panel.cy, SWP_NOMOVE | SWP_NOZORDER);
    OnSizeChanged();

    // The growth is measured against the panel before its change: from 365 by 222 to 545 by 330 it
    // is 180 by 108. A panel that got smaller counts as 0, so the dialog never shrinks here.
    const int growX = std::max<int>(panel.cx - widthOf(before), 0);
    const int growY = std::max<int>(panel.cy - heightOf(before), 0);
    // The list is measured before anything around it moves. Its old bottom edge decides which
    // controls go down, and its old size is the base for the new one.
    const RECT listRect = rectIn(list->GetSafeHwnd(), dialog);
    if (growX > 0 || growY > 0) {
        RECT outer;
        ::GetWindowRect(dialog, &outer);
        resizeTo(dialog, widthOf(outer) + growX, heightOf(outer) + growY);
    }
    if (growY > 0)
        // The panel is moved too, so that its stc32 placeholder grows with the list.
        moveControlsBelow(dialog, listRect.bottom, 0, growY, nullptr);
    resizeTo(list->GetSafeHwnd(), widthOf(listRect) + growX, heightOf(listRect) + growY);

    const RECT grown = rectIn(list->GetSafeHwnd(), dialog);
    // Wine puts the file list back over the hidden list box lst1 once the first folder change is over, so the box
    // takes the list's new place too; Windows does not use the box in this dialog, so moving it costs nothing there.
    if (const HWND placeholder = ::GetDlgItem(dialog, lst1))
        ::SetWindowPos(placeholder, nullptr, grown.left, grown.top, widthOf(grown), heightOf(grown),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // Remembered for adjustLayout, which gives the list this size again after each folder change.
    m_listSize = {widthOf(grown), heightOf(grown)};
    m_placesBar.SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_placesButtonWidth, PlacesBtnHt));
}

void KXSimpleFileDialog::adjustLayout()
{
    CWnd* list = findListCtrl();
    // A width of 0 means that no list size has been recorded, so there is nothing to restore.
    if (list && m_listSize.cx != 0)
        sizeFileList(list->GetSafeHwnd(), GetParentWnd()->GetSafeHwnd(), m_listSize);
}

// The check box.

void KXSimpleFileDialog::InitCheckBox()
{
    // The box is updated only if it was taken over into the dialog. The shrink argument lets a row
    // that stays unused be cut away during the set-up.
    if (adoptCheckBox(m_hWnd, GetParentWnd()->GetSafeHwnd()))
        UpdateCheckBox(TRUE);
}

// Shortens the panel so that it ends at top, given in the dialog's client coordinates, and takes
// the same amount off the dialog's height.
void KXSimpleFileDialog::cutPanelAt(int top)
{
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    RECT panel;
    GetWindowRect(&panel);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&panel), 2);
    // A panel that ends at 400 with top at 370 loses 30, and so does the dialog. If the panel
    // already ends at or above top, nothing is cut, so a second call with the same value has no
    // effect.
    const int cut = panel.bottom - top;
    if (cut <= 0)
        return;
    SetWindowPos(nullptr, 0, 0, widthOf(panel), heightOf(panel) - cut, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer;
    ::GetWindowRect(dialog, &outer);
    resizeTo(dialog, widthOf(outer), heightOf(outer) - cut);
}

// Shows, places or hides the check box according to the host's settings and then sets its text and
// state. With shrink, the row it doesn't need is removed.
void KXSimpleFileDialog::UpdateCheckBox(BOOL shrink)
{
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    const HWND box = ::GetDlgItem(dialog, IDC_FILE_DIALOG_CHECK);
    if (!box)
        return;
    // Taken before the box can move, because the cut below has to be made where the box stood at
    // first.
    const RECT former = rectIn(box, dialog);
    bool freedItsRow = true;
    if (m_bShowCheckBox && !m_checkBoxText.IsEmpty()) {
        const HWND typeCombo = ::GetDlgItem(dialog, cmb1);
        // In a save dialog whose type combo is hidden, the box can move into the combo's place and
        // its own row becomes free. In an open dialog, or with the combo visible, the box stays in
        // its row and the row is kept.
        freedItsRow = !m_bOpenFileDialog && typeCombo && !::IsWindowVisible(typeCombo);
        if (freedItsRow) {
            // A save dialog without file types: the box takes the combo's place.
            const RECT combo = rectIn(typeCombo, dialog);
            placeAt(box, combo.left, combo.top);
        }
        ::ShowWindow(box, SW_SHOW);
    } else {
        ::ShowWindow(box, SW_HIDE);
    }
    if (freedItsRow && shrink)
        cutPanelAt(former.top);
    // This also runs for a hidden box, so its text and state are right if it is shown later.
    setCheckBoxState(box, !m_bCheckBoxDisabled, m_bCheckBoxChecked, m_checkBoxText);
}

} // namespace KXLib300
