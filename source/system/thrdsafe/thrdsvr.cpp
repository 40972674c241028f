// The DLL server thread: its start and end, and the calls that other threads send it.
#include <kxlib/thrdsafe/thdsrwnd.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxframe/message_map.h>
#include <kxlib/kxevent.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxthreadstate.h>
#include <kxlib/winutil.h>

#include <optional>

namespace KXLib300 {
namespace {

/// A fresh GUID in registry form; empty when none can be made.
KXString freshGuidText()
{
    GUID guid{};
    wchar_t text[40] = {};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, static_cast<int>(std::size(text))) == 0)
        return KXString();
    return KXString(text);
}

/// How deep the calling thread is in waits for the server thread: a call sent from a message that such a wait
/// dispatched cannot share the thread's reply event with the call that is waiting.
thread_local int serverWaitDepth = 0;

class [[nodiscard]] ServerWait
{
public:
    ServerWait() { ++serverWaitDepth; }
    ServerWait(const ServerWait&) = delete;
    ~ServerWait() { --serverWaitDepth; }
};

} // namespace

IMPLEMENT_DYNCREATE(KXDLLServerThread, CWinThread)

// clang-format off
BEGIN_MESSAGE_MAP(KXDLLServerThread, CWinThread)
    ON_THREAD_MESSAGE(KXDLLServerThread::kStopMessage, &KXDLLServerThread::OnStop)
END_MESSAGE_MAP()
// clang-format on

KXDLLServerThread::KXDLLServerThread()
{
    m_bAutoDelete = FALSE;
    const KXString name = freshGuidText();
    m_pStartEvent = new KXEvent(FALSE, TRUE, name.IsEmpty() ? nullptr : static_cast<const wchar_t*>(name));
}

KXDLLServerThread::~KXDLLServerThread()
{
    KX_ASSERT(m_pServerWnd == nullptr);
    delete m_pStartEvent;
}

HANDLE KXDLLServerThread::getStartEvent() const
{
    return *m_pStartEvent;
}

BOOL KXDLLServerThread::InitInstance()
{
    CWinThread::InitInstance();
    [[maybe_unused]] const KXModule* module = KXModule::GetModule();
    KX_ASSERT(module != nullptr && module->m_ServerWindowProc != nullptr);
    m_pServerWnd = new KXDLLServerThreadWnd(this, &KXDLLServerThreadWnd::ServerWindowProc);
    if (!m_pServerWnd->createWindow(freshGuidText())) {
        delete m_pServerWnd;
        m_pServerWnd = nullptr;
        return FALSE;
    }
    m_bOleInitialized = SUCCEEDED(OleInitialize(nullptr));
    m_pStartEvent->SetEvent();
    return TRUE;
}

int KXDLLServerThread::ExitInstance()
{
    if (m_pServerWnd) {
        m_pServerWnd->destroyWindow();
        delete m_pServerWnd;
        m_pServerWnd = nullptr;
    }
    // With the window gone no post can succeed, so no caller can be left waiting after this.
    answerWaitingCalls();
    if (m_bOleInitialized) {
        OleUninitialize();
        m_bOleInitialized = FALSE;
    }
    return CWinThread::ExitInstance();
}

void KXDLLServerThread::OnStop(WPARAM, LPARAM)
{
    PostQuitMessage(0);
}

BOOL KXDLLServerThread::postCall(StructServerThreadMsgParam* pParam)
{
    {
        const CSingleLock lock(&m_waitingLock, TRUE);
        if (!afx::succeeds([&] { m_waiting.push_back(pParam); }))
            return FALSE;
    }
    if (m_pServerWnd->postMessage(KXDLLServerThreadWnd::kCallMessage, 0, reinterpret_cast<LPARAM>(pParam)))
        return TRUE;
    takeWaitingCall(pParam);
    return FALSE;
}

bool KXDLLServerThread::takeWaitingCall(StructServerThreadMsgParam* pParam)
{
    const CSingleLock lock(&m_waitingLock, TRUE);
    const auto found = std::find(m_waiting.begin(), m_waiting.end(), pParam);
    if (found == m_waiting.end())
        return false;
    m_waiting.erase(found);
    return true;
}

void KXDLLServerThread::answerWaitingCalls()
{
    const CSingleLock lock(&m_waitingLock, TRUE);
    for (StructServerThreadMsgParam* pParam : m_waiting) {
        pParam->setKXReturn(KXRProgrammingError);
        pParam->m_pEvent->SetEvent();
    }
    m_waiting.clear();
}

void KXDLLServerThread::serveCall(WPARAM wParam, LPARAM lParam)
{
    KX_ASSERT(wParam == 0);
    KX_ASSERT(lParam != 0);
    auto* pParam = reinterpret_cast<StructServerThreadMsgParam*>(lParam);
    if (!takeWaitingCall(pParam))
        return;
    KX_ASSERT(pParam->m_pDLL != nullptr);
    KxSetThreadState(pParam->m_pThreadState);
    if (pParam->m_pDLL) {
        // No exception may leave the window procedure, and the asker must hear of it.
        KXReturn failure = KXRNoError;
        try {
            pParam->m_pDLL->onServerThreadMsg(pParam);
        } catch (CException* thrown) {
            failure = KXRStoreException(afx::CaughtException(thrown).get());
        } catch (...) {
            failure = recordFailure(KXRProgrammingError);
        }
        if (failure != KXRNoError && pParam->m_eRetType == RetType_None)
            pParam->setKXReturn(failure);
    }
    // The slot lets go of the asker's state before the asker may go on and release it.
    KxSetThreadState(nullptr);
    pParam->m_pEvent->SetEvent();
}

