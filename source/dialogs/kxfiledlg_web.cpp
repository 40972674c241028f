// The full file dialog's web-folders mode: switching to it and back, and what OK does with the name typed there.
#include <kxlib/kxfiledlg.h>

#include "dialogs/file_dialog_panel.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/webfolderctrlmgr.h>

#include <dlgs.h>
#include <mirtel.h>

namespace KXLib300 {

using namespace filepanel;

namespace {

/// A typed name cut as the C runtime cuts paths: drive ("C:"), folders (with their last separator), name, and
/// extension (from the name's last dot). Unlike the runtime's fixed buffers, any length is taken whole.
struct PathParts
{
    KXString drive, directory, name, extension;
};

PathParts splitPath(const KXString& path)
{
    PathParts parts;
    int start = 0;
    if (path.GetLength() >= 2 && path[1] == L':') {
        parts.drive = path.Left(2);
        start = 2;
    }
    const int lastSeparator = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (lastSeparator >= start) {
        parts.directory = path.Mid(start, lastSeparator + 1 - start);
        start = lastSeparator + 1;
    }
    const KXString file = path.Mid(start);
    const int dot = file.ReverseFind(L'.');
    parts.name = dot < 0 ? file : file.Left(dot);
    parts.extension = dot < 0 ? KXString() : file.Mid(dot);
    return parts;
}

KXString windowText(HWND window)
{
    CString text;
    if (window) {
        const int length = ::GetWindowTextLengthW(window);
        ::GetWindowTextW(window, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return KXString(text);
}

} // namespace

int KXFileDialog::filterIndexFromZero() const
{
    return m_ofn.nFilterIndex == 0 ? 0 : static_cast<int>(m_ofn.nFilterIndex) - 1;
}

void KXFileDialog::OnWebfoldersButton()
{
    m_fileType = fileTypeWebFolder;
    ToggleButton(ID_PLACES_WEB_FOLDERS);
    if (m_pWebFolderMgr)
        m_pWebFolderMgr->Reset();
    else
        CreateWebFolderCtrlMgr();
    if (m_showPreview) {
        checkPreviewButton(kViewList, true);
        OnViewList();
    }
    UpdateControls();
}

void KXFileDialog::CreateWebFolderCtrlMgr()
{
    m_pWebFolderMgr = new CWebFolderCtrlMgr;
    CWnd* toolBar = commonToolBar();
    CWnd* dialog = GetParentWnd();
    if (!toolBar || !dialog)
        return;
    m_pWebFolderMgr->SetFileDialogToolBar(toolBar->GetSafeHwnd());
    const HWND window = dialog->GetSafeHwnd();
    RECT combo{};
    if (HWND lookIn = ::GetDlgItem(window, cmb2))
        combo = rectIn(lookIn, window);
    RECT list{};
    if (CWnd* files = shellList()) {
        const RECT rect = rectIn(files->GetSafeHwnd(), window);
        list = {rect.left, rect.top, rect.left + m_fullListSize.cx, rect.top + m_fullListSize.cy};
    }
    m_pWebFolderMgr->Create(dialog, combo, list, m_ofn.lpstrFilter, filterIndexFromZero());
}

void KXFileDialog::EnableButtons()
{
    if (CWnd* toolBar = commonToolBar()) {
        for (int command : {kUpOneLevel, kCreateFolder, kViewDetails, ID_FILE_VIEW_SUMMARY, ID_FILE_VIEW_THUMBNAIL})
            toolBar->SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(TRUE, 0));
        for (int command = kFirstOtherButton; command <= kLastOtherButton; ++command)
            toolBar->SendMessage(TB_ENABLEBUTTON, command, MAKELPARAM(TRUE, 0));
    }
    if (CWnd* dialog = GetParentWnd())
        if (HWND types = ::GetDlgItem(dialog->GetSafeHwnd(), cmb1))
            ::EnableWindow(types, TRUE);
}

void KXFileDialog::UpdateControls()
{
    EnableButtons();
    const bool web = m_fileType == fileTypeWebFolder;
    if (m_pWebFolderMgr)
        m_pWebFolderMgr->ShowCtrls(web ? 1 : 0);
    CWnd* list = shellList();
    if (web && m_pWebFolderMgr) {
        m_pWebFolderMgr->EnableButtons();
        if (list) {
            RECT rect;
            list->GetWindowRect(&rect);
            m_pWebFolderMgr->SetWindowSize({widthOf(rect), heightOf(rect)});
        }
    }
    // Back from the web folders, the system's list takes input again.
    if (list)
        list->EnableWindow(web ? FALSE : TRUE);
}

void KXFileDialog::OnTypeChange()
{
    if (m_pWebFolderMgr)
        m_pWebFolderMgr->SetFilterIndex(filterIndexFromZero());
}

BOOL KXFileDialog::OnViewUpLevel()
{
    return m_fileType == fileTypeWebFolder && m_pWebFolderMgr ? m_pWebFolderMgr->ViewUpLevel() : FALSE;
}

BOOL KXFileDialog::OnViewDownLevel(KXString name)
{
    return m_fileType == fileTypeWebFolder && m_pWebFolderMgr ? m_pWebFolderMgr->ViewDownLevel(name) : FALSE;
}

bool KXFileDialog::OnViewCreateFolder()
{
    return false;
}

void KXFileDialog::ShowMessageBox(const KXString& text)
{
    KXString caption;
    caption.LoadString(m_bOpenFileDialog ? IDS_FILE_DIALOG_OPEN_CAPTION : IDS_FILE_DIALOG_SAVE_CAPTION);
    ::MessageBoxW(m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

BOOL KXFileDialog::OnClickOK()
{
    if (m_fileType != fileTypeWebFolder)
        return FALSE;
    const HWND dialog = GetParentWnd()->GetSafeHwnd();
    const HWND box = fileNameBox(dialog);
    auto setTypedName = [&](const KXString& name) {
        m_typedName = name;
        if (box)
            ::SetWindowTextW(box, name);
    };
    m_typedName = windowText(box);
    const PathParts parts = splitPath(m_typedName);
    // No name typed is no name to give an extension to: the dialog stays where it is.
    if (parts.extension.IsEmpty() && !m_typedName.IsEmpty() && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt)
        m_typedName += KXString(L".") + m_ofn.lpstrDefExt;

    const LCID locale = MirtelGetCompareLocale();
    if (!parts.drive.IsEmpty() ||
        KXCompareString(0, m_typedName, std::min(m_typedName.GetLength(), 2), L"\\\\", 2, locale) == CSTR_EQUAL) {
        m_fileType = fileTypeStandard;
        UpdateControls();
        clickButton(dialog, IDOK);
        return TRUE;
    }
    const KXString urlPath = m_pWebFolderMgr ? m_pWebFolderMgr->GetURLPathName() : KXString();
    if (urlPath.IsEmpty()) {
        KXString format, message;
        format.LoadString(IDS_WEB_NO_FOLDER_OPEN);
        message.Format(format, urlPath.GetString());
        ShowMessageBox(message);
        return TRUE;
    }
    if (!parts.directory.IsEmpty() && OnViewDownLevel(parts.directory)) {
        setTypedName(parts.name + parts.extension);
        if (!m_typedName.IsEmpty())
            clickButton(dialog, IDOK);
        return TRUE;
    }
    const bool stay = m_typedName.IsEmpty() || m_typedName == L".";
    if (stay || (m_typedName == L".." && OnViewUpLevel())) {
        setTypedName(KXString());
        return TRUE;
    }
    if (OnViewDownLevel(m_typedName)) {
        setTypedName(KXString());
        return TRUE;
    }
    if (m_bOpenFileDialog && !m_pWebFolderMgr->IsFileExist(m_typedName)) {
        KXString format, message;
        format.LoadString(IDS_WEB_FILE_NOT_FOUND);
        message.Format(format, m_typedName.GetString());
        ShowMessageBox(message);
        return TRUE;
    }
    m_pWebFolderMgr->SetStatus(1);
    clickButton(dialog, IDCANCEL);
    return TRUE;
}

} // namespace KXLib300
