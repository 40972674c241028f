// Date arithmetic that the library uses but does not export.
#pragma once

#include <kxlib/kxdate.h>
#include <kxlib/kxperiod.h>

namespace KXLib300 {

/// A time of day counts seconds since midnight.
inline constexpr long kSecondsPerMinute = 60;
inline constexpr long kSecondsPerHour = 60 * kSecondsPerMinute;

inline DateTime operator-(const DateTime& dateTime, double days)
{
    return dateTime + -days;
}

inline bool IsSameDatePeriod(long date1, long date2, DatePeriodKind kind)
{
    return CompareDatePeriods(date1, date2, kind) == 0;
}

/// The period of `date1` lies before that of `date2`.
inline bool IsEarlierDatePeriod(long date1, long date2, DatePeriodKind kind)
{
    return CompareDatePeriods(date1, date2, kind) == -1;
}

} // namespace KXLib300
