// A stopwatch in milliseconds.
#include <kxlib/kxtimer.h>

#include "core/kxassert.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace KXLib300 {
namespace {

constexpr LONGLONG kMaxInt32u = std::numeric_limits<std::uint32_t>::max();
constexpr LONGLONG kMillisecondsPerSecond = 1000;

} // namespace

IMPLEMENT_DYNAMIC(KXHiResTimer, KXObject)

KXHiResTimer::KXHiResTimer()
{
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
        m_frequency = frequency.QuadPart;
    start();
}

KXHiResTimer::~KXHiResTimer() = default;

void KXHiResTimer::start()
{
    if (m_frequency == 0) {
        startTime = static_cast<std::uint32_t>(clock());
        return;
    }
    LARGE_INTEGER now{};
    startTime = KX_VERIFY(QueryPerformanceCounter(&now)) ? now.QuadPart : 0;
}

unsigned long KXHiResTimer::stop() const
{
    if (m_frequency == 0) {
        // The clock's 32 bits wrap, and the difference with them; its ticks are scaled in 64 bits, which do not.
        const std::uint32_t ticks = static_cast<std::uint32_t>(clock()) - static_cast<std::uint32_t>(startTime);
        return static_cast<unsigned long>(ticks * kMillisecondsPerSecond / CLOCKS_PER_SEC);
    }
    LARGE_INTEGER now{};
    if (!KX_VERIFY(QueryPerformanceCounter(&now)))
        return 0;
    // Whole seconds and the rest apart: the span times 1000 would overflow 64 bits within weeks on a counter of a
    // few gigahertz, long before the milliseconds leave 32 bits. The result is the same truncated quotient.
    const LONGLONG span = now.QuadPart - startTime;
    const LONGLONG milliseconds =
        span / m_frequency * kMillisecondsPerSecond + span % m_frequency * kMillisecondsPerSecond / m_frequency;
    KX_ASSERT(milliseconds <= kMaxInt32u);
    return static_cast<unsigned long>(static_cast<std::uint32_t>(milliseconds));
}

} // namespace KXLib300
