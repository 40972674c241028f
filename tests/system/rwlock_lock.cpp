// The reader/writer lock, one situation at a time, with each holder on a thread of its own.
#include "system/rwlock_threads.h"

#include "support/assertions.h"
#include "support/faults.h"

#include "system/kxsync.h"

namespace {

using namespace KXLib300;
using namespace systemtest;

using Kind = KXRWLock::RWLockType;

class RWLock : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(lock.createLock()); }

    std::function<BOOL()> read(DWORD timeout = 0)
    {
        return [this, timeout] { return lock.readLock(timeout); };
    }
    std::function<BOOL()> write(DWORD timeout = 0)
    {
        return [this, timeout] { return lock.writeLock(timeout); };
    }
    std::function<BOOL()> promote(DWORD timeout = 0)
    {
        return [this, timeout] { return lock.promoteToWriteLock(timeout); };
    }
    std::function<BOOL()> unlock()
    {
        return [this] { return lock.unLock(); };
    }
    /// The kind that the actor's thread holds.
    Kind heldBy(Actor& actor)
    {
        Kind kind = KXRWLock::NO_LOCK;
        actor.call([&] {
            kind = lock.isLockedByMe();
            return TRUE;
        });
        return kind;
    }
    /// Whether a newcomer passes the readers' gate at once, leaving again if it did.
    bool gateOpen()
    {
        Actor probe;
        const bool passed = probe.call(read(0));
        if (passed)
            probe.call(unlock());
        return passed;
    }

    KXRWLock lock;
};

TEST(RWLockNames, NameEveryKindAndNothingElse)
{
    const std::pair<int, const wchar_t*> names[] = {{0, L"NO_LOCK"},       {1, L"READ_LOCK"},    {2, L"WRITE_LOCK"},
                                                    {3, L"PROMOTED_LOCK"}, {4, L"UNKNOWN_LOCK"}, {7, L"UNKNOWN_LOCK"},
                                                    {-1, L"UNKNOWN_LOCK"}};
    for (const auto& [value, name] : names)
        EXPECT_STREQ(KXRWLock::getLockName(static_cast<Kind>(value)), name) << value;
}

TEST(RWLockNotCreated, RefusesEveryLockAndUnlockButAnswersQuestions)
{
    KXRWLock lock;
    EXPECT_FALSE(lock.readLock(0));
    EXPECT_FALSE(lock.writeLock(0));
    EXPECT_FALSE(lock.promoteToWriteLock(0));
    EXPECT_FALSE(lock.unLock());
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::NO_LOCK);
    EXPECT_EQ(lock.getError(), 0u);
}

TEST(RWLockNotCreated, TellsWhyAndMakesOnlyWhatIsMissingLater)
{
    KXRWLock lock;
    {
        const kxtest::ImportPatch patch(
            kxtest::kLibrary, "CreateSemaphoreW", +[](SECURITY_ATTRIBUTES*, LONG, LONG, const wchar_t*) -> HANDLE {
                SetLastError(ERROR_NO_SYSTEM_RESOURCES);
                return nullptr;
            });
        EXPECT_FALSE(lock.createLock());
    }
    EXPECT_EQ(lock.getError(), static_cast<DWORD>(ERROR_NO_SYSTEM_RESOURCES));
    EXPECT_FALSE(lock.readLock(0));
    ASSERT_TRUE(lock.createLock());
    EXPECT_TRUE(lock.createLock());
    ASSERT_TRUE(lock.writeLock(0));
    EXPECT_TRUE(lock.unLock());
}

