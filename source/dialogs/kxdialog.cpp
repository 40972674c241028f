// The dialog base class: the dialog font on creation, themed tab-page backgrounds, centring and the Help button.
#include <kxlib/ids/dialogs.h>
#include <kxlib/kxdialog.h>
#include <kxlib/kxuxtheme.h>

#include "core/kxassert.h"
#include "dialogs/system_command.h"

#include <kxframe/dc.h>
#include <kxframe/resource_ids.h>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXDialog, CDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXDialog, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The tab control's pane, and its one state.
constexpr int kTabPanePart = 9;
constexpr int kTabPaneState = 1;

/// The visual-styles wrapper when the application is drawn with the styles; else null.
KXUxTheme* activeTheme()
{
    KXUxTheme* theme = KXUxTheme::Instance();
    return theme && theme->IsAppThemed() == 1 ? theme : nullptr;
}

/// Paints the themed pane of `tab` over `pane` of `dc`; false when the theme data cannot be opened or painting fails.
bool drawTabPane(KXUxTheme& theme, HWND tab, HDC dc, const RECT& pane)
{
    const HTHEME data = theme.OpenThemeData(tab, L"TAB");
    if (!data)
        return false;
    const HRESULT drawn = theme.DrawThemeBackground(data, dc, kTabPanePart, kTabPaneState, &pane, nullptr);
    theme.CloseThemeData(data);
    return drawn == S_OK;
}

bool dialogFontIsSet()
{
    return SingletonDialogFont::Instance() && SingletonDialogFont::FontChanged();
}

/// The position of `id` in a zero-terminated list; -1 when it is not there or there is no list.
int indexIn(const UINT* ids, UINT id)
{
    for (int i = 0; ids && ids[i]; ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

/// The dialog-initialisation data beside template `id`, in the module that holds the template; null when none.
void* dialogInitOf(WORD id)
{
    const wchar_t* name = MAKEINTRESOURCEW(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = module ? FindResourceW(module, name, RT_DLGINIT) : nullptr;
    if (!found)
        return nullptr;
    const HGLOBAL loaded = LoadResource(module, found);
    if (!KX_VERIFY_TEXT(loaded != nullptr, "hDlgInit != NULL"))
        return nullptr;
    void* data = LockResource(loaded);
    KX_VERIFY_TEXT(data != nullptr, "lpDlgInit != NULL");
    return data;
}

} // namespace

KXDialog::KXDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_templateId(templateId) {}

KXDialog::~KXDialog()
{
    // The window goes first, while its brushes and its template still exist.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    freeBrushes();
    unlockTemplate();
}

void KXDialog::freeBrushes()
{
    // Every entry, not only those before the first null: a control without a brush may sit between two with one.
    for (size_t i = 0; i < m_tabBackgroundBrushCount; ++i)
        delete m_tabBackgroundBrushes[i];
    delete[] std::exchange(m_tabBackgroundBrushes, nullptr);
    m_tabBackgroundBrushCount = 0;
}

bool KXDialog::loadTemplate(WORD id)
{
    const wchar_t* name = MAKEINTRESOURCEW(id);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_DIALOG);
    const HRSRC found = module ? FindResourceW(module, name, RT_DIALOG) : nullptr;
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* source = static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr);
    if (!source)
        return false;
    CDialogTemplate copy(source);
    if (!copy.m_hTemplate)
        return false;
    unlockTemplate();
    if (m_templateHolder.m_hTemplate)
        GlobalFree(m_templateHolder.m_hTemplate);
    m_templateHolder.m_hTemplate = copy.Detach();
    return true;
}

const DLGTEMPLATE* KXDialog::lockWithDialogFont()
{
    if (!m_templateHolder.SetFont(SingletonDialogFont::getFontName(), SingletonDialogFont::getFontSize()))
        return nullptr;
    m_lockedTemplate = static_cast<const DLGTEMPLATE*>(GlobalLock(m_templateHolder.m_hTemplate));
    return m_lockedTemplate;
}

void KXDialog::unlockTemplate()
{
    if (std::exchange(m_lockedTemplate, nullptr))
        GlobalUnlock(m_templateHolder.m_hTemplate);
}

BOOL KXDialog::Create(UINT templateId, CWnd* parent)
{
    const WORD id = LOWORD(templateId);
    if (!dialogFontIsSet() || !loadTemplate(id))
        return CDialog::Create(templateId, parent);
    const DLGTEMPLATE* changed = lockWithDialogFont();
    if (!changed)
        return CDialog::Create(templateId, parent);
    // The window comes from the copy in memory; the template's name would send the framework to the resource.
    m_lpszTemplateName = nullptr;
    return CreateIndirect(changed, parent, dialogInitOf(id));
}

BOOL KXDialog::Create(const wchar_t* templateName, CWnd* parent)
{
    return CDialog::Create(templateName, parent);
}

INT_PTR KXDialog::DoModal()
{
    if (!dialogFontIsSet())
        return CDialog::DoModal();
    const WORD id = LOWORD(m_templateId);
    if (!loadTemplate(id))
        return -1;
    const DLGTEMPLATE* changed = lockWithDialogFont();
    if (!changed)
        return -1;
    m_lpszTemplateName = nullptr;
    // The initialisation data goes with the template here as in Create, so that prefilled lists stay filled.
    InitModalIndirect(changed, nullptr, dialogInitOf(id));
    return CDialog::DoModal();
}

