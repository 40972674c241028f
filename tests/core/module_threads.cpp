// Thread states, their buffers and event, and the lock guard that only thread-safe mode pays for.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include "core/failure.h"
#include "core/mode_lock.h"

#include <kxlib/kxcompressor.h>
#include <kxlib/kxevent.h>

#include <thread>

namespace {

using namespace KXLib300;

class TestModule : public KXModule
{
public:
    KXString getProductName() const override { return L"thread tests"; }
};

/// Tells when it is deleted.
class WatchedState : public KX_THREAD_STATE
{
public:
    explicit WatchedState(bool& deleted) : KX_THREAD_STATE(GetCurrentThreadId()), m_deleted(deleted) {}
    ~WatchedState() override { m_deleted = true; }

private:
    bool& m_deleted;
};

/// Runs `body` on a thread of its own, and waits for it.
template <class Body>
void onAnotherThread(Body&& body)
{
    std::thread(std::forward<Body>(body)).join();
}

class ThreadState : public testing::Test
{
protected:
    kxtest::FreshModuleState state;
    TestModule module;
};

TEST_F(ThreadState, ASecondInitKeepsTheStateAndClearsItsErrors)
{
    ASSERT_TRUE(module.initThreadState());
    KX_THREAD_STATE* first = KxGetThreadState();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getThreadId(), GetCurrentThreadId());
    recordFailure(KXRProgrammingError);
    EXPECT_EQ(first->getError().getCode(), KXRProgrammingError);
    EXPECT_EQ(module.getError().getCode(), KXRNoError) << "a thread with a state records into its own chain";

    ASSERT_TRUE(module.initThreadState());
    EXPECT_EQ(KxGetThreadState(), first);
    EXPECT_EQ(first->getError().getCode(), KXRNoError);
    EXPECT_TRUE(module.uninitThreadState());
    EXPECT_EQ(KxGetThreadState(), nullptr);
}

TEST_F(ThreadState, OneReferencePerThreadThatUsesIt)
{
    bool deleted = false;
    auto* shared = new WatchedState(deleted);
    ASSERT_TRUE(module.initThreadState(shared));
    ASSERT_TRUE(module.initThreadState(shared)) << "a second init on one thread adds no reference";
    AFX_MODULE_STATE* current = AfxGetModuleState();
    onAnotherThread([&] {
        const afx::ModuleStateScope scope(current);
        EXPECT_TRUE(module.initThreadState(shared));
        EXPECT_EQ(KxGetThreadState(), shared);
        EXPECT_TRUE(module.uninitThreadState());
    });
    EXPECT_FALSE(deleted);
    EXPECT_EQ(KxGetThreadState(), shared);
    EXPECT_TRUE(module.uninitThreadState());
    EXPECT_TRUE(deleted);
}

TEST_F(ThreadState, ReleasingWithoutAStateDeletesNothing)
{
    EXPECT_TRUE(module.uninitThreadState()) << "no slot yet";
    ASSERT_TRUE(module.initThreadState());
    AFX_MODULE_STATE* current = AfxGetModuleState();
    onAnotherThread([&] {
        const afx::ModuleStateScope scope(current);
        EXPECT_TRUE(module.uninitThreadState());
    });
    EXPECT_NE(KxGetThreadState(), nullptr);
    module.uninitThreadState();
}

TEST_F(ThreadState, SettingAStateDoesNotCountIt)
{
    bool deleted = false;
    WatchedState borrowed(deleted);
    EXPECT_FALSE(KxSetThreadState(&borrowed)) << "there is no slot before the first init";
    ASSERT_TRUE(module.initThreadState());
    KX_THREAD_STATE* own = KxGetThreadState();
    ASSERT_TRUE(KxSetThreadState(&borrowed));
    EXPECT_EQ(KxGetThreadState(), &borrowed);
    EXPECT_EQ(borrowed.AddRef(), 1);
    KxSetThreadState(own);
    module.uninitThreadState();
    EXPECT_FALSE(deleted);
}

TEST_F(ThreadState, WithoutMemoryNothingIsStored)
{
    BOOL made = FALSE;
    kxtest::forEachFailingAllocation([&] { made = module.initThreadState(); },
                                     [&](bool failed) {
                                         EXPECT_EQ(made, !failed);
                                         EXPECT_EQ(KxGetThreadState() != nullptr, !failed);
                                         module.uninitThreadState();
                                     });
}

TEST_F(ThreadState, WithoutAModuleObjectThereIsNone)
{
    const kxtest::AssertionLog assertions;
    const kxtest::FreshModuleState bare;
    EXPECT_EQ(KxGetThreadState(), nullptr);
    EXPECT_FALSE(KxSetThreadState(nullptr));
    EXPECT_THAT(assertions.failures(), testing::Contains("module != 0"));
}

