// The stopwatch of the diagnostic log.
#include <kxlib/kxhirestimer.h>

#include "core/kxassert.h"

#include <ctime>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXHiResTimer, KXObject)

namespace {
constexpr __int64 kMillisecondsPerSecond = 1000;
}

KXHiResTimer::KXHiResTimer()
{
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency))
        m_frequency = frequency.QuadPart;
    start();
}

void KXHiResTimer::start()
{
    if (!m_frequency) {
        startTime = static_cast<unsigned long>(clock());
        return;
    }
    LARGE_INTEGER now;
    startTime = KX_VERIFY(QueryPerformanceCounter(&now)) ? now.QuadPart : 0;
}

unsigned long KXHiResTimer::stop()
{
    if (!m_frequency) {
        const auto elapsed = static_cast<unsigned long>(clock()) - static_cast<unsigned long>(startTime);
        return static_cast<unsigned long>(elapsed * kMillisecondsPerSecond / CLOCKS_PER_SEC);
    }
    LARGE_INTEGER now;
    if (!KX_VERIFY(QueryPerformanceCounter(&now)))
        return 0;
    const __int64 milliseconds = (now.QuadPart - startTime) * kMillisecondsPerSecond / m_frequency;
    KX_ASSERT(milliseconds >= 0 && milliseconds <= 0xFFFFFFFFLL);
    return static_cast<unsigned long>(milliseconds);
}

} // namespace KXLib300
