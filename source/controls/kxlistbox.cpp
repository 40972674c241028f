// The list box with tips for cut-off items, and the one with a fitted horizontal extent.
#include <kxlib/kxlistbox.h>

#include "controls/text_width.h"
#include "core/kxassert.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXListBox, CListBox)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, UINT_MAX, &KXListBox::OnToolTipText)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXHSLBox, KXListBox)
    ON_MESSAGE(LB_ADDSTRING, &KXHSLBox::OnAddString)
    ON_MESSAGE(LB_INSERTSTRING, &KXHSLBox::OnAddString)
    ON_MESSAGE(LB_DELETESTRING, &KXHSLBox::OnDeleteString)
    ON_MESSAGE(LB_RESETCONTENT, &KXHSLBox::OnResetContent)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The tip's corner lies this far left of and above the item's, so that its text covers the item's text.
constexpr int kTipOffsetX = 1;
constexpr int kTipOffsetY = 2;
/// Room beyond a measured text, as the list box leaves it.
constexpr int kTextMargin = 4;

bool isOwnerDrawn(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

CString itemText(const CListBox& list, long index)
{
    CString text;
    const int length = list.GetTextLen(static_cast<int>(index));
    if (length > 0)
        list.GetText(static_cast<int>(index), text);
    return text;
}

/// The work area of the monitor nearest to the cursor; without monitor information, the primary display's width.
void keepOnWorkArea(CRect& rect)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    long left = 0;
    long right = ::GetSystemMetrics(SM_CXSCREEN);
    if (HMONITOR monitor = ::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfoW(monitor, &info)) {
        left = info.rcWork.left;
        right = info.rcWork.right;
    }
    if (rect.right > right)
        rect.OffsetRect(right - rect.right, 0);
    if (rect.left < left)
        rect.OffsetRect(left - rect.left, 0);
}

} // namespace

KXListBox::KXListBox() = default;

KXListBox::~KXListBox()
{
    delete[] m_tipText;
    if (toolTip.m_hWnd)
        toolTip.DestroyWindow();
}

BOOL KXListBox::PreTranslateMessage(MSG* message)
{
    if (!toolTip.m_hWnd && m_hWnd) {
        if (KX_VERIFY(toolTip.Create(this)))
            toolTip.SetFont(GetFont(), FALSE);
    }
    if (toolTip.m_hWnd)
        toolTip.FilterToolTipMessage(this, message);
    return CListBox::PreTranslateMessage(message);
}

INT_PTR KXListBox::OnToolHitTest(CPoint point, TTTOOLINFOW* info) const
{
    const long index = getItemHit(point);
    CRect shown;
    if (!adjustFullItemRect(index, shown))
        return -1;
    CRect full;
    getFullItemRect(index, full);
    info->uFlags = TTF_TRANSPARENT | kToolFlagAlwaysTip;
    info->hwnd = m_hWnd;
    info->uId = static_cast<UINT_PTR>(index);
    info->rect = full;
    info->lpszText = LPSTR_TEXTCALLBACKW;
    return index;
}

long KXListBox::getItemHit(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        CRect item;
        if (GetItemRect(index, &item) != LB_ERR && item.PtInRect(point))
            return index;
    }
    return -1;
}

void KXListBox::getFullItemRect(long index, CRect& rect) const
{
    KX_ASSERT(index >= 0);
    if (GetItemRect(static_cast<int>(index), &rect) == LB_ERR || isOwnerDrawn(GetStyle()))
        return;
    const CString text = itemText(*this, index);
    if (text.IsEmpty())
        return;
    const TextWidth width = measureInWindowFont(m_hWnd, text);
    rect.right = std::max(rect.right, rect.left + width.text + kTextMargin);
}

short KXListBox::adjustFullItemRect(long index, CRect& rect) const
{
    if (index == -1)
        return FALSE;
    CRect item;
    GetItemRect(static_cast<int>(index), &item);
    getFullItemRect(index, rect);
    if (rect == item)
        return FALSE;
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    if (GetScrollInfo(SB_HORZ, &scroll, SIF_RANGE | SIF_POS) && scroll.nMin < scroll.nMax) {
        KX_ASSERT(scroll.nPos >= scroll.nMin);
        const long long shift =
            static_cast<long long>(scroll.nPos - scroll.nMin) * GetHorizontalExtent() / (scroll.nMax - scroll.nMin);
        rect.OffsetRect(-static_cast<int>(shift), 0);
    }
    ClientToScreen(&rect);
    keepOnWorkArea(rect);
    return TRUE;
}

BOOL KXListBox::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    if (!KX_VERIFY(header->hwndFrom != nullptr && ::IsWindow(header->hwndFrom)))
        return FALSE;
    auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
    const auto index = static_cast<long>(header->idFrom);
    CRect rect;
    if (!KX_VERIFY(adjustFullItemRect(index, rect)))
        return FALSE;
    ::SetWindowPos(header->hwndFrom, HWND_TOPMOST, rect.left - kTipOffsetX, rect.top - kTipOffsetY, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE);
    const CString text = itemText(*this, index);
    delete[] m_tipText;
    const size_t length = static_cast<size_t>(text.GetLength());
    m_tipText = new wchar_t[2 * length + 2]{};
    std::wmemcpy(m_tipText, text, length);
    request->lpszText = m_tipText;
    *result = 0;
    return TRUE;
}

bool KXHSLBox::measuresStrings() const
{
    // An owner-drawn list without strings keeps item data where the others keep text.
    const DWORD style = GetStyle();
    return !isOwnerDrawn(style) || (style & LBS_HASSTRINGS) != 0;
}

DWORD KXHSLBox::calcStringExtent(const wchar_t* text) const
{
    const TextWidth width = measureInWindowFont(m_hWnd, text);
    return static_cast<DWORD>(width.text + width.averageCharacter);
}

DWORD KXHSLBox::calcStringExtent(DWORD index) const
{
    return calcStringExtent(itemText(*this, static_cast<long>(index)));
}

LRESULT KXHSLBox::OnAddString(WPARAM, LPARAM lParam)
{
    if (measuresStrings()) {
        const DWORD extent = calcStringExtent(reinterpret_cast<const wchar_t*>(lParam));
        if (extent > m_currentExtent) {
            if (m_currentExtent != 0)
                m_raised = 1;
            m_currentExtent = extent;
            SetHorizontalExtent(static_cast<int>(extent));
        }
    }
    return Default();
}

LRESULT KXHSLBox::OnDeleteString(WPARAM wParam, LPARAM)
{
    const bool shrink =
        m_raised && measuresStrings() && calcStringExtent(static_cast<DWORD>(wParam)) == m_currentExtent;
    const LRESULT remaining = Default();
    if (shrink && remaining != LB_ERR) {
        DWORD widest = 0;
        const int count = GetCount();
        for (int index = 0; index < count; ++index)
            widest = std::max(widest, calcStringExtent(static_cast<DWORD>(index)));
        m_currentExtent = widest;
        SetHorizontalExtent(static_cast<int>(widest));
    }
    return remaining;
}

LRESULT KXHSLBox::OnResetContent(WPARAM, LPARAM)
{
    m_currentExtent = 0;
    m_raised = 0;
    SetHorizontalExtent(0);
    return Default();
}

} // namespace KXLib300
