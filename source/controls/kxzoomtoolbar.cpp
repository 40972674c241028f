// The zoom toolbar and its combo, which read and set the zoom of the frame's active scroll view.
#include <kxlib/ids/controls.h>
#include <kxlib/kxscrlvw.h>
#include <kxlib/kxstock.h>
#include <kxlib/kxzoomtoolbar.h>

#include "core/kxassert.h"

#include <kxframe/dc.h>
#include <kxframe/frame.h>

#include <algorithm>
#include <cwchar>

namespace KXLib300 {

// Keeps the combo's text and the zoom of the active view in step. syncToView carries the view's
// zoom into the combo, and the combo's loss of focus carries the text back into the view. Enter
// and closing the list therefore just move the focus to the view. OnUpdateCmdUI refreshes the text
// only while the combo lacks the focus, so typing is not overwritten. createZoomCombo creates the
// combo window that the rest works on.
IMPLEMENT_DYNAMIC(KXZoomToolBar, KXToolBar)

namespace {

constexpr DWORD kZoomComboStyle = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;
constexpr int kComboWidth = 60;
constexpr int kCreationHeight = 150;
constexpr int kListedItems = 11;
constexpr int kMinSelectionHeight = 16;
// Tells onZoomComboKillFocus to leave the view's zoom unchanged.
constexpr short kNoZoom = -1;

/// The fixed percentages of the list, made when the library loads.
const KXString kPercentages[] = {L"400%", L"300%", L"200%", L"150%", L"100%", L"75%", L"50%", L"25%"};

KXString loaded(UINT id)
{
    KXString text;
    text.loadString(id);
    return text;
}

/// The extent of `text` in the combo's font, on the combo's window device context.
CSize measure(CWindowDC& dc, const wchar_t* text)
{
    return dc.GetTextExtent(text, static_cast<int>(wcslen(text)));
}

} // namespace

short KXZoomCombo::getZoomFactor()
{
    CString text;
    GetTheText(text);
    const int count = GetCount();
    CString label;
    for (const short style : {KXScrollView::fitLarger, KXScrollView::fitSmaller}) {
        // The two fit entries are found by position, counted from the end: with 10 entries, style
        // 1 reads index 8 and style 2 index 9. They must therefore stay last in the list, in the
        // order in which positionZoomCombos adds them.
        const int index = count - 3 + style;
        if (index >= 0 && (GetLBText(index, label), label == text))
            return style;
    }
    if (!text.IsEmpty() && text[text.GetLength() - 1] == L'%')
        text = text.Left(text.GetLength() - 1);
    // Parsing stops at the first character that is not part of the number, so "150 x" gives 150.
    // Text without a leading number gives 0, as does a typed zero, and both bring back the saved
    // text.
    const long percent = wcstol(text, nullptr, 10);
    // Clamping comes before the cast, so a large number ends at kMaxZoom instead of being cut to
    // fit a short.
    if (percent != 0)
        return static_cast<short>(std::clamp<long>(percent, KXScrollView::kMinZoom, KXScrollView::kMaxZoom));
    SetWindowText(m_savedText);
    return kNoZoom;
}

BOOL KXZoomCombo::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN)
        return KXToolbarCombo::PreTranslateMessage(message);
    auto* bar = dynamic_cast<KXZoomToolBar*>(GetParent());
    if (!KX_VERIFY(bar != nullptr))
        return KXToolbarCombo::PreTranslateMessage(message);
    KXScrollView* view = bar->getKXScrollView();
    if (!view)
        return FALSE;
    if (handleBarKey(static_cast<UINT>(message->wParam), *bar))
        return TRUE;
    switch (message->wParam) {
    case VK_ESCAPE:
        // The typed text must be replaced before the focus moves, because losing the focus applies
        // whatever the combo then shows.
        bar->syncToView();
        view->SetFocus();
        return TRUE;
    case VK_RETURN:
        // Losing the focus applies the text.
        view->SetFocus();
        return TRUE;
    default:
        break;
    }
    return KXToolbarCombo::PreTranslateMessage(message);
}

BOOL KXZoomCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The combo handles its own notifications, whose code is in the high word of wParam, and hands
    // them to the bar; returning TRUE marks them as handled.
    if (message == WM_COMMAND && (HIWORD(wParam) == CBN_KILLFOCUS || HIWORD(wParam) == CBN_CLOSEUP)) {
        if (auto* bar = dynamic_cast<KXZoomToolBar*>(GetParent()); KX_VERIFY(bar != nullptr)) {
            if (HIWORD(wParam) == CBN_KILLFOCUS)
                bar->onZoomComboKillFocus();
            else
                bar->onZoomComboCloseUp();
            return TRUE;
        }
    }
    return KXToolbarCombo::OnChildNotify(message, wParam, lParam, result);
}

KXZoomToolBar::KXZoomToolBar() = default;
KXZoomToolBar::~KXZoomToolBar() = default;

