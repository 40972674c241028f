// The DLL server thread and its hidden window, which KXThreadSafeDLL::Init starts and Uninit stops. Both are the
// library's own and not exported: hosts reach them only through KXThreadSafeDLL.
#pragma once

#include <kxframe/thread.h>
#include <kxlib/thrdsafe/thrddll.h>

#include <vector>

namespace KXLib300 {

class KXDLLServerThreadWnd;

/// The library's one thread of its own. It runs in the module state of the thread that started it, with OLE
/// initialised, and serves one call at a time in the order they were posted, each under the asking thread's state.
/// It does not delete itself: Uninit deletes it once it has ended.
class KXDLLServerThread : public CWinThread
{
    DECLARE_DYNCREATE(KXDLLServerThread)

    /// The thread message that ends the thread.
    static constexpr UINT kStopMessage = WM_USER + 312;

    /// Throws the framework's resource exception when Windows gives no start event.
    KXDLLServerThread();
    ~KXDLLServerThread() override;

    /// Creates the hidden window and sets the start event; FALSE, leaving the event unset, when the window cannot be
    /// made, and the thread ends.
    BOOL InitInstance() override;
    /// Destroys the window, answers every call that is still waiting with KXRProgrammingError, and uninitialises OLE.
    int ExitInstance() override;

    /// Set once the thread serves.
    HANDLE getStartEvent() const;
    KXDLLServerThreadWnd* getServerWnd() const { return m_pServerWnd; }

    /// Posts a call to the window. Only a block posted here is ever run: a message that names anything else is
    /// ignored. FALSE when the post failed or memory ran out.
    BOOL postCall(StructServerThreadMsgParam* pParam);
    /// Runs a call that postCall posted, on this thread, and sets its event.
    void serveCall(WPARAM wParam, LPARAM lParam);

protected:
    afx_msg void OnStop(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    /// Takes the block from the calls that wait; FALSE when it is not among them.
    bool takeWaitingCall(StructServerThreadMsgParam* pParam);
    void answerWaitingCalls();

    BOOL m_bOleInitialized = FALSE;
    KXEvent* m_pStartEvent = nullptr;
    KXDLLServerThreadWnd* m_pServerWnd = nullptr;
    /// The calls posted and not yet run: the window's messages may come from any process on the desktop.
    CCriticalSection m_waitingLock;
    std::vector<StructServerThreadMsgParam*> m_waiting;
};

/// The server thread's hidden window, of the class "ServerThreadMainWindow". Made, used and destroyed on the server
/// thread; only postMessage is called from other threads.
class KXDLLServerThreadWnd
{
public:
    /// The message that carries one call: WPARAM 0, LPARAM the call's block.
    static constexpr UINT kCallMessage = WM_USER + 311;

    KXDLLServerThreadWnd(KXDLLServerThread* serverThread, WNDPROC windowProc);
    KXDLLServerThreadWnd(const KXDLLServerThreadWnd&) = delete;
    KXDLLServerThreadWnd& operator=(const KXDLLServerThreadWnd&) = delete;
    /// Destroys the window if it still exists.
    virtual ~KXDLLServerThreadWnd();

    /// Registers the class and creates the window, disabled and hidden, in the current module state's instance.
    BOOL createWindow(const wchar_t* title);
    BOOL showWindow(int command);
    BOOL postMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL destroyWindow();

    HWND getSafeHwnd() const { return m_hWnd; }
    KXDLLServerThread* getServerThread() const { return m_pServerThread; }

    /// Hands each call to the server thread; every other message goes to the default window procedure.
    static LRESULT CALLBACK ServerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    KXDLLServerThread* m_pServerThread;
    WNDPROC m_pfnWndProc;
    HWND m_hWnd = nullptr;
};

} // namespace KXLib300
