// The stopwatch that times the diagnostic log's events.
#include "support/host.h"

#include <kxlib/kxtimer.h>

namespace {

using namespace KXLib300;

/// Waits, without sleeping, until the system's clock has moved on by `milliseconds`.
void spinFor(ULONGLONG milliseconds)
{
    const ULONGLONG until = GetTickCount64() + milliseconds;
    while (GetTickCount64() < until)
        YieldProcessor();
}

TEST(DiagnosticStopwatch, MeasuresFromItsLastStartAndKeepsRunning)
{
    KXHiResTimer watch;
    EXPECT_LT(watch.stop(), 20UL);

    spinFor(100);
    const unsigned long first = watch.stop();
    EXPECT_GE(first, 95UL);
    EXPECT_LT(first, 400UL);
    spinFor(50);
    EXPECT_GE(watch.stop(), first + 45) << "a stop does not restart it";

    watch.start();
    EXPECT_LT(watch.stop(), 20UL);
}

} // namespace
