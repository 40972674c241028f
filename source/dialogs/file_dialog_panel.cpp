// What both file dialogs do with the system's open and save window and with their own panel inside it.
#include "dialogs/file_dialog_panel.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/winutil.h>

#include <dlgs.h>

#include <algorithm>
#include <string>

namespace KXLib300::filepanel {

const ControlSizingInfo kFileDialogLayout[] = {
    {IDOK, kSizingFollowRight},
    {IDCANCEL, kSizingFollowRight},
    {edt1, kSizingKeepLeft | kSizingFollowRight},
    {cmb1, kSizingKeepLeft | kSizingFollowRight},
    {0, 0},
};

HINSTANCE resourceModuleOf(UINT id, const wchar_t* type)
{
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), type);
    return module ? module : AfxGetResourceHandle();
}

RECT rectIn(HWND window, HWND reference)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void placeAt(HWND window, int x, int y)
{
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void resizeTo(HWND window, int width, int height)
{
    ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

HWND findDescendant(HWND window, int id)
{
    if (HWND child = ::GetDlgItem(window, id))
        return child;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (HWND found = findDescendant(child, id))
            return found;
    return nullptr;
}

namespace {

/// The places bar's pictures are icons of this many pixels a side.
constexpr int kPlaceIconSize = 32;
/// A toolbar string list ends in two nulls; a label is kept to this many characters.
constexpr int kLongestPlaceLabel = 254;

void moveBelow(HWND container, HWND reference, int edge, int growX, int growY, HWND skip)
{
    for (HWND child = ::GetWindow(container, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == skip)
            continue;
        const RECT rect = rectIn(child, container);
        const RECT seen = rectIn(child, reference);
        if (::GetDlgCtrlID(child) == stc32 && container != reference) {
            ::SetWindowPos(child, nullptr, 0, 0, widthOf(rect) + growX, heightOf(rect) + growY,
                           SWP_NOMOVE | SWP_NOZORDER);
        } else if (seen.top >= edge) {
            ::SetWindowPos(child, nullptr, rect.left + growX, rect.top + growY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ::InvalidateRect(child, nullptr, TRUE);
        } else if ((::GetWindowLongW(child, GWL_STYLE) & WS_CHILD) && ::GetWindow(child, GW_CHILD) &&
                   (::GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
            moveBelow(child, reference, edge, growX, growY, skip);
        }
    }
}

} // namespace

void moveControlsBelow(HWND dialog, int edge, int growX, int growY, HWND skip)
{
    moveBelow(dialog, dialog, edge, growX, growY, skip);
}

CString withoutTrailingSeparator(CString path)
{
    if (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\')
        path.Truncate(path.GetLength() - 1);
    return path;
}

HWND findCommonToolBar(HWND dialog)
{
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32];
        if (::GetClassNameW(child, name, 32) && _wcsicmp(name, TOOLBARCLASSNAMEW) == 0 &&
            ::GetDlgCtrlID(child) != kSystemPlacesBar)
            return child;
    }
    return nullptr;
}

void widenToolBar(HWND toolBar, HWND list, HWND dialog)
{
    const RECT bar = rectIn(toolBar, dialog);
    int right = rectIn(list, dialog).right;
    const LRESULT buttons = ::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0);
    RECT last{};
    if (buttons > 0 && ::SendMessageW(toolBar, TB_GETITEMRECT, buttons - 1, reinterpret_cast<LPARAM>(&last)))
        right = std::max<int>(right, bar.left + last.right);
    ::SetWindowPos(toolBar, nullptr, 0, 0, right - bar.left, heightOf(bar), SWP_NOMOVE | SWP_NOZORDER);
}

HWND fileNameBox(HWND dialog)
{
    if (HWND edit = ::GetDlgItem(dialog, edt1))
        return edit;
    return ::GetDlgItem(dialog, cmb13);
}

void clickButton(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void navigateTo(HWND dialog, const CString& path)
{
    // The list is made anew at each change of folder; a selection left in it would be taken instead of the path.
    if (HWND shellList = ::GetDlgItem(dialog, lst2)) {
        if (HWND listView = ::FindWindowExW(shellList, nullptr, WC_LISTVIEWW, nullptr))
            ListView_SetItemState(listView, -1, 0, LVIS_SELECTED);
    }
    const HWND box = fileNameBox(dialog);
    CString saved;
    if (box) {
        const int length = ::GetWindowTextLengthW(box);
        ::GetWindowTextW(box, saved.GetBuffer(length + 1), length + 1);
        saved.ReleaseBuffer();
        ::SetWindowTextW(box, path);
    }
    clickButton(dialog, IDOK);
    if (box)
        ::SetWindowTextW(box, saved);
}

bool navigateToDesktop(HWND dialog)
{
    const HWND combo = ::GetDlgItem(dialog, cmb2);
    if (!combo || ::SendMessageW(combo, CB_SETCURSEL, 0, 0) == CB_ERR)
        return false;
    // Wine navigates on the end of the selection, not on the close-up alone; Windows ignores the extra notice.
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb2, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo));
    return true;
}

void initPlacesBar(CWnd& bar, CImageList& images)
{
    bar.SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(kPlaceIconSize, kPlaceIconSize));
    bar.SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    images.DeleteImageList();
    images.Create(kPlaceIconSize, kPlaceIconSize, ILC_COLORDDB | ILC_MASK, 10, 1);
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
}

