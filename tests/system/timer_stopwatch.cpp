// The stopwatch, against the counter and the clock that it reads, read around it by the test itself.
#include "support/assertions.h"
#include "support/faults.h"
#include "support/host.h"

#include <kxlib/kxtimer.h>

#include <ctime>

namespace {

using namespace KXLib300;

LONGLONG counter()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

LONGLONG counterMilliseconds(LONGLONG counts)
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return counts * 1000 / frequency.QuadPart;
}

/// Waits until `elapsed` says that `milliseconds` have passed.
template <class Elapsed>
void waitFor(LONGLONG milliseconds, Elapsed&& elapsed)
{
    while (elapsed() < milliseconds)
        Sleep(1);
}

TEST(HiResTimer, MeasuresWhatThePerformanceCounterMeasures)
{
    const LONGLONG beforeStart = counter();
    KXHiResTimer timer;
    const LONGLONG afterStart = counter();
    const auto stopBetween = [&](LONGLONG startLow, LONGLONG startHigh) {
        const LONGLONG before = counter();
        const unsigned long stopped = timer.stop();
        const LONGLONG after = counter();
        EXPECT_GE(static_cast<LONGLONG>(stopped), counterMilliseconds(before - startHigh));
        EXPECT_LE(static_cast<LONGLONG>(stopped), counterMilliseconds(after - startLow));
        return stopped;
    };

    stopBetween(beforeStart, afterStart);
    waitFor(100, [&] { return counterMilliseconds(counter() - afterStart); });
    const unsigned long first = stopBetween(beforeStart, afterStart);
    waitFor(100, [&] { return counterMilliseconds(counter() - afterStart) - first; });
    const unsigned long second = stopBetween(beforeStart, afterStart);
    EXPECT_GE(second - first, 100u) << "stop keeps the watch running";

    const LONGLONG beforeRestart = counter();
    timer.start();
    const LONGLONG afterRestart = counter();
    EXPECT_LT(stopBetween(beforeRestart, afterRestart), first);
}

TEST(HiResTimer, FallsBackToTheClockWithoutAPerformanceCounter)
{
    static int counterReads = 0;
    const kxtest::ImportPatch noFrequency(
        kxtest::kLibrary, "QueryPerformanceFrequency", +[](LARGE_INTEGER*) -> BOOL { return FALSE; });
    const kxtest::ImportPatch countedReads(
        kxtest::kLibrary, "QueryPerformanceCounter", +[](LARGE_INTEGER* now) -> BOOL {
            ++counterReads;
            now->QuadPart = 0;
            return TRUE;
        });
    const clock_t beforeStart = clock();
    KXHiResTimer timer;
    const clock_t afterStart = clock();
    waitFor(100, [&] { return static_cast<LONGLONG>(clock() - afterStart); });
    const clock_t before = clock();
    const unsigned long stopped = timer.stop();
    const clock_t after = clock();

    static_assert(CLOCKS_PER_SEC == 1000);
    EXPECT_GE(static_cast<clock_t>(stopped), before - afterStart);
    EXPECT_LE(static_cast<clock_t>(stopped), after - beforeStart);
    EXPECT_EQ(counterReads, 0);
}

TEST(HiResTimer, ClockSpansBeyondAnHourAndAcrossTheClocksWrapAreWhole)
{
    // Milliseconds times 1000 leave 32 bits after 71 minutes; the clock's own 32 bits wrap after 49 days.
    static std::vector<clock_t> readings;
    static size_t next = 0;
    const kxtest::ImportPatch noFrequency(
        kxtest::kLibrary, "QueryPerformanceFrequency", +[](LARGE_INTEGER*) -> BOOL { return FALSE; });
    const kxtest::ImportPatch scriptedClock(
        kxtest::kLibrary, "clock", +[]() -> clock_t { return readings.at(next++); });
    const struct
    {
        clock_t start;
        clock_t now;
        unsigned long expected;
    } cases[] = {
        {1000, 1000 + 5'000'000, 5'000'000},
        {0x7FFFFFF0, static_cast<clock_t>(-0x7FFFFFFF - 1) + 0x10, 0x20},
        {-16, 100, 116},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(testing::Message() << sample.start << " to " << sample.now);
        readings = {sample.start, sample.now};
        next = 0;
        const KXHiResTimer timer;
        EXPECT_EQ(timer.stop(), sample.expected);
    }
}

/// The counter that the library reads: `frequency` counts a second (one a millisecond unless told), each read
/// giving the next of `readings`.
class ScriptedCounter
{
public:
    explicit ScriptedCounter(std::vector<std::optional<LONGLONG>> readings, LONGLONG frequency = 1000)
    {
        s_readings = std::move(readings);
        s_next = 0;
        s_frequency = frequency;
    }

private:
    static inline std::vector<std::optional<LONGLONG>> s_readings;
    static inline size_t s_next = 0;
    static inline LONGLONG s_frequency = 1000;

    kxtest::ImportPatch m_frequency{kxtest::kLibrary, "QueryPerformanceFrequency",
                                    +[](LARGE_INTEGER* frequency) -> BOOL {
                                        frequency->QuadPart = s_frequency;
                                        return TRUE;
                                    }};
    kxtest::ImportPatch m_counter{kxtest::kLibrary, "QueryPerformanceCounter", +[](LARGE_INTEGER* now) -> BOOL {
                                      const std::optional<LONGLONG> reading = s_readings.at(s_next++);
                                      now->QuadPart = reading.value_or(-1);
                                      return reading.has_value();
                                  }};
};

TEST(HiResTimer, SpanBeyond32BitsIsCutToItsLowBitsAndFailsACheck)
{
    const kxtest::AssertionLog assertions;
    const ScriptedCounter counter({1000, 1000 + 4294967295LL, 1000 + 4294967296LL + 5});
    const KXHiResTimer timer;
    EXPECT_EQ(timer.stop(), 4294967295ul);
    EXPECT_TRUE(assertions.failures().empty());
    EXPECT_EQ(timer.stop(), 5ul);
    EXPECT_EQ(assertions.failures().size(), 1u);
}

TEST(HiResTimer, LongSpansOfAFastCounterAreMeasuredWhole)
{
    // 40 days of a 3 GHz counter: fewer milliseconds than 32 bits hold, more counts than 64 bits hold a thousand
    // times over.
    constexpr LONGLONG kFrequency = 3'000'000'000;
    constexpr LONGLONG kSeconds = 40LL * 24 * 60 * 60;
    const kxtest::AssertionLog assertions;
    const ScriptedCounter counter({7, 7 + kSeconds * kFrequency + kFrequency / 2, 7 + kFrequency * 3 / 1000 - 1},
                                  kFrequency);
    const KXHiResTimer timer;
    EXPECT_EQ(timer.stop(), static_cast<unsigned long>(kSeconds * 1000 + 500));
    EXPECT_EQ(timer.stop(), 2ul) << "rounded down";
    EXPECT_TRUE(assertions.failures().empty());
}

TEST(HiResTimer, FailedCounterReadsFailChecks)
{
    const kxtest::AssertionLog assertions;
    const ScriptedCounter counter({std::nullopt, 250, std::nullopt});
    const KXHiResTimer timer;
    EXPECT_EQ(assertions.failures().size(), 1u);
    EXPECT_EQ(timer.stop(), 250ul) << "measured from the counter's zero";
    EXPECT_EQ(timer.stop(), 0ul);
    EXPECT_EQ(assertions.failures().size(), 2u);
}

} // namespace
