// The toolbar combo, the keys of the format bar's combos, and the format bar. The font-name combo is in
// kxfmtbar_faces.cpp, the font-size combo in kxfmtbar_sizes.cpp.
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxstock.h>

#include "core/kxassert.h"
#include "system/key_state.h"

#include <kxframe/dc.h>

namespace KXLib300 {

// Stays 0 until a KXFormatBar constructor stores the control font's height in it. The font-name
// combo's MeasureItem reads it and checks that it is positive, so the bar has to be constructed
// before that combo's window is created.
int KXToolbarCombo::nFontHeight = 0;

IMPLEMENT_DYNAMIC(KXFormatBar, KXToolBar)

// clang-format off
BEGIN_MESSAGE_MAP(KXToolbarCombo, KXComboBox)
    ON_WM_CREATE()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXFormatBar, KXToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

namespace {

// With CBS_HASSTRINGS the list keeps the face names itself, which leaves the item data free for
// the font records.
constexpr DWORD kFaceComboStyle = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_OWNERDRAWFIXED |
                                  CBS_AUTOHSCROLL | CBS_SORT | CBS_HASSTRINGS;
// Has no CBS_SORT: sorted as text, "10" would come before "8". The code that fills the list keeps
// it in numeric order.
constexpr DWORD kSizeComboStyle = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;
constexpr int kFaceComboChars = 32;
constexpr int kSizeComboChars = 11;
constexpr int kComboListHeight = 200;
constexpr int kFaceTextLimit = 32;
constexpr int kSizeTextLimit = 6;
// Toolbar positions of the two items that PositionCombos turns into separators to hold the combos.
constexpr int kFaceItem = 0;
constexpr int kSizeItem = 2;

} // namespace

KXToolbarCombo::KXToolbarCombo() = default;
KXToolbarCombo::~KXToolbarCombo() = default;

int KXToolbarCombo::OnCreate(CREATESTRUCTW* creation)
{
    (void)creation;
    if (Default() == -1)
        return -1;
    SetFont(KXStock::GetControlFont(), FALSE);
    return 0;
}

// A selected list item takes precedence; the edit text is read when nothing is selected.
void KXToolbarCombo::GetTheText(CString& text)
{
    const int selected = GetCurSel();
    if (selected != CB_ERR)
        GetLBText(selected, text);
    else
        GetWindowText(text);
}

// Without `exact` a prefix is enough, so "Ari" can select "Arial". With no match,
// SetCurSel(CB_ERR) clears both the selection and the edit field, so the text has to be written
// after it.
void KXToolbarCombo::SetTheText(LPCWSTR text, BOOL exact)
{
    const int found = exact ? FindStringExact(-1, text) : FindString(-1, text);
    SetCurSel(found);
    if (found == CB_ERR)
        SetWindowText(text);
}

BOOL KXToolbarCombo::LimitText(int max)
{
    const BOOL limited = CComboBox::LimitText(max);
    if (limited)
        m_textLimit = max;
    return limited;
}

void KXToolbarCombo::OnEnable(BOOL enabled)
{
    if (!enabled)
        SetCurSel(-1);
    Default();
}

// Returns TRUE when the key is used up. Tab moves through the bar's tab stops, backwards with
// Shift, and is used up even when there is no other stop.
BOOL KXToolbarCombo::handleBarKey(UINT key, CWnd& bar)
{
    switch (key) {
    case VK_TAB:
        if (const HWND next = ::GetNextDlgTabItem(bar.m_hWnd, m_hWnd, isKeyDown(VK_SHIFT)))
            ::SetFocus(next);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // With Alt or Ctrl held, or with the list already open, the arrow keys are left to the
        // combo's normal handling.
        if (isKeyDown(VK_MENU) || isKeyDown(VK_CONTROL) || GetDroppedState())
            return FALSE;
        ShowDropDown(TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

// The edit field of a drop-down combo is a child window with its own handle, so focus there has to
// count as well.
BOOL KXToolbarCombo::HasFocus()
{
    const HWND focus = ::GetFocus();
    return focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

// Null when the parent is not a format bar; callers test for that and fall back to the base class.
KXFormatBar* KXFormatbarCombo::formatBar() const
{
    auto* bar = dynamic_cast<KXFormatBar*>(GetParent());
    KX_VERIFY_TEXT(bar != nullptr, "pBar->IsKindOf(RUNTIME_CLASS(KXFormatBar))");
    return bar;
}

BOOL KXFormatbarCombo::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN)
        return KXToolbarCombo::PreTranslateMessage(message);
    KXFormatBar* bar = formatBar();
    if (!bar)
        return KXToolbarCombo::PreTranslateMessage(message);
    if (handleBarKey(static_cast<UINT>(message->wParam), *bar))
        return TRUE;
    switch (message->wParam) {
    // Moving the focus away raises CBN_KILLFOCUS, which the combo's OnChildNotify passes on to the
    // bar.
    case VK_RETURN:
        if (CWnd* focus = bar->getFocusWindow())
            focus->SetFocus();
        return TRUE;
    case VK_ESCAPE:
        // Refreshed while the combo still has the focus, so the bar's lost-focus handler runs
        // after the refresh and not before it.
        bar->refreshCombos(bar->getFontDC());
        if (CWnd* focus = bar->getFocusWindow())
            focus->SetFocus();
        return TRUE;
    case VK_DELETE:
        // Neither the edit field nor the frame's accelerators see it.
        return TRUE;
    default:
        break;
    }
    return KXToolbarCombo::PreTranslateMessage(message);
}

KXFormatBar::KXFormatBar()
{
    const TEXTMETRICW* metrics = KXStock::GetControlTextMetrics();
    if (KX_VERIFY_TEXT(metrics != nullptr, "pTextMetrics != NULL")) {
        m_averageCharWidth = metrics->tmAveCharWidth;
        m_fontHeight = metrics->tmHeight;
        KXToolbarCombo::nFontHeight = metrics->tmHeight;
    }
}

KXFormatBar::~KXFormatBar() = default;

int KXFormatBar::OnCreate(CREATESTRUCTW* creation)
{
    return KXToolBar::OnCreate(creation) == -1 ? -1 : 0;
}

void KXFormatBar::OnDestroy()
{
    CWnd::OnDestroy();
}

// Returns 1 when both combos exist and 0 as soon as one cannot be created. Widths are in average
// characters: at 7 pixels each, the face combo is 32 * 7 = 224 pixels wide. The height passed to
// Create includes the dropped list.
int KXFormatBar::CreateCombo()
{
    if (!m_faceCombo.Create(kFaceComboStyle, CRect(0, 0, kFaceComboChars * m_averageCharWidth, kComboListHeight), this,
                            IDC_FACE_NAME_COMBO))
        return 0;
    m_faceCombo.LimitText(kFaceTextLimit);
    if (!m_sizeCombo.Create(kSizeComboStyle, CRect(0, 0, kSizeComboChars * m_averageCharWidth, kComboListHeight), this,
                            IDC_FONT_SIZE_COMBO))
        return 0;
    m_sizeCombo.LimitText(kSizeTextLimit);
    m_hostValue = 0;
    PositionCombos();
    return 1;
}

void KXFormatBar::PositionCombos()
{
    // Each combo lies over a separator made as wide as the combo, so the neighbouring buttons
    // leave room for it. The separator is widened before its rectangle is read, because that
    // changes the layout. In an item with top 2 and height 26, a combo 22 high goes to 2 + (26 -
    // 22) / 2 = 4.
    const struct
    {
        CComboBox& combo;
        int item;
        UINT id;
    } places[] = {{m_faceCombo, kFaceItem, IDC_FACE_NAME_COMBO}, {m_sizeCombo, kSizeItem, IDC_FONT_SIZE_COMBO}};
    for (const auto& place : places) {
        CRect window;
        place.combo.GetWindowRect(&window);
        SetButtonInfo(place.item, place.id, TBBS_SEPARATOR, window.Width());
        CRect item;
        GetItemRect(place.item, &item);
        place.combo.SetWindowPos(nullptr, item.left, item.top + (item.Height() - window.Height()) / 2, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int KXFormatBar::getMinHeight()
{
    CRect window;
    m_faceCombo.GetWindowRect(&window);
    return window.Height();
}

// The face list describes one device, so a new printer means collecting it again from the bar's
// font DC.
void KXFormatBar::OnPrinterChanged()
{
    m_faceCombo.EnumFontFamiliesExW(getFontDC());
}

} // namespace KXLib300
