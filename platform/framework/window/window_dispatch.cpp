// How a window's messages find their handlers: the message map, commands, notifications and reflection.
#include "window/thread_data.h"

// clang-format off
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_DEVMODECHANGE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
// clang-format on

namespace {

bool isColourMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

/// Finds out whether a menu or accelerator command is enabled, without changing any user interface.
class CommandStateProbe : public CCmdUI
{
public:
    void Enable(BOOL enabled) override
    {
        m_enabled = enabled;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const wchar_t*) override {}

    bool m_enabled = true;
};

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT notifyResult = 0;
        if (!OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *result = notifyResult;
        return TRUE;
    }

    afx::Call call{.wParam = wParam, .lParam = lParam};
    UINT lookedUp = message;
    if (isColourMessage(message)) {
        // The six colour messages share one entry, which is told the kind of control.
        lookedUp = WM_CTLCOLOR;
        call.id = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* entry = afx::detail::findMessageEntry(afx::detail::threadData(), GetMessageMap(), lookedUp);
    if (!entry || !entry->invoke(*this, call))
        return FALSE;
    *result = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // A menu item or an accelerator: a command that its update handler disabled is not carried out.
        CommandStateProbe probe;
        probe.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.m_enabled)
            return TRUE;
        code = CN_COMMAND;
    } else if (ReflectLastMsg(control)) {
        return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result)
        result = &ignored;
    afx::Call call{.wParam = wParam, .lParam = lParam};
    AFX_NOTIFY notify{result, reinterpret_cast<NMHDR*>(lParam)};
    UINT reflected = WM_REFLECT_BASE + message;
    UINT code = 0;
    switch (message) {
    case WM_COMMAND:
        code = HIWORD(wParam);
        break;
    case WM_NOTIFY:
        if (!notify.pNMHDR)
            return FALSE;
        code = LOWORD(notify.pNMHDR->code);
        call.extra = &notify;
        break;
    default:
        if (isColourMessage(message)) {
            reflected = WM_REFLECT_BASE + WM_CTLCOLOR;
            call.id = message - WM_CTLCOLORMSGBOX;
        }
        break;
    }
    const AFX_MSGMAP_ENTRY* entry = GetMessageMap()->find(reflected, code);
    if (!entry || !entry->invoke(*this, call))
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        break;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
        *result = TRUE;
        break;
    default:
        *result = call.result;
        break;
    }
    return TRUE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    const MSG& message = afx::detail::threadData().state.m_lastSentMsg;
    return OnChildNotify(message.message, message.wParam, message.lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* object = FromHandlePermanent(child);
    return object && object->SendChildNotifyLastMsg(result);
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* child, UINT)
{
    LRESULT brush = 0;
    if (ReflectLastMsg(afx::handleOf(child), &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    if (item->CtlType == ODT_MENU || !ReflectLastMsg(item->hwndItem))
        Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* item)
{
    // The structure names no window, so the control is found by its id.
    if (item->CtlType == ODT_MENU || !ReflectLastMsg(::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID))))
        Default();
}

int CWnd::OnCompareItem(int, COMPAREITEMSTRUCT* items)
{
    LRESULT order = 0;
    if (ReflectLastMsg(items->hwndItem, &order))
        return static_cast<int>(order);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, DELETEITEMSTRUCT* item)
{
    if (!ReflectLastMsg(item->hwndItem))
        Default();
}

void CWnd::passToDescendants()
{
    const MSG message = afx::detail::threadData().state.m_lastSentMsg;
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(message.message, message.wParam, message.lParam, TRUE, TRUE);
}

void CWnd::OnSysColorChange()
{
    passToDescendants();
    Default();
}

void CWnd::OnSettingChange(UINT, const wchar_t*)
{
    passToDescendants();
    Default();
}

void CWnd::OnDevModeChange(wchar_t*)
{
    passToDescendants();
    Default();
}

namespace {

void sendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, bool deep, bool onlyPermanent)
{
    for (HWND child = ::GetTopWindow(parent); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (!onlyPermanent)
            ::SendMessageW(child, message, wParam, lParam);
        else if (CWnd* object = CWnd::FromHandlePermanent(child))
            AfxCallWndProc(object, child, message, wParam, lParam);
        if (deep && ::GetTopWindow(child))
            sendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    sendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* message)
{
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        if (CWnd* object = FromHandlePermanent(window); object && object->PreTranslateMessage(message))
            return TRUE;
        if (window == stop)
            break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

INT_PTR CWnd::OnToolHitTest(CPoint, TTTOOLINFOW*) const
{
    return -1;
}

BOOL CWnd::PreTranslateInput(MSG* message)
{
    const UINT kind = message->message;
    const bool input = (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST);
    return input && IsDialogMessage(message);
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    CWnd* frame = GetTopLevelFrame();
    if (frame && frame != this)
        frame->WinHelp(data, command);
}
