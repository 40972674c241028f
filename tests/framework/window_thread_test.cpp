// Framework threads: their module state, their messages and their end.
#include "support/host.h"
#include "support/ui.h"

#include <atomic>

namespace {

constexpr UINT kAdd = WM_APP + 10;

// AfxBeginThread creates the object from its runtime class, so a test cannot pass it anything;
// what they share is static. A test must therefore set `started` and clear `total` before it
// begins a thread.
class Worker : public CWinThread
{
    DECLARE_DYNCREATE(Worker)

public:
    static inline std::atomic<int> total{0};
    static inline std::atomic<AFX_MODULE_STATE*> stateSeen{nullptr};
    static inline std::atomic<CWinThread*> threadSeen{nullptr};
    // Borrowed from the running test, which closes it; InitInstance signals it, so it must be set
    // before the thread starts.
    static inline HANDLE started = nullptr;

    BOOL InitInstance() override
    {
        stateSeen = AfxGetModuleState();
        threadSeen = AfxGetThread();
        // Comes last, so that whoever waits for the event finds both values above filled in.
        SetEvent(started);
        return TRUE;
    }
    // The added one shows that the exit code passed through here: a quit code of 40 becomes 41.
    int ExitInstance() override { return CWinThread::ExitInstance() + 1; }

protected:
    afx_msg void OnAdd(WPARAM amount, LPARAM) { total += static_cast<int>(amount); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(Worker, CWinThread)

// clang-format off
BEGIN_MESSAGE_MAP(Worker, CWinThread)
    ON_THREAD_MESSAGE(kAdd, &Worker::OnAdd)
END_MESSAGE_MAP()
// clang-format on

TEST(WindowThread, ThreadMessagesGoThroughItsMessageMapInTheStartersModuleState)
{
    // Makes a new module state current on this thread, so a worker that fell back to the usual one
    // would be noticed.
    const kxtest::FreshModuleState fresh;
    afx::UniqueHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Worker::started = started.get();
    Worker::total = 0;

    auto* worker = static_cast<Worker*>(AfxBeginThread(RUNTIME_CLASS(Worker)));
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE; // Safe: the thread reads the flag only when it ends, after the quit below.
    ASSERT_EQ(WaitForSingleObject(started.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(Worker::stateSeen.load(), AfxGetModuleState());
    EXPECT_EQ(Worker::threadSeen.load(), worker);

    // Posted messages are taken in order, so 2 and 3 are both added before the quit message ends
    // the loop.
    ASSERT_TRUE(worker->PostThreadMessage(kAdd, 2, 0));
    ASSERT_TRUE(worker->PostThreadMessage(kAdd, 3, 0));
    ASSERT_TRUE(worker->PostThreadMessage(WM_QUIT, 40, 0));
    // With automatic deletion off, the object and its handle outlast the thread, so the exit code
    // can still be read and the test deletes the object.
    ASSERT_EQ(WaitForSingleObject(worker->m_hThread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(Worker::total.load(), 5);
    DWORD exitCode = 0;
    GetExitCodeThread(worker->m_hThread, &exitCode);
    EXPECT_EQ(exitCode, 41u) << "the quit message's code, through ExitInstance";
    delete worker;
}

TEST(WindowThread, MessagesMayBePostedAsSoonAsTheThreadIsBegunEvenWhileItIsSuspended)
{
    const kxtest::FreshModuleState fresh;
    for (const DWORD flags : {DWORD{0}, DWORD{CREATE_SUSPENDED}}) {
        SCOPED_TRACE(flags);
        afx::UniqueHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        Worker::started = started.get();
        Worker::total = 0;
        auto* worker = static_cast<Worker*>(AfxBeginThread(RUNTIME_CLASS(Worker), THREAD_PRIORITY_NORMAL, 0, flags));
        ASSERT_NE(worker, nullptr);
        worker->m_bAutoDelete = FALSE; // Safe: the thread reads the flag only after the quit below.
        // Posted without waiting for `started`: Windows refuses a thread message while the target
        // has no message queue, so success here shows that the queue exists already.
        ASSERT_TRUE(worker->PostThreadMessage(kAdd, 4, 0));
        ASSERT_TRUE(worker->PostThreadMessage(WM_QUIT, 0, 0));
        if (flags & CREATE_SUSPENDED) {
            // A timeout of zero only looks at the event and does not wait.
            EXPECT_EQ(WaitForSingleObject(started.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
                << "InitInstance ran before the thread was resumed";
            worker->ResumeThread();
        }
        ASSERT_EQ(WaitForSingleObject(worker->m_hThread, 10000), WAIT_OBJECT_0);
        EXPECT_EQ(Worker::total.load(), 4);
        delete worker;
    }
}

TEST(WindowThread, AFunctionThreadRunsInTheStartersModuleState)
{
    const kxtest::FreshModuleState fresh;
    // Plain fields are enough, as the test reads them only after the thread has ended.
    struct Seen
    {
        AFX_MODULE_STATE* state = nullptr;
        bool ownThread = false;
    } seen;
    CWinThread* thread = AfxBeginThread(
        [](void* parameter) -> UINT {
            auto* seen = static_cast<Seen*>(parameter);
            seen->state = AfxGetModuleState();
            seen->ownThread = AfxGetThread() && AfxGetThread() != AfxGetApp();
            return 9;
        },
        &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Must happen while the thread is still suspended: the function waits for nothing, so once
    // running it could end and delete its object before the flag is cleared.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(seen.state, AfxGetModuleState());
    EXPECT_TRUE(seen.ownThread);
    DWORD exitCode = 0;
    GetExitCodeThread(thread->m_hThread, &exitCode);
    EXPECT_EQ(exitCode, 9u);
    delete thread;
}

TEST(WindowThread, TheMainWindowsDestructionEndsTheLoop)
{
    // WM_CLOSE destroys the window, and the framework answers the destruction of a thread's main
    // window by clearing m_pMainWnd and posting the quit message that ends the loop.
    struct Runner : CWinThread
    {
        BOOL InitInstance() override
        {
            m_pMainWnd = window = new CWnd;
            if (!m_pMainWnd->CreateEx(0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                      nullptr))
                return FALSE;
            m_pMainWnd->PostMessage(WM_CLOSE);
            return TRUE;
        }
        int ExitInstance() override
        {
            // m_pMainWnd is null by now, so this second pointer is what still reaches the CWnd,
            // which does not delete itself along with its window.
            delete std::exchange(window, nullptr);
            return 17;
        }
        CWnd* window = nullptr;
    };
    auto* runner = new Runner;
    // The object is made here and started by CreateThread, so the flag is set before any thread
    // exists.
    runner->m_bAutoDelete = FALSE;
    ASSERT_TRUE(runner->CreateThread());
    ASSERT_EQ(WaitForSingleObject(runner->m_hThread, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeThread(runner->m_hThread, &exitCode);
    EXPECT_EQ(exitCode, 17u);
    EXPECT_EQ(runner->m_pMainWnd, nullptr);
    delete runner;
}

} // namespace
