// The resizable property page and sheet: the sheet's buttons, tab control or wizard dividers follow its size, its
// pages follow it, and its rectangle is remembered.
#include <kxlib/kxsizedlg.h>

#include "core/kxassert.h"
#include "dialogs/resize_placement.h"
#include "dialogs/sheet_layout.h"

#include <kxframe/dialog_template.h>
#include <kxframe/thread.h>

namespace KXLib300 {

namespace {

/// How much a non-wizard sheet is made taller than the system makes it.
constexpr int kExtraSheetHeight = 5;

/// A template of the resource chain; null when no module holds it.
const DLGTEMPLATE* findDialogTemplate(const wchar_t* name)
{
    // `name` may be a string or an id made by MAKEINTRESOURCE. Each step passes null on to the
    // next. The result points into the loaded module, so it must not be freed and holds only while
    // that module stays loaded.
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = module ? ::FindResourceW(module, name, RT_DIALOG) : nullptr;
    const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    return static_cast<const DLGTEMPLATE*>(loaded ? ::LockResource(loaded) : nullptr);
}

/// A window's rectangle in its parent's client coordinates, as its normal placement gives it.
CRect placementOf(HWND window)
{
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length. If the call fails, the zeroed structure yields an
    // empty rectangle.
    placement.length = sizeof placement;
    ::GetWindowPlacement(window, &placement);
    return placement.rcNormalPosition;
}

// For a child window `place` is in the parent's client coordinates, the same ones placementOf
// returns, so a rectangle can be read, changed and put back without mapping.
void placeWindow(HWND window, const CRect& place)
{
    ::SetWindowPos(window, nullptr, place.left, place.top, place.Width(), place.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

/// The sheet's buttons, which keep to its bottom-right corner; those the sheet lacks are left out.
constexpr int kCornerButtons[] = {IDOK,
                                  IDCANCEL,
                                  sheet::kHelpButton,
                                  sheet::kApplyButton,
                                  sheet::kNextButton,
                                  sheet::kBackButton,
                                  sheet::kFinishButton};

} // namespace

// ---- pages ----

IMPLEMENT_DYNCREATE(KXResizePropPage, KXPropertyPageEx)

// clang-format off
BEGIN_MESSAGE_MAP(KXResizePropPage, KXPropertyPageEx)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

KXResizePropPage::KXResizePropPage() = default;

KXResizePropPage::KXResizePropPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : KXPropertyPageEx(templateId, captionId, headerTitleId, headerSubTitleId),
      m_templateId(static_cast<int>(templateId))
{}

KXResizePropPage::KXResizePropPage(const wchar_t* templateName, UINT captionId, UINT headerTitleId,
                                   UINT headerSubTitleId)
    : KXPropertyPageEx(templateName, captionId, headerTitleId, headerSubTitleId)
{
    // A pointer made by MAKEINTRESOURCE carries an id and no text, so copying it into a string
    // would read from an invalid address. Either the id or the name is kept, for getTemplateSize.
    if (IS_INTRESOURCE(templateName))
        m_templateId = static_cast<int>(reinterpret_cast<UINT_PTR>(templateName));
    else
        m_templateName = templateName;
}

BOOL KXResizePropPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A new window starts with its controls unmeasured, so updateResizeInfo may run once more.
    m_resizeInfoUpdated = 0;
    m_resizeInfo.SetOwnerWindow(this);
    // Kept as the page's starting place: growToLargestPage enlarges it and OnSetActive computes
    // wizard pages from it.
    m_placement.length = sizeof m_placement;
    ::GetWindowPlacement(m_hWnd, &m_placement);
    return TRUE;
}

// Controls and page placement are read together, so both starting points belong to the same
// moment. It runs once for a window, since a second reading could take places already grown as the
// start.
void KXResizePropPage::updateResizeInfo()
{
    if (m_resizeInfoUpdated || !isPageFontApplied())
        return;
    m_resizeInfo.UpdateResizeInfo();
    ::GetWindowPlacement(m_hWnd, &m_placement);
    m_resizeInfoUpdated = 1;
}

// Reads the template and not the window, so the sheet can measure a page that has not been created
// yet. A template name goes before an id, and `size` is left alone when FALSE is returned.
BOOL KXResizePropPage::getTemplateSize(CSize& size)
{
    const wchar_t* name = nullptr;
    if (!m_templateName.IsEmpty())
        name = m_templateName;
    else if (m_templateId != 0)
        name = MAKEINTRESOURCEW(m_templateId);
    const DLGTEMPLATE* found = name ? findDialogTemplate(name) : nullptr;
    if (!found)
        return FALSE;
    SIZE pixels{};
    if (!CDialogTemplate(found).GetSizeInPixels(&pixels))
        return FALSE;
    size = pixels;
    return TRUE;
}

// Brings a smaller page's layout up to the largest measured width and height. A template of 300 by
// 200 under maxima of 340 by 200 gives a growth of (40, 0); neither axis ever shrinks. Without a
// readable template the growth stays zero.
void KXResizePropPage::growToLargestPage(const KXResizePropSheet& sheet)
{
    CSize growth(0, 0);
    CSize size;
    if (getTemplateSize(size)) {
        if (size.cx < sheet.getMaxPageWidth())
            growth.cx = sheet.getMaxPageWidth() - size.cx;
        if (size.cy < sheet.getMaxPageHeight())
            growth.cy = sheet.getMaxPageHeight() - size.cy;
        // The stored place has to grow along with the controls, or OnSetActive would size a wizard
        // page from its old height.
        m_placement.rcNormalPosition.right += growth.cx;
        m_placement.rcNormalPosition.bottom += growth.cy;
    }
    // Rebasing makes the enlarged layout the starting point, so that the sheet's own growth is
    // added on top of it later.
    ResizePage(growth, TRUE);
}

// Also where a page catches up with the sheet: ResizeAllPages hands the growth to pages that have
// no window yet, and it is applied once they become active.
BOOL KXResizePropPage::OnSetActive()
{
    CPropertySheet* parentSheet = GetParentSheet();
    // Must happen before m_resize is applied below, because it moves the starting places that
    // growth counts from.
    if (parentSheet && m_firstActivation && !isPageFontApplied()) {
        // Only a resizable sheet knows its largest page; under another the page keeps its size.
        if (const auto* resizable = dynamic_cast<const KXResizePropSheet*>(parentSheet))
            growToLargestPage(*resizable);
        m_firstActivation = 0;
    }
    const BOOL result = KXPropertyPageEx::OnSetActive();
    if (m_resize == CSize(0, 0) || !parentSheet)
        return result;
    // A wizard page gets the full width of the sheet's window. Its height is the stored one plus
    // the growth, say 200 + 30 = 230; starting from the stored place keeps repeated activations
    // from adding the growth again.
    if (sheet::isWizard(*parentSheet)) {
        const CRect stored = m_placement.rcNormalPosition;
        CRect sheetRect;
        parentSheet->GetWindowRect(&sheetRect);
        placeWindow(m_hWnd, CRect(stored.TopLeft(), CSize(sheetRect.Width(), stored.Height() + m_resize.cy)));
    }
    // Not rebased, as m_resize is the total growth and is applied anew at the next activation.
    ResizePage(m_resize, FALSE);
    return result;
}

// Moves the controls only. The page's own window is sized by the sheet's followActivePage or, in a
// wizard, by OnSetActive.
void KXResizePropPage::ResizePage(CSize growth, KXBool rebase)
{
    m_resizeInfo.Resize(growth, rebase);
}

void KXResizePropPage::AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude)
{
    m_resizeInfo.AddControl(id, xSize, ySize, xMove, yMove, exclude);
}

void KXResizePropPage::AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude,
                                  const CRect* initialRect)
{
    m_resizeInfo.AddControl(window, xSize, ySize, xMove, yMove, exclude, initialRect);
}

