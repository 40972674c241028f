// The progress bar in the status bar: placing it after its message, and the pump that notices Escape.
#include <kxlib/progressbar.h>

#include "core/kxassert.h"

#include <kxlib/ids/controls.h>
#include <kxlib/kxstring.h>

#include <kxframe/dc.h>
#include <kxframe/frame.h>
#include <kxframe/message_map.h>
#include <kxframe/resource_ids.h>
#include <kxframe/thread.h>

namespace KXLib300 {

IMPLEMENT_DYNCREATE(KXProgressBar, CProgressCtrl)

// clang-format off
BEGIN_MESSAGE_MAP(KXProgressBar, CProgressCtrl)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr UINT kBarId = 1;

CString loaded(UINT id)
{
    KXString text;
    KX_VERIFY_TEXT(text.loadString(id), "loadString");
    return text;
}

} // namespace

KXProgressBar::KXProgressBar() = default;

KXProgressBar::KXProgressBar(int size, int maximum, BOOL smooth, int pane)
{
    Create(size, maximum, smooth, pane);
}

KXProgressBar::~KXProgressBar()
{
    Clear();
}

CStatusBar* KXProgressBar::GetStatusBar()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(main);
    return dynamic_cast<CStatusBar*>(frame ? frame->GetMessageBar()
                                           : main->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
}

BOOL KXProgressBar::Create(int size, int maximum, BOOL smooth, int pane)
{
    CStatusBar* bar = GetStatusBar();
    if (!bar)
        return FALSE;
    CRect place;
    bar->SendMessage(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&place));
    const DWORD style = WS_CHILD | WS_VISIBLE | (smooth ? PBS_SMOOTH : 0);
    if (!KX_VERIFY_TEXT(CProgressCtrl::Create(style, place, bar, kBarId), "bSuccess"))
        return FALSE;
    m_strMessage = loaded(IDS_PROGRESS_TEXT);
    m_strFormat = loaded(IDS_PROGRESS_FORMAT);
    SetRange(0, maximum, 1);
    SetStep(1);
    m_size = size;
    m_pane = pane;
    m_previousText = bar->GetPaneText(pane);
    Resize();
    return TRUE;
}

BOOL KXProgressBar::SetRange(int lower, int upper, int step)
{
    if (!m_hWnd)
        return FALSE;
    KX_VERIFY_TEXT(-0x7FFFFFFF <= lower, "-0x7FFFFFFF <= nLower && nLower <= 0x7FFFFFFF");
    KX_VERIFY_TEXT(-0x7FFFFFFF <= upper, "-0x7FFFFFFF <= nUpper && nUpper <= 0x7FFFFFFF");
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step));
    return TRUE;
}

int KXProgressBar::SetPos(int position)
{
    if (!m_hWnd)
        return 0;
    KX_VERIFY_TEXT(-0x7FFFFFFF <= position, "-0x7FFFFFFF <= nPos");
    ModifyStyle(0, WS_VISIBLE);
    return CProgressCtrl::SetPos(position);
}

int KXProgressBar::OffsetPos(int offset)
{
    if (!m_hWnd)
        return 0;
    ModifyStyle(0, WS_VISIBLE);
    return CProgressCtrl::OffsetPos(offset);
}

int KXProgressBar::SetStep(int step)
{
    if (!m_hWnd)
        return 0;
    ModifyStyle(0, WS_VISIBLE);
    return CProgressCtrl::SetStep(step);
}

int KXProgressBar::StepIt()
{
    if (!m_hWnd)
        return 0;
    ModifyStyle(0, WS_VISIBLE);
    return CProgressCtrl::StepIt();
}

BOOL KXProgressBar::SetText(LPCWSTR text)
{
    m_strMessage = text ? text : L"";
    return Resize();
}

void KXProgressBar::SetPercentage(int percent)
{
    if (m_strFormat.IsEmpty())
        return;
    m_strMessage.Format(m_strFormat, percent);
    Resize();
}

BOOL KXProgressBar::SetSize(int percent)
{
    m_size = percent;
    return Resize();
}

void KXProgressBar::Clear()
{
    if (!m_hWnd)
        return;
    ModifyStyle(WS_VISIBLE, 0);
    CStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    const CString text = m_pane == 0 ? CString(loaded(AFX_IDS_IDLEMESSAGE)) : m_previousText;
    bar->SetPaneText(m_pane, text);
    bar->UpdateWindow();
}

BOOL KXProgressBar::PeekAndPump()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (message.message == WM_CHAR && message.wParam == VK_ESCAPE) {
            ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
            return FALSE;
        }
        ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        // The operation gives way to the end of the application, which must still see the quit message.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return FALSE;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return TRUE;
}

BOOL KXProgressBar::Resize()
{
    CStatusBar* bar = m_hWnd ? GetStatusBar() : nullptr;
    if (!bar)
        return FALSE;
    if (IsWindowVisible()) {
        bar->SetPaneText(m_pane, m_strMessage);
        bar->UpdateWindow();
    }
    CClientDC dc(bar);
    const HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(bar->SendMessage(WM_GETFONT)));
    CSize message;
    CSize blank;
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_strMessage, m_strMessage.GetLength(), &message);
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), L" ", 1, &blank);
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    CRect place;
    bar->SendMessage(SB_GETRECT, static_cast<WPARAM>(m_pane), reinterpret_cast<LPARAM>(&place));
    if (!m_strMessage.IsEmpty())
        place.left += message.cx + 4 * blank.cx;
    place.right -= (100 - m_size) * (place.right - place.left) / 100;
    place.right = std::max(place.right, place.left);
    const int height = place.Height();
    place.top += height / 10;
    place.bottom -= height / 10;
    if (place != m_lastRect) {
        MoveWindow(&place, TRUE);
        m_lastRect = place;
    }
    return TRUE;
}

BOOL KXProgressBar::OnEraseBkgnd(CDC* dc)
{
    Resize();
    return CProgressCtrl::OnEraseBkgnd(dc);
}

} // namespace KXLib300
