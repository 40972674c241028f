// Events, mutexes, critical sections and the scoped lock.
#include <kxframe/sync.h>

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace {

// Checks the synchronisation wrappers by taking and signalling them from short-lived threads. Most
// of these are joined at once, so the outcome doesn't depend on timing, and a timeout of 0 asks
// for an object's state without waiting.
TEST(Sync, EventsWakeWaitersAndResetAsAsked)
{
    CEvent automatic;
    EXPECT_FALSE(automatic.Lock(0));
    std::thread([&] { automatic.SetEvent(); }).join();
    EXPECT_TRUE(automatic.Lock(1000));
    EXPECT_FALSE(automatic.Lock(0));

    // Starts signalled and resets by hand, so two waits succeed in a row; the automatic event
    // above was used up by one.
    CEvent manual(TRUE, TRUE);
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
}

TEST(Sync, AnAbandonedMutexCountsAsTaken)
{
    CMutex mutex;
    // The thread ends while it owns the mutex, which abandons it. The next Lock must succeed and
    // make this thread the owner, or Unlock would fail.
    std::thread([&] { EXPECT_TRUE(mutex.Lock(0)); }).join();
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Unlock());
}

TEST(Sync, ASingleLockHoldsItsObjectOnceAndLetsItGo)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // Must not take the mutex a second time: Windows counts repeated takes by one thread, and
        // a single release would leave it held.
        EXPECT_TRUE(lock.Lock());
        bool takenElsewhere = true;
        // Tried from another thread, because the owner itself would get the mutex again.
        std::thread([&] { takenElsewhere = mutex.Lock(0); }).join();
        EXPECT_FALSE(takenElsewhere);
    }
    bool takenElsewhere = false;
    std::thread([&] {
        takenElsewhere = mutex.Lock(0);
        mutex.Unlock();
    }).join();
    EXPECT_TRUE(takenElsewhere);
}

TEST(Sync, ACriticalSectionKeepsCountersConsistent)
{
    CCriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int round = 0; round < 10000; ++round) {
                CSingleLock lock(&section, TRUE);
                // Reading and writing separately would lose counts if two threads overlapped; 4
                // threads of 10000 rounds must give 40000.
                const long seen = counter;
                counter = seen + 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Sync, AnObjectThatCannotCloseItsHandleLeavesTheLastErrorAlone)
{
    constexpr DWORD kCallersError = ERROR_FILE_NOT_FOUND;
    {
        CEvent event;
        // A value that was never a handle, so that the destructor's close fails.
        CloseHandle(std::exchange(event.m_hObject, reinterpret_cast<HANDLE>(UINT_PTR{0x7FFFFFF0})));
        // Set last in the block, so that only the destructor's failing close could change it.
        SetLastError(kCallersError);
    }
    EXPECT_EQ(GetLastError(), kCallersError);
}

TEST(Sync, NamedEventsOpenTheSameObject)
{
    CEvent first(FALSE, TRUE, L"kxframe-base-tests-event");
    CEvent second(FALSE, TRUE, L"kxframe-base-tests-event");
    first.SetEvent();
    EXPECT_TRUE(second.Lock(0));
}

} // namespace
