// The open and save dialog, with the object as its hook panel.
#include <kxframe/common_dialog.h>

#include <algorithm>
#include <cstddef>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

/// The size of the structure before the fields that Windows 2000 added. The headers' own macro takes the member of a
/// null pointer, which is undefined.
constexpr DWORD kStructSizeBeforeWindows2000 = offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR);

/// The system's window gives its longest paths through these messages; longer ones are refused there.
CString askCommonDialog(HWND dialog, UINT message)
{
    wchar_t text[MAX_PATH * 4];
    const LRESULT length = ::SendMessageW(dialog, message, std::size(text), reinterpret_cast<LPARAM>(text));
    return length > 0 && static_cast<size_t>(length) <= std::size(text) ? CString(text) : CString();
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, CWnd* parent, DWORD structSize)
    : m_bOpenFileDialog(openFileDialog), m_file(kFileBufferSize, L'\0')
{
    m_pParentWnd = parent;
    if (filter) {
        m_filter = filter;
        std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
        m_filter.push_back(L'\0');
    }
    if (defaultExtension)
        m_defaultExtension = defaultExtension;
    // A name too long for the buffer is dropped rather than cut into another name.
    if (fileName && wcslen(fileName) < kFileBufferSize)
        wcscpy_s(m_file.data(), m_file.size(), fileName);
    m_ofn.lStructSize = structSize != 0 ? structSize : kStructSizeBeforeWindows2000;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpfnHook = &hookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (m_ofn.Flags & OFN_ENABLETEMPLATE) {
        m_ofn.hInstance = AfxGetResourceHandle();
        m_ofn.lpTemplateName = m_lpszTemplateName;
    }
    HWND disabledTop = nullptr;
    m_ofn.hwndOwner = GetSafeOwnerHandle(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, &disabledTop);
    const BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    if (disabledTop)
        ::EnableWindow(disabledTop, TRUE);
    if (m_hWnd)
        UnsubclassWindow();
    return chosen ? IDOK : IDCANCEL;
}

CWnd* CFileDialog::GetCommonDialog() const
{
    return m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr;
}

CString CFileDialog::GetPathName() const
{
    if (m_hWnd)
        return askCommonDialog(::GetParent(m_hWnd), CDM_GETFILEPATH);
    return m_file.data();
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFolderPath() const
{
    if (m_hWnd)
        return askCommonDialog(::GetParent(m_hWnd), CDM_GETFOLDERPATH);
    const CString path = GetPathName();
    return path.Left(std::max(path.ReverseFind(L'\\'), 0));
}

void CFileDialog::OnInitDone() {}

void CFileDialog::OnFolderChange() {}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

void CFileDialog::OnFileNameChange() {}

void CFileDialog::OnTypeChange() {}

UINT_PTR CFileDialog::onNotify(const OFNOTIFYW& notice)
{
    switch (notice.hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        break;
    case CDN_SELCHANGE:
        OnFileNameChange();
        break;
    case CDN_TYPECHANGE:
        // The system keeps the index in the record it was given; a copy of it may come with the notice.
        if (notice.lpOFN && notice.lpOFN != &m_ofn)
            m_ofn.nFilterIndex = notice.lpOFN->nFilterIndex;
        OnTypeChange();
        break;
    case CDN_FILEOK:
        // A non-zero message result refuses the name and keeps the dialog open.
        if (OnFileNameOK()) {
            ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return 0;
}

// No exception may leave the system's dialog procedure: a failure in a host's handler ends in the framework's
// report, and the dialog goes on.
UINT_PTR CALLBACK CFileDialog::hookProc(HWND panel, UINT message, WPARAM, LPARAM lParam)
{
    try {
        if (message == WM_INITDIALOG) {
            auto* self = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
            ::SetWindowLongPtrW(panel, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
            self->SubclassWindow(panel);
            self->UpdateData(FALSE);
            return TRUE;
        }
        auto* self = reinterpret_cast<CFileDialog*>(::GetWindowLongPtrW(panel, DWLP_USER));
        if (self && message == WM_NOTIFY)
            return self->onNotify(*reinterpret_cast<const OFNOTIFYW*>(lParam));
    } catch (CException* thrown) {
        thrown->ReportError();
        thrown->Delete();
    } catch (...) { // NOLINT(bugprone-empty-catch): no exception may go back into the dialog manager
    }
    return 0;
}
