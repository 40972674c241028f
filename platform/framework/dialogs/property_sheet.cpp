// Property sheets on the system's property-sheet control.
//
// The sheet is always made modeless by the system: DoModal disables the owner and runs the framework's modal loop,
// which ends when the system reports that no page is current any more (its own way of saying that OK, Cancel or
// Finish ended the sheet). The creation hook attaches the sheet's object before the sheet's first message; a page's
// object is attached when its window gets WM_INITDIALOG, the first message that carries the page's structure.
#include <kxframe/app.h>
#include <kxframe/property_sheet.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The atom of the system's dialog class, "#32770", which the sheet's window has.
constexpr ATOM kDialogClassAtom = 0x8002;

/// Attaches the page's object and brings WM_INITDIALOG to it; no exception goes back into the system.
INT_PTR CALLBACK pageProcedure(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const auto* structure = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* page = structure ? reinterpret_cast<CPropertyPage*>(structure->lParam) : nullptr;
    if (!page || !page->SubclassWindow(window))
        return TRUE;
    try {
        return page->OnInitDialog();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        if (CWinThread* thread = AfxGetThread())
            thread->ProcessWndProcException(thrown, &AfxGetThreadState()->m_lastSentMsg);
    } catch (...) { // NOLINT(bugprone-empty-catch): no exception may go back into the dialog manager
    }
    return FALSE;
}

CString loadedOrEmpty(UINT id)
{
    CString text;
    if (id)
        text.LoadString(id);
    return text;
}

} // namespace

// ---- pages ----

CPropertyPage::CPropertyPage()
{
    m_psp.dwSize = sizeof m_psp;
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId, DWORD pageSize)
{
    m_psp.dwSize = std::min<DWORD>(pageSize, sizeof m_psp);
    Construct(templateId, captionId, headerTitleId, headerSubTitleId);
}

