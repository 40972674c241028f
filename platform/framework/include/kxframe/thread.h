// Threads with a message loop, and what the framework keeps for every thread.
#pragma once

#include <kxframe/command.h>
#include <kxframe/exception.h>

/// The framework's private window messages.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363; ///< Sent to frames and their descendants when the queue runs empty.
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_COMMANDHELP = 0x0365;
inline constexpr UINT WM_KICKIDLE = 0x036A; ///< Wakes a message loop for idle work; never dispatched by a pump.

using AFX_THREADPROC = UINT (*)(void* parameter);

/// A thread that runs InitInstance, Run and ExitInstance, or a plain function, in its starter's module state.
class KXFRAME_API CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)

    CWinThread() = default;
    CWinThread(AFX_THREADPROC function, void* parameter);
    /// Closes the thread's handle.
    ~CWinThread() override;

    /// `flags` is 0 or CREATE_SUSPENDED. Returns once the thread has its message queue, so that PostThreadMessage
    /// works from then on, also while the thread stays suspended. Not for DllMain, where the new thread cannot start.
    /// With m_bAutoDelete the object may be gone as soon as the thread runs.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, SECURITY_ATTRIBUTES* security = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
    }

    /// FALSE skips Run.
    virtual BOOL InitInstance();
    /// Pumps messages, idling between them, until the quit message; then returns what ExitInstance returns.
    virtual int Run();
    /// Returns the exit code of the quit message.
    virtual int ExitInstance();

    /// Sees each posted message first; TRUE keeps it from being dispatched. The default hands a message without a
    /// window to this object's message map, and any other to its window and that window's parents.
    virtual BOOL PreTranslateMessage(MSG* message);
    /// Waits for one message and handles it; FALSE for the quit message.
    virtual BOOL PumpMessage();
    /// Called with 0, 1, 2... while the queue is empty, until it returns FALSE. Step 0 updates the commands' user
    /// interface and step 1 deletes temporary wrappers.
    virtual BOOL OnIdle(LONG step);
    /// Whether idle work starts again after this message.
    virtual BOOL IsIdleMessage(MSG* message);
    /// Gives the result of a message whose handler threw. The caller deletes the exception.
    virtual LRESULT ProcessWndProcException(CException* exception, const MSG* message);
    virtual CWnd* GetMainWnd();

    CWnd* m_pMainWnd = nullptr; ///< Its destruction ends the message loop.
    BOOL m_bAutoDelete = TRUE;  ///< Whether the object deletes itself when its thread ends.
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

private:
    static unsigned __stdcall threadMain(void* start) noexcept;
    unsigned runThread() noexcept;
    BOOL dispatchThreadMessage(const MSG& message);

    AFX_THREADPROC m_function = nullptr;
    void* m_parameter = nullptr;
    AFX_MODULE_STATE* m_starterState = nullptr;
    POINT m_lastMousePoint{};
    UINT m_lastMouseMessage = 0;
};

/// Start a thread; null when that fails.
KXFRAME_API CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL,
                                       UINT stackSize = 0, DWORD flags = 0, SECURITY_ATTRIBUTES* security = nullptr);
KXFRAME_API CWinThread* AfxBeginThread(AFX_THREADPROC function, void* parameter, int priority = THREAD_PRIORITY_NORMAL,
                                       UINT stackSize = 0, DWORD flags = 0, SECURITY_ATTRIBUTES* security = nullptr);

/// The calling thread's object; for a thread that the framework did not start, the current application object.
KXFRAME_API CWinThread* AfxGetThread();
KXFRAME_API CWnd* AfxGetMainWnd();

/// PumpMessage of the calling thread's object, or the same steps when there is none.
KXFRAME_API BOOL AfxPumpMessage();

/// What the framework keeps for each thread (AfxGetThreadState); only its own thread reads or writes it.
struct AFX_THREAD_STATE
{
    MSG m_msgCur;      ///< The message that the pump took last.
    MSG m_lastSentMsg; ///< The message being handled, which CWnd::Default replays.
    CWinThread* m_pCurrentWinThread;
};

KXFRAME_API AFX_THREAD_STATE* AfxGetThreadState();

/// While locked, idle processing keeps the thread's temporary wrappers. The last unlock deletes them unless told not
/// to.
KXFRAME_API void AfxLockTempMaps();
KXFRAME_API void AfxUnlockTempMaps(BOOL deleteTemporaries = TRUE);
