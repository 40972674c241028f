// Message maps, command targets and the command user interface.
#include <kxframe/app.h>
#include <kxframe/window.h>

namespace {

bool matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id)
{
    const UINT entryMessage = entry.registeredMessage ? *entry.registeredMessage : entry.message;
    return entryMessage == message && entry.code == code && entry.firstId <= id && id <= entry.lastId;
}

/// The code under which OnCmdMsg looks a command up: a notification's own, or CN_UPDATE_COMMAND_UI as it stands.
UINT entryCode(int code)
{
    return code == CN_UPDATE_COMMAND_UI ? static_cast<UINT>(CN_UPDATE_COMMAND_UI) : LOWORD(code);
}

} // namespace

const AFX_MSGMAP_ENTRY* AFX_MSGMAP::find(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = this; map; map = map->baseMap ? map->baseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY& entry : map->entries)
            if (matches(entry, message, code, id))
                return &entry;
    return nullptr;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP map{nullptr, {}};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // A notification comes as MAKELONG(code, WM_NOTIFY); CN_UPDATE_COMMAND_UI has all its high bits set.
    const bool notify = code != CN_UPDATE_COMMAND_UI && HIWORD(code) == WM_NOTIFY;
    const UINT message = notify ? static_cast<UINT>(WM_NOTIFY) : static_cast<UINT>(WM_COMMAND);
    const AFX_MSGMAP_ENTRY* entry = GetMessageMap()->find(message, entryCode(code), id);
    if (!entry)
        return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
    }
    afx::Call call{.id = id, .extra = extra};
    return entry->invoke(*this, call);
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}

UINT CCmdTarget::GetTypeInfoCount()
{
    return m_typeLibEnabled && GetTypeLibCache() ? 1 : 0;
}

CTypeLibCache* CCmdTarget::GetTypeLibCache()
{
    return nullptr;
}

HRESULT CCmdTarget::GetTypeLib(LCID, ITypeLib** library)
{
    if (library)
        *library = nullptr;
    return TYPE_E_CANTLOADLIBRARY;
}

void CCmdUI::Enable(BOOL enabled)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    } else if (m_pOther) {
        // A control that loses its right to the focus hands the focus on first.
        const HWND control = m_pOther->m_hWnd;
        if (!enabled && ::GetFocus() == control)
            if (const HWND next = ::GetNextDlgTabItem(::GetParent(control), control, FALSE))
                ::SetFocus(next);
        ::EnableWindow(control, enabled);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (!m_pMenu)
        return SetCheck(on ? 1 : 0);
    if (m_pSubMenu)
        return;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE;
    if (GetMenuItemInfoW(*m_pMenu, m_nIndex, TRUE, &item)) {
        item.fType = on ? item.fType | MFT_RADIOCHECK : item.fType & ~MFT_RADIOCHECK;
        SetMenuItemInfoW(*m_pMenu, m_nIndex, TRUE, &item);
    }
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(const wchar_t* text)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the state too, so the item keeps the state it had.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_CHECKED | MF_DISABLED | MF_GRAYED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther && afx::windowText(m_pOther->m_hWnd) != text) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO handler{};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &handler));
    }
    return handled;
}

CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}
