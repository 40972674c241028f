// Property sheets and pages with the dialog font, a wizard's header band, live pages and the library's captions.
#include <kxlib/ids/sheets.h>
#include <kxlib/kxdialog.h>
#include <kxlib/kxpropsheetex.h>

#include "core/kxassert.h"
#include "dialogs/sheet_layout.h"
#include "dialogs/system_command.h"

#include <kxframe/dc.h>

using KXLib300::isContextHelpCommand;
using KXLib300::SingletonDialogFont;
namespace sheet = KXLib300::sheet;

namespace {

/// The size of the page structure that these pages hand to the system.
constexpr DWORD kPageStructureSize = 96;

// The instance is tested first, so FontChanged is asked only when there is a dialog font object at
// all.
bool dialogFontIsSet()
{
    return SingletonDialogFont::Instance() && SingletonDialogFont::FontChanged();
}

} // namespace

// ---- the header band ----

// clang-format off
BEGIN_MESSAGE_MAP(CDialogHeader, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

CDialogHeader::CDialogHeader()
    : m_iconWidth(::GetSystemMetrics(SM_CXICON)),
      m_iconHeight(::GetSystemMetrics(SM_CYICON)),
      m_bottomEdge(::GetSystemMetrics(SM_CXEDGE)),
      m_rightEdge(::GetSystemMetrics(SM_CYEDGE)),
      m_backgroundColor(::GetSysColor(COLOR_WINDOW))
{}

CDialogHeader::~CDialogHeader() = default;

// Before the band has a window the colour is only stored, and the first paint picks it up.
void CDialogHeader::SetBackgroundColor(COLORREF color)
{
    m_backgroundColor = color;
    if (m_hWnd)
        Invalidate();
}

// A height set before CreateOnSheet is the height the band is created with. A live band is resized
// in place: its width is read back from its own client area and only the height changes.
void CDialogHeader::SetHeaderHeight(int height)
{
    m_headerHeight = height;
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        SetWindowPos(nullptr, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate();
    }
}

// This may be called with or without a window, since the values are kept for the next paint. The
// icon handle is stored as given, and a null one means that OnPaint draws no icon.
void CDialogHeader::SetHeaderData(HICON icon, const wchar_t* title, const wchar_t* subtitle)
{
    m_icon = icon;
    SetTitleText(title);
    SetSubtitleText(subtitle);
    if (m_hWnd)
        Invalidate();
}

// Nothing visible changes here. The values are used when CreateOnSheet calls makeFonts, so they
// have to be set before the band is created. A null face is kept as an empty string.
void CDialogHeader::SetFontData(const wchar_t* face, int titleHeight, int subtitleHeight)
{
    m_fontFace = face ? face : L"";
    m_titleFontHeight = titleHeight;
    m_subtitleFontHeight = subtitleHeight;
}

// Puts the band across the full client width at the top of the sheet, m_headerHeight pixels high,
// so SetHeaderHeight has to come first. The result is FALSE when the sheet has no window or the
// band can't be created, and the fonts are then left alone.
BOOL CDialogHeader::CreateOnSheet(CWnd* sheetWindow)
{
    if (!sheetWindow || !sheetWindow->m_hWnd)
        return FALSE;
    CRect frame;
    sheetWindow->GetWindowRect(&frame);
    // Sizing the sheet to its own size again lets the system finish its layout before the band covers the top.
    sheetWindow->SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    sheetWindow->GetClientRect(&client);
    const wchar_t* windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, client.Width(), m_headerHeight,
                  sheetWindow->m_hWnd, nullptr))
        return FALSE;
    makeFonts(sheetWindow);
    return TRUE;
}

