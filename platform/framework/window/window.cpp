// Windows and their objects: handle maps, creation, subclassing, the window procedure and destruction.
#include "window/thread_data.h"

#include <kxframe/app.h>

using afx::detail::threadData;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);

CWnd::~CWnd()
{
    const afx::KeepLastError keep;
    // Only the permanent object of a window destroys it; the stand-ins above and temporary wrappers never are one.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    destroyControlSite();
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    auto& temporaries = threadData().temporaryWindows;
    if (CWnd* temporary = temporaries.find(window))
        return temporary;
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = window;
    return temporaries.add(window, std::move(wrapper));
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    if (!window)
        return nullptr;
    const auto& windows = threadData().windows;
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second;
}

BOOL CWnd::Attach(HWND window)
{
    if (!window || m_hWnd)
        return FALSE;
    const auto [place, added] = threadData().windows.emplace(window, this);
    if (!added)
        return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND window = std::exchange(m_hWnd, nullptr);
    if (window) {
        auto& windows = threadData().windows;
        const auto found = windows.find(window);
        if (found != windows.end() && found->second == this)
            windows.erase(found);
    }
    return window;
}

void CWnd::takeOverMessages()
{
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    if (previous == AfxWndProc)
        return;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    m_pfnSuper = previous;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (!::IsWindow(window) || !Attach(window))
        return FALSE;
    PreSubclassWindow();
    takeOverMessages();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    const HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd && m_pfnSuper) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& creation)
{
    if (!creation.lpszClass)
        creation.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* parameter)
{
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, afx::handleOf(parent), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                    parameter);
}

namespace {

/// The atom of a class name as CreateWindowEx would find it; 0 when it cannot be told.
ATOM classAtom(const wchar_t* className, HINSTANCE instance)
{
    if (IS_INTRESOURCE(className))
        return static_cast<ATOM>(reinterpret_cast<UINT_PTR>(className));
    WNDCLASSEXW found{};
    found.cbSize = sizeof found;
    if (const ATOM atom = static_cast<ATOM>(GetClassInfoExW(instance, className, &found)))
        return atom;
    return static_cast<ATOM>(GetClassInfoExW(nullptr, className, &found));
}

} // namespace

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, void* parameter)
{
    CREATESTRUCTW creation{parameter, afx::detail::classInstance(), menuOrId, parent,    height, width, y,
                           x,         static_cast<LONG>(style),     title,    className, exStyle};
    if (!PreCreateWindow(creation)) {
        PostNcDestroy();
        return FALSE;
    }
    if (!creation.lpszClass)
        CWnd::PreCreateWindow(creation);

    AfxHookWindowCreate(this);
    threadData().creatingClass = classAtom(creation.lpszClass, creation.hInstance);
    const HWND window = ::CreateWindowExW(creation.dwExStyle, creation.lpszClass, creation.lpszName, creation.style,
                                          creation.x, creation.y, creation.cx, creation.cy, creation.hwndParent,
                                          creation.hMenu, creation.hInstance, creation.lpCreateParams);
    // When the hook never saw the window, the object got no message and is cleaned up here; otherwise a window that
    // failed in WM_CREATE has already brought its WM_NCDESTROY.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return window != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    const HWND window = m_hWnd;
    if (!window)
        return FALSE;
    // A hosted control destroys its own window when it closes.
    if (m_pCtrlSite) {
        Detach();
        destroyControlSite();
        return TRUE;
    }
    const bool permanent = FromHandlePermanent(window) == this;
    const BOOL destroyed = ::DestroyWindow(window);
    // A subclassed object has detached itself in WM_NCDESTROY, and may be gone. One that only attached the handle
    // heard nothing, and is still in the map.
    if (!permanent || (FromHandlePermanent(window) == this && !::IsWindow(window)))
        Detach();
    return destroyed;
}

void CWnd::OnNcDestroy()
{
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
        if (!AfxGetModuleState()->m_bDLL)
            ::PostQuitMessage(0);
        thread->m_pMainWnd = nullptr;
    }
    Default();
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    PostNcDestroy();
}

// The creation hook.

namespace {

/// Attaches the object that waits for this window. FALSE refuses the window, which Windows then destroys.
bool adoptCreatedWindow(afx::detail::ThreadData& data, HWND window)
{
    CWnd* object = std::exchange(data.creating, nullptr);
    if (!object->Attach(window)) {
        data.creationRefused = true;
        return false;
    }
    try {
        object->PreSubclassWindow();
    } catch (CException* thrown) {
        thrown->Delete();
        object->Detach();
        data.creationRefused = true;
        return false;
    } catch (...) {
        object->Detach();
        data.creationRefused = true;
        return false;
    }
    return true;
}

} // namespace

class CreationHook
{
public:
    static LRESULT CALLBACK filter(int code, WPARAM wParam, LPARAM lParam)
    {
        auto& data = threadData();
        if (code != HCBT_CREATEWND || !data.creating)
            return CallNextHookEx(data.creationHook, code, wParam, lParam);
        const auto window = reinterpret_cast<HWND>(wParam);
        // Windows may make windows of its own first (an input-method window, say); they are not ours.
        if (data.creatingClass && static_cast<ATOM>(GetClassLongW(window, GCW_ATOM)) != data.creatingClass)
            return CallNextHookEx(data.creationHook, code, wParam, lParam);
        CWnd* object = data.creating;
        if (!adoptCreatedWindow(data, window))
            return 1;
        object->takeOverMessages();
        return CallNextHookEx(data.creationHook, code, wParam, lParam);
    }
};