BOOL KXZoomToolBar::createZoomCombo(UINT index, UINT id)
{
    if (!m_zoomCombo.Create(kZoomComboStyle, CRect(0, 0, kComboWidth, kCreationHeight), this, id))
        return FALSE;
    if (CFont* font = KXStock::GetControlFont())
        m_zoomCombo.SetFont(font);
    // The font has to be set by now, since this call measures text in it to size the selection
    // field.
    positionZoomCombos(index, id);
    CWindowDC dc(&m_zoomCombo);
    CGdiObject* old = dc.SelectObject(m_zoomCombo.GetFont());
    int widest = 0;
    for (const KXString& text : {loaded(IDS_ZOOM_FIT_SMALLER), loaded(IDS_ZOOM_FIT_LARGER), kPercentages[0]})
        widest = std::max(widest, static_cast<int>(measure(dc, text).cx));
    dc.SelectObject(old);
    // With a widest text of 90 and a scroll bar of 17 the width is 75. The lower bound of 0 keeps
    // a negative result from turning into a huge unsigned one.
    m_zoomCombo.SetDroppedWidth(static_cast<UINT>(std::max(0, widest - ::GetSystemMetrics(SM_CXVSCROLL) + 2)));
    return TRUE;
}

void KXZoomToolBar::positionZoomCombos(UINT index, UINT id)
{
    CWindowDC dc(&m_zoomCombo);
    if (!KX_VERIFY(dc.m_hDC != nullptr))
        return;
    CGdiObject* old = dc.SelectObject(m_zoomCombo.GetFont());
    const int selectionHeight = measure(dc, loaded(IDS_ZOOM_FIT_SMALLER)).cy;
    dc.SelectObject(old);
    // Index -1 addresses the selection field and not a list row. This comes before GetWindowRect
    // below, so that the centring uses the new closed height.
    m_zoomCombo.SetItemHeight(-1, static_cast<UINT>(selectionHeight));

    // A separator of the combo's width reserves its place in the bar; the item's rectangle is read
    // only after that.
    SetButtonInfo(static_cast<int>(index), id, TBBS_SEPARATOR, kComboWidth);
    CRect item;
    GetItemRect(static_cast<int>(index), &item);
    // Filled only while empty, so positioning again does not add the entries twice.
    if (m_zoomCombo.GetCount() == 0) {
        for (const KXString& percent : kPercentages)
            m_zoomCombo.AddString(percent);
        m_zoomCombo.AddString(loaded(IDS_ZOOM_FIT_LARGER));
        m_zoomCombo.AddString(loaded(IDS_ZOOM_FIT_SMALLER));
    }
    CRect closed;
    m_zoomCombo.GetWindowRect(&closed);
    // For a drop-down combo the window height includes the opened list: a selection height of 13
    // and rows of 13 give 13 + 11 * 13 = 156.
    const int height = selectionHeight + kListedItems * m_zoomCombo.GetItemHeight(0);
    m_zoomCombo.SetWindowPos(nullptr, item.left, item.top + (item.Height() - closed.Height()) / 2, kComboWidth, height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

int KXZoomToolBar::getMinHeight()
{
    // The measurement changes the combo: its selection field stays at this height until
    // positionZoomCombos sets it again.
    m_zoomCombo.SetItemHeight(-1, kMinSelectionHeight);
    CRect window;
    m_zoomCombo.GetWindowRect(&window);
    return window.Height();
}

KXScrollView* KXZoomToolBar::getKXScrollView()
{
    CWnd* owner = GetOwner();
    auto* frame = dynamic_cast<CFrameWnd*>(owner);
    if (!KX_VERIFY_TEXT(frame != nullptr, "pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd))"))
        return nullptr;
    CFrameWnd* active = frame->GetActiveFrame();
    if (!KX_VERIFY_TEXT(active != nullptr, "pActiveFrame"))
        return nullptr;
    // Null is a normal answer here, when there is no active view or it is of another kind.
    return dynamic_cast<KXScrollView*>(active->GetActiveView());
}

void KXZoomToolBar::syncToView()
{
    KXScrollView* view = getKXScrollView();
    if (!KX_VERIFY_TEXT(view != nullptr, "view"))
        return;
    unsigned short numerator = 0;
    unsigned short denominator = 0;
    view->getMagnification(numerator, denominator);
    if (denominator == 0)
        return;
    KXString text;
    // The ratio becomes a rounded percentage: 3/2 shows "150%" and 2/3 shows "67%".
    text.Format(L"%d%%", ::MulDiv(numerator, 100, denominator));
    CString shown;
    m_zoomCombo.GetWindowText(shown);
    // Unchanged text is not written again. New text is saved first, as getZoomFactor falls back on
    // it when the input is not a number.
    if (shown != text) {
        m_zoomCombo.saveText(text);
        m_zoomCombo.SetWindowText(text);
    }
}

void KXZoomToolBar::onZoomComboKillFocus()
{
    if (KXScrollView* view = getKXScrollView()) {
        const short factor = m_zoomCombo.getZoomFactor();
        if (factor != kNoZoom)
            view->setZoomFactor(static_cast<unsigned short>(factor));
    }
}

void KXZoomToolBar::onZoomComboCloseUp()
{
    // No zoom is set here: moving the focus triggers the kill-focus notification, which applies
    // the chosen entry.
    if (KXScrollView* view = getKXScrollView())
        view->SetFocus();
}

void KXZoomToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // The handle is null until createZoomCombo has run, and the bar's buttons still need their
    // update below.
    if (m_zoomCombo.m_hWnd) {
        KXScrollView* view = getKXScrollView();
        if (view && view->canZoom()) {
            if (!m_zoomCombo.IsWindowEnabled())
                m_zoomCombo.EnableWindow(TRUE);
            if (!m_zoomCombo.HasFocus())
                syncToView();
        } else if (m_zoomCombo.IsWindowEnabled()) {
            m_zoomCombo.EnableWindow(FALSE);
        }
    }
    KXToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

} // namespace KXLib300
