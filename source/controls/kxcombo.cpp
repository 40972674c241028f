// The combo boxes with a tipping list, a fitted scroll extent and completion.
#include <kxlib/kxcombo.h>

#include "controls/text_width.h"
#include "core/kxassert.h"

#include <algorithm>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXComboBox, CComboBox)
    ON_WM_CTLCOLOR()
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &KXComboBox::OnCloseUp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXCustomWidthComboBox, KXComboBox)
    ON_MESSAGE(CB_ADDSTRING, &KXCustomWidthComboBox::OnAddString)
    ON_MESSAGE(CB_INSERTSTRING, &KXCustomWidthComboBox::OnAddString)
    ON_MESSAGE(CB_DELETESTRING, &KXCustomWidthComboBox::OnDeleteString)
    ON_MESSAGE(CB_RESETCONTENT, &KXCustomWidthComboBox::OnResetContent)
    ON_WM_CTLCOLOR()
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &KXCustomWidthComboBox::OnCloseUp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXAutoCompleteCombo, KXCustomWidthComboBox)
    ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &KXAutoCompleteCombo::OnEditUpdate)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// A list that needs a scroll bar shows at least this many rows above it.
constexpr int kMinimumRows = 4;

bool isOwnerDrawn(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

short fillFromResources(HWND combo, UINT firstId, WORD count)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (UINT id = firstId; id < firstId + count; ++id) {
        KXString text;
        if (!text.loadString(id))
            return FALSE;
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(text)));
    }
    return TRUE;
}

} // namespace

KXComboBox::KXComboBox() = default;

KXComboBox::~KXComboBox() = default;

short KXComboBox::initStrings(UINT firstId, WORD count)
{
    return fillFromResources(m_hWnd, firstId, count);
}

short KXComboBox::InitStrings(CWnd* parent, int controlId, UINT firstId, WORD count)
{
    if (!KX_VERIFY(parent != nullptr && parent->m_hWnd != nullptr))
        return FALSE;
    const HWND combo = ::GetDlgItem(parent->m_hWnd, controlId);
    if (!KX_VERIFY(combo != nullptr))
        return FALSE;
    return fillFromResources(combo, firstId, count);
}

HBRUSH KXComboBox::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind == CTLCOLOR_LISTBOX && window && !isOwnerDrawn(GetStyle()) && !m_listBox.m_hWnd)
        m_listBox.SubclassWindow(window->m_hWnd);
    return CComboBox::OnCtlColor(dc, window, kind);
}

BOOL KXComboBox::OnCloseUp()
{
    // No tip may stay on screen once the list has closed.
    if (m_listBox.m_hWnd) {
        CToolTipCtrl* tip = m_listBox.getToolTips();
        if (KX_VERIFY(tip->m_hWnd != nullptr))
            tip->Activate(FALSE);
    }
    return FALSE;
}

void KXComboBox::OnDestroy()
{
    Default();
}

bool KXCustomWidthComboBox::measuresStrings() const
{
    // An owner-drawn combo without strings keeps item data where the others keep text.
    const DWORD style = GetStyle();
    return !isOwnerDrawn(style) || (style & CBS_HASSTRINGS) != 0;
}

long KXCustomWidthComboBox::calcStringExtent(const KXString& text)
{
    const TextWidth width = measureInWindowFont(m_hWnd, text);
    return width.text + width.averageCharacter;
}

long KXCustomWidthComboBox::calcItemStringExtent(long index)
{
    CString text;
    if (GetLBTextLen(static_cast<int>(index)) > 0)
        GetLBText(static_cast<int>(index), text);
    return calcStringExtent(KXString(static_cast<const wchar_t*>(text)));
}

void KXCustomWidthComboBox::updateStringExtent(long extent)
{
    m_widestExtent = std::max(m_widestExtent, extent);
}

void KXCustomWidthComboBox::updateAllStringExtent()
{
    long widest = 0;
    const int count = GetCount();
    for (int index = 0; index < count; ++index)
        widest = std::max(widest, calcItemStringExtent(index));
    m_widestExtent = widest;
    SendMessage(CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest));
}