// Both fonts start from the sheet's current font, so character set, quality and the like stay the
// same and only face, height and weight are replaced. WM_GETFONT returns null for a sheet that
// uses the system font, and then no fonts are made here.
void CDialogHeader::makeFonts(CWnd* sheetWindow)
{
    const HFONT current = reinterpret_cast<HFONT>(sheetWindow->SendMessage(WM_GETFONT));
    LOGFONTW description{};
    if (!current || !::GetObjectW(current, sizeof description, &description))
        return;
    // wcsncpy writes no terminator when the face name fills the count, so the last element is set
    // to zero by hand. A longer name is cut to LF_FACESIZE - 1 characters.
    wcsncpy(description.lfFaceName, m_fontFace, LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    description.lfHeight = m_subtitleFontHeight;
    description.lfWeight = FW_NORMAL;
    // A CFont must not hold a handle when CreateFontIndirect attaches a new one, so the old font
    // is deleted first. On an empty CFont the deletion does nothing.
    m_subtitleFont.DeleteObject();
    m_subtitleFont.CreateFontIndirect(&description);
    description.lfHeight = m_titleFontHeight;
    description.lfWeight = FW_BOLD;
    m_titleFont.DeleteObject();
    m_titleFont.CreateFontIndirect(&description);
}

// TRUE tells the system that the background is dealt with. OnPaint fills it itself, and erasing it
// here as well would only add flicker.
BOOL CDialogHeader::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Measures with whatever font is selected in the DC, so the caller has to select the title font
// before the call.
CRect CDialogHeader::titleRect(const CRect& client, CDC& dc)
{
    CRect title;
    title.left = m_textOffset;
    // With the icon on the left the text starts to the right of it. m_keepIconSpace reserves that
    // room even when there is no icon, which keeps the titles of different pages in line.
    if (m_iconOnLeft && (m_icon || m_keepIconSpace))
        title.left += m_iconWidth + m_margin;
    title.top = 5;
    title.right = client.right - m_rightEdge - m_margin;
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    // The title gets the height of a single line: with a text height of 16 and an external leading
    // of 1 it runs from 5 to 22. The subtitle starts at that bottom edge.
    title.bottom = title.top + metrics.tmHeight + metrics.tmExternalLeading;
    if (m_alignment == DT_CENTER)
        title.right += title.left;
    return title;
}

void CDialogHeader::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(CRect(client.left, client.top, client.right, client.bottom - m_bottomEdge), m_backgroundColor);
    // The bitmap is stretched over the whole client area and so covers the colour filled in just
    // before.
    if (m_backgroundBitmap) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        // The earlier object is remembered so that the bitmap can be taken out of the memory DC
        // again, as a bitmap can't be deleted while it is selected into one.
        const HGDIOBJ previous = ::SelectObject(memory.m_hDC, m_backgroundBitmap);
        BITMAP size{};
        ::GetObjectW(m_backgroundBitmap, sizeof size, &size);
        dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        ::SelectObject(memory.m_hDC, previous);
    }
    // Without the transparent mode each text would paint a box in the DC's background colour over
    // the bitmap or the fill.
    dc.SetBkMode(TRANSPARENT);
    if (m_icon) {
        // On the right the icon keeps the margin to the edge: with a client width of 400, an icon
        // 32 wide and a margin of 10, it starts at 358.
        const int x = m_iconOnLeft ? m_margin : client.right - m_iconWidth - m_margin - client.left;
        ::DrawIconEx(dc.m_hDC, x, m_margin, m_icon, m_iconWidth, m_iconHeight, 0, nullptr, DI_NORMAL);
    }
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const UINT format = static_cast<UINT>(m_alignment) | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;

    // The title font has to be in place before titleRect measures the line. The font returned here
    // is the DC's own and goes back at the end, so that neither member font stays selected.
    CFont* previous = dc.SelectObject(m_titleFont.m_hObject ? &m_titleFont : nullptr);
    CRect title = titleRect(client, dc);
    dc.DrawText(m_title, &title, format);

    if (m_subtitleFont.m_hObject)
        dc.SelectObject(&m_subtitleFont);
    // DrawText without DT_CALCRECT leaves the title rectangle as it was, so the subtitle begins
    // one title line down and may use the rest of the band. The indent is taken from the side the
    // text is aligned to, and centred text gets none.
    CRect subtitle(title.left, title.bottom, title.right, client.bottom);
    if (m_alignment == DT_LEFT)
        subtitle.left += m_subtitleIndent;
    else if (m_alignment == DT_RIGHT)
        subtitle.right -= m_subtitleIndent;
    dc.DrawText(m_subtitle, &subtitle, format);
    if (previous)
        dc.SelectObject(previous);
}

// ---- pages ----

IMPLEMENT_DYNAMIC(KXPropertyPageEx, CPropertyPage)

KXPropertyPageEx::KXPropertyPageEx() = default;