void KXResizePropPage::RemoveControl(CWnd* window)
{
    m_resizeInfo.RemoveControl(window);
}

BOOL KXResizePropPage::OnEraseBkgnd(CDC* dc)
{
    return resize::eraseAround(*dc, &m_resizeInfo, [this] { return Default(); });
}

// ---- sheets ----

IMPLEMENT_DYNAMIC(KXResizePropSheet, KXPropertySheetEx)

// clang-format off
BEGIN_MESSAGE_MAP(KXResizePropSheet, KXPropertySheetEx)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_COMMANDHELP, &KXResizePropSheet::OnCommandHelp)
END_MESSAGE_MAP()
// clang-format on

KXResizePropSheet::KXResizePropSheet()
{
    // With this flag the system makes no Apply button; registerControls still lists its id, which
    // AddControl then ignores.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

KXResizePropSheet::KXResizePropSheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette,
                                     HBITMAP header, KXBool rememberPosition, KXString section, KXString entry,
                                     KXBool hasFinish)
    : KXPropertySheetEx(captionId, parent, selectPage, watermark, palette, header),
      m_rememberPosition(rememberPosition),
      m_section(std::move(section)),
      m_entry(std::move(entry))
{
    // Added to the flags the base constructor has set; they have to be in place before the sheet
    // is created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | (hasFinish ? PSH_WIZARDHASFINISH : 0);
}