void AfxHookWindowCreate(CWnd* window, ATOM windowClass)
{
    auto& data = threadData();
    if (!data.creationHook) {
        data.creationHook = SetWindowsHookExW(WH_CBT, &CreationHook::filter, nullptr, GetCurrentThreadId());
        if (!data.creationHook)
            AfxThrowResourceException();
    }
    data.creating = window;
    data.creatingClass = windowClass;
    data.creationRefused = false;
}

BOOL AfxUnhookWindowCreate()
{
    auto& data = threadData();
    // Windows created inside the creation (children made in WM_CREATE) brought their own hook, and have ended it.
    if (data.creationHook) {
        UnhookWindowsHookEx(data.creationHook);
        data.creationHook = nullptr;
    }
    const bool missed = data.creating != nullptr || data.creationRefused;
    data.creating = nullptr;
    data.creationRefused = false;
    return !missed;
}

// The window procedure.

namespace {

/// What a handler's exception turns into, when even the thread's own report fails.
LRESULT resultOfException(CException* exception, const MSG& message) noexcept
{
    const LRESULT fallback = message.message == WM_CREATE ? -1 : 0;
    try {
        if (CWinThread* thread = AfxGetThread())
            return thread->ProcessWndProcException(exception, &message);
    } catch (CException* another) {
        another->Delete();
    } catch (...) {
        return fallback;
    }
    return fallback;
}

/// Runs a step of handling `message`, from which no exception may go on into Windows.
template <class Step>
LRESULT guarded(const MSG& message, Step&& step) noexcept
{
    try {
        return step();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        return resultOfException(thrown, message);
    } catch (...) {
        return message.message == WM_CREATE ? -1 : 0;
    }
}

} // namespace

/// The one way from a window procedure into an object.
class MessageDispatch
{
public:
    static LRESULT call(afx::detail::ThreadData& data, CWnd* window, HWND handle, UINT message, WPARAM wParam,
                        LPARAM lParam);
};

LRESULT MessageDispatch::call(afx::detail::ThreadData& data, CWnd* window, HWND handle, UINT message, WPARAM wParam,
                              LPARAM lParam)
{
    MSG& record = data.state.m_lastSentMsg;
    const MSG outer = record;
    record = MSG{handle, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    {
        AFX_MANAGE_STATE(window->m_pModuleState ? window->m_pModuleState : AfxGetModuleState());
        result = guarded(record, [&] { return window->WindowProc(message, wParam, lParam); });
    }
    record = outer;
    return result;
}

LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& data = threadData();
    const LRESULT result = MessageDispatch::call(data, window, handle, message, wParam, lParam);
    // An override of OnNcDestroy that forgot the base class's leaves the object attached to a dead handle.
    if (message == WM_NCDESTROY) {
        const auto found = data.windows.find(handle);
        if (found != data.windows.end() && found->second == window) {
            AFX_MANAGE_STATE(window->m_pModuleState ? window->m_pModuleState : AfxGetModuleState());
            window->Detach();
            guarded(MSG{handle, message, wParam, lParam, 0, {}}, [&] {
                window->PostNcDestroy();
                return LRESULT{0};
            });
        }
    }
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& data = threadData();
    const auto found = data.windows.find(handle);
    if (found == data.windows.end())
        return ::DefWindowProcW(handle, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        return AfxCallWndProc(found->second, handle, message, wParam, lParam);
    return MessageDispatch::call(data, found->second, handle, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& message = threadData().state.m_lastSentMsg;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

// The wrappers of message parameters.

namespace afx {

CWnd* windowOf(UINT_PTR handle)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(handle));
}

CScrollBar* scrollBarOf(UINT_PTR handle)
{
    const auto window = reinterpret_cast<HWND>(handle);
    if (!window)
        return nullptr;
    if (auto* permanent = dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(window)))
        return permanent;
    auto& temporaries = detail::threadData().temporaryScrollBars;
    if (CScrollBar* temporary = temporaries.find(window))
        return temporary;
    auto wrapper = std::make_unique<CScrollBar>();
    wrapper->m_hWnd = window;
    return temporaries.add(window, std::move(wrapper));
}

CDC* dcOf(UINT_PTR handle)
{
    return CDC::FromHandle(reinterpret_cast<HDC>(handle));
}

CMenu* menuOf(UINT_PTR handle)
{
    return CMenu::FromHandle(reinterpret_cast<HMENU>(handle));
}

CString windowText(HWND window)
{
    CString text;
    const int length = ::GetWindowTextLengthW(window);
    if (length > 0) {
        const int copied = ::GetWindowTextW(window, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer(copied);
    }
    return text;
}

bool hasWindowClass(HWND window, const wchar_t* className)
{
    wchar_t name[256];
    return ::GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 && _wcsicmp(name, className) == 0;
}

} // namespace afx