LRESULT KXCustomWidthComboBox::OnAddString(WPARAM, LPARAM lParam)
{
    if (!m_lazyMeasuring && measuresStrings())
        updateStringExtent(calcStringExtent(KXString(reinterpret_cast<const wchar_t*>(lParam))));
    return Default();
}

LRESULT KXCustomWidthComboBox::OnDeleteString(WPARAM wParam, LPARAM)
{
    const bool widest = measuresStrings() && calcItemStringExtent(static_cast<long>(wParam)) == m_widestExtent;
    const LRESULT remaining = Default();
    if (widest && remaining != CB_ERR)
        updateAllStringExtent();
    return remaining;
}

LRESULT KXCustomWidthComboBox::OnResetContent(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    m_widestExtent = 0;
    SendMessage(CB_SETHORIZONTALEXTENT, 0);
    return result;
}

HBRUSH KXCustomWidthComboBox::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind == CTLCOLOR_LISTBOX && window && m_hScroll && !m_resizeGuard) {
        if (m_lazyMeasuring)
            updateAllStringExtent();
        SendMessage(CB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_widestExtent));
        fitList(window->m_hWnd);
    }
    return KXComboBox::OnCtlColor(dc, window, kind);
}

/// Makes room for the horizontal scroll bar under at least a few rows, or nudges the list once per drop-down so
/// that it shows the bar it now needs.
void KXCustomWidthComboBox::fitList(HWND list)
{
    CRect client;
    ::GetClientRect(list, &client);
    const int count = GetCount();
    const bool integral = (::GetWindowLongW(list, GWL_STYLE) & LBS_NOINTEGRALHEIGHT) == 0;
    if (count == 0 || !integral || m_widestExtent <= client.Width())
        return;
    const int itemHeight = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int needed = std::min(count, kMinimumRows) * itemHeight;
    const int scrollBar = ::GetSystemMetrics(SM_CYHSCROLL);
    CRect frame;
    ::GetWindowRect(list, &frame);
    if (client.Height() < needed || client.Height() <= scrollBar) {
        if (client.Height() <= scrollBar)
            frame.bottom += scrollBar;
        if (client.Height() < needed)
            frame.bottom += itemHeight;
    } else if (!m_nudged) {
        m_nudged = 1;
        frame.OffsetRect(1, 0);
    } else {
        return;
    }
    ::MapWindowPoints(nullptr, ::GetAncestor(list, GA_PARENT), reinterpret_cast<POINT*>(&frame), 2);
    m_resizeGuard = 1;
    ::MoveWindow(list, frame.left, frame.top, frame.Width(), frame.Height(), TRUE);
    m_resizeGuard = 0;
}

BOOL KXCustomWidthComboBox::OnCloseUp()
{
    m_nudged = 0;
    return KXComboBox::OnCloseUp();
}

BOOL KXAutoCompleteCombo::OnEditUpdate()
{
    if (!m_complete || m_completing)
        return FALSE;
    m_completing = true;
    CString typed;
    GetWindowText(typed);
    const auto length = static_cast<WORD>(typed.GetLength());
    if (SelectString(-1, typed) == CB_ERR)
        SetWindowText(typed);
    SetEditSel(length, -1);
    m_completing = false;
    return FALSE;
}

BOOL KXAutoCompleteCombo::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN) {
        const auto key = static_cast<UINT>(message->wParam);
        m_complete = (key == VK_BACK || key == VK_DELETE) ? 0 : 1;
        if (key == VK_RETURN) {
            CWnd* owner = GetOwner();
            KX_ASSERT(owner != nullptr);
            const auto id = static_cast<WPARAM>(GetDlgCtrlID());
            while (owner && owner->SendMessage(KXCN_RETURN, id, 0) == 0)
                owner = owner->GetOwner();
            return TRUE;
        }
        const bool chorded = ::GetKeyState(VK_MENU) < 0 || ::GetKeyState(VK_CONTROL) < 0;
        if (key == VK_DOWN && !chorded && !GetDroppedState()) {
            ShowDropDown(TRUE);
            return TRUE;
        }
    }
    return KXCustomWidthComboBox::PreTranslateMessage(message);
}

} // namespace KXLib300