KXResizePropSheet::KXResizePropSheet(const wchar_t* caption, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                     HPALETTE palette, HBITMAP header, KXBool rememberPosition, KXString section,
                                     KXString entry, KXBool hasFinish)
    : KXPropertySheetEx(caption, parent, selectPage, watermark, palette, header),
      m_rememberPosition(rememberPosition),
      m_section(std::move(section)),
      m_entry(std::move(entry))
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW | (hasFinish ? PSH_WIZARDHASFINISH : 0);
}

KXResizePropSheet::~KXResizePropSheet()
{
    // Here rather than in the bases' destructors, where this class's OnDestroy, which stores the place, no longer
    // runs.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void KXResizePropSheet::AddPage(CPropertyPage* page, KXBool measure)
{
    if (!KX_VERIFY_TEXT(page != nullptr, "pPage != NULL"))
        return;
    // Only a resizable page can be measured and follow the sheet; another is added as it stands.
    auto* resizable = dynamic_cast<KXResizePropPage*>(page);
    CSize size;
    if (measure && resizable && resizable->getTemplateSize(size)) {
        // Width and height are kept separately, so the maximum may match no single page: 300 by
        // 200 and 250 by 260 give 300 by 260.
        m_maxPageWidth = std::max<int>(m_maxPageWidth, size.cx);
        m_maxPageHeight = std::max<int>(m_maxPageHeight, size.cy);
    }
    KXPropertySheetEx::AddPage(page);
    // A page added to a sheet already sized would otherwise start without the growth the other
    // pages were given.
    if (m_initialised && resizable && m_currentRect.Size() != m_initialRect.Size())
        resizable->SetResize(m_currentRect.Size() - m_initialRect.Size());
}

int KXResizePropSheet::OnCreate(CREATESTRUCTW*)
{
    // A failed creation is passed on before the window's style is touched.
    if (Default() == -1)
        return -1;
    // The sizing frame is decided once, here, so AllowSizing has to be called before creation for
    // the frame to appear. One free axis is enough.
    if (m_allowX || m_allowY)
        ModifyStyle(0, WS_SYSMENU | WS_THICKFRAME);
    return 0;
}

BOOL KXResizePropSheet::OnInitDialog()
{
    m_initialised = FALSE;
    if (m_rememberPosition)
        ShowWindow(SW_HIDE);
    KXPropertySheetEx::OnInitDialog();
    resize::setBigIcon(*this);
    // Needed before registerControls, since AddControl does nothing without an owner. Controls a
    // derived class registers belong after this base call.
    m_resizeInfo.SetOwnerWindow(this);
    GetWindowRect(&m_initialRect);
    if (!sheet::isWizard(*this)) {
        // The rectangle is enlarged before it is used, so the starting and minimum sizes include
        // the extra height and it never counts as growth. The WM_SIZE this causes moves no
        // controls, because m_initialised is still FALSE.
        m_initialRect.bottom += kExtraSheetHeight;
        SetWindowPos(nullptr, 0, 0, m_initialRect.Width(), m_initialRect.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow();
    }
    m_minimumSize = m_initialRect.Size();
    registerControls();
    m_currentRect = m_initialRect;
    if (m_rememberPosition)
        resize::prepareStoredPosition(*this, m_section, m_entry, m_strCaption);
    m_initialised = TRUE;
    // Posted, so it is handled after the initialisation and passes the m_initialised test in
    // OnSize, which then lays out the sheet once. The zero sizes do no harm there, since OnSize
    // measures the window itself.
    PostMessage(WM_SIZE, 0, 0);
    return TRUE;
}

void KXResizePropSheet::registerControls()
{
    // AddControl skips ids the sheet has no control for, so one list serves wizards and tabbed
    // sheets.
    for (const int id : kCornerButtons)
        m_resizeInfo.AddControl(static_cast<UINT>(id), 0, 0, 1, 1, TRUE);
    if (sheet::isWizard(*this)) {
        // Both dividers stretch with the width, but only the bottom one moves down with the
        // height.
        m_resizeInfo.AddControl(static_cast<UINT>(sheet::kTopDivider), 1, 0, 0, 0, TRUE);
        m_resizeInfo.AddControl(static_cast<UINT>(sheet::kBottomDivider), 1, 0, 0, 1, TRUE);
        // The header is not cut out when the background is erased, unlike the other controls
        // registered here.
        if (CWnd* header = getHeaderControl(); header->m_hWnd)
            m_resizeInfo.AddControl(header, 1, 0, 0, 0, FALSE);
        return;
    }
    // The tab control takes the whole growth as size and keeps its top-left corner, while the
    // buttons keep their size and move.
    if (CWnd* tab = GetTabControl())
        m_resizeInfo.AddControl(tab, 1, 1, 0, 0, TRUE);
}

void KXResizePropSheet::OnOK()
{
    EndDialog(IDOK);
}

// OnCreate reads these flags for the frame, and each WM_GETMINMAXINFO reads them for the limits,
// so a later call changes only the limits.
void KXResizePropSheet::AllowSizing(KXBool allowX, KXBool allowY)
{
    m_allowX = allowX;
    m_allowY = allowY;
}

void KXResizePropSheet::AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude)
{
    m_resizeInfo.AddControl(id, xSize, ySize, xMove, yMove, exclude);
}

void KXResizePropSheet::AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude,
                                   const CRect* initialRect)
{
    m_resizeInfo.AddControl(window, xSize, ySize, xMove, yMove, exclude, initialRect);
}