void makePlacesButton(CWnd& bar, CImageList& images, TBBUTTON& button, int command, int folder, UINT icon, UINT label)
{
    KXString text;
    text.LoadString(label);
    std::wstring strings(text.Left(kLongestPlaceLabel).GetString());
    strings.push_back(L'\0');
    const LRESULT stringIndex = bar.SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings.c_str()));
    const HICON picture = static_cast<HICON>(::LoadImageW(resourceModuleOf(icon, RT_GROUP_ICON), MAKEINTRESOURCEW(icon),
                                                          IMAGE_ICON, kPlaceIconSize, kPlaceIconSize, LR_DEFAULTCOLOR));
    const int image = picture ? images.Add(picture) : -1;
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

void addPlacesButtons(CWnd& bar, TBBUTTON* buttons, int count)
{
    bar.SendMessage(TB_ADDBUTTONSW, count, reinterpret_cast<LPARAM>(buttons));
    COLORSCHEME scheme{sizeof(scheme), ::GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0)};
    bar.SendMessage(TB_SETCOLORSCHEME, 0, reinterpret_cast<LPARAM>(&scheme));
}

void pressPlacesButton(CWnd& bar, int& pressed, int command)
{
    if (pressed != 0)
        bar.SendMessage(TB_PRESSBUTTON, pressed, MAKELPARAM(FALSE, 0));
    pressed = command;
    bar.SendMessage(TB_PRESSBUTTON, command, MAKELPARAM(TRUE, 0));
}

LRESULT paintPlacesBar(CWnd& bar, const NMCUSTOMDRAW& draw)
{
    if (draw.dwDrawStage != CDDS_PREPAINT)
        return CDRF_DODEFAULT;
    RECT client;
    bar.GetClientRect(&client);
    ::FillRect(draw.hdc, &client, ::GetSysColorBrush(COLOR_BTNSHADOW));
    return CDRF_NOTIFYITEMDRAW;
}

KXString specialFolderPath(int folder)
{
    KXString path;
    GetSpecialFolder(folder, path);
    return path;
}

int placesFolderOf(CWnd& bar, int command)
{
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_LPARAM;
    if (bar.SendMessage(TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info)) < 0)
        return -1;
    return static_cast<int>(info.lParam);
}

HWND adoptCheckBox(HWND panel, HWND dialog)
{
    const HWND box = findDescendant(panel, IDC_FILE_DIALOG_CHECK);
    if (!box)
        return nullptr;
    const RECT place = rectIn(box, dialog);
    ::SetParent(box, dialog);
    placeAt(box, place.left, place.top);
    return box;
}

void setCheckBoxState(HWND box, bool enabled, bool checked, const CString& text)
{
    ::EnableWindow(box, enabled);
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SetWindowTextW(box, text);
}

void sizeFileList(HWND list, HWND dialog, SIZE size)
{
    RECT rect;
    ::GetWindowRect(list, &rect);
    if (widthOf(rect) == size.cx && heightOf(rect) == size.cy)
        return;
    resizeTo(list, size.cx, size.cy);
    if (const HWND container = ::GetParent(list); container != dialog)
        resizeTo(container, size.cx, size.cy);
}

} // namespace KXLib300::filepanel