TEST_F(RWLock, LetsReadersShareAndTellsEachThreadItsOwnKind)
{
    Actor first, second, third;
    ASSERT_TRUE(first.call(read()));
    ASSERT_TRUE(second.call(read()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_EQ(heldBy(first), KXRWLock::READ_LOCK);
    EXPECT_EQ(heldBy(second), KXRWLock::READ_LOCK);
    EXPECT_EQ(heldBy(third), KXRWLock::NO_LOCK);

    EXPECT_TRUE(first.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(second.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_EQ(heldBy(second), KXRWLock::NO_LOCK);
}

TEST_F(RWLock, RefusesASecondKindOnOneThreadAndReportsTheCheck)
{
    kxtest::AssertionLog assertions;
    ASSERT_TRUE(lock.readLock(0));
    EXPECT_FALSE(lock.readLock(0));
    EXPECT_FALSE(lock.writeLock(0));
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(lock.unLock());
    EXPECT_FALSE(lock.unLock()) << "the thread held exactly one read lock";
    EXPECT_FALSE(lock.promoteToWriteLock(0));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_THAT(assertions.failures(), testing::ElementsAre("lock == NO_LOCK", "lock == READ_LOCK"));
}

TEST_F(RWLock, KeepsReadersAndWritersApart)
{
    Actor writer, reader;
    ASSERT_TRUE(writer.call(write()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::WRITE_LOCK);
    EXPECT_EQ(heldBy(writer), KXRWLock::WRITE_LOCK);
    EXPECT_FALSE(reader.call(read(20)));
    EXPECT_EQ(heldBy(reader), KXRWLock::NO_LOCK);

    Pending waiting = reader.start(read(INFINITE));
    EXPECT_TRUE(staysBlocked(waiting));
    EXPECT_TRUE(writer.call(unlock()));
    ASSERT_TRUE(finishes(waiting));
    EXPECT_TRUE(waiting.get());
    EXPECT_FALSE(writer.call(write(20)));
    EXPECT_TRUE(reader.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

TEST_F(RWLock, WriterThatTimesOutAmongReadersOpensTheGateAgain)
{
    Actor reader, writer;
    ASSERT_TRUE(reader.call(read()));
    EXPECT_FALSE(writer.call(write(0)));
    EXPECT_EQ(heldBy(writer), KXRWLock::NO_LOCK);
    EXPECT_TRUE(gateOpen());
    EXPECT_TRUE(reader.call(unlock()));
    EXPECT_TRUE(writer.call(write(0)));
}

TEST_F(RWLock, SecondWriterWaitsForTheFirstWhateverItsTimeOut)
{
    Actor first, second;
    ASSERT_TRUE(first.call(write()));
    Pending queued = second.start(write(0));
    EXPECT_TRUE(staysBlocked(queued));
    EXPECT_TRUE(first.call(unlock()));
    ASSERT_TRUE(finishes(queued));
    EXPECT_TRUE(queued.get());
    EXPECT_EQ(heldBy(second), KXRWLock::WRITE_LOCK);
    EXPECT_TRUE(second.call(unlock()));
}

TEST_F(RWLock, FirstReaderThatTimesOutAtTheTokenLeavesNoCountBehind)
{
    // A writer that gives up reopens the gate while a promoted reader still holds the token, so that a reader gets
    // past the gate and times out waiting for the token itself.
    Actor promoted, writer, reader;
    ASSERT_TRUE(promoted.call(read()));
    ASSERT_TRUE(promoted.call(promote()));
    EXPECT_FALSE(writer.call(write(20)));
    EXPECT_FALSE(reader.call(read(20)));
    EXPECT_EQ(heldBy(reader), KXRWLock::NO_LOCK);
    EXPECT_TRUE(promoted.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);

    ASSERT_TRUE(reader.call(read()));
    EXPECT_TRUE(reader.call(unlock()));
    EXPECT_TRUE(writer.call(write(0))) << "a reader still counted would keep the token";
    EXPECT_TRUE(writer.call(unlock()));
}

TEST_F(RWLock, PromotesALoneReaderAtOnce)
{
    ASSERT_TRUE(lock.readLock(0));
    ASSERT_TRUE(lock.promoteToWriteLock(0));
    EXPECT_EQ(lock.isLocked(), KXRWLock::PROMOTED_LOCK);
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::PROMOTED_LOCK);
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(lock.unLock());
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::NO_LOCK);
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_TRUE(gateOpen());
}

TEST_F(RWLock, PromoterWaitsForTheOtherReadersToLeave)
{
    Actor promoter, other;
    ASSERT_TRUE(promoter.call(read()));
    ASSERT_TRUE(other.call(read()));
    Pending promotion = promoter.start(promote(INFINITE));
    EXPECT_TRUE(staysBlocked(promotion));
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(other.call(unlock()));
    ASSERT_TRUE(finishes(promotion));
    EXPECT_TRUE(promotion.get());
    EXPECT_EQ(heldBy(promoter), KXRWLock::PROMOTED_LOCK);
    EXPECT_EQ(lock.isLocked(), KXRWLock::PROMOTED_LOCK);
    EXPECT_TRUE(promoter.call(unlock()));
    EXPECT_TRUE(gateOpen());
}

TEST_F(RWLock, PromoterThatTimesOutAmongReadersKeepsReading)
{
    Actor promoter, other;
    ASSERT_TRUE(promoter.call(read()));
    ASSERT_TRUE(other.call(read()));
    EXPECT_FALSE(promoter.call(promote(20)));
    EXPECT_EQ(heldBy(promoter), KXRWLock::READ_LOCK);
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(gateOpen());

    // Both still count as readers: the lock is free only when both have gone.
    EXPECT_TRUE(other.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(promoter.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

TEST_F(RWLock, ServesTwoPromotersOneAfterTheOther)
{
    Actor actors[2];
    for (Actor& actor : actors)
        ASSERT_TRUE(actor.call(read()));
    Pending promotions[2] = {actors[0].start(promote(INFINITE)), actors[1].start(promote(INFINITE))};

    int first = -1;
    for (const auto deadline = std::chrono::steady_clock::now() + kFinishes;
         first < 0 && std::chrono::steady_clock::now() < deadline;)
        for (int i = 0; i < 2 && first < 0; ++i)
            if (promotions[i].readyWithin(5ms))
                first = i;
    ASSERT_GE(first, 0) << "neither promoter was served";
    const int second = 1 - first;
    EXPECT_TRUE(promotions[first].get());
    EXPECT_TRUE(staysBlocked(promotions[second]));
    EXPECT_EQ(lock.isLocked(), KXRWLock::PROMOTED_LOCK);

    EXPECT_TRUE(actors[first].call(unlock()));
    ASSERT_TRUE(finishes(promotions[second]));
    EXPECT_TRUE(promotions[second].get());
    EXPECT_EQ(heldBy(actors[first]), KXRWLock::NO_LOCK);
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(actors[second].call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_TRUE(gateOpen());
}

TEST_F(RWLock, ReaderWaitingAtTheTokenStaysOutUntilTheLastPromoterHasGone)
{
    // The first reader waits for the token while holding the readers' queue; the promoters must hand the token on and
    // give it up without ever needing that queue, and without letting the reader in between them.
    Actor promoters[2], writer, reader;
    for (Actor& promoter : promoters)
        ASSERT_TRUE(promoter.call(read()));
    Pending promotions[2] = {promoters[0].start(promote(INFINITE)), promoters[1].start(promote(INFINITE))};
    int first = -1;
    for (const auto deadline = std::chrono::steady_clock::now() + kFinishes;
         first < 0 && std::chrono::steady_clock::now() < deadline;)
        for (int i = 0; i < 2 && first < 0; ++i)
            if (promotions[i].readyWithin(5ms))
                first = i;
    ASSERT_GE(first, 0) << "neither promoter was served";
    ASSERT_TRUE(promotions[first].get());
    const int second = 1 - first;

    // A writer that gives up reopens the gate, so that the reader gets past it to the token.
    EXPECT_FALSE(writer.call(write(20)));
    Pending reading = reader.start(read(INFINITE));
    EXPECT_TRUE(staysBlocked(reading));

    EXPECT_TRUE(promoters[first].call(unlock()));
    ASSERT_TRUE(finishes(promotions[second])) << "the token was not handed on while a reader waited for it";
    EXPECT_TRUE(promotions[second].get());
    EXPECT_TRUE(staysBlocked(reading)) << "a reader came in beside a promoted one";
    EXPECT_EQ(lock.isLocked(), KXRWLock::PROMOTED_LOCK);

    EXPECT_TRUE(promoters[second].call(unlock()));
    ASSERT_TRUE(finishes(reading));
    EXPECT_TRUE(reading.get());
    EXPECT_EQ(lock.isLocked(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(reader.call(unlock()));
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

TEST_F(RWLock, ReportsAFailedReleaseOfTheTokenAndPassesItOnOnlyFromAWriter)
{
    kxtest::AssertionLog assertions;
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "ReleaseSemaphore", +[](HANDLE, LONG, LONG*) -> BOOL {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        });
    ASSERT_TRUE(lock.readLock(0));
    EXPECT_TRUE(lock.unLock());
    EXPECT_THAT(assertions.failures(), testing::ElementsAre("ReleaseSemaphore( semaphore, 1, NULL )"));

    // The token is still taken, as far as the system knows; a fresh lock shows what a writer's unlock gives.
    KXRWLock other;
    ASSERT_TRUE(other.createLock());
    ASSERT_TRUE(other.writeLock(0));
    EXPECT_FALSE(other.unLock());
    EXPECT_EQ(other.isLockedByMe(), KXRWLock::NO_LOCK);
}

TEST_F(RWLock, RunningOutOfMemoryForItsTableChangesNothing)
{
    kxtest::forEachFailingAllocation(
        [&] {
            if (lock.readLock(0))
                lock.promoteToWriteLock(0);
        },
        [&](bool failed) {
            const Kind held = lock.isLockedByMe();
            EXPECT_EQ(held, failed ? KXRWLock::NO_LOCK : KXRWLock::PROMOTED_LOCK);
            if (held != KXRWLock::NO_LOCK)
                EXPECT_TRUE(lock.unLock());
            EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
            EXPECT_TRUE(gateOpen());
        });
}

TEST(RWLocker, TakesNothingOutsideThreadSafeMode)
{
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    kxtest::host().setThreadSafeMode(FALSE);
    {
        KXRWLocker locker(&lock);
        EXPECT_TRUE(locker.writeLock(INFINITE));
        EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
        EXPECT_TRUE(locker.readLock(0));
        EXPECT_EQ(lock.isLockedByMe(), KXRWLock::NO_LOCK);
    }
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

TEST(RWLocker, HoldsOneKindForItsScopeInThreadSafeMode)
{
    kxtest::AssertionLog assertions;
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    kxtest::host().setThreadSafeMode(TRUE);
    {
        KXRWLocker locker(&lock);
        ASSERT_TRUE(locker.writeLock(INFINITE));
        EXPECT_EQ(lock.isLockedByMe(), KXRWLock::WRITE_LOCK);
        EXPECT_FALSE(locker.readLock(0));
        EXPECT_EQ(lock.isLockedByMe(), KXRWLock::WRITE_LOCK) << "asking again must not lose the hold";
        locker.unlock();
        EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
        ASSERT_TRUE(locker.readLock(INFINITE));
        EXPECT_EQ(lock.isLockedByMe(), KXRWLock::READ_LOCK);
    }
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::NO_LOCK);
    kxtest::host().setThreadSafeMode(FALSE);
    EXPECT_THAT(assertions.failures(), testing::ElementsAre("! m_bAcquired"));
}

TEST(RWLocker, ReportsAnUnlockOfNothing)
{
    kxtest::AssertionLog assertions;
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    kxtest::host().setThreadSafeMode(TRUE);
    KXRWLocker(&lock).unlock();
    kxtest::host().setThreadSafeMode(FALSE);
    EXPECT_THAT(assertions.failures(),
                testing::ElementsAre("m_bAcquired", "locker.getThreadLockType() != KXRWLock::NO_LOCK"));
}

TEST(RWLocker, LocksWhereThereIsNoModuleObject)
{
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    kxtest::host();
    const kxtest::FreshModuleState state;
    {
        KXRWLocker locker(&lock);
        ASSERT_TRUE(locker.readLock(INFINITE));
        EXPECT_EQ(lock.isLockedByMe(), KXRWLock::READ_LOCK);
    }
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
}

} // namespace