// The size given to the base must match the number of bytes addLivePage copies from m_psp, which
// is why both use the same constant.
KXPropertyPageEx::KXPropertyPageEx(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : CPropertyPage(templateId, captionId, headerTitleId, headerSubTitleId, kPageStructureSize)
{}

KXPropertyPageEx::KXPropertyPageEx(const wchar_t* templateName, UINT captionId, UINT headerTitleId,
                                   UINT headerSubTitleId)
    : CPropertyPage(templateName, captionId, headerTitleId, headerSubTitleId, kPageStructureSize)
{}

// Puts the page back to the state without a font. changePageFont then does nothing until
// setPageFont has supplied one.
void KXPropertyPageEx::init()
{
    m_fontApplied = 0;
    m_pageFont = nullptr;
}

// PSP_DLGINDIRECT makes the system read the template from pResource in place of a resource name.
// Only the pointer is stored, so the template has to stay valid until the page has been created.
void KXPropertyPageEx::setTemplate(const DLGTEMPLATE* dialogTemplate)
{
    m_psp.pResource = dialogTemplate;
    m_psp.dwFlags |= PSP_DLGINDIRECT;
}

void KXPropertyPageEx::updateResizeInfo() {}

// Applies the sheet's font once per page. The font pointer may arrive long before the font itself
// exists, so the handle is tested as well, and m_fontApplied turns every later call into a no-op.
void KXPropertyPageEx::changePageFont()
{
    if (!m_pageFont || !m_pageFont->m_hObject || m_fontApplied)
        return;
    const CPropertySheet* parentSheet = GetParentSheet();
    SingletonDialogFont::ChangeDialogFont(this, m_pageFont, parentSheet && sheet::isWizard(*parentSheet));
    m_fontApplied = 1;
    updateResizeInfo();
}

// The font is changed before updatePageWindow moves the page, so that the placement has the last
// word on the page's size. While the sheet's font has no handle both steps are skipped, but the
// base class is called in either case.
BOOL KXPropertyPageEx::OnSetActive()
{
    if (m_pageFont && m_pageFont->m_hObject) {
        if (!m_fontApplied)
            changePageFont();
        if (auto* parentSheet = dynamic_cast<KXPropertySheetEx*>(GetParentSheet()))
            parentSheet->updatePageWindow(this);
    }
    return CPropertyPage::OnSetActive();
}

// With a dialog font set, the page is made from a changed copy of its template. If the resource
// can't be found or loaded, or no changed template comes back, creation falls through to the
// framework's own way with the original font.
BOOL KXPropertyPageEx::Create(UINT templateId, CWnd* parent)
{
    if (dialogFontIsSet()) {
        const wchar_t* name = MAKEINTRESOURCEW(templateId & 0xFFFF);
        const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
        const HRSRC found = module ? ::FindResourceW(module, name, RT_DIALOG) : nullptr;
        const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
        const auto* original = static_cast<const DLGTEMPLATE*>(loaded ? ::LockResource(loaded) : nullptr);
        if (const HGLOBAL changed =
                original ? SingletonDialogFont::Instance()->changeTemplateFont(original) : nullptr) {
            // The page is created from memory, so it has no template name. The framework takes the
            // help id from the template id when it creates by id, and CreateIndirect knows none,
            // so it is set here.
            m_lpszTemplateName = nullptr;
            m_nIDHelp = templateId;
            // The changed template is needed only while the window is being created. The result is
            // kept in a variable so that the memory can be freed on success and failure alike.
            const BOOL created = CreateIndirect(changed, parent);
            ::GlobalFree(changed);
            return created;
        }
    }
    return CPropertyPage::Create(templateId, parent);
}

BOOL KXPropertyPageEx::Create(const wchar_t* templateName, CWnd* parent)
{
    // A page created by name gets its template unchanged, even when a dialog font is set.
    return CPropertyPage::Create(templateName, parent);
}

// ---- sheets ----

IMPLEMENT_DYNAMIC(KXPropertySheetEx, CPropertySheet)

// clang-format off
BEGIN_MESSAGE_MAP(KXPropertySheetEx, CPropertySheet)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

KXPropertySheetEx::KXPropertySheetEx() = default;

KXPropertySheetEx::KXPropertySheetEx(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                                     HBITMAP header)
    : CPropertySheet(captionId, parent, selectPage, watermark, palette, header)
{}

KXPropertySheetEx::KXPropertySheetEx(const wchar_t* caption, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                     HPALETTE palette, HBITMAP header)
    : CPropertySheet(caption, parent, selectPage, watermark, palette, header)
{}

KXPropertySheetEx::~KXPropertySheetEx()
{
    // The band is a child of the sheet, so it goes first, while both objects are whole.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// Before the sheet has a window the page only joins m_pages, and the framework builds the page
// structures from that list when the sheet is created. Once the window exists, the system has to
// be told as well, which addLivePage does.
void KXPropertySheetEx::AddPage(CPropertyPage* page)
{
    if (!KX_VERIFY_TEXT(page != nullptr, "pPage != NULL") ||
        !KX_VERIFY_TEXT(page->IsKindOf(RUNTIME_CLASS(CPropertyPage)), "this"))
        return;
    if (m_hWnd) {
        addLivePage(page);
        return;
    }
    m_pages.push_back(page);
    // The page gets the address of the sheet's font, not a finished font. OnInitDialog may create
    // the font later, and the pages then see it through the same pointer.
    if (auto* extended = dynamic_cast<KXPropertyPageEx*>(page))
        extended->setPageFont(&m_pageFont);
}

// Adds a page to a running sheet in three places that must agree: the page list, the header's
// structure array and the system's control. If the last step fails the first two are undone and a
// memory exception is thrown, so the sheet is left with its former pages.
void KXPropertySheetEx::addLivePage(CPropertyPage* page)
{
    m_pages.push_back(page);
    if (auto* extended = dynamic_cast<KXPropertyPageEx*>(page))
        extended->setPageFont(&m_pageFont);
    page->m_psp.dwSize = kPageStructureSize;
    // This has to run before the bytes are copied, because the copy takes m_psp as it stands at
    // that moment.
    page->PreparePageStructure(sheet::isWizard(*this));
    // The header's array grows by the new entry, so that it still describes every page.
    const size_t at = m_pageStructures.size();
    const auto* bytes = reinterpret_cast<const BYTE*>(&page->m_psp);
    // The array is raw bytes with kPageStructureSize for each entry. With two such pages in it,
    // the new entry starts at byte 192 and the array ends at 288.
    m_pageStructures.insert(m_pageStructures.end(), bytes, bytes + kPageStructureSize);
    // Growing the vector may move its storage, so the header's pointer is set again after the
    // insertion. For the same reason the new entry is found through its offset and not through a
    // pointer taken earlier.
    m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGEW>(m_pageStructures.data());
    m_psh.nPages = static_cast<UINT>(m_pages.size());

    const auto* entry = reinterpret_cast<const PROPSHEETPAGEW*>(m_pageStructures.data() + at);
    const HPROPSHEETPAGE made = ::CreatePropertySheetPageW(entry);
    // Once the sheet control accepts the handle it owns it. A handle that it refuses still belongs
    // to this code and must be destroyed here.
    if (!made || !SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(made))) {
        if (made)
            ::DestroyPropertySheetPage(made);
        m_pages.pop_back();
        m_pageStructures.resize(at);
        m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGEW>(m_pageStructures.data());
        m_psh.nPages = static_cast<UINT>(m_pages.size());
        AfxThrowMemoryException();
    }
}

void KXPropertySheetEx::calcPageRect()
{
    sheet::findPageArea(*this, m_pageRect);
}

// Called when a page becomes active. The header texts are stored even if there is no band yet, and
// an existing band is repainted at once. The page area is worked out afresh on each call before
// the page is moved into it.
void KXPropertySheetEx::updatePageWindow(CPropertyPage* page)
{
    if (!page)
        return;
    m_header.SetHeaderData(nullptr, page->m_strHeaderTitle, page->m_strHeaderSubTitle);
    if (m_header.m_hWnd)
        m_header.UpdateWindow();
    calcPageRect();
    if (page->m_hWnd)
        page->MoveWindow(m_pageRect, TRUE);
    Invalidate();
}

void KXPropertySheetEx::createPageFont(const wchar_t* face, int size)
{
    sheet::createPageFont(*this, m_pageFont, face, size);
}

// Wizards only: the band covers everything above the top divider. Height and font data must be set
// before CreateOnSheet, which uses both.
void KXPropertySheetEx::initHeaderControl(const wchar_t* face, int size)
{
    const HWND top = ::GetDlgItem(m_hWnd, sheet::kTopDivider);
    if (!KX_VERIFY_TEXT(top, "pTopBorder != NULL"))
        return;
    // The divider's top edge is the band's height: a divider at 58 gives a band from 0 to 58 that
    // ends right at the line.
    m_header.SetHeaderHeight(sheet::childRect(*this, top).top);
    const int height = SingletonDialogFont::GetFontHeight(size);
    // Title and subtitle share one height and differ only in weight, as makeFonts gives the title
    // the bold one.
    m_header.SetFontData(face, height, height);
    m_header.CreateOnSheet(this);
    if (CPropertyPage* active = GetActivePage())
        m_header.SetHeaderData(nullptr, active->m_strHeaderTitle, active->m_strHeaderSubTitle);
}

// The base class comes first because the fonts, the header band and the captions all need the
// sheet's controls to exist.
BOOL KXPropertySheetEx::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    if (dialogFontIsSet()) {
        const KXLib300::KXString face = SingletonDialogFont::getFontName();
        const int size = SingletonDialogFont::getFontSize();
        // m_pageFont has to be created before the sheet's controls and the pages use it, since the
        // pages skip the font and their placement while it has no handle.
        createPageFont(face.getNativeString(), size);
        SingletonDialogFont::ChangeDialogFont(this, &m_pageFont, TRUE);
        for (CPropertyPage* page : m_pages)
            if (auto* extended = dynamic_cast<KXPropertyPageEx*>(page))
                extended->setPageFont(&m_pageFont);
        const int active = GetActiveIndex();
        if (KX_VERIFY_TEXT(GetPage(active) != nullptr, "pActivePage"))
            SetActivePage(active);
        if (sheet::isWizard(*this))
            initHeaderControl(face.getNativeString(), size);
    }
    // The captions are set for wizards whether or not a dialog font is in use, and after the font
    // change above.
    if (sheet::isWizard(*this)) {
        sheet::setCaptionFromString(*this, IDCANCEL, IDS_SHEET_CANCEL);
        sheet::setCaptionFromString(*this, sheet::kHelpButton, IDS_SHEET_HELP);
        sheet::setCaptionFromString(*this, sheet::kBackButton, IDS_WIZARD_BACK);
        sheet::setCaptionFromString(*this, sheet::kNextButton, IDS_WIZARD_NEXT);
        sheet::setCaptionFromString(*this, sheet::kFinishButton, IDS_WIZARD_FINISH);
    }
    return result;
}

