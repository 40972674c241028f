// The frame's context-help mode: the user points at a window and clicks to get help on it.
#include "docview/docview_internal.h"

namespace afx::docview {

bool isContextHelpKey(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_F1 && ::GetKeyState(VK_SHIFT) < 0 &&
           ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

} // namespace afx::docview

namespace {

bool isMouseMove(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

bool isButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

/// Input that the mode takes for itself: no window sees keys or clicks while the user chooses.
bool isInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

/// The window's answer to WM_HELPHITTEST at that point.
DWORD_PTR askHelpContext(HWND window, POINT onScreen)
{
    ::ScreenToClient(window, &onScreen);
    return static_cast<DWORD_PTR>(::SendMessageW(window, WM_HELPHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)));
}

} // namespace

void CFrameWnd::OnContextHelp()
{
    // A document frame gets the command first; the mode belongs to the outermost frame, which holds them all.
    auto* top = dynamic_cast<CFrameWnd*>(GetTopLevelFrame());
    (top ? top : this)->enterHelpMode();
}

void CFrameWnd::enterHelpMode()
{
    if (m_bHelpMode || !::IsWindowEnabled(m_hWnd))
        return;
    // Every system has this pointer, Wine too.
    const HCURSOR cursor = ::LoadCursorW(nullptr, IDC_HELP);
    m_bHelpMode = TRUE;
    ::SetCapture(m_hWnd);
    ::SetCursor(cursor);
    DWORD_PTR context = 0;
    const BOOL chosen = runHelpLoop(cursor, context);
    ExitHelpMode();
    if (chosen)
        WinHelp(context, HELP_CONTEXT);
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    m_bHelpMode = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Wakes the mode's loop when it waits for a message.
    ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

BOOL CFrameWnd::runHelpLoop(HCURSOR cursor, DWORD_PTR& context)
{
    MSG message;
    while (m_bHelpMode && ::GetCapture() == m_hWnd) {
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The application's own loop must still see it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return FALSE;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
            return FALSE;
        if (isMouseMove(message.message)) {
            ::SetCursor(cursor);
            continue;
        }
        if (isButtonDown(message.message)) {
            const HWND under = ::WindowFromPoint(message.pt);
            const bool inside = under && (under == m_hWnd || ::IsChild(m_hWnd, under));
            if (!inside || (message.message != WM_LBUTTONDOWN && message.message != WM_NCLBUTTONDOWN))
                return FALSE;
            context = helpContextAt(message.pt);
            return TRUE;
        }
        if (isInput(message.message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return FALSE;
}

DWORD_PTR CFrameWnd::helpContextAt(POINT onScreen) const
{
    for (HWND window = ::WindowFromPoint(onScreen); window; window = ::GetParent(window)) {
        if (const DWORD_PTR answer = askHelpContext(window, onScreen))
            return answer;
        auto* frame = dynamic_cast<const CFrameWnd*>(FromHandlePermanent(window));
        if (frame || window == m_hWnd)
            return HID_BASE_RESOURCE + (frame ? frame->m_nIDHelp : m_nIDHelp);
    }
    return HID_BASE_RESOURCE + m_nIDHelp;
}
