// Loads, calls and unloads through the DLL server thread, from several threads, and what becomes of their errors.
#include "system/server_fixture.h"
#include "system/system_modules.h"

namespace {

using namespace servertest;
using systemtest::finishes;
using systemtest::staysBlocked;

TEST_F(ServerTest, ADLLThatIsNotThreadSafeLivesOnTheServerThread)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    for (const wchar_t* kind : {L"plain", L"half"}) {
        SCOPED_TRACE(afx::narrow(kind, CP_UTF8));
        RecorderDLL dll(recorderPath(kind));
        Worker worker;
        const DWORD server = dll.serverThread();
        ASSERT_NE(server, 0u);
        EXPECT_OK(worker.get([&] { return dll.loadDLL(); }));
        EXPECT_EQ(dll.entry<DWORD()>("AttachedOn")(), server);
        EXPECT_TRUE(worker.get([&] { return dll.needMarshaling(TRUE); }));
        EXPECT_EQ(worker.get([&] { return dll.call(); }), server);
        EXPECT_EQ(dll.call(), server) << "the controlling thread's calls go there too";
        EXPECT_EQ(dll.entry<int(int, DWORD)>("Count")(kInitEvent, 0), 0);
        dll.entry<void(void (*)(DWORD))>("ReportDetachTo")(&noteDetach);
        EXPECT_OK(worker.get([&] { return dll.unloadDLL(); }));
        EXPECT_EQ(detachedOn.load(), server);
        EXPECT_FALSE(dll.loadedSuccessfully());
    }
}

TEST_F(ServerTest, SeveralThreadsLoadCallAndUnloadEachWithItsOwnErrors)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    const kxtest::TempFolder folder;
    RecorderDLL probe(recorderPath(L"plain"));
    const DWORD server = probe.serverThread();
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<Pending> runs;
    std::vector<CString> problems(kThreads);
    for (int index = 0; index < kThreads; ++index) {
        workers.push_back(std::make_unique<Worker>());
        runs.push_back(workers.back()->start([&, index] {
            RecorderDLL dll(recorderPath(L"plain"));
            CString name;
            name.Format(L"missing%d.dll", index);
            RecorderDLL missing(folder / name);
            for (int round = 0; round < kRounds && problems[index].IsEmpty(); ++round) {
                if (dll.loadDLL() != KXRNoError || dll.call() != server || dll.unloadDLL() != KXRNoError)
                    problems[index] = L"the DLL did not load, run and unload on the server thread";
                else if (missing.loadDLL() != KXRDLLLoadFailed)
                    problems[index] = L"a missing DLL loaded";
                else if (kxtest::chainCodes() != std::vector<KXReturn>{KXRDLLLoadFailed} ||
                         GetKXErrorChain().getErrorInfo()->getCurrentErrorString() != missing.getFilePath())
                    problems[index] = L"the failure is not the asker's own";
            }
            return TRUE;
        }));
    }
    for (int index = 0; index < kThreads; ++index) {
        ASSERT_TRUE(finishes(runs[index]));
        EXPECT_EQ(problems[index], CString()) << "thread " << index;
    }
    EXPECT_TRUE(kxtest::chainCodes().empty()) << "nothing landed in the controlling thread's chain";
}

/// Refuses the library that it loaded, as a host's subclass may.
class RefusingRecorder : public RecorderDLL
{
public:
    using RecorderDLL::RecorderDLL;

    KXReturn initializeDLL() override { return KXRProgrammingError; }
};

TEST_F(ServerTest, ARefusedLoadIsRecordedInTheAskersChainAndNeverTriedAgain)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    RefusingRecorder dll(recorderPath(L"plain"));
    Worker worker;
    EXPECT_EQ(worker.get([&] { return dll.loadDLL(); }), KXRDLLInitFailed);
    EXPECT_EQ(worker.get([] { return kxtest::chainCodes(); }),
              (std::vector<KXReturn>{KXRDLLInitFailed, KXRProgrammingError}));
    EXPECT_EQ(worker.get([&] { return dll.loadDLL(); }), KXRDLLFailedBefore);
    EXPECT_EQ(worker.get([] { return kxtest::chainCodes(); }), std::vector<KXReturn>{KXRDLLFailedBefore});
    EXPECT_EQ(worker.get([] { return GetKXErrorChain().getErrorInfo()->getCurrentErrorString(); }), dll.getFilePath());
    EXPECT_TRUE(kxtest::chainCodes().empty());
    EXPECT_EQ(GetModuleHandleW(dll.getFilePath()), nullptr);
}

TEST_F(ServerTest, ACallThatCannotBePostedFailsAndChangesNothing)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    RecorderDLL dll(recorderPath(L"plain"));
    Actor stateless;
    KXReturn status = KXRNoError;
    stateless.call([&] { return (status = dll.loadDLL()) != KXRNoError; });
    EXPECT_EQ(status, KXRProgrammingError);
    EXPECT_FALSE(dll.loadedSuccessfully());
    ASSERT_OK(dll.loadDLL());
    stateless.call([&] { return (status = dll.unloadDLL()) != KXRNoError; });
    EXPECT_EQ(status, KXRProgrammingError);
    EXPECT_TRUE(dll.loadedSuccessfully());
    EXPECT_OK(dll.unloadDLL());
    expectedFailures = {"SendServerThreadMessage(&parm)", "SendServerThreadMessage(&parm)"};
}

