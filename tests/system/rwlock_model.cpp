// The reader/writer lock under many threads at once, checked against a model of who may be inside.
#include "system/rwlock_threads.h"

#include <kxlib/kxevent.h>

#include <atomic>
#include <random>
#include <sstream>

namespace {

using namespace KXLib300;
using namespace systemtest;

using Kind = KXRWLock::RWLockType;

/// Who is inside the lock, as the threads themselves say. A promoter counts as a reader only while it is outside the
/// promotion call: inside, it reads nothing.
///
/// Each stay is checked when it begins and again when it ends: a stay of the other side that began and ended within
/// it leaves a count of entries behind, however short it was, and so is seen even when neither entry found the other
/// inside.
class Occupancy
{
public:
    /// The entries of writers so far, for a reader to hand back when it leaves.
    using Mark = int;

    Mark enterReading()
    {
        ++m_readers;
        ++m_readerEntries;
        check(m_writers.load() == 0, "a reader beside a writer");
        return m_writerEntries.load();
    }
    void leaveReading(Mark entered)
    {
        check(m_writerEntries.load() == entered, "a writer came in while a reader read");
        --m_readers;
    }
    Mark enterWriting()
    {
        check(++m_writers == 1, "two writers");
        ++m_writerEntries;
        check(m_readers.load() == 0, "a writer beside a reader");
        return m_readerEntries.load();
    }
    void leaveWriting(Mark entered)
    {
        check(m_readerEntries.load() == entered, "a reader came in while a writer wrote");
        check(m_writers.load() == 1, "two writers");
        --m_writers;
    }
    /// Whether a writer has come in since `mark`, taken by a reader.
    bool writerSince(Mark mark) const { return m_writerEntries.load() != mark; }