// Hides the help button and, in a wizard, lets the remaining buttons take over its room. The help
// button's right edge is read before it is hidden. A sheet without a help or cancel button, or one
// that isn't a wizard, keeps its buttons where they are.
void KXPropertySheetEx::hideHelpBotton()
{
    const HWND help = ::GetDlgItem(m_hWnd, sheet::kHelpButton);
    const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    const int helpRight = help ? sheet::childRect(*this, help).right : 0;
    if (!sheet::hideHelpButton(*this) || !sheet::isWizard(*this) || !cancel)
        return;
    // The distance from the cancel button's right edge to the former help button's right edge, for
    // example 400 - 320 = 80. Zero or less means there is no room to gain on the right.
    const int shift = helpRight - sheet::childRect(*this, cancel).right;
    if (shift <= 0)
        return;
    // Each button grows by 8 and the ones to its left move 8 less, so the gaps between them stay as they were.
    int handled = 0;
    for (const int id : {IDCANCEL, sheet::kFinishButton, sheet::kNextButton, sheet::kBackButton}) {
        const HWND button = ::GetDlgItem(m_hWnd, id);
        if (!button)
            continue;
        // Only buttons that exist are counted, so a missing one leaves no extra step. With a shift
        // of 80, a cancel button at 245 with width 75 goes to 317 with width 83 and ends at 400. A
        // second button at 165 goes to 229 and ends at 312, which keeps the gap of 5.
        ++handled;
        const CRect place = sheet::childRect(*this, button);
        ::SetWindowPos(button, nullptr, place.left + shift - 8 * handled, place.top, place.Width() + 8, place.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The context help command becomes a help message to the sheet itself. Default passes any other
// command on with the parameters of the message being handled, so the unnamed argument isn't lost.
void KXPropertySheetEx::OnSysCommand(UINT command, LPARAM)
{
    if (isContextHelpCommand(command)) {
        SendMessage(sheet::kCommandHelpMessage);
        return;
    }
    Default();
}
