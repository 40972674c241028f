// The self-driven tooltip control.
#include <kxlib/kxtooltip.h>

#include "core/kxassert.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXToolTipCtrl, CToolTipCtrl)
    ON_NOTIFY_REFLECT_EX(TTN_NEEDTEXTW, &KXToolTipCtrl::OnNeedTextW)
    ON_NOTIFY_REFLECT_EX(TTN_NEEDTEXTA, &KXToolTipCtrl::OnNeedTextA)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr int kAutoPopMilliseconds = 20000;
// Setting a maximum width also makes the tip honour line breaks in its text.
constexpr int kMaxTipWidth = 2000;
constexpr UINT kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

bool isTrackingMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

// A key or a button press takes the tip down. Button releases are tracking messages instead, so
// the tool under the mouse is looked up again after a click.
bool isHidingMessage(UINT message)
{
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_SYSKEYDOWN && message <= WM_SYSDEADCHAR))
        return true;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

/// The buttons held, from the key state: a non-client message carries a hit-test code in its wParam, not keys.
bool anyButtonHeld()
{
    return (::GetKeyState(VK_LBUTTON) | ::GetKeyState(VK_RBUTTON) | ::GetKeyState(VK_MBUTTON)) < 0;
}

std::string toAnsi(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminator, so 1 is an empty text and 0 a failed conversion; both give
    // an empty string. For "abc" the size is 4 and the result is cut to 3.
    if (size <= 1)
        return {};
    std::string converted(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, converted.data(), size, nullptr, nullptr);
    converted.resize(static_cast<size_t>(size - 1));
    return converted;
}

} // namespace

// The buffer belongs to this object and holds the text last handed out by OnNeedTextA.
KXToolTipCtrl::~KXToolTipCtrl()
{
    delete[] m_ansiText;
}

BOOL KXToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!CToolTipCtrl::Create(parent, style))
        return FALSE;
    SetDelayTime(TTDT_AUTOPOP, kAutoPopMilliseconds);
    return TRUE;
}

// Turns the messages of a window into tool changes. The tool under the mouse is compared with the
// last one, and the control is told to add or delete tools when it differs.
void KXToolTipCtrl::FilterToolTipMessage(CWnd* window, MSG* message)
{
    const UINT kind = message->message;
    if (isHidingMessage(kind)) {
        // The last hit is kept, and registerTool is what activates the tip again, so the tip stays
        // away until the mouse reaches another tool.
        Activate(FALSE);
        return;
    }
    const bool clientMouse = kind != WM_NCMOUSEMOVE;
    if (!isTrackingMessage(kind) || (clientMouse && (message->wParam & kAnyButton)) || anyButtonHeld())
        return;
    if (!KX_VERIFY(m_hWnd != nullptr))
        return;
    CPoint point = message->pt;
    window->ScreenToClient(&point);
    TTTOOLINFOW hit{};
    hit.cbSize = sizeof(hit);
    const INT_PTR hitId = window->OnToolHitTest(point, &hit);
    // Over the same tool the message is relayed, which keeps the control's timing going. Moving
    // over no tool at all needs nothing.
    if (hitId == m_lastHit) {
        if (hitId != -1)
            RelayEvent(message);
        return;
    }
    if (hitId == -1)
        Activate(FALSE);
    else
        registerTool(window, hit);
    RelayEvent(message);
    // The old tool goes after the new one is added and the message relayed. A zero cbSize means
    // that no earlier tool information is stored.
    if (m_lastInfo.cbSize != 0)
        SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
    m_lastHit = hitId;
    m_lastInfo = hit;
}

void KXToolTipCtrl::registerTool(CWnd* window, const TTTOOLINFOW& hit)
{
    const bool captured = ::GetCapture() == window->m_hWnd;
    // The answer of TTM_TRACKACTIVATE says nothing (some systems answer 0 on success), so it is not checked.
    if (captured && m_lastInfo.cbSize != 0)
        TrackActivate(FALSE, &m_lastInfo);
    TTTOOLINFOW tool = hit;
    // The private flags are removed from a copy, so the structure the caller stores still has
    // them.
    tool.uFlags &= ~kToolFlagsPrivate;
    KX_VERIFY(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != 0);
    Activate(TRUE);
    // While the window has the mouse captured, the tip is switched by hand through tracking, and
    // the previous one was ended above.
    if (captured)
        TrackActivate(TRUE, &tool);
}

BOOL KXToolTipCtrl::OnNeedTextW(NMHDR* header, LRESULT*)
{
    ::SendMessageW(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    // FALSE lets the notification travel on to the parent, which supplies the text.
    return FALSE;
}

// Asks the owner for the text with the wide notification and converts the answer, so an owner that
// handles just TTN_NEEDTEXTW serves both forms.
BOOL KXToolTipCtrl::OnNeedTextA(NMHDR* header, LRESULT* result)
{
    auto* ansi = reinterpret_cast<NMTTDISPINFOA*>(header);
    KX_ASSERT(ansi->lpszText == nullptr || ansi->lpszText == ansi->szText);
    KX_ASSERT(ansi->szText[0] == '\0');
    KX_ASSERT(ansi->hinst == nullptr);
    ::SendMessageW(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);

    NMTTDISPINFOW wide{};
    wide.hdr = ansi->hdr;
    wide.hdr.code = TTN_NEEDTEXTW;
    // The owner may write into szText or replace the pointer; comparing the two afterwards tells
    // which it did.
    wide.lpszText = wide.szText;
    wide.uFlags = ansi->uFlags;
    wide.lParam = ansi->lParam;
    CWnd* owner = GetOwner();
    if (!owner)
        return FALSE;
    owner->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&wide));

    if (wide.hinst) {
        // A string-resource id travels in the text pointer.
        ansi->hinst = wide.hinst;
        ansi->lpszText = reinterpret_cast<char*>(wide.lpszText);
    } else if (wide.lpszText && wide.lpszText != wide.szText) {
        const std::string text = toAnsi(wide.lpszText);
        // The control is given this pointer, so the buffer has to outlive the call. It is released
        // at the next such request or by the destructor.
        delete[] m_ansiText;
        m_ansiText = new char[text.size() + 1];
        std::memcpy(m_ansiText, text.c_str(), text.size() + 1);
        ansi->lpszText = m_ansiText;
    } else if (wide.szText[0] != L'\0') {
        const std::string text = toAnsi(wide.szText);
        // Text from the fixed buffer is cut to what the ANSI buffer holds, with one byte kept for
        // the terminator.
        const size_t length = std::min(text.size(), std::size(ansi->szText) - 1);
        std::memcpy(ansi->szText, text.data(), length);
        ansi->szText[length] = '\0';
        ansi->lpszText = ansi->szText;
    }
    ansi->uFlags = wide.uFlags;
    *result = 0;
    // TRUE ends the routing, so the parent does not get the ANSI request as well.
    return TRUE;
}

} // namespace KXLib300