    /// Each fault once, with how often it was seen.
    std::string faults() const
    {
        const std::lock_guard guard(m_mutex);
        std::ostringstream out;
        for (const auto& [fault, count] : m_faults)
            out << fault << " (" << count << " times); ";
        return out.str();
    }
    void check(bool holds, const char* fault)
    {
        if (holds)
            return;
        const std::lock_guard guard(m_mutex);
        ++m_faults[fault];
    }

private:
    std::atomic<int> m_readers = 0;
    std::atomic<int> m_writers = 0;
    std::atomic<int> m_readerEntries = 0;
    std::atomic<int> m_writerEntries = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_faults;
};

/// A short stay inside, long enough for others to arrive.
void dwell(std::mt19937& random)
{
    for (int spin = std::uniform_int_distribution(0, 3)(random); spin > 0; --spin)
        SwitchToThread();
}

/// One thread's part of the seeded run: random steps, each checked against what the thread should then hold.
void play(KXRWLock& lock, Occupancy& occupancy, unsigned seed, int steps)
{
    std::mt19937 random(seed);
    const DWORD timeouts[] = {0, 1, 3, INFINITE};
    const auto timeout = [&] { return timeouts[std::uniform_int_distribution(0, 3)(random)]; };
    const auto holds = [&](Kind kind, const char* fault) { occupancy.check(lock.isLockedByMe() == kind, fault); };

    for (int step = 0; step < steps; ++step) {
        const bool writing = std::uniform_int_distribution(0, 2)(random) == 0;
        const DWORD wait = timeout();
        if (writing) {
            const BOOL taken = lock.writeLock(wait);
            occupancy.check(taken || wait != INFINITE, "a write lock without time-out failed");
            holds(taken ? KXRWLock::WRITE_LOCK : KXRWLock::NO_LOCK, "a writer's kind is wrong");
            if (!taken)
                continue;
            const auto wrote = occupancy.enterWriting();
            occupancy.check(!lock.readLock(0) && !lock.writeLock(0), "a writer took a second kind");
            dwell(random);
            occupancy.leaveWriting(wrote);
            occupancy.check(lock.unLock(), "a writer could not unlock");
            continue;
        }

        const BOOL taken = lock.readLock(wait);
        occupancy.check(taken || wait != INFINITE, "a read lock without time-out failed");
        holds(taken ? KXRWLock::READ_LOCK : KXRWLock::NO_LOCK, "a reader's kind is wrong");
        if (!taken)
            continue;
        auto read = occupancy.enterReading();
        dwell(random);
        if (std::uniform_int_distribution(0, 1)(random) == 0) {
            const DWORD promotionWait = timeout();
            occupancy.leaveReading(read);
            // A promotion that fails kept the read lock all along: no writer may have come in during the call.
            const auto asked = read;
            const BOOL promoted = lock.promoteToWriteLock(promotionWait);
            occupancy.check(promoted || promotionWait != INFINITE, "a promotion without time-out failed");
            occupancy.check(promoted || !occupancy.writerSince(asked), "a failed promoter read beside a writer");
            holds(promoted ? KXRWLock::PROMOTED_LOCK : KXRWLock::READ_LOCK, "a promoter's kind is wrong");
            if (promoted) {
                const auto wrote = occupancy.enterWriting();
                dwell(random);
                occupancy.leaveWriting(wrote);
                occupancy.check(lock.unLock(), "a promoter could not unlock");
                holds(KXRWLock::NO_LOCK, "a promoter still holds a kind after its unlock");
                continue;
            }
            read = occupancy.enterReading();
            dwell(random);
        }
        occupancy.leaveReading(read);
        occupancy.check(lock.unLock(), "a reader could not unlock");
        holds(KXRWLock::NO_LOCK, "a reader still holds a kind after its unlock");
    }
}

/// After everyone has gone the lock is free in every way: no holder, the gate open, and no hand-over to a promoter
/// left behind, which would let a promoter pass while another reader reads.
void expectFree(KXRWLock& lock)
{
    EXPECT_EQ(lock.isLocked(), KXRWLock::NO_LOCK);
    Actor other;
    ASSERT_TRUE(lock.readLock(0)) << "the gate stayed closed";
    ASSERT_TRUE(other.call([&] { return lock.readLock(0); }));
    EXPECT_FALSE(lock.promoteToWriteLock(0)) << "promoted while another thread reads";
    EXPECT_EQ(lock.isLockedByMe(), KXRWLock::READ_LOCK);
    EXPECT_TRUE(other.call([&] { return lock.unLock(); }));
    EXPECT_TRUE(lock.unLock());
    ASSERT_TRUE(lock.writeLock(0)) << "the token was not given back";
    EXPECT_TRUE(lock.unLock());
}

class RWLockModel : public testing::TestWithParam<unsigned>
{};

TEST_P(RWLockModel, NeverLetsAReaderBesideAWriterNorLosesTheToken)
{
    constexpr int kThreads = 5;
    constexpr int kSteps = 400;
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    Occupancy occupancy;
    {
        Actor actors[kThreads];
        std::vector<Pending> runs;
        for (int i = 0; i < kThreads; ++i)
            runs.push_back(actors[i].start([&, i] {
                play(lock, occupancy, GetParam() * 100 + i, kSteps);
                return TRUE;
            }));
        for (Pending& run : runs)
            ASSERT_TRUE(run.readyWithin(60s)) << "the threads are stuck: seed " << GetParam();
    }
    EXPECT_EQ(occupancy.faults(), "") << "seed " << GetParam();
    expectFree(lock);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RWLockModel, testing::Values(1u, 2u, 3u, 4u));

TEST(RWLockPromotion, PromoterThatTimesOutBehindAPromotedOneNeverReadsBesideIt)
{
    // Two readers ask for promotion at once; the second to ask empties the reading group, and the lock passes to one
    // of them. The other one's time-out runs out while the first holds the lock alone.
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    Actor actors[2];
    for (Actor& actor : actors)
        ASSERT_TRUE(actor.call([&] { return lock.readLock(0); }));

    std::atomic<int> promoted = 0;
    std::atomic<int> returned = 0;
    std::atomic<bool> readBesideWriter = false;
    const auto promoteAndHold = [&] {
        const BOOL result = lock.promoteToWriteLock(100);
        ++returned;
        if (!result) {
            readBesideWriter = readBesideWriter || promoted.load() > 0;
            return lock.unLock();
        }
        ++promoted;
        // Hold until the other one has come back, or long after its time-out.
        for (const auto deadline = std::chrono::steady_clock::now() + 1s;
             returned.load() < 2 && std::chrono::steady_clock::now() < deadline;)
            SwitchToThread();
        --promoted;
        return lock.unLock();
    };
    Pending results[2] = {actors[0].start(promoteAndHold), actors[1].start(promoteAndHold)};
    for (Pending& result : results) {
        ASSERT_TRUE(finishes(result));
        EXPECT_TRUE(result.get());
    }
    EXPECT_FALSE(readBesideWriter);
    expectFree(lock);
}

TEST(RWLockPromotion, TimeOutRacingTheHandOverLeavesNoHandOverBehind)
{
    // The last reader leaves just as the only promoter's time-out runs out, over and over, at varying moments.
    KXRWLock lock;
    ASSERT_TRUE(lock.createLock());
    Actor promoter, reader;
    std::mt19937 random(7);
    int promotions = 0;
    for (int round = 0; round < 150; ++round) {
        ASSERT_TRUE(promoter.call([&] { return lock.readLock(0); }));
        ASSERT_TRUE(reader.call([&] { return lock.readLock(0); }));
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random));
        Pending promotion = promoter.start([&] { return lock.promoteToWriteLock(1); });
        ASSERT_TRUE(reader.call([&] {
            for (const auto until = std::chrono::steady_clock::now() + delay; std::chrono::steady_clock::now() < until;)
                YieldProcessor();
            return lock.unLock();
        }));
        ASSERT_TRUE(finishes(promotion));
        const BOOL result = promotion.get();
        promotions += result;
        ASSERT_TRUE(promoter.call([&] {
            return lock.isLockedByMe() == (result ? KXRWLock::PROMOTED_LOCK : KXRWLock::READ_LOCK) && lock.unLock();
        })) << "round "
            << round;
        ASSERT_EQ(lock.isLocked(), KXRWLock::NO_LOCK) << "round " << round;

        // A hand-over left behind would promote a reader beside another one.
        ASSERT_TRUE(promoter.call([&] { return lock.readLock(0); }));
        ASSERT_TRUE(reader.call([&] { return lock.readLock(0); }));
        ASSERT_FALSE(promoter.call([&] { return lock.promoteToWriteLock(0); })) << "round " << round;
        ASSERT_TRUE(promoter.call([&] { return lock.unLock(); }));
        ASSERT_TRUE(reader.call([&] { return lock.unLock(); }));
    }
    RecordProperty("promotions", promotions);
}

} // namespace
