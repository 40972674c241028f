// Hooks on windows that belong to other code.
#include <kxlib/subclass.h>

#include "core/kxassert.h"

#include <kxframe/map.h>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)
IMPLEMENT_DYNAMIC(KXWnd, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(KXWnd, CWnd)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The newest hook of each hooked window. Made on first use; the process's windows must all be unhooked by unload.
class CSubclassWndMap : public CMapPtrToPtr
{
public:
    CSubclassWndMap() : CMapPtrToPtr(10) {}
    ~CSubclassWndMap() override { KX_ASSERT(GetCount() == 0); }

    CSubclassWnd* newest(HWND window) const
    {
        void* hook = nullptr;
        if (!Lookup(window, hook))
            return nullptr;
        auto* found = static_cast<CSubclassWnd*>(hook);
        KX_ASSERT_KINDOF(CSubclassWnd, found);
        return found;
    }
};

CSubclassWndMap& hookMap()
{
    static CSubclassWndMap map;
    return map;
}

} // namespace

/// The shared window procedure of every hooked window.
struct SubclassDispatch
{
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG& current = AfxGetThreadState()->m_lastSentMsg;
        const MSG saved = current;
        current.hwnd = window;
        current.message = message;
        current.wParam = wParam;
        current.lParam = lParam;
        LRESULT result = 0;
        try {
            result = dispatch(window, message, wParam, lParam);
        } catch (...) {
            // No exception may leave a window procedure; the message counts as unhandled.
            KX_ASSERT(!"exception in a window hook");
        }
        current = saved;
        return result;
    }

    static LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CSubclassWnd* newest = hookMap().newest(window);
        if (!KX_VERIFY(newest != nullptr))
            return ::DefWindowProcW(window, message, wParam, lParam);
        if (message != WM_NCDESTROY)
            return newest->WindowProc(message, wParam, lParam);
        // The window goes: every hook comes off, newest first, which also gives the window its own procedure back.
        const WNDPROC own = newest->m_pOldWndProc;
        while (CSubclassWnd* hook = hookMap().newest(window))
            hook->unhook();
        return ::CallWindowProcW(own, window, message, wParam, lParam);
    }
};

CSubclassWnd::~CSubclassWnd()
{
    KX_ASSERT(m_pWndHooked == nullptr);
    KX_ASSERT(m_pOldWndProc == nullptr);
}

BOOL CSubclassWnd::HookWindow(CWnd* window)
{
    if (window)
        hook(window);
    else
        unhook();
    return TRUE;
}

void CSubclassWnd::hook(CWnd* window)
{
    if (!KX_VERIFY(m_pWndHooked == nullptr) || !KX_VERIFY(::IsWindow(window->m_hWnd)))
        return;
    const HWND handle = window->m_hWnd;
    m_pNext = hookMap().newest(handle);
    hookMap().SetAt(handle, this);
    if (m_pNext) {
        m_pOldWndProc = m_pNext->m_pOldWndProc;
    } else {
        m_pOldWndProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassDispatch::procedure)));
        KX_ASSERT(m_pOldWndProc != nullptr);
    }
    m_pWndHooked = window;
}

void CSubclassWnd::unhook()
{
    if (!KX_VERIFY(m_pWndHooked != nullptr))
        return;
    const HWND handle = m_pWndHooked->m_hWnd;
    CSubclassWnd* newest = hookMap().newest(handle);
    if (!KX_VERIFY(newest != nullptr))
        return;
    if (newest == this) {
        if (m_pNext) {
            hookMap().SetAt(handle, m_pNext);
        } else {
            hookMap().RemoveKey(handle);
            ::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
        }
    } else {
        CSubclassWnd* link = newest;
        while (link && link->m_pNext != this)
            link = link->m_pNext;
        if (KX_VERIFY(link != nullptr))
            link->m_pNext = m_pNext;
    }
    m_pNext = nullptr;
    m_pOldWndProc = nullptr;
    m_pWndHooked = nullptr;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pNext)
        return m_pNext->WindowProc(message, wParam, lParam);
    if (!KX_VERIFY(m_pOldWndProc != nullptr))
        return 0;
    return ::CallWindowProcW(m_pOldWndProc, m_pWndHooked->m_hWnd, message, wParam, lParam);
}

LRESULT CSubclassWnd::Default()
{
    // The base operation, not the virtual one: an override that calls Default would otherwise call itself for ever.
    const MSG& current = AfxGetThreadState()->m_lastSentMsg;
    return CSubclassWnd::WindowProc(current.message, current.wParam, current.lParam);
}

} // namespace KXLib300
