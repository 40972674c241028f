// The library's property sheets and pages.
#include <kxlib/ids/sheets.h>
#include <kxlib/kxdialog.h>
#include <kxlib/kxprpsht.h>

#include "core/kxassert.h"
#include "dialogs/sheet_layout.h"
#include "dialogs/system_command.h"

#include <kxframe/resource_ids.h>

namespace KXLib300 {

namespace {

/// The size of the page structure that these pages hand to the system.
constexpr DWORD kPageStructureSize = 96;

// Returns screen coordinates, so that AdjustButtons can compare a button with the page although
// they have different parents.
CRect screenRectOf(HWND window)
{
    CRect place;
    ::GetWindowRect(window, &place);
    return place;
}

} // namespace

// ---- pages ----

IMPLEMENT_DYNAMIC(KXPropertyPage, CPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(KXPropertyPage, CPropertyPage)
END_MESSAGE_MAP()
// clang-format on

KXPropertyPage::KXPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId, 0, 0, kPageStructureSize), m_templateId(templateId)
{}

// The pointer is stored without copying the template, which must therefore stay valid until the
// page has been created. The flag makes the system use it in place of a resource.
void KXPropertyPage::setTemplate(const DLGTEMPLATE* dialogTemplate)
{
    m_psp.pResource = dialogTemplate;
    m_psp.dwFlags |= PSP_DLGINDIRECT;
}

// Does nothing until the sheet's font has a handle, and nothing again after the first change, so
// it can be called on each activation.
void KXPropertyPage::changePageFont()
{
    if (!m_pageFont || !m_pageFont->m_hObject || m_fontApplied)
        return;
    SingletonDialogFont::ChangeDialogFont(this, m_pageFont, TRUE);
    m_fontApplied = 1;
}

// Only the pointer is tested here, since changePageFont checks the handle itself. A page whose
// sheet has not created a font is therefore still moved into the page area.
BOOL KXPropertyPage::OnSetActive()
{
    if (m_pageFont) {
        if (!m_fontApplied)
            changePageFont();
        if (auto* sheet = dynamic_cast<KXPropertySheet*>(GetParentSheet()))
            sheet->updatePageWindow(this);
    }
    return CPropertyPage::OnSetActive();
}

// ---- sheets ----

IMPLEMENT_DYNAMIC(KXPropertySheet, CPropertySheet)

// clang-format off
BEGIN_MESSAGE_MAP(KXPropertySheet, CPropertySheet)
    ON_WM_CONTEXTMENU()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(ID_HELP, &KXPropertySheet::OnHelp)
END_MESSAGE_MAP()
// clang-format on

KXPropertySheet::KXPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage)
{
    // The sheet starts without an Apply button. A caller that wants one calls EnableApplyNow
    // before the sheet is shown.
    EnableApplyNow(FALSE);
}

KXPropertySheet::KXPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
    EnableApplyNow(FALSE);
}

