// Periods that reports group records by, and the named date ranges that they select records with.
// All work on the day numbers and times of <kxlib/kxdate.h>, hold no state and may be called from any thread.
#pragma once

#include <kxlib/kxdate.h>

namespace KXLib300 {

enum DatePeriodKind : int
{
    DatePeriodDay = 0,
    DatePeriodWeek = 1,      ///< Sunday to Saturday
    DatePeriodTwoWeeks = 2,  ///< blocks of 14 days, counted like weeks
    DatePeriodHalfMonth = 3, ///< the 1st to the 15th, the 16th to the last
    DatePeriodMonth = 4,
    DatePeriodQuarter = 5,
    DatePeriodHalfYear = 6,
    DatePeriodYear = 7,
};

enum TimePeriodKind : int
{
    TimePeriodSecond = 0,
    TimePeriodMinute = 1,
    TimePeriodHour = 2,
    TimePeriodHalfDay = 3, ///< before noon, from noon
};

/// 0 to 7 are the date period kinds, 8 to 11 the time period kinds.
enum DateTimePeriodKind : int
{
    DateTimePeriodDay = 0,
    DateTimePeriodWeek = 1,
    DateTimePeriodTwoWeeks = 2,
    DateTimePeriodHalfMonth = 3,
    DateTimePeriodMonth = 4,
    DateTimePeriodQuarter = 5,
    DateTimePeriodHalfYear = 6,
    DateTimePeriodYear = 7,
    DateTimePeriodSecond = 8,
    DateTimePeriodMinute = 9,
    DateTimePeriodHour = 10,
    DateTimePeriodHalfDay = 11,
};

/// The first and last date of the period that holds `date`; -1 and -1 for an unknown kind.
KXLIB_API void GetDatePeriod(long date, DatePeriodKind kind, long& first, long& last);
/// The first and last second of the period that holds `time`. An unknown kind is reported and taken as seconds.
KXLIB_API void GetTimePeriod(long time, TimePeriodKind kind, long& first, long& last);

/// -1, 0 or 1 as the first value's period lies before, on or after the second's. An unknown kind is reported and
/// gives 0.
KXLIB_API int CompareDatePeriods(long date1, long date2, DatePeriodKind kind);
KXLIB_API int CompareTimePeriods(long time1, long time2, TimePeriodKind kind);
/// The time kinds compare the days first, and the times only on the same day.
KXLIB_API int CompareDateTimePeriods(const DateTime& dateTime1, const DateTime& dateTime2, DateTimePeriodKind kind);

/// A kind of the other family, or an unknown one, is reported and gives 0.
KXLIB_API DatePeriodKind ConvertToDatePeriodKind(DateTimePeriodKind kind);
KXLIB_API TimePeriodKind ConvertToTimePeriodKind(DateTimePeriodKind kind);

// Named ranges, relative to a reference date (normally GetTodayDate()). Each sets the first and the last date, both
// inclusive, and returns TRUE. The week begins on Sunday. An end that would fall before 1 January -4713 is -1.
KXLIB_API KXBool MonthToDate(long date, long& first, long& last);
KXLIB_API KXBool YearToDate(long date, long& first, long& last);
KXLIB_API KXBool WeekToDateFromSun(long date, long& first, long& last);
KXLIB_API KXBool Last7Days(long date, long& first, long& last);
/// Four weeks back from this week's Sunday, to that Sunday.
KXLIB_API KXBool Last4WeeksToSun(long date, long& first, long& last);
KXLIB_API KXBool LastFullWeek(long date, long& first, long& last);
KXLIB_API KXBool LastFullMonth(long date, long& first, long& last);
/// The same stretch of a year earlier; 29 February ends on 28 February.
KXLIB_API KXBool LastYearMTD(long date, long& first, long& last);
KXLIB_API KXBool LastYearYTD(long date, long& first, long& last);
KXLIB_API KXBool AllDatesToToday(long date, long& first, long& last);
KXLIB_API KXBool AllDatesToYesterday(long date, long& first, long& last);
/// To 31 December 9999.
KXLIB_API KXBool AllDatesFromToday(long date, long& first, long& last);
KXLIB_API KXBool AllDatesFromTomorrow(long date, long& first, long& last);
KXLIB_API KXBool Aged0To30Days(long date, long& first, long& last);
KXLIB_API KXBool Aged31To60Days(long date, long& first, long& last);
KXLIB_API KXBool Aged61To90Days(long date, long& first, long& last);
KXLIB_API KXBool Over90Days(long date, long& first, long& last);
KXLIB_API KXBool Next30Days(long date, long& first, long& last);
KXLIB_API KXBool Next31To60Days(long date, long& first, long& last);
KXLIB_API KXBool Next61To90Days(long date, long& first, long& last);
KXLIB_API KXBool Next91To365Days(long date, long& first, long& last);
/// The quarters and halves of the reference date's year.
KXLIB_API KXBool Calendar1stQtr(long date, long& first, long& last);
KXLIB_API KXBool Calendar2ndQtr(long date, long& first, long& last);
KXLIB_API KXBool Calendar3rdQtr(long date, long& first, long& last);
KXLIB_API KXBool Calendar4thQtr(long date, long& first, long& last);
KXLIB_API KXBool Calendar1stHalf(long date, long& first, long& last);
KXLIB_API KXBool Calendar2ndHalf(long date, long& first, long& last);

} // namespace KXLib300
