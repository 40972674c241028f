// Watching and changing the messages of a window that other code owns, without taking its one framework object.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/window.h>

namespace KXLib300 {

/// A hook on one window. The window's procedure is replaced once, by a shared one, whatever the number of hooks; the
/// hooks of a window form a chain from the newest to the oldest, which ends at the window's own procedure. Destroying
/// the window removes all its hooks, which may then be deleted. Used on the thread that owns the window.
class KXLIB_API CSubclassWnd : public CObject
{
    DECLARE_DYNAMIC(CSubclassWnd)

public:
    CSubclassWnd() = default;
    /// The object must have been unhooked, by HookWindow(nullptr) or by its window's destruction.
    ~CSubclassWnd() override;

    /// Hooks `window`; null unhooks the object from its window. Always TRUE.
    BOOL HookWindow(CWnd* window);
    BOOL IsHooked() const { return m_pWndHooked != nullptr; }

protected:
    /// Passes the message on, to the next older hook or to the window's own procedure. An override calls this (or
    /// Default) for what it does not swallow.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Passes on the message being handled, with its own parameters.
    LRESULT Default();

    CWnd* m_pWndHooked = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
    CSubclassWnd* m_pNext = nullptr;

private:
    void hook(CWnd* window);
    void unhook();
    friend struct SubclassDispatch;
};

/// The library's plain window, with run-time class information and an empty message map, for hosts to derive from.
class KXLIB_API KXWnd : public CWnd
{
    DECLARE_DYNAMIC(KXWnd)

protected:
    DECLARE_MESSAGE_MAP()
};

} // namespace KXLib300
