// The gate that threads wait at, and the lock whose readers first wait for an outside event.
#include "system/rwlock_threads.h"

#include "system/kxsync.h"

namespace {

using namespace KXLib300;
using namespace systemtest;

TEST(EventGate, OpensClosesAndResetsAsMade)
{
    KXGate manual(TRUE, TRUE);
    EXPECT_TRUE(manual.waitForGate(0));
    EXPECT_TRUE(manual.waitForGate(0)) << "a manual gate stays open";
    EXPECT_TRUE(manual.closeGate());
    SetLastError(ERROR_FILE_NOT_FOUND);
    const DWORD before = manual.getError();
    EXPECT_FALSE(manual.waitForGate(0));
    EXPECT_EQ(manual.getError(), before) << "a time-out is no failure";
    EXPECT_TRUE(manual.pulseGate());
    EXPECT_FALSE(manual.waitForGate(0)) << "a pulse with nobody waiting leaves the gate closed";

    KXGate automatic(FALSE, FALSE);
    EXPECT_FALSE(automatic.waitForGate(0));
    EXPECT_TRUE(automatic.openGate());
    EXPECT_TRUE(automatic.waitForGate(0));
    EXPECT_FALSE(automatic.waitForGate(0)) << "one waiter takes each opening";
}

TEST(EventGate, LetsAWaiterThroughWhenAnotherThreadOpensIt)
{
    KXGate gate(FALSE, TRUE);
    Actor waiter;
    Pending waited = waiter.start([&] { return gate.waitForGate(INFINITE); });
    EXPECT_TRUE(staysBlocked(waited));
    EXPECT_TRUE(gate.openGate());
    ASSERT_TRUE(finishes(waited));
    EXPECT_TRUE(waited.get());
}

TEST(EventGate, RemembersThatANamedEventExisted)
{
    wchar_t name[64];
    swprintf(name, 64, L"kxlib-gate-test-%lu", GetCurrentProcessId());
    const KXGate first(FALSE, TRUE, name);
    EXPECT_EQ(first.getError(), 0u);
    const KXGate second(FALSE, TRUE, name);
    EXPECT_EQ(second.getError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST(EventGate, KeepsTheSystemErrorOfAFailedOperation)
{
    KXGate gate(FALSE, TRUE);
    CloseHandle(gate.m_hObject);
    EXPECT_FALSE(gate.waitForGate(0));
    EXPECT_EQ(gate.getError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(gate.openGate());
    EXPECT_EQ(gate.getError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    gate.m_hObject = nullptr;
}

TEST(EventReadLock, ReadsOnlyOnceTheOutsideEventIsSet)
{
    KXEvent ready(FALSE, TRUE);
    KXRWLockWithEvent lock(ready);
    ASSERT_TRUE(lock.createLock());
    EXPECT_FALSE(lock.readLockOnEvent(0));
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::NO_LOCK);
    EXPECT_EQ(lock.getError(), 0u);

    Actor reader;
    Pending waiting = reader.start([&] { return lock.readLockOnEvent(INFINITE); });
    EXPECT_TRUE(staysBlocked(waiting));
    EXPECT_TRUE(ready.SetEvent());
    ASSERT_TRUE(finishes(waiting));
    EXPECT_TRUE(waiting.get());
    EXPECT_TRUE(lock.readLockOnEvent(0));
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(lock.unLock());
    EXPECT_TRUE(reader.call([&] { return lock.unLock(); }));
}

TEST(EventReadLock, KeepsTheSystemErrorOfAFailedWait)
{
    KXRWLockWithEvent lock(nullptr);
    ASSERT_TRUE(lock.createLock());
    EXPECT_FALSE(lock.readLockOnEvent(0));
    EXPECT_EQ(lock.getError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

} // namespace