TEST(ThreadStateBelongings, AreMadeOnceOnFirstUse)
{
    KX_THREAD_STATE state(GetCurrentThreadId());
    BOOL made = FALSE;
    KXCompressorBufferGroup* buffers = state.getCompressorBufferGroup(&made);
    ASSERT_NE(buffers, nullptr);
    EXPECT_TRUE(made);
    EXPECT_EQ(state.getCompressorBufferGroup(&made), buffers);
    EXPECT_FALSE(made);
    EXPECT_EQ(buffers->inputBuffer(), nullptr) << "the buffers themselves come when the compressor asks";

    KXEvent* event = state.getDllServerThreadEvent(&made);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(made);
    EXPECT_EQ(state.getDllServerThreadEvent(&made), event);
    EXPECT_FALSE(made);
    EXPECT_EQ(WaitForSingleObject(*event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    event->SetEvent();
    EXPECT_EQ(WaitForSingleObject(*event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(*event, 0), WAIT_OBJECT_0) << "it resets only when told to";
}

TEST(ThreadStateBelongings, ACopySharesThemAndFreesNothingOfTheOriginal)
{
    KX_THREAD_STATE original(GetCurrentThreadId());
    KXCompressorBufferGroup* buffers = original.getCompressorBufferGroup();
    KXEvent* event = original.getDllServerThreadEvent();
    {
        KX_THREAD_STATE copy(original);
        EXPECT_EQ(copy.getCompressorBufferGroup(), buffers);
        EXPECT_EQ(copy.getDllServerThreadEvent(), event);
        KX_THREAD_STATE assigned(0);
        assigned = original;
        EXPECT_EQ(assigned.getCompressorBufferGroup(), buffers);
    }
    ASSERT_TRUE(buffers->allocBuffer(16, 16, 16, 16));
    buffers->inputBuffer()[15] = 1;
    EXPECT_TRUE(event->SetEvent());
}

TEST(ThreadStateBelongings, NoneWithoutMemory)
{
    KX_THREAD_STATE state(GetCurrentThreadId());
    KXCompressorBufferGroup* buffers = nullptr;
    BOOL made = TRUE;
    {
        const kxtest::FailingAllocation failing(1);
        buffers = state.getCompressorBufferGroup(&made);
    }
    EXPECT_EQ(buffers, nullptr);
    EXPECT_FALSE(made);
    EXPECT_NE(state.getCompressorBufferGroup(), nullptr) << "a later call tries again";
}

TEST(CompressorBuffers, AllocatesWhatIsMissingAndKeepsWhatExists)
{
    KXCompressorBufferGroup group;
    BYTE* input = nullptr;
    {
        const kxtest::FailingAllocation failing(2);
        EXPECT_FALSE(group.allocBuffer(100, 200, 300, 400));
    }
    EXPECT_NE(group.explodeBuffer(), nullptr);
    EXPECT_EQ(group.implodeBuffer(), nullptr);
    input = group.inputBuffer();
    EXPECT_TRUE(group.allocBuffer(100, 200, 300, 400));
    EXPECT_EQ(group.inputBuffer(), input);
    EXPECT_NE(group.implodeBuffer(), nullptr);
    group.freeBuffer();
    EXPECT_EQ(group.outputBuffer(), nullptr);
}

/// Whether another thread finds the section taken.
bool heldElsewhere(CCriticalSection& section)
{
    bool held = false;
    onAnotherThread([&] {
        held = !TryEnterCriticalSection(&section.m_sect);
        if (!held)
            LeaveCriticalSection(&section.m_sect);
    });
    return held;
}

TEST(ThreadSafeModeLock, LocksOnlyInThreadSafeModeOrWithoutAModule)
{
    CCriticalSection section;
    {
        const kxtest::FreshModuleState bare;
        const KXThreadSafeModeLock lock(section);
        EXPECT_TRUE(heldElsewhere(section)) << "without a module object";
    }
    KXModule& module = kxtest::host();
    {
        const KXThreadSafeModeLock lock(section);
        EXPECT_FALSE(heldElsewhere(section)) << "outside thread-safe mode";
        module.setThreadSafeMode(TRUE);
        EXPECT_FALSE(heldElsewhere(section)) << "a guard keeps what it decided";
    }
    {
        const KXThreadSafeModeLock lock(section);
        EXPECT_TRUE(heldElsewhere(section)) << "in thread-safe mode";
        module.setThreadSafeMode(FALSE);
    }
    EXPECT_FALSE(heldElsewhere(section)) << "a guard lets go when it ends";
}

} // namespace
