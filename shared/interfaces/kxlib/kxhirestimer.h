// A stopwatch in milliseconds.
#pragma once

#include <kxlib/kxobject.h>

namespace KXLib300 {

/// Measures wall-clock time with the system's performance counter, or with the runtime's processor clock where
/// there is none. One thread uses it at a time.
class KXLIB_API KXHiResTimer : public KXObject
{
    DECLARE_DYNAMIC(KXHiResTimer)

    /// Starts at once.
    KXHiResTimer();
    ~KXHiResTimer() override = default;

    void start();
    /// The milliseconds since the last start. The watch keeps running.
    unsigned long stop();

private:
    /// Counts per second; 0 without a performance counter.
    __int64 m_frequency = 0;
    __int64 startTime = 0;
};

} // namespace KXLib300
