// A frame's modal state: while a window that it owns is modal, the frame and its other top-level windows are
// disabled, and afterwards exactly those are enabled again.
#include <kxframe/window.h>

#include <vector>

namespace {

struct ModalState
{
    int depth = 0;
    std::vector<HWND> disabled; ///< What the outermost BeginModalState disabled, to be enabled again.
};

/// The states of this thread's windows, which only this thread may change.
thread_local std::unordered_map<HWND, ModalState> t_modalStates;

/// Whether `window` is owned by `owner`, directly or through other owners.
bool isOwnedBy(HWND window, HWND owner)
{
    for (HWND above = ::GetWindow(window, GW_OWNER); above; above = ::GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

struct OwnedWindows
{
    HWND owner;
    std::vector<HWND>* disabled;

    static BOOL CALLBACK disable(HWND window, LPARAM self)
    {
        const auto& search = *reinterpret_cast<const OwnedWindows*>(self);
        if (::IsWindowEnabled(window) && isOwnedBy(window, search.owner)) {
            ::EnableWindow(window, FALSE);
            search.disabled->push_back(window);
        }
        return TRUE;
    }
};

/// The parent of a child window, else the owner.
HWND aboveOf(HWND window)
{
    if (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
        return ::GetParent(window);
    return ::GetWindow(window, GW_OWNER);
}

} // namespace

void CWnd::BeginModalState()
{
    ModalState& state = t_modalStates[m_hWnd];
    if (state.depth++ > 0)
        return;
    if (::IsWindowEnabled(m_hWnd)) {
        ::EnableWindow(m_hWnd, FALSE);
        state.disabled.push_back(m_hWnd);
    }
    OwnedWindows search{m_hWnd, &state.disabled};
    ::EnumThreadWindows(::GetWindowThreadProcessId(m_hWnd, nullptr), &OwnedWindows::disable,
                        reinterpret_cast<LPARAM>(&search));
}

void CWnd::EndModalState()
{
    const auto found = t_modalStates.find(m_hWnd);
    if (found == t_modalStates.end() || --found->second.depth > 0)
        return;
    const std::vector<HWND> disabled = std::move(found->second.disabled);
    t_modalStates.erase(found);
    for (const HWND window : disabled)
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
}

BOOL CWnd::InModalState() const
{
    return t_modalStates.contains(m_hWnd);
}

CWnd* CWnd::GetTopLevelFrame() const
{
    CWnd* frame = nullptr;
    for (HWND window = m_hWnd; window; window = aboveOf(window)) {
        CWnd* object = FromHandlePermanent(window);
        if (object && object->IsFrameWnd())
            frame = object;
    }
    return frame;
}