// `growth` is the total since the sheet's starting size. Pages of other classes are passed over.
void KXResizePropSheet::ResizeAllPages(CSize growth, KXBool rebase)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<KXResizePropPage*>(GetPage(i));
        if (!page)
            continue;
        // Stored even for a page without a window, which applies it in OnSetActive.
        page->SetResize(growth);
        if (page->m_hWnd)
            page->ResizePage(growth, rebase);
    }
}

void KXResizePropSheet::OnSize(UINT type, int cx, int cy)
{
    // This type asks for the stored place to be applied; the sheet's own size has not changed, so
    // the layout below is skipped.
    if (type == kApplyStoredPosition) {
        KX_VERIFY_TEXT(cx == 0 && cy == 0, "cx == 0 && cy == 0");
        resize::applyStoredPosition(*this, m_section, m_entry, !m_allowX && !m_allowY);
        return;
    }
    Default();
    if (!m_initialised)
        return;
    // followActivePage needs the step since the last layout, so the old rectangle is saved before
    // it is overwritten.
    m_previousRect = m_currentRect;
    GetWindowRect(&m_currentRect);
    // Two dialog units on each side, in the system's dialog base units.
    const LONG units = ::GetDialogBaseUnits();
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. Base units of 8 by 16 take 8 * 2 / 4 = 4 pixels off left and right and 16 / 4 =
    // 4 off top and bottom.
    m_currentRect.DeflateRect(LOWORD(units) * 2 / 4, HIWORD(units) / 4);
    // The page's window is sized before ResizeAllPages places the controls inside it.
    followActivePage();
    // The margins count in the growth: a sheet starting at 400 by 300 and now 460 by 350 is 452 by
    // 342 after a deflation of 4 on each side, which gives (52, 42).
    const CSize growth = m_currentRect.Size() - m_initialRect.Size();
    m_resizeInfo.Resize(growth, FALSE);
    ResizeAllPages(growth, FALSE);
}

// Adds only the latest step to the place the page has now, whereas the controls are laid out from
// the total growth. A width going from 452 to 472 widens the page by 20.
void KXResizePropSheet::followActivePage()
{
    CPropertyPage* active = GetActivePage();
    if (!active || !active->m_hWnd)
        return;
    CRect place = placementOf(active->m_hWnd);
    place.right += m_currentRect.Width() - m_previousRect.Width();
    place.bottom += m_currentRect.Height() - m_previousRect.Height();
    placeWindow(active->m_hWnd, place);
}

void KXResizePropSheet::OnGetMinMaxInfo(MINMAXINFO* limits)
{
    // Before OnInitDialog is done the minimum size is not measured, and the system's limits stand.
    if (m_initialised)
        resize::limitTracking(*limits, m_minimumSize, m_initialRect.Size(), m_allowX, m_allowY);
}

BOOL KXResizePropSheet::OnEraseBkgnd(CDC* dc)
{
    return resize::eraseAround(*dc, &m_resizeInfo, [this] { return Default(); });
}

void KXResizePropSheet::OnDestroy()
{
    // Read while the window still exists; clearing the flag afterwards stops any late size message
    // from laying out controls.
    if (m_rememberPosition)
        resize::storePosition(*this, m_section, m_entry, m_initialRect);
    m_initialised = FALSE;
    Default();
}

// Help requests go on to the active page and its answer is returned; without a page window the
// answer is 0, meaning not handled.
LRESULT KXResizePropSheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* active = GetActivePage();
    if (!active || !active->m_hWnd)
        return 0;
    return ::SendMessageW(active->m_hWnd, WM_COMMANDHELP, wParam, lParam);
}

} // namespace KXLib300
