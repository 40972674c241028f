// The DLL server thread's hidden window, which receives the calls that other threads post.
#include <kxlib/thrdsafe/thdsrwnd.h>

#include "core/kxassert.h"

#include <kxframe/window.h>

namespace KXLib300 {
namespace {

constexpr wchar_t kWindowClass[] = L"ServerThreadMainWindow";
/// The class keeps room for one 32-bit value of its own; the wrapper's address goes to the user data.
constexpr int kWindowExtraBytes = 4;
constexpr int kWindowSize = 500;

} // namespace

KXDLLServerThreadWnd::KXDLLServerThreadWnd(KXDLLServerThread* serverThread, WNDPROC windowProc)
    : m_pServerThread(serverThread), m_pfnWndProc(windowProc)
{}

KXDLLServerThreadWnd::~KXDLLServerThreadWnd()
{
    if (m_hWnd)
        destroyWindow();
}

BOOL KXDLLServerThreadWnd::createWindow(const wchar_t* title)
{
    const HINSTANCE instance = AfxGetModuleState()->m_hCurrentInstanceHandle;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = m_pfnWndProc;
    windowClass.cbWndExtra = kWindowExtraBytes;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!AfxRegisterClass(&windowClass))
        return FALSE;
    m_hWnd = CreateWindowExW(0, kWindowClass, title, WS_DISABLED, 0, 0, kWindowSize, kWindowSize, nullptr, nullptr,
                             instance, nullptr);
    if (!m_hWnd)
        return FALSE;
    showWindow(SW_HIDE);
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return TRUE;
}

BOOL KXDLLServerThreadWnd::showWindow(int command)
{
    if (!KX_VERIFY(m_hWnd != nullptr))
        return FALSE;
    return ShowWindow(m_hWnd, command);
}

BOOL KXDLLServerThreadWnd::postMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!KX_VERIFY(m_hWnd != nullptr))
        return FALSE;
    return PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL KXDLLServerThreadWnd::destroyWindow()
{
    if (!KX_VERIFY(m_hWnd != nullptr))
        return FALSE;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    const BOOL destroyed = DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    // The class is registered in the host's instance with this library's procedure: left behind, it would send the
    // next window of its name to a procedure that is gone once the library has been unloaded and loaded again.
    if (destroyed)
        UnregisterClassW(kWindowClass, instance);
    return destroyed;
}

LRESULT CALLBACK KXDLLServerThreadWnd::ServerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kCallMessage)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const auto* pWnd = reinterpret_cast<KXDLLServerThreadWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    KX_ASSERT(pWnd != nullptr);
    if (!pWnd)
        return 0;
    KX_ASSERT(pWnd->m_hWnd == hwnd);
    KX_ASSERT(pWnd->m_pServerThread->m_nThreadID == GetCurrentThreadId());
    pWnd->m_pServerThread->serveCall(wParam, lParam);
    return 0;
}

} // namespace KXLib300