TEST_F(ServerTest, ALoadedDLLAnswersALoadWithoutTheServer)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    RecorderDLL dll(recorderPath(L"plain"));
    ASSERT_OK(dll.loadDLL());
    Worker asker;
    {
        const ServerHold hold(dll);
        ASSERT_TRUE(hold.held);
        const Pending again = asker.start([&] { return dll.loadDLL() == KXRNoError; });
        EXPECT_TRUE(finishes(again) && again.get()) << "the second load waited for the busy server thread";
    }
    EXPECT_OK(dll.unloadDLL());
}

constexpr UINT kNestNow = WM_APP + 1;

/// What a window of the asking thread does with kNestNow: a call of its own while the thread waits for another.
struct NestProbe
{
    RecorderDLL* dll;
    std::atomic<bool> entered{false};
    std::atomic<bool> marked{false};
    std::atomic<bool> markedAtReturn{false};
    std::atomic<BOOL> sent{FALSE};
};

LRESULT CALLBACK nestingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kNestNow)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* probe = reinterpret_cast<NestProbe*>(lParam);
    probe->entered = true;
    probe->sent = probe->dll->send(RecorderDLL::kSlowMark, &probe->marked);
    probe->markedAtReturn = probe->marked.load();
    return 0;
}

HWND makeNestingWindow()
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = nestingProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"servertest.nesting";
        return RegisterClassW(&description);
    }();
    return CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST_F(ServerTest, AnAskerDispatchesItsMessagesWhileItWaitsAndANestedCallWaitsForItsOwnRun)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    RecorderDLL dll(recorderPath(L"plain"));
    Worker asker;
    const HWND window = asker.get([] { return makeNestingWindow(); });
    ASSERT_NE(window, nullptr);
    NestProbe probe{&dll};
    Pending load;
    {
        const ServerHold hold(dll);
        ASSERT_TRUE(hold.held);
        load = asker.start([&] { return dll.loadDLL() == KXRNoError; });
        // The asker's thread dispatches nothing outside its wait, so the nested call is posted after the load.
        PostMessageW(window, kNestNow, 0, reinterpret_cast<LPARAM>(&probe));
        EXPECT_TRUE(eventually([&] { return probe.entered.load(); })) << "the waiting asker dispatched nothing";
        EXPECT_TRUE(staysBlocked(load)) << "the load did not wait for the server thread";
    }
    ASSERT_TRUE(finishes(load));
    EXPECT_TRUE(load.get());
    EXPECT_TRUE(probe.sent.load());
    EXPECT_TRUE(probe.markedAtReturn.load()) << "the nested call returned when the load was done, before its own run";
    EXPECT_TRUE(dll.loadedSuccessfully());
    EXPECT_OK(asker.get([&] {
        DestroyWindow(window);
        return dll.unloadDLL();
    }));
}

TEST(ServerThreadExit, ExitInstanceUnloadsWhatWasLoadedOnTheServerThread)
{
    // While the thread serves, the exit unloads there; after an early Uninit, on the exiting thread.
    for (const bool serving : {true, false}) {
        SCOPED_TRACE(serving ? "exit while the server thread serves" : "exit after Uninit");
        const kxtest::AssertionLog assertions;
        kxtest::FreshModuleState state;
        systemtest::TestModule module;
        module.setThreadSafeMode(TRUE);
        ASSERT_TRUE(module.initThreadState());
        ASSERT_TRUE(KXThreadSafeDLL::Init());
        // Every thread works in the module's state, with a state of its own.
        const auto inModule = [&](std::function<BOOL()> step) {
            return [&, step] {
                const afx::ModuleStateScope scope(state.get());
                module.initThreadState();
                const BOOL result = step();
                module.uninitThreadState();
                return result;
            };
        };
        auto* dll = new RecorderDLL(recorderPath(L"plain"));
        Actor worker;
        ASSERT_TRUE(worker.call(inModule([&] { return dll->loadDLL() == KXRNoError; })));
        const DWORD server = dll->serverThread();
        ASSERT_EQ(dll->entry<DWORD()>("AttachedOn")(), server);
        dll->entry<void(void (*)(DWORD))>("ReportDetachTo")(&noteDetach);
        EXPECT_EQ(module.listed(), 1);
        if (!serving)
            EXPECT_TRUE(KXThreadSafeDLL::Uninit());

        Actor exiting;
        DWORD exitingThread = 0;
        EXPECT_TRUE(exiting.call(inModule([&] {
            exitingThread = GetCurrentThreadId();
            module.ExitInstance();
            return TRUE;
        }))) << "the exit waited for a server thread that waited for the exit";
        EXPECT_EQ(detachedOn.load(), serving ? server : exitingThread);
        EXPECT_EQ(module.listed(), 0);
        if (serving)
            EXPECT_TRUE(KXThreadSafeDLL::Uninit());
        EXPECT_FALSE(KXThreadSafeDLL::InMultiThreadMode());
        EXPECT_TRUE(KXThreadSafeDLL::Init()) << "the unload took the load off the count";
        EXPECT_TRUE(KXThreadSafeDLL::Uninit());
        // Uninit with a DLL still loaded through the thread is the host's mistake, which the check reports.
        EXPECT_EQ(assertions.failures(),
                  serving ? std::vector<std::string>{} : std::vector<std::string>{"module->m_nDllsLoaded == 0"});
    }
}

} // namespace
