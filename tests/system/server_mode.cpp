// Multi-thread mode: before it, its start and end, and starts that fail.
#include "system/server_fixture.h"

#include "support/faults.h"

namespace {

using namespace servertest;

// Checks the switch into and out of multi-thread mode, both through RecorderDLL probes and through
// the system's own view of windows and threads. The fixture leaves the mode itself off, so a test
// calls Init where it needs a server thread, and TearDown's Uninit ends one that is still running.
// Failed starts come from patched imports or failing allocations, and each is followed by a check
// that neither the mode nor a window stays behind.
TEST_F(ServerTest, BeforeInitEverythingRunsOnTheCallingThread)
{
    EXPECT_FALSE(KXThreadSafeDLL::InMultiThreadMode());
    RecorderDLL dll(recorderPath(L"safe"));
    EXPECT_FALSE(dll.IsInServerThread());
    EXPECT_EQ(dll.serverThread(), 0u) << "there is no thread to send to";
    ASSERT_OK(dll.loadDLL());
    EXPECT_EQ(dll.entry<DWORD()>("AttachedOn")(), GetCurrentThreadId());
    EXPECT_FALSE(dll.needMarshaling(TRUE));
    // With needMarshaling FALSE, call() goes straight to callHere; through send() it would give 0
    // here, as serverThread() did.
    EXPECT_EQ(dll.call(), GetCurrentThreadId());
    EXPECT_EQ(dll.entry<int(int, DWORD)>("Count")(kInitEvent, 0), 0)
        << "outside multi-thread mode the DLL is not asked whether it is thread-safe";
    KXThreadSafeDLL::UninitForThread();
    // TearDown compares the failed checks heard with this list exactly, so the one this test
    // provokes has to be entered.
    expectedFailures.push_back("InMultiThreadMode()");
    // The export must be called while the DLL is loaded; noteDetach lies in the test program and
    // can still be called during the unload.
    dll.entry<void(void (*)(DWORD))>("ReportDetachTo")(&noteDetach);
    EXPECT_OK(dll.unloadDLL());
    EXPECT_EQ(detachedOn.load(), GetCurrentThreadId());
    EXPECT_TRUE(KXThreadSafeDLL::Uninit());
    EXPECT_FALSE(KXThreadSafeDLL::InMultiThreadMode());
}

TEST_F(ServerTest, InitStartsOneHiddenServerAndUninitEndsIt)
{
    ASSERT_TRUE(KXThreadSafeDLL::Init());
    EXPECT_TRUE(KXThreadSafeDLL::Init()) << "a second Init keeps the thread that serves";
    EXPECT_TRUE(KXThreadSafeDLL::InMultiThreadMode());
    RecorderDLL probe(recorderPath(L"plain"));
    // The probe's DLL is never loaded: kWhere asks for the thread's id and touches no export.
    const DWORD server = probe.serverThread();
    EXPECT_NE(server, 0u);
    EXPECT_NE(server, GetCurrentThreadId());
    EXPECT_FALSE(probe.IsInServerThread());

    const std::vector<HWND> windows = serverWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(GetWindowThreadProcessId(windows[0], nullptr), server);
    EXPECT_FALSE(IsWindowVisible(windows[0]));
    EXPECT_FALSE(IsWindowEnabled(windows[0]));
    EXPECT_EQ(SendMessageW(windows[0], WM_GETTEXTLENGTH, 0, 0), 38) << "other messages get the default answers";
    // kWhere writes through its data pointer, which is null here, so running this block would
    // fault rather than pass unnoticed.
    StructServerThreadMsgParam forged(&probe, RecorderDLL::kWhere, nullptr);
    EXPECT_EQ(SendMessageW(windows[0], KXDLLServerThreadWnd::kCallMessage, 0, reinterpret_cast<LPARAM>(&forged)), 0);
    EXPECT_EQ(forged.m_eRetType, RetType_None) << "a block that was never posted is not run";

    // Window classes belong to a module, so the lookups need the window's own instance, read while
    // the window still exists.
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(windows[0], GWLP_HINSTANCE));
    WNDCLASSW windowClass{};
    EXPECT_TRUE(GetClassInfoW(instance, L"ServerThreadMainWindow", &windowClass));

    // Opened before Uninit: the id of an ended thread may no longer open, or may belong to another
    // thread.
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, server);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(KXThreadSafeDLL::Uninit());
    EXPECT_FALSE(GetClassInfoW(instance, L"ServerThreadMainWindow", &windowClass))
        << "the class, whose procedure lies in the library, goes with the window";
    EXPECT_FALSE(KXThreadSafeDLL::InMultiThreadMode());
    // A zero timeout does not wait, so this holds only if the thread had ended by the time Uninit
    // returned.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "Uninit waits for the thread to end";
    CloseHandle(thread);
    EXPECT_TRUE(serverWindows().empty());
    EXPECT_TRUE(KXThreadSafeDLL::Uninit()) << "nothing is left to stop";

    ASSERT_TRUE(KXThreadSafeDLL::Init());
    EXPECT_NE(probe.serverThread(), 0u);
    EXPECT_EQ(serverWindows().size(), 1u);
}

// Fails the way _beginthreadex does: 0, with the reason in errno.
uintptr_t noThread(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned, unsigned*)
{
    errno = EAGAIN;
    return 0;
}

HWND noWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

TEST_F(ServerTest, InitGivesUpWhenNoThreadStartsOrTheThreadCannotMakeItsWindow)
{
    for (const bool threadFails : {true, false}) {
        SCOPED_TRACE(threadFails ? "no thread" : "no window");
        {
            std::optional<kxtest::ImportPatch> patch;
            if (threadFails)
                patch.emplace(kxtest::kFramework, "_beginthreadex", &noThread);
            else
                patch.emplace(kxtest::kLibrary, "CreateWindowExW", &noWindow);
            // On a thread of its own, so that an Init that waits for good fails the test rather than hanging it.
            Actor controller;
            // The patch ends with this block, so the Init further down meets the real functions
            // again.
            EXPECT_FALSE(controller.call([] { return KXThreadSafeDLL::Init(); }));
        }
        EXPECT_FALSE(KXThreadSafeDLL::InMultiThreadMode());
        EXPECT_TRUE(serverWindows().empty());
        ASSERT_TRUE(KXThreadSafeDLL::Init()) << "a failed start leaves nothing in the way of the next";
        ASSERT_TRUE(KXThreadSafeDLL::Uninit());
    }
}

TEST_F(ServerTest, InitThatRunsOutOfMemoryLeavesMultiThreadModeOff)
{
    BOOL started = FALSE;
    kxtest::forEachFailingAllocation([&] { started = KXThreadSafeDLL::Init(); },
                                     [&](bool failed) {
                                         EXPECT_EQ(started, failed ? FALSE : TRUE);
                                         EXPECT_EQ(KXThreadSafeDLL::InMultiThreadMode(), started);
                                         EXPECT_TRUE(kxtest::chainCodes().empty());
                                         // Uninit has to succeed after a failed start too, and it
                                         // turns the mode off again for the next pass.
                                         EXPECT_TRUE(KXThreadSafeDLL::Uninit());
                                         EXPECT_TRUE(serverWindows().empty());
                                     });
    // How many checks fail depends on the passes, so the log itself becomes the expectation and
    // the matcher below judges its entries. A failure heard after this copy still fails TearDown.
    expectedFailures = assertions.failures();
    EXPECT_THAT(expectedFailures, testing::Each(testing::StrEq("m_rwLock.createLock()")));
}

} // namespace
