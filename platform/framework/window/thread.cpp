// Threads with a message loop: their start, their pump and their idle work.
#include "window/thread_data.h"

#include <kxframe/app.h>

#include <process.h>

using afx::detail::threadData;

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread(AFX_THREADPROC function, void* parameter) : m_function(function), m_parameter(parameter) {}

CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
    auto& state = threadData().state;
    if (state.m_pCurrentWinThread == this)
        state.m_pCurrentWinThread = nullptr;
}

namespace {

/// What a new thread reads of its starter, who waits on `ready` and keeps this alive until then. The thread owns
/// `go` and closes it.
struct ThreadStart
{
    CWinThread* thread;
    HANDLE ready; ///< Set once the thread has its message queue.
    HANDLE go;    ///< Set once the starter has the thread where the caller asked for it, running or suspended.
};

} // namespace

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, SECURITY_ATTRIBUTES* security)
{
    m_starterState = AfxGetModuleState();
    const afx::UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    afx::UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready || !go)
        return FALSE;
    ThreadStart start{this, ready.get(), go.get()};
    unsigned id = 0;
    // Started suspended, so that the handle and id are in place before the thread can read them, or delete this.
    const auto handle = reinterpret_cast<HANDLE>(
        _beginthreadex(security, stackSize, &CWinThread::threadMain, &start, CREATE_SUSPENDED, &id));
    if (!handle)
        return FALSE;
    go.release();
    m_hThread = handle;
    m_nThreadID = id;
    // A message posted to the thread as soon as this returns must find its queue, even while it stays suspended.
    ::ResumeThread(handle);
    const HANDLE waits[] = {ready.get(), handle};
    WaitForMultipleObjects(static_cast<DWORD>(std::size(waits)), waits, FALSE, INFINITE);
    if (flags & CREATE_SUSPENDED)
        ::SuspendThread(handle);
    SetEvent(start.go);
    return TRUE;
}

unsigned __stdcall CWinThread::threadMain(void* parameter) noexcept
{
    const ThreadStart& start = *static_cast<const ThreadStart*>(parameter);
    CWinThread* const thread = start.thread;
    const afx::UniqueHandle go(start.go);
    MSG ignored;
    ::PeekMessageW(&ignored, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // The first call of user32 makes the queue.
    SetEvent(start.ready); // The last touch of `start`, which lies on the starter's stack.
    WaitForSingleObject(go.get(), INFINITE);
    return thread->runThread();
}

unsigned CWinThread::runThread() noexcept
{
    AfxSetModuleState(m_starterState);
    auto& data = threadData();
    data.state.m_pCurrentWinThread = this;
    constexpr int kAbandoned = -1; // No exception may leave the thread's start routine; it ends the thread.
    int exitCode = kAbandoned;
    try {
        if (m_function)
            exitCode = static_cast<int>(m_function(m_parameter));
        else if (InitInstance())
            exitCode = Run();
        else
            exitCode = ExitInstance();
    } catch (CException* thrown) {
        thrown->Delete();
        exitCode = kAbandoned;
    } catch (...) {
        exitCode = kAbandoned;
    }
    data.state.m_pCurrentWinThread = nullptr;
    data.deleteTemporaries();
    if (m_bAutoDelete)
        delete this;
    return static_cast<unsigned>(exitCode);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(threadData().state.m_msgCur.wParam);
}

int CWinThread::Run()
{
    MSG& current = threadData().state.m_msgCur;
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = false;
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&current)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    MSG& current = threadData().state.m_msgCur;
    if (::GetMessageW(&current, nullptr, 0, 0) <= 0)
        return FALSE;
    if (current.message != WM_KICKIDLE && !PreTranslateMessage(&current)) {
        ::TranslateMessage(&current);
        ::DispatchMessageW(&current);
    }
    return TRUE;
}

BOOL CWinThread::dispatchThreadMessage(const MSG& message)
{
    const AFX_MSGMAP_ENTRY* entry = GetMessageMap()->find(message.message);
    if (!entry)
        return FALSE;
    AFX_MANAGE_STATE(m_pModuleState ? m_pModuleState : AfxGetModuleState());
    afx::Call call{.wParam = message.wParam, .lParam = message.lParam};
    try {
        entry->invoke(*this, call);
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        ProcessWndProcException(thrown, &message);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* message)
{
    if (!message->hwnd)
        return dispatchThreadMessage(*message);
    return CWnd::WalkPreTranslateTree(afx::handleOf(GetMainWnd()), message);
}

namespace {

/// Sends WM_IDLEUPDATECMDUI to a visible top-level window and its permanent descendants.
void updateUserInterface(CWnd* window)
{
    if (!window || !window->m_hWnd || !window->IsWindowVisible())
        return;
    AfxCallWndProc(window, window->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    window->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

} // namespace

BOOL CWinThread::OnIdle(LONG step)
{
    if (step <= 0) {
        updateUserInterface(GetMainWnd());
        return TRUE;
    }
    // Temporary wrappers go unless somebody holds them.
    AfxLockTempMaps();
    AfxUnlockTempMaps(TRUE);
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* message)
{
    // The caret's blink would start idle work twice a second.
    using afx::detail::kSystemTimer;
    if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
        // A mouse move to where the mouse already was changes nothing.
        if (message->message == m_lastMouseMessage && message->pt.x == m_lastMousePoint.x &&
            message->pt.y == m_lastMousePoint.y)
            return FALSE;
        m_lastMousePoint = message->pt;
        m_lastMouseMessage = message->message;
        return TRUE;
    }
    return message->message != WM_PAINT && message->message != kSystemTimer;
}

LRESULT CWinThread::ProcessWndProcException(CException* exception, const MSG* message)
{
    if (message->message == WM_CREATE)
        return -1;
    if (message->message == WM_PAINT)
        ::ValidateRect(message->hwnd, nullptr);
    if (!exception->IsKindOf(RUNTIME_CLASS(CUserException))) {
        const bool command = message->message == WM_COMMAND && message->lParam == 0;
        exception->ReportError(MB_ICONEXCLAMATION, command ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE);
    }
    return 0;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

namespace {

CWinThread* startThread(CWinThread* thread, int priority, UINT stackSize, DWORD flags, SECURITY_ATTRIBUTES* security)
{
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

} // namespace

CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags,
                           SECURITY_ATTRIBUTES* security)
{
    CObject* object = threadClass ? threadClass->CreateObject() : nullptr;
    auto* thread = dynamic_cast<CWinThread*>(object);
    if (!thread) {
        delete object;
        return nullptr;
    }
    return startThread(thread, priority, stackSize, flags, security);
}

CWinThread* AfxBeginThread(AFX_THREADPROC function, void* parameter, int priority, UINT stackSize, DWORD flags,
                           SECURITY_ATTRIBUTES* security)
{
    if (!function)
        return nullptr;
    return startThread(new CWinThread(function, parameter), priority, stackSize, flags, security);
}

CWinThread* AfxGetThread()
{
    if (CWinThread* own = threadData().state.m_pCurrentWinThread)
        return own;
    return AfxGetApp();
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

BOOL AfxPumpMessage()
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    MSG& current = threadData().state.m_msgCur;
    if (::GetMessageW(&current, nullptr, 0, 0) <= 0)
        return FALSE;
    if (current.message != WM_KICKIDLE) {
        ::TranslateMessage(&current);
        ::DispatchMessageW(&current);
    }
    return TRUE;
}
