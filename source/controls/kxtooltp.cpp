// The tip window of its own.
#include <kxlib/kxtooltp.h>

#include "core/kxassert.h"

#include <kxframe/controls.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXToolTip, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()
// clang-format on

namespace {

// The ids that SetTimer gets and OnTimer switches on. The show timer fires once, since DoShowEvent
// cancels it first; the kill timer ticks on until DoKillEvent finds the pointer outside the target
// or the tip is hidden for good.
enum TimerId : int
{
    kShowTimer = 1,
    kHideTimer = 2,
    kKillTimer = 3
};

/// The font of the system's tooltips, read from a common tooltip control made for the purpose.
CFont* makeTipFont()
{
    afx::initCommonControls();
    const HWND probe = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
    LOGFONTW logical{};
    const auto font = probe ? reinterpret_cast<HFONT>(::SendMessageW(probe, WM_GETFONT, 0, 0)) : nullptr;
    // WM_GETFONT answers null for a control that uses the system font, and without a probe there
    // is no answer either; both cases fall back to the stock GUI font.
    const bool read = ::GetObjectW(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT),
                                   sizeof(logical), &logical) != 0;
    // The font belongs to the probe, so the probe goes only after GetObjectW has copied the
    // description.
    if (probe)
        ::DestroyWindow(probe);
    auto* made = new CFont;
    if (!read || !made->CreateFontIndirect(&logical)) {
        delete made;
        return nullptr;
    }
    return made;
}

} // namespace

KXToolTip::KXToolTip() : m_verticalOffset(::GetSystemMetrics(SM_CYCURSOR) / 2 + 2) {}

KXToolTip::~KXToolTip()
{
    delete m_tipFont;
}

BOOL KXToolTip::Create(CWnd* pParentWnd)
{
    return CreateEx(WS_EX_TOOLWINDOW, L"static", m_text, WS_POPUP | WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Arms the tip for a target, or disarms it. Whatever ran before is stopped first, even when the
// call then returns FALSE for a null target or an empty text. A null pText keeps the earlier text.
BOOL KXToolTip::Enable(BOOL enable, CWnd* pTarget, const CString* pText)
{
    HideTip();
    // StartTimer leaves a running timer alone, so without these cancels the new delays would not
    // take effect.
    CancelTimer(kShowTimer, m_showTimer);
    CancelTimer(kHideTimer, m_hideTimer);
    CancelTimer(kKillTimer, m_killTimer);
    if (!pTarget)
        return FALSE;
    m_target = pTarget;
    m_targetWindow = pTarget->m_hWnd;
    m_showPending = enable;
    if (!enable)
        return TRUE;
    if (pText) {
        if (pText->IsEmpty())
            return FALSE;
        m_text = *pText;
    }
    HDC dc = ::GetDC(m_hWnd);
    SetOutputFont(dc);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, m_text, m_text.GetLength(), &extent);
    ResetOutputFont(dc);
    ::ReleaseDC(m_hWnd, dc);
    // The window's border adds to both sides: a text of 80 by 13 with borders of 1 makes a window
    // of 82 by 15.
    m_size = CSize(extent.cx + 2 * ::GetSystemMetrics(SM_CXBORDER), extent.cy + 2 * ::GetSystemMetrics(SM_CYBORDER));
    StartTimer(kShowTimer, m_showDelay, m_showTimer);
    // The kill timer starts together with the show timer, so a pointer that leaves during the
    // delay can stop the tip before it appears.
    StartTimer(kKillTimer, m_killPeriod, m_killTimer);
    return TRUE;
}

KXToolTip* KXToolTip::usingTooltip()
{
    ++m_useCount;
    return this;
}

// Drops one use and returns the pointer the caller must go on with: this while users remain, null
// after the last one, when the object has deleted itself. It must therefore live on the heap.
KXToolTip* KXToolTip::notUsingTooltip()
{
    if (m_useCount-- != 1)
        return this;
    DestroyWindow();
    delete this;
    return nullptr;
}

void KXToolTip::ShowTip()
{
    if (m_visible)
        HideTip();
    ShowWindow(SW_SHOWNOACTIVATE);
    m_visible = TRUE;
}

void KXToolTip::HideTip()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_visible = FALSE;
}