CPropertyPage::CPropertyPage(const wchar_t* templateName, UINT captionId, UINT headerTitleId, UINT headerSubTitleId,
                             DWORD pageSize)
{
    m_psp.dwSize = std::min<DWORD>(pageSize, sizeof m_psp);
    Construct(templateName, captionId, headerTitleId, headerSubTitleId);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
{
    m_nIDHelp = templateId;
    construct(MAKEINTRESOURCEW(templateId), captionId, headerTitleId, headerSubTitleId);
}

void CPropertyPage::Construct(const wchar_t* templateName, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
{
    construct(templateName, captionId, headerTitleId, headerSubTitleId);
}

void CPropertyPage::construct(const wchar_t* templateName, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else {
        m_templateName = templateName;
        m_lpszTemplateName = m_templateName;
    }
    m_psp.pszTemplate = m_lpszTemplateName;
    m_strCaption = loadedOrEmpty(captionId);
    m_strHeaderTitle = loadedOrEmpty(headerTitleId);
    m_strHeaderSubTitle = loadedOrEmpty(headerSubTitleId);
}

void CPropertyPage::PreparePageStructure(BOOL wizard)
{
    m_psp.pfnDlgProc = &pageProcedure;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (!(m_psp.dwFlags & PSP_DLGINDIRECT)) {
        m_psp.pszTemplate = m_lpszTemplateName;
        m_psp.hInstance = m_lpszTemplateName ? AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG) : nullptr;
    }
    m_psp.dwFlags &= ~(PSP_USETITLE | PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE);
    if (!m_strCaption.IsEmpty()) {
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    // The header texts are only part of the larger page structures.
    const bool headerFits = m_psp.dwSize >= offsetof(PROPSHEETPAGEW, pszHeaderSubTitle) + sizeof(LPCWSTR);
    if (wizard && headerFits && !m_strHeaderTitle.IsEmpty()) {
        m_psp.pszHeaderTitle = m_strHeaderTitle;
        m_psp.dwFlags |= PSP_USEHEADERTITLE;
    }
    if (wizard && headerFits && !m_strHeaderSubTitle.IsEmpty()) {
        m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
        m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
    }
}

CPropertySheet* CPropertyPage::GetParentSheet() const
{
    return m_hWnd ? dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
    case PSN_KILLACTIVE:
        *result = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY:
        *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_RESET:
        OnReset();
        *result = 0;
        return TRUE;
    case PSN_QUERYCANCEL:
        *result = OnQueryCancel() ? FALSE : TRUE;
        return TRUE;
    case PSN_WIZBACK:
        *result = OnWizardBack();
        return TRUE;
    case PSN_WIZNEXT:
        *result = OnWizardNext();
        return TRUE;
    case PSN_WIZFINISH:
        *result = OnWizardFinish() ? FALSE : TRUE;
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
}

// ---- sheets ----

CPropertySheet::CPropertySheet()
{
    construct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
{
    Construct(captionId, parent, selectPage);
}

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
{
    Construct(caption, parent, selectPage);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                               HBITMAP header)
    : CPropertySheet(captionId, parent, selectPage)
{
    m_psh.hbmWatermark = watermark;
    m_psh.hplWatermark = palette;
    m_psh.hbmHeader = header;
    m_psh.dwFlags |= (watermark ? PSH_WATERMARK | PSH_USEHBMWATERMARK : 0) | (palette ? PSH_USEHPLWATERMARK : 0) |
                     (header ? PSH_HEADER | PSH_USEHBMHEADER : 0);
}

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage, HBITMAP watermark,
                               HPALETTE palette, HBITMAP header)
    : CPropertySheet(caption, parent, selectPage)
{
    m_psh.hbmWatermark = watermark;
    m_psh.hplWatermark = palette;
    m_psh.hbmHeader = header;
    m_psh.dwFlags |= (watermark ? PSH_WATERMARK | PSH_USEHBMWATERMARK : 0) | (palette ? PSH_USEHPLWATERMARK : 0) |
                     (header ? PSH_HEADER | PSH_USEHBMHEADER : 0);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::construct(CWnd* parent, UINT selectPage)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = selectPage;
    m_pParentWnd = parent;
}

void CPropertySheet::Construct(UINT captionId, CWnd* parent, UINT selectPage)
{
    construct(parent, selectPage);
    m_strCaption = loadedOrEmpty(captionId);
}

void CPropertySheet::Construct(const wchar_t* caption, CWnd* parent, UINT selectPage)
{
    construct(parent, selectPage);
    m_strCaption = caption ? caption : L"";
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    m_pages.push_back(page);
    if (!m_hWnd)
        return;
    page->PreparePageStructure(IsWizard());
    const HPROPSHEETPAGE made = ::CreatePropertySheetPageW(&page->m_psp);
    if (!made || !::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(made))) {
        if (made)
            ::DestroyPropertySheetPage(made);
        m_pages.pop_back();
        AfxThrowMemoryException();
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    const int index = GetPageIndex(page);
    if (index >= 0)
        RemovePage(index);
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    if (m_hWnd)
        ::SendMessageW(m_hWnd, PSM_REMOVEPAGE, index, 0);
    m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    const HWND current = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (!current)
        return -1;
    return static_cast<int>(::SendMessageW(m_hWnd, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current), 0));
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, index, 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    if (!m_hWnd)
        return nullptr;
    const HWND tab = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return tab ? static_cast<CTabCtrl*>(CWnd::FromHandle(tab)) : nullptr;
}

void CPropertySheet::SetWizardMode()
{
    m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CPropertySheet::IsWizard() const
{
    return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
}

void CPropertySheet::BuildPropPageArray()
{
    const BOOL wizard = IsWizard();
    m_pageStructures.clear();
    for (CPropertyPage* page : m_pages) {
        page->PreparePageStructure(wizard);
        const auto* bytes = reinterpret_cast<const BYTE*>(&page->m_psp);
        m_pageStructures.insert(m_pageStructures.end(), bytes, bytes + page->m_psp.dwSize);
    }
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGEW>(m_pageStructures.data());
    m_psh.pszCaption = m_strCaption;
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
}

BOOL CPropertySheet::createWindow(HWND owner)
{
    if (m_pages.empty())
        return FALSE;
    BuildPropPageArray();
    m_psh.hwndParent = owner;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.dwFlags |= PSH_MODELESS;
    AfxHookWindowCreate(this, kDialogClassAtom);
    const HWND window = reinterpret_cast<HWND>(::PropertySheetW(&m_psh));
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return window != nullptr && m_hWnd == window;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    m_bModeless = TRUE;
    if (!parent)
        parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (!createWindow(afx::handleOf(parent)))
        return FALSE;
    if (style != static_cast<DWORD>(-1))
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
    if (exStyle)
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle);
    ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    m_bModeless = FALSE;
    HWND top = nullptr;
    const HWND owner = GetSafeOwnerHandle(afx::handleOf(m_pParentWnd), &top);
    const bool ownerDisabled = owner && ::IsWindowEnabled(owner);
    if (ownerDisabled)
        ::EnableWindow(owner, FALSE);
    CWinApp* app = AfxGetApp();
    if (app)
        app->EnableModeless(FALSE);

    m_endingCommand = IDCANCEL;
    m_nModalResult = -1;
    m_continueModal = true;
    int result = -1;
    if (createWindow(owner)) {
        result = m_continueModal ? RunModalLoop(MLF_SHOWONIDLE) : m_nModalResult;
        m_continueModal = false;
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (ownerDisabled)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    if (m_hWnd)
        DestroyWindow();
    if (app)
        app->EnableModeless(TRUE);
    if (top)
        ::EnableWindow(top, TRUE);
    return result;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // The system ends a modeless sheet by leaving it without a current page.
    if (m_hWnd && ::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
        return TRUE;
    m_nModalResult = m_endingCommand;
    m_continueModal = false;
    return FALSE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        m_endingCommand = IDCANCEL;
    if (message == WM_COMMAND && lParam) {
        switch (LOWORD(wParam)) {
        case IDOK:
            m_endingCommand = IDOK;
            break;
        case ID_WIZFINISH:
            m_endingCommand = ID_WIZFINISH;
            break;
        default:
            m_endingCommand = IDCANCEL;
            break;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CPropertySheet::EndDialog(int result)
{
    if (!m_bModeless && m_continueModal) {
        EndModalLoop(result);
        return;
    }
    if (m_hWnd)
        DestroyWindow();
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM wParam, LPARAM lParam)
{
    m_initWParam = wParam;
    m_initLParam = lParam;
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    return static_cast<BOOL>(DefWindowProc(WM_INITDIALOG, m_initWParam, m_initLParam));
}

BOOL CPropertySheet::PreTranslateMessage(MSG* message)
{
    const UINT kind = message->message;
    const bool input = (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST);
    return input && m_hWnd && ::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)) != 0;
}
