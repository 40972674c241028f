// Thread-safe DLLs over the recording doubles, worker threads with states of their own, and a view of the server
// thread from outside.
#pragma once

#include "system/rwlock_threads.h"

#include "support/assertions.h"
#include "support/files.h"

#include <kxlib/thrdsafe/thdsrwnd.h>

namespace servertest {

using namespace KXLib300;
using systemtest::Actor;
using systemtest::Pending;

/// One of the recording doubles: L"plain" (not thread-safe), L"safe", or L"half" (no "UninitPerThread").
inline CString recorderPath(const wchar_t* kind)
{
    return kxtest::binaryPath(CString(L"doubles\\thread_") + kind + L".dll");
}

/// What the server thread is to do while a test holds it.
struct Hold
{
    HANDLE entered; ///< set once the server thread holds
    HANDLE release; ///< waited for
};

/// A host's subclass: it calls the double's "Call" through the server thread whenever needMarshaling says so, and
/// has a few kinds of its own for the tests to steer the server thread with.
class RecorderDLL : public KXThreadSafeDLL
{
public:
    enum Kind
    {
        kCall = StructServerThreadMsgParam::ServerMsg_FirstCustom, ///< data: DWORD*, the thread that ran "Call"
        kWhere,                                                    ///< data: DWORD*, the server thread's id
        kHold,                                                     ///< data: Hold*
        kSlowMark,                                                 ///< data: std::atomic<bool>*, set after 100 ms
    };

    using KXThreadSafeDLL::IsInServerThread;
    using KXThreadSafeDLL::KXThreadSafeDLL;
    using KXThreadSafeDLL::needMarshaling;

    /// Runs one call into the DLL where it must run; the thread that ran it, 0 when it could not be sent.
    DWORD call()
    {
        if (!needMarshaling(TRUE))
            return callHere();
        DWORD thread = 0;
        return send(kCall, &thread) ? thread : 0;
    }

    BOOL send(int kind, void* data)
    {
        StructServerThreadMsgParam block(this, kind, data);
        return SendServerThreadMessage(&block);
    }

    /// The server thread's id, asked of it; 0 when no call can be sent.
    DWORD serverThread()
    {
        DWORD thread = 0;
        return send(kWhere, &thread) ? thread : 0;
    }

    /// An export of the loaded double.
    template <class Function>
    Function* entry(const char* name) const
    {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(getFunction(name)));
    }

    BOOL onServerThreadMsg(StructServerThreadMsgParam* block) override
    {
        switch (block->m_nMsg) {
        case kCall:
            *static_cast<DWORD*>(block->m_pvCustomData) = callHere();
            return TRUE;
        case kWhere:
            *static_cast<DWORD*>(block->m_pvCustomData) = GetCurrentThreadId();
            return TRUE;
        case kHold: {
            const auto* hold = static_cast<Hold*>(block->m_pvCustomData);
            SetEvent(hold->entered);
            WaitForSingleObject(hold->release, 10000);
            return TRUE;
        }
        case kSlowMark:
            Sleep(100);
            *static_cast<std::atomic<bool>*>(block->m_pvCustomData) = true;
            return TRUE;
        default:
            return KXThreadSafeDLL::onServerThreadMsg(block);
        }
    }

private:
    DWORD callHere() { return entry<DWORD()>("Call")(); }
};

/// A thread with a thread state of the host module, for as long as it lives.
class Worker
{
public:
    Worker()
    {
        m_actor.call([this] {
            m_id = GetCurrentThreadId();
            return kxtest::host().initThreadState();
        });
    }
    Worker(const Worker&) = delete;
    ~Worker()
    {
        m_actor.call([] { return kxtest::host().uninitThreadState(); });
    }

    DWORD id() const { return m_id; }
    Pending start(std::function<BOOL()> step) { return m_actor.start(std::move(step)); }
    BOOL call(std::function<BOOL()> step) { return m_actor.call(std::move(step)); }
    /// Runs `step` on the thread and gives what it returns.
    template <class Step>
    auto get(Step step)
    {
        decltype(step()) result{};
        m_actor.call([&] {
            result = step();
            return TRUE;
        });
        return result;
    }

private:
    Actor m_actor;
    DWORD m_id = 0;
};

/// Where the doubles record: a call into the DLL, and its initialisation and uninitialisation on a thread.
enum RecorderEvent
{
    kCallEvent = 0,
    kInitEvent = 1,
    kUninitEvent = 2,
};

/// The thread that unloaded a double last, once it is told to report to noteDetach.
inline std::atomic<DWORD> detachedOn{0};

inline void noteDetach(DWORD thread)
{
    detachedOn = thread;
}

/// Whether `condition` comes true within the time that any step is given.
inline bool eventually(const std::function<bool()>& condition)
{
    const auto until = std::chrono::steady_clock::now() + systemtest::kFinishes;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        Sleep(5);
    }
    return true;
}

/// Keeps the server thread busy with a call from a thread of its own until released (or for ten seconds at most), so
/// that calls posted meanwhile queue behind it.
class ServerHold
{
public:
    explicit ServerHold(RecorderDLL& dll)
        : m_entered(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        m_done = m_holder.start([this, &dll] {
            Hold hold{m_entered, m_release};
            return dll.send(RecorderDLL::kHold, &hold);
        });
        held = WaitForSingleObject(m_entered, 10000) == WAIT_OBJECT_0;
    }
    ServerHold(const ServerHold&) = delete;
    ~ServerHold()
    {
        release();
        EXPECT_TRUE(systemtest::finishes(m_done));
        CloseHandle(m_entered);
        CloseHandle(m_release);
    }

    void release() { SetEvent(m_release); }

    bool held = false;

private:
    HANDLE m_entered;
    HANDLE m_release;
    Worker m_holder;
    Pending m_done;
};

/// The process's windows of the server thread's class.
inline std::vector<HWND> serverWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, static_cast<int>(std::size(name)));
            if (process == GetCurrentProcessId() && std::wstring_view(name) == L"ServerThreadMainWindow")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

/// The host module in thread-safe mode, the test's thread with a state, and every failed check heard: they must be
/// those that the test expects.
class ServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host().setThreadSafeMode(TRUE);
        ASSERT_TRUE(kxtest::host().initThreadState());
    }
    void TearDown() override
    {
        KXThreadSafeDLL::Uninit();
        EXPECT_EQ(assertions.failures(), expectedFailures);
        kxtest::host().uninitThreadState();
        kxtest::host().setThreadSafeMode(FALSE);
    }

    kxtest::AssertionLog assertions;
    std::vector<std::string> expectedFailures;
};

} // namespace servertest