UINT_PTR KXToolTip::StartTimer(int id, UINT elapse, UINT_PTR& timer)
{
    if (timer)
        return timer;
    timer = SetTimer(static_cast<UINT_PTR>(id), elapse, nullptr);
    KX_ASSERT(timer != 0);
    return timer;
}

BOOL KXToolTip::CancelTimer(int id, UINT_PTR& timer)
{
    if (timer && m_hWnd)
        KillTimer(static_cast<UINT_PTR>(id));
    timer = 0;
    return TRUE;
}

void KXToolTip::SetOutputFont(HDC dc)
{
    if (!m_tipFont)
        m_tipFont = makeTipFont();
    // One slot holds the previous font, so each SetOutputFont needs its ResetOutputFont before the
    // next. With no tip font the context keeps its own.
    m_previousFont = m_tipFont ? ::SelectObject(dc, static_cast<HFONT>(*m_tipFont)) : nullptr;
}

void KXToolTip::ResetOutputFont(HDC dc)
{
    if (m_previousFont)
        ::SelectObject(dc, m_previousFont);
    m_previousFont = nullptr;
}

void KXToolTip::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kShowTimer:
        DoShowEvent();
        break;
    case kHideTimer:
        DoHideEvent();
        break;
    case kKillTimer:
        DoKillEvent();
        break;
    default:
        Default();
        break;
    }
}

void KXToolTip::DoShowEvent()
{
    CancelTimer(kShowTimer, m_showTimer);
    if (!m_showPending) {
        if (!m_visible)
            CancelTimer(kHideTimer, m_hideTimer);
        return;
    }
    m_showPending = FALSE;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT work{};
    // Pushes the tip back into the work area. With an area of 1920 by 1040, an offset of 18 and a
    // tip of 82 by 15, a pointer at (1900, 1030) becomes (1838, 1007), and the window ends at the
    // right and bottom edges.
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        if (cursor.x + m_size.cx > work.right)
            cursor.x = work.right - m_size.cx;
        if (cursor.y + m_verticalOffset + m_size.cy > work.bottom)
            cursor.y = work.bottom - m_verticalOffset - m_size.cy;
    }
    MoveWindow(cursor.x, cursor.y + m_verticalOffset, m_size.cx, m_size.cy, TRUE);
    ShowTip();
    StartTimer(kHideTimer, m_hideDelay, m_hideTimer);
}

void KXToolTip::DoHideEvent()
{
    CancelTimer(kShowTimer, m_showTimer);
    CancelTimer(kHideTimer, m_hideTimer);
    CancelTimer(kKillTimer, m_killTimer);
    HideTip();
}

void KXToolTip::DoKillEvent()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT area{};
    // The target may have been destroyed since Enable, so its handle is tested first; a target
    // that is gone counts as left.
    if (m_targetWindow && ::IsWindow(m_targetWindow) && ::GetWindowRect(m_targetWindow, &area) &&
        ::PtInRect(&area, cursor))
        return;
    HideTip();
    CancelTimer(kHideTimer, m_hideTimer);
    CancelTimer(kKillTimer, m_killTimer);
    CancelTimer(kShowTimer, m_showTimer);
}

void KXToolTip::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_INFOBK));
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    SetOutputFont(dc);
    ::DrawTextW(dc, m_text, m_text.GetLength(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ResetOutputFont(dc);
    ::EndPaint(m_hWnd, &paint);
}

void KXToolTip::OnSysColorChange()
{
    // The next SetOutputFont makes the font anew from the current system settings.
    delete m_tipFont;
    m_tipFont = nullptr;
    Default();
}

} // namespace KXLib300