KXPropertySheet::~KXPropertySheet()
{
    // The window is destroyed while this object is still whole, and only if the handle map still
    // ties the handle to this very object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void KXPropertySheet::AddPage(CPropertyPage* page)
{
    if (!KX_VERIFY_TEXT(page != nullptr, "pPage != NULL") ||
        !KX_VERIFY_TEXT(page->IsKindOf(RUNTIME_CLASS(CPropertyPage)), "this"))
        return;
    // The page gets the address of m_pageFont, which may still be empty. OnInitDialog creates the
    // font later, and the pages see it through this pointer.
    if (auto* ours = dynamic_cast<KXPropertyPage*>(page))
        ours->setPageFont(&m_pageFont);
    CPropertySheet::AddPage(page);
}

// Keeps m_applyNow and the header flag in step. The system reads the flag when it creates the
// sheet, while AdjustButtons looks at m_applyNow.
void KXPropertySheet::EnableApplyNow(BOOL enable)
{
    m_applyNow = enable;
    if (enable)
        m_psh.dwFlags &= ~PSH_NOAPPLYNOW;
    else
        m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

// An id of 0 means that no page was asked for. The search ends with index equal to the page count
// when nothing matches: with pages 101, 102 and 103, id 102 gives 1 and id 200 gives 3, which
// fails the check below.
void KXPropertySheet::chooseInitialPage()
{
    if (!m_initialPageId)
        return;
    int index = 0;
    for (; index < GetPageCount(); ++index) {
        auto* page = dynamic_cast<KXPropertyPage*>(GetPage(index));
        if (!KX_VERIFY_TEXT(page != nullptr, "pPage->IsKindOf (RUNTIME_CLASS (KXPropertyPage))"))
            continue;
        if (page->getID() == m_initialPageId)
            break;
    }
    // An id that names no page leaves the page the sheet was constructed with.
    if (KX_VERIFY_TEXT(index < GetPageCount(), "pageN < GetPageCount ()"))
        SetActivePage(index);
}

// The page has to be chosen before the base class builds the window, so that the sheet opens on
// it.
INT_PTR KXPropertySheet::DoModal()
{
    chooseInitialPage();
    return CPropertySheet::DoModal();
}

void KXPropertySheet::createPageFont(const wchar_t* face, int size)
{
    sheet::createPageFont(*this, m_pageFont, face, size);
}

void KXPropertySheet::calcPageRect()
{
    sheet::findPageArea(*this, m_pageRect);
}

// The page area is measured again on each call, so a page that becomes active after a font change
// gets the current area.
void KXPropertySheet::updatePageWindow(CPropertyPage* page)
{
    if (!page)
        return;
    calcPageRect();
    if (page->m_hWnd)
        page->MoveWindow(m_pageRect, TRUE);
    Invalidate();
}

// The order matters: the base class creates the controls, the font is created and applied to the
// sheet, the pages get it, and only then are the captions set and the buttons moved.
BOOL KXPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    if (SingletonDialogFont::Instance() && SingletonDialogFont::FontChanged()) {
        const KXString face = SingletonDialogFont::getFontName();
        createPageFont(face.getNativeString(), SingletonDialogFont::getFontSize());
        SingletonDialogFont::ChangeDialogFont(this, &m_pageFont, TRUE);
        // Pages added with the framework's own AddPage are given the font here.
        for (CPropertyPage* page : m_pages)
            if (auto* ours = dynamic_cast<KXPropertyPage*>(page))
                ours->setPageFont(&m_pageFont);
        // The active page is given the font and its place directly, without waiting for its next
        // activation. If it already has the font, changePageFont leaves it alone.
        CPropertyPage* active = GetActivePage();
        if (KX_VERIFY_TEXT(active != nullptr, "pActivePage")) {
            if (auto* ours = dynamic_cast<KXPropertyPage*>(active))
                ours->changePageFont();
            updatePageWindow(active);
        }
    }
    sheet::setCaptionFromString(*this, IDOK, IDS_SHEET_OK);
    sheet::setCaptionFromString(*this, IDCANCEL, IDS_SHEET_CANCEL);
    if (KX_VERIFY_TEXT(::GetDlgItem(m_hWnd, sheet::kHelpButton), "helpBtn"))
        sheet::setCaptionFromString(*this, sheet::kHelpButton, IDS_SHEET_HELP);
    // Only an ordinary modal sheet has the OK, Cancel, Apply and Help row that AdjustButtons
    // moves.
    if (!m_bModeless && !sheet::isWizard(*this))
        AdjustButtons();
    return result;
}

// Moves the whole button row by one common distance, so the gaps between the buttons stay the
// same. Any other alignment value leaves the row where the system put it, and so does a missing
// button or page window.
void KXPropertySheet::AdjustButtons()
{
    const HWND apply = ::GetDlgItem(m_hWnd, sheet::kApplyButton);
    // An Apply button that isn't offered may still exist as a control, so its caption is emptied.
    if (!m_applyNow && apply)
        ::SetWindowTextW(apply, L"");
    if (m_buttonAlign != KXSheetButtonsAtPageLeft && m_buttonAlign != KXSheetButtonsCentred)
        return;
    const HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    const HWND help = ::GetDlgItem(m_hWnd, sheet::kHelpButton);
    CPropertyPage* active = GetActivePage();
    if (!KX_VERIFY_TEXT(ok, "okBtn") || !KX_VERIFY_TEXT(cancel, "cancelBtn") || !KX_VERIFY_TEXT(apply, "applyBtn") ||
        !KX_VERIFY_TEXT(help, "helpBtn") || !KX_VERIFY_TEXT(active && active->m_hWnd, "pActivePage"))
        return;
    const CRect okPlace = screenRectOf(ok);
    const CRect page = screenRectOf(active->m_hWnd);
    // The distance to the left. At the page's edge, OK at 300, a page at 100 and a frame of 3 give
    // 203, so OK lands at 97, one frame width outside the page. Centred, a row from 300 to 620
    // over a page from 100 to 640 gives (920 - 740) / 2 = 90, and both then have their middle at
    // 370.
    int shift = 0;
    if (m_buttonAlign == KXSheetButtonsAtPageLeft)
        shift = ::GetSystemMetrics(SM_CYDLGFRAME) + okPlace.left - page.left;
    else
        shift = (okPlace.left + screenRectOf(help).right - page.left - page.right) / 2;
    if (shift == 0)
        return;
    // The shift was found in screen coordinates but is a mere distance, so it applies unchanged to
    // the client coordinates used here. A negative shift moves the row to the right.
    for (const HWND button : {ok, cancel, apply, help}) {
        const CRect place = sheet::childRect(*this, button);
        ::SetWindowPos(button, nullptr, place.left - shift, place.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(button, nullptr, TRUE);
    }
}

void KXPropertySheet::hideHelpBotton()
{
    sheet::hideHelpButton(*this);
}

void KXPropertySheet::OnOK()
{
    EndDialog(IDOK);
}

BOOL KXPropertySheet::PreTranslateMessage(MSG* message)
{
    return CPropertySheet::PreTranslateMessage(message);
}

// The message is passed on only for the OK, Cancel and Help buttons. For other windows, and for
// none, it ends here and no context menu help appears.
void KXPropertySheet::OnContextMenu(CWnd* window, CPoint)
{
    const int id = window ? ::GetDlgCtrlID(window->m_hWnd) : 0;
    if (id == IDOK || id == IDCANCEL || id == sheet::kHelpButton)
        Default();
}

void KXPropertySheet::OnSysCommand(UINT command, LPARAM)
{
    // The context help command is answered with a help message to the sheet, and other system
    // commands go on unchanged through Default.
    if (isContextHelpCommand(command)) {
        SendMessage(sheet::kCommandHelpMessage);
        return;
    }
    Default();
}

// The Help button is answered by the active page and not by the sheet, so each page can show its
// own help. Without a page window nothing is sent.
void KXPropertySheet::OnHelp()
{
    if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd)
        active->SendMessage(sheet::kCommandHelpMessage);
}

} // namespace KXLib300