KXReturn KXThreadSafeDLL::CreateServerThread()
{
    KXModule* module = KXModule::GetModule();
    KX_ASSERT(module->m_pServerThread == nullptr);
    KX_ASSERT(module->m_nDllsLoaded == 0);
    KX_ASSERT(module->m_pThreadSafeDLLArray == nullptr);
    module->m_ServerWindowProc = &KXDLLServerThreadWnd::ServerWindowProc;
    CWinThread* started = nullptr;
    afx::succeeds([&] { started = AfxBeginThread(RUNTIME_CLASS(KXDLLServerThread)); });
    auto* thread = static_cast<KXDLLServerThread*>(started);
    module->m_pServerThread = thread;
    if (!thread)
        return KXRLowSystemResources;
    KXThreadSafeDLLArray* array = nullptr;
    if (!afx::succeeds([&] { array = new KXThreadSafeDLLArray; }))
        return KXRMemoryFull;
    module->m_pThreadSafeDLLArray = array;
    const HANDLE waits[] = {thread->getStartEvent(), thread->m_hThread};
    if (WaitForMultipleObjects(static_cast<DWORD>(std::size(waits)), waits, FALSE, INFINITE) == WAIT_OBJECT_0)
        return KXRNoError;
    // The thread ended before it served (it could not make its window): nothing is left running.
    WaitForSingleObject(thread->m_hThread, INFINITE);
    delete module->m_pServerThread.exchange(nullptr);
    delete module->m_pThreadSafeDLLArray.exchange(nullptr);
    return KXRLowSystemResources;
}

BOOL KXThreadSafeDLL::DestroyServerThread()
{
    KXModule* module = KXModule::GetModule();
    KX_VERIFY_TEXT(module->m_pServerThread != nullptr, "module->m_pServerThread != 0");
    KX_ASSERT(module->m_nDllsLoaded == 0);
    if (KXDLLServerThread* thread = module->m_pServerThread.exchange(nullptr)) {
        KX_ASSERT(thread->m_nThreadID != GetCurrentThreadId());
        thread->PostThreadMessage(KXDLLServerThread::kStopMessage, 0, 0);
        KX_VERIFY(WAIT_OBJECT_0 == ::WaitForSingleObject(thread->m_hThread, INFINITE));
        delete thread;
    }
    delete module->m_pThreadSafeDLLArray.exchange(nullptr);
    return TRUE;
}

BOOL KXThreadSafeDLL::Init()
{
    KXModule* module = KXModule::GetModule();
    KX_ASSERT(module != nullptr);
    if (!module)
        return FALSE;
    if (module->m_pServerThread) {
        // A thread that serves already; one left by a failed Init waits for Uninit.
        KX_ASSERT(module->m_bMultiThreadMode);
        return module->m_bMultiThreadMode;
    }
    if (CreateServerThread() != KXRNoError)
        return FALSE;
    module->m_bMultiThreadMode = TRUE;
    return TRUE;
}

BOOL KXThreadSafeDLL::Uninit()
{
    KXModule* module = KXModule::GetModule();
    if (!module || !module->m_pServerThread)
        return TRUE;
    DestroyServerThread();
    module->m_bMultiThreadMode = FALSE;
    return TRUE;
}

BOOL KXThreadSafeDLL::InMultiThreadMode()
{
    const KXModule* module = KXModule::GetModule();
    return module && module->m_bMultiThreadMode;
}

BOOL KXThreadSafeDLL::IsInServerThread()
{
    const KXModule* module = KXModule::GetModule();
    const KXDLLServerThread* thread = module ? module->m_pServerThread.load() : nullptr;
    return thread && thread->m_nThreadID == GetCurrentThreadId();
}

BOOL KXThreadSafeDLL::SendServerThreadMessage(StructServerThreadMsgParam* pParam)
{
    const KXModule* module = KXModule::GetModule();
    KXDLLServerThread* thread = module ? module->m_pServerThread.load() : nullptr;
    if (!thread)
        return FALSE;
    KX_ASSERT(thread->m_nThreadID != GetCurrentThreadId());
    KX_THREAD_STATE* state = KxGetThreadState();
    if (!state)
        return FALSE;
    pParam->m_pThreadState = state;
    std::optional<KXEvent> ownEvent;
    if (serverWaitDepth == 0)
        pParam->m_pEvent = state->getDllServerThreadEvent();
    else if (afx::succeeds([&] { ownEvent.emplace(FALSE, TRUE); }))
        pParam->m_pEvent = &*ownEvent; // NOLINT(bugprone-unchecked-optional-access): just made
    if (!pParam->m_pEvent)
        return FALSE;
    pParam->m_pEvent->ResetEvent();
    if (!thread->postCall(pParam))
        return FALSE;
    const ServerWait waiting;
    // The block must outlive the call, so a failed wait with the message loop is followed by a plain one.
    if (!WaitWithMessageLoop(*pParam->m_pEvent))
        WaitForSingleObject(*pParam->m_pEvent, INFINITE);
    return TRUE;
}

} // namespace KXLib300
