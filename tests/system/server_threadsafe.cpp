// DLLs that declare themselves thread-safe: set up once on each thread that calls them, and the shared arrays that
// keep track.
#include "system/server_fixture.h"

namespace {

using namespace servertest;
using systemtest::finishes;

// Checks that a DLL declaring itself thread-safe is set up once per calling thread, and that
// KXMTArray holds each value once under concurrent use. The fixture starts the server thread and
// loads the double from the `loader` worker; tests then call it from other workers and read its
// counters by thread id. Those counters are exports of the double, so they must be read before
// TearDown unloads it, which in turn comes before the base class ends the server thread.
class ThreadSafeDLL : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(KXThreadSafeDLL::Init());
        ASSERT_OK(loader.get([&] { return dll.loadDLL(); }));
    }
    void TearDown() override
    {
        EXPECT_OK(loader.get([&] { return dll.unloadDLL(); }));
        ServerTest::TearDown();
    }

    int count(RecorderEvent event, const Worker& worker) const
    {
        return dll.entry<int(int, DWORD)>("Count")(event, worker.id());
    }

    RecorderDLL dll{recorderPath(L"safe")};
    Worker loader;
};

TEST_F(ThreadSafeDLL, IsSetUpOnceOnEachThreadThatCallsItAndCalledThere)
{
    EXPECT_NE(dll.entry<DWORD()>("AttachedOn")(), loader.id()) << "it was loaded on the server thread all the same";
    Worker first, second;
    EXPECT_EQ(first.get([&] { return dll.call(); }), first.id());
    EXPECT_EQ(first.get([&] { return dll.call(); }), first.id());
    EXPECT_EQ(second.get([&] { return dll.call(); }), second.id());
    EXPECT_EQ(count(kInitEvent, first), 1);
    EXPECT_EQ(count(kInitEvent, second), 1);
    EXPECT_EQ(count(kCallEvent, first), 2);

    // UninitForThread works on the thread that calls it, so it has to run inside the worker.
    first.call([] {
        KXThreadSafeDLL::UninitForThread();
        KXThreadSafeDLL::UninitForThread();
        return TRUE;
    });
    EXPECT_EQ(count(kUninitEvent, first), 1) << "the second UninitForThread has nothing left to undo";
    EXPECT_EQ(count(kUninitEvent, second), 0);
    EXPECT_EQ(count(kUninitEvent, loader), 0) << "the loading thread never called the DLL";
    second.call([] {
        KXThreadSafeDLL::UninitForThread();
        return TRUE;
    });
    EXPECT_EQ(count(kUninitEvent, second), 1);
}

TEST_F(ThreadSafeDLL, AThreadWhoseSetUpWasRefusedCallsDirectlyAndIsAskedAgain)
{
    Worker worker;
    dll.entry<void(BOOL)>("RefuseInit")(TRUE);
    // Even when refused, the call runs on the worker itself and is not sent to the server thread.
    EXPECT_EQ(worker.get([&] { return dll.call(); }), worker.id());
    EXPECT_EQ(count(kInitEvent, worker), 0);
    dll.entry<void(BOOL)>("RefuseInit")(FALSE);
    // The refusal is not remembered: this call tries the set-up again, and the count goes from 0
    // to 1.
    EXPECT_EQ(worker.get([&] { return dll.call(); }), worker.id());
    EXPECT_EQ(count(kInitEvent, worker), 1);
    worker.call([] {
        KXThreadSafeDLL::UninitForThread();
        return TRUE;
    });
    // One undo for the one set-up that succeeded; the refused attempt adds none.
    EXPECT_EQ(count(kUninitEvent, worker), 1);
}

/// Runs `step` on several threads at once and waits for all of them.
void onSeveralThreads(const std::function<BOOL()>& step)
{
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Pending> runs;
    for (int index = 0; index < kThreads; ++index) {
        actors.push_back(std::make_unique<Actor>());
        runs.push_back(actors.back()->start(step));
    }
    // Waiting begins after all the threads have been started, so that their steps can overlap.
    for (const Pending& run : runs)
        EXPECT_TRUE(finishes(run) && run.get());
}

TEST(MTArray, HoldsEachValueOnceWhateverThreadsAddAndRemoveIt)
{
    // This test has no fixture, so it switches the mode on and off itself.
    kxtest::host().setThreadSafeMode(TRUE);
    KXMTArray<DWORD, DWORD> array;
    constexpr DWORD kValues = 200;
    std::atomic<int> firsts{0};
    onSeveralThreads([&] {
        for (DWORD value = 0; value < kValues; ++value) {
            // Starts as TRUE so that an mt_add which left it unwritten would not count as a first.
            // Four threads make 800 adds, of which 200 must report a new value.
            BOOL existed = TRUE;
            if (!array.mt_add(value, &existed) || !array.mt_find(value))
                return FALSE;
            firsts += existed ? 0 : 1;
        }
        return TRUE;
    });
    EXPECT_EQ(firsts.load(), static_cast<int>(kValues)) << "each value was new to exactly one thread";
    std::atomic<int> removals{0};
    // The adders have all finished by now, so of the 800 attempts to remove, exactly 200 can
    // succeed.
    onSeveralThreads([&] {
        for (DWORD value = 0; value < kValues; ++value)
            removals += array.mt_remove(value) ? 1 : 0;
        return TRUE;
    });
    EXPECT_EQ(removals.load(), static_cast<int>(kValues)) << "each value was there once to remove";
    EXPECT_FALSE(array.mt_find(0));
    kxtest::host().setThreadSafeMode(FALSE);
}

} // namespace
