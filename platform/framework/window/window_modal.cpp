// Modal loops, the owners of modal windows, message boxes and the update of dialog controls.
#include "window/thread_data.h"

#include <kxframe/app.h>

HWND CWnd::GetSafeOwnerHandle(HWND parent, HWND* disabledTop)
{
    HWND owner = parent;
    if (!owner)
        owner = afx::handleOf(AfxGetMainWnd());
    // A child cannot own a popup: its top-level ancestor does.
    while (owner && (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    HWND top = owner;
    for (HWND above = top ? ::GetParent(top) : nullptr; above; above = ::GetParent(top))
        top = above;
    if (!parent && owner)
        owner = ::GetLastActivePopup(owner);
    if (disabledTop) {
        *disabledTop = nullptr;
        if (top && top != owner && ::IsWindowEnabled(top)) {
            *disabledTop = top;
            ::EnableWindow(top, FALSE);
        }
    }
    return owner;
}

CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* disabledTop)
{
    return FromHandle(GetSafeOwnerHandle(afx::handleOf(parent), disabledTop));
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT style)
{
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), style);
}

namespace {

/// A control's update: the setters of CCmdUI work on m_pOther.
struct ControlUpdate : CCmdUI
{};

bool isPushButton(HWND control)
{
    return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

} // namespace

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    ControlUpdate update;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        update.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        update.m_pOther = FromHandle(child);
        update.m_bContinueRouting = FALSE;
        // A control that updates itself goes first.
        if (CWnd* control = FromHandlePermanent(child)) {
            const UINT reflected = WM_REFLECT_BASE + WM_COMMAND;
            if (const auto* entry =
                    control->GetMessageMap()->find(reflected, static_cast<UINT>(CN_UPDATE_COMMAND_UI))) {
                afx::Call call{.id = update.m_nID, .extra = &update};
                if (entry->invoke(*control, call))
                    continue;
            }
        }
        update.DoUpdate(target, disableIfNoHandler && isPushButton(child));
    }
}

BOOL CWnd::ContinueModal()
{
    return m_continueModal;
}

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (std::exchange(m_continueModal, false))
        PostMessage(WM_NULL);
}

int CWnd::RunModalLoop(DWORD flags)
{
    m_continueModal = true;
    bool showWhenIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    const HWND parent = ::GetParent(m_hWnd);
    MSG& current = afx::detail::threadData().state.m_msgCur;
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showWhenIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showWhenIdle = false;
            }
            if (!(flags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessageW(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            if ((flags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
        }
        do {
            if (!AfxPumpMessage()) {
                // The quit message belongs to the loop outside this one.
                ::PostQuitMessage(static_cast<int>(current.wParam));
                m_continueModal = false;
                return -1;
            }
            if (!m_hWnd || !::IsWindow(m_hWnd)) {
                m_continueModal = false;
                return -1;
            }
            if (!ContinueModal())
                return m_nModalResult;
            if (showWhenIdle && (current.message == afx::detail::kSystemTimer || current.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showWhenIdle = false;
            }
            if (CWinThread* thread = AfxGetThread(); !thread || thread->IsIdleMessage(&current)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE));
    }
}