BOOL KXDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_themed = 0;
    if (activeTheme() && getTabBackgroundControlIDs()) {
        m_themed = 1;
        freeBrushes(); // those of an earlier window of this object
        m_tabBackgroundBrushes = buildBackgroundBrushes();
        while (m_tabBackgroundBrushes && getTabBackgroundControlIDs()[m_tabBackgroundBrushCount])
            ++m_tabBackgroundBrushCount;
    }
    return TRUE;
}

void KXDialog::DoDataExchange(CDataExchange*) {}

int KXDialog::getTabControlID()
{
    return 0;
}

const UINT* KXDialog::getTabBackgroundStaticTextIDs()
{
    return nullptr;
}

const UINT* KXDialog::getTabBackgroundControlIDs()
{
    return nullptr;
}

CBrush** KXDialog::buildBackgroundBrushes()
{
    const UINT* ids = getTabBackgroundControlIDs();
    const int tabId = getTabControlID();
    CWnd* tab = tabId ? GetDlgItem(tabId) : nullptr;
    KXUxTheme* theme = activeTheme();
    if (!ids || !theme || !tab)
        return nullptr;
    CRect pane;
    tab->GetClientRect(&pane);
    CClientDC dialogDC(this);
    CDC paneDC;
    CBitmap picture;
    if (!paneDC.CreateCompatibleDC(&dialogDC) ||
        !picture.CreateCompatibleBitmap(&dialogDC, pane.Width(), pane.Height()))
        return nullptr;
    CBitmap* previous = paneDC.SelectObject(&picture);
    CBrush** brushes = nullptr;
    if (drawTabPane(*theme, tab->m_hWnd, paneDC.m_hDC, pane)) {
        size_t count = 0;
        while (ids[count])
            ++count;
        brushes = new CBrush*[count + 1];
        for (size_t i = 0; i < count; ++i)
            brushes[i] = getTabBackgroundBrush(GetDlgItem(static_cast<int>(ids[i])), tab, &paneDC);
        brushes[count] = nullptr;
    }
    paneDC.SelectObject(previous);
    return brushes;
}

CBrush* KXDialog::getTabBackgroundBrush(CWnd* control, CWnd* tabControl, CDC* paneDC)
{
    if (!control || !tabControl || !paneDC)
        return nullptr;
    CRect place;
    control->GetWindowRect(&place);
    CPoint corner = place.TopLeft();
    tabControl->ScreenToClient(&corner);
    CDC copyDC;
    CBitmap piece;
    if (!copyDC.CreateCompatibleDC(paneDC) || !piece.CreateCompatibleBitmap(paneDC, place.Width(), place.Height()))
        return nullptr;
    CBitmap* previous = copyDC.SelectObject(&piece);
    copyDC.BitBlt(0, 0, place.Width(), place.Height(), paneDC, corner.x, corner.y, SRCCOPY);
    copyDC.SelectObject(previous);
    auto* brush = new CBrush;
    if (!brush->CreatePatternBrush(&piece)) {
        delete brush;
        return nullptr;
    }
    return brush;
}

HBRUSH KXDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    const HBRUSH framework = CDialog::OnCtlColor(dc, control, kind);
    if (!m_themed || !control)
        return framework;
    const auto id = static_cast<UINT>(control->GetDlgCtrlID());
    if (indexIn(getTabBackgroundStaticTextIDs(), id) >= 0) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    const int at = indexIn(getTabBackgroundControlIDs(), id);
    if (at >= 0 && static_cast<size_t>(at) < m_tabBackgroundBrushCount && m_tabBackgroundBrushes[at])
        return *m_tabBackgroundBrushes[at];
    return framework;
}

void KXDialog::OnSysCommand(UINT command, LPARAM lParam)
{
    if (isContextHelpCommand(command)) {
        SendMessage(WM_COMMANDHELP);
        return;
    }
    CDialog::OnSysCommand(command, lParam);
}

void KXDialog::centerWindow()
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CRect reference(0, 0, screenWidth, screenHeight);
    if (const HWND owner = ::GetWindow(m_hWnd, GW_OWNER))
        ::GetWindowRect(owner, &reference);
    CRect place;
    GetWindowRect(&place);
    const auto along = [](int centre, int extent, int screen) {
        const int start = centre - extent / 2;
        if (start < 0)
            return 0;
        return start + extent > screen ? screen - extent : start;
    };
    const int left = along(reference.left + reference.Width() / 2, place.Width(), screenWidth);
    const int top = along(reference.top + reference.Height() / 2, place.Height(), screenHeight);
    MoveWindow(left, top, place.Width(), place.Height(), FALSE);
}

void KXDialog::hideHelpBotton()
{
    CWnd* help = GetDlgItem(ID_HELP);
    if (!help)
        return;
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    help->ShowWindow(SW_HIDE);
    const auto placeOf = [this](CWnd* control) {
        CRect place;
        control->GetWindowRect(&place);
        ScreenToClient(&place);
        return place;
    };
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (!ok && !cancel)
        return;
    int rightmost = INT_MIN;
    for (CWnd* button : {ok, cancel})
        if (button)
            rightmost = std::max<int>(rightmost, placeOf(button).right);
    const int shift = placeOf(help).right - rightmost;
    if (shift <= 0)
        return;
    for (CWnd* button : {ok, cancel}) {
        if (!button)
            continue;
        CRect place = placeOf(button);
        place.OffsetRect(shift, 0);
        button->MoveWindow(&place);
    }
}

} // namespace KXLib300
