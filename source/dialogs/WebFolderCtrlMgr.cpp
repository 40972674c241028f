// The web-folders view's windows, laid over the system's look-in combo and file list.
#include <kxlib/webfolderctrlmgr.h>

#include "core/kxassert.h"
#include "dialogs/file_dialog_panel.h"

#include <kxlib/ids/dialogs.h>

#include <dlgs.h>

namespace KXLib300 {

using namespace filepanel;

CWebFolderCtrlMgr::CWebFolderCtrlMgr() = default;

CWebFolderCtrlMgr::~CWebFolderCtrlMgr()
{
    if (m_combo.GetSafeHwnd())
        m_combo.DestroyWindow();
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.Detach();
}

void CWebFolderCtrlMgr::SetFileDialogToolBar(HWND toolBar)
{
    if (!KX_VERIFY_TEXT(toolBar != nullptr, "hToolBar != NULL"))
        return;
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.Detach();
    m_toolBar.Attach(toolBar);
    m_viewStyle = (m_toolBar.SendMessage(TB_GETSTATE, kViewDetails) & TBSTATE_CHECKED) ? LVS_REPORT : LVS_LIST;
}

void CWebFolderCtrlMgr::Create(CWnd* parent, RECT comboRect, RECT listRect, const wchar_t* filter, int filterIndex)
{
    if (!KX_VERIFY_TEXT(parent != nullptr && parent->GetSafeHwnd(), "pParent != NULL"))
        return;
    m_parent = parent;
    m_combo.CreateEx(WS_EX_NOPARENTNOTIFY, L"COMBOBOX", nullptr, WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST, comboRect,
                     parent, filepanel::kUnnumberedControl);
    KXString text;
    text.LoadString(IDS_PLACES_WEB_FOLDERS);
    m_combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    m_combo.SendMessage(CB_SETCURSEL, 0);
    m_combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    m_combo.EnableWindow(FALSE);

    m_WebFolderListCtrl.SetToolBar(m_toolBar.GetSafeHwnd() ? &m_toolBar : nullptr);
    m_WebFolderListCtrl.SetFilter(filter, filterIndex);
    m_WebFolderListCtrl.Create(listRect, parent, m_viewStyle);
}

void CWebFolderCtrlMgr::setViewStyle(DWORD style)
{
    m_viewStyle = style;
    if (m_WebFolderListCtrl.GetSafeHwnd())
        m_WebFolderListCtrl.ModifyStyle(LVS_TYPEMASK, style);
}

void CWebFolderCtrlMgr::ChangeViewList()
{
    setViewStyle(LVS_LIST);
}

void CWebFolderCtrlMgr::ChangeViewDetails()
{
    setViewStyle(LVS_REPORT);
}

BOOL CWebFolderCtrlMgr::ViewUpLevel()
{
    return m_WebFolderListCtrl.GetSafeHwnd() ? m_WebFolderListCtrl.ViewUpLevel() : FALSE;
}

BOOL CWebFolderCtrlMgr::ViewDownLevel(KXString name)
{
    return m_WebFolderListCtrl.GetSafeHwnd() ? m_WebFolderListCtrl.ViewDownLevel(name) : FALSE;
}

void CWebFolderCtrlMgr::ShowCtrls(int show)
{
    if (m_combo.GetSafeHwnd()) {
        const BOOL wasEnabled = m_combo.IsWindowEnabled();
        m_combo.EnableWindow(TRUE);
        m_combo.ShowWindow(show ? SW_SHOW : SW_HIDE);
        m_combo.EnableWindow(wasEnabled);
    }
    if (m_WebFolderListCtrl.GetSafeHwnd()) {
        m_WebFolderListCtrl.ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (show)
            m_WebFolderListCtrl.SetFocus();
    }
    if (!m_parent)
        return;
    // The system's list is a new window after each change of folder: look it up each time.
    for (int id : {cmb2, lst2})
        if (HWND control = ::GetDlgItem(m_parent->GetSafeHwnd(), id))
            ::ShowWindow(control, show ? SW_HIDE : SW_SHOW);
}

void CWebFolderCtrlMgr::EnableButtons()
{
    if (!m_toolBar.GetSafeHwnd())
        return;
    // The view buttons stay: the web list shows itself as a list or in details.
    for (int command : {kUpOneLevel, kCreateFolder, ID_FILE_VIEW_SUMMARY, ID_FILE_VIEW_THUMBNAIL})
        m_toolBar.SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(FALSE, 0));
    for (int command = kFirstOtherButton; command <= kLastOtherButton; ++command)
        m_toolBar.SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(FALSE, 0));
}

void CWebFolderCtrlMgr::SetWindowSize(SIZE size)
{
    if (m_WebFolderListCtrl.GetSafeHwnd())
        m_WebFolderListCtrl.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CWebFolderCtrlMgr::SetWindowPosition(RECT rect)
{
    if (m_WebFolderListCtrl.GetSafeHwnd())
        m_WebFolderListCtrl.SetWindowPos(nullptr, rect.left, rect.top, widthOf(rect), heightOf(rect), SWP_NOZORDER);
}

KXString CWebFolderCtrlMgr::GetURLPathName() const
{
    return m_WebFolderListCtrl.getURLPath();
}

void CWebFolderCtrlMgr::Reset()
{
    m_WebFolderListCtrl.Reset();
}

BOOL CWebFolderCtrlMgr::IsFileExist(KXString name)
{
    return m_WebFolderListCtrl.IsFileExist(name);
}

void CWebFolderCtrlMgr::SetFilterIndex(int index)
{
    m_WebFolderListCtrl.SetFilterIndex(index);
}

} // namespace KXLib300
