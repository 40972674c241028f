// A stopwatch in milliseconds.
#pragma once

#include <kxlib/kxobject.h>

namespace KXLib300 {

/// Measures wall-clock time with the system's performance counter, or with the C runtime's clock() on a system
/// without one. It starts when it is made. One thread at a time.
class KXLIB_API KXHiResTimer : public KXObject
{
    DECLARE_DYNAMIC(KXHiResTimer)

    KXHiResTimer();
    ~KXHiResTimer() override;

    /// Starts again from now. When the counter cannot be read (a failed check), from the counter's zero.
    void start();
    /// The milliseconds since the last start, rounded down; the watch keeps running. A span beyond 32 bits is a
    /// failed check, and only its low 32 bits are returned. 0 when the counter cannot be read.
    unsigned long stop() const;

private:
    /// Counts per second; 0 without a performance counter.
    LONGLONG m_frequency = 0;
    /// A counter value, or a clock() value in the low 32 bits.
    LONGLONG startTime = 0;
};

} // namespace KXLib300
