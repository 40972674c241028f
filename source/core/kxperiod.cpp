// Periods of dates and times, and the named date ranges of reports.

#include <kxlib/kxperiod.h>

#include "core/date_math.h"
#include "core/kxassert.h"

namespace KXLib300 {

namespace {

// The first second of the second half day, counted from midnight.
constexpr long kNoon = 12 * kSecondsPerHour;
constexpr long kLastDate = 5373483; // 31 December 9999

struct YearMonthDay
{
    int year, month, day;
};

YearMonthDay split(long date)
{
    YearMonthDay parts = {};
    DateToYearMonthDay(date, parts.year, parts.month, parts.day);
    return parts;
}

// Year 0 reads as year -1, so the year after -1 is 1.
int followingYear(int year)
{
    return year == -1 ? 1 : year + 1;
}

long firstOfMonth(int year, int month)
{
    return YearMonthDayToDate(year, month, 1);
}

// The day before the 1st of the month after `month` (1 to 13, 13 being January of the next year).
long lastBeforeMonth(int year, int month)
{
    if (month > 12)
        return YearMonthDayToDate(followingYear(year), month - 12, 1) - 1;
    return YearMonthDayToDate(year, month, 1) - 1;
}

// The period holds the months first to first + count - 1 of the year.
void monthSpan(int year, int firstMonth, int count, long& first, long& last)
{
    first = firstOfMonth(year, firstMonth);
    last = lastBeforeMonth(year, firstMonth + count);
}

// Relies on the date kinds being consecutive values from DatePeriodDay to DatePeriodYear; a kind
// added outside these ends would be refused.
bool isDateKind(long kind)
{
    return kind >= DatePeriodDay && kind <= DatePeriodYear;
}

bool isTimeKind(long kind)
{
    return kind >= TimePeriodSecond && kind <= TimePeriodHalfDay;
}

// Numbers the periods so that two dates get the same index just when they share a period, and a
// later period gets a higher one. The index serves comparison only and is not a date.
long datePeriodIndex(long date, DatePeriodKind kind)
{
    if (kind == DatePeriodDay)
        return date;
    // The + 2 makes the index step on a Sunday, in line with GetDatePeriod: dates 5 to 11 give 1,
    // and 12 gives 2.
    if (kind == DatePeriodWeek)
        return (date + 2) / 7;
    if (kind == DatePeriodTwoWeeks)
        return (date + 2) / 14;
    const YearMonthDay d = split(date);
    switch (kind) {
    case DatePeriodHalfMonth:
        // There are 24 half months to a year. For 20 March 2024 this is 48576 + 6 - 2 + 1 = 48581,
        // one more than for 15 March.
        return d.year * 24L + d.month * 2 - 2 + (d.day > 15);
    case DatePeriodMonth:
        return d.year * 12L + d.month - 1;
    case DatePeriodQuarter:
        // The comparisons add up to 0 to 3: August passes the first two, so it gets 2, the third
        // quarter.
        return d.year * 4L + (d.month >= 4) + (d.month > 6) + (d.month > 9);
    case DatePeriodHalfYear:
        return d.year * 2L + (d.month >= 7);
    default:
        return d.year;
    }
}

long timePeriodIndex(long time, TimePeriodKind kind)
{
    switch (kind) {
    case TimePeriodMinute:
        return time / kSecondsPerMinute;
    case TimePeriodHour:
        return time / kSecondsPerHour;
    case TimePeriodHalfDay:
        return time >= kNoon;
    default:
        return time;
    }
}

// Compares without subtracting, so that values far apart cannot overflow.
int compare(long a, long b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// DayOfWeek counts from 1 for Sunday, so a Sunday gives itself and a Saturday gives the date six
// days before.
long sundayOfWeek(long date)
{
    return date - DayOfWeek(date) + 1;
}

// Returns TRUE so that the range functions below can fill in both ends and report success in one
// statement.
KXBool setRange(long& first, long& last, long firstValue, long lastValue)
{
    first = firstValue;
    last = lastValue;
    return TRUE;
}

// Day `day` of `month` a year before, 29 February becoming 28 February.
long sameDayYearBefore(const YearMonthDay& d)
{
    const int day = d.month == 2 && d.day == 29 ? 28 : d.day;
    return YearMonthDayToDate(d.year - 1, d.month, day);
}

} // namespace

// Both ends are part of the period. An unknown kind gives NoDate for both.
void GetDatePeriod(long date, DatePeriodKind kind, long& first, long& last)
{
    if (!isDateKind(kind)) {
        first = last = NoDate;
        return;
    }
    if (kind == DatePeriodDay) {
        first = last = date;
        return;
    }
    if (kind == DatePeriodWeek) {
        const int w = DayOfWeek(date);
        first = date - w + 1;
        last = date + 7 - w;
        return;
    }
    if (kind == DatePeriodTwoWeeks) {
        // n is the place of the date in its two weeks, 1 to 14. For date 20 it is 22 % 14 + 1 = 9,
        // so the period runs from 12 to 25. The + 2 must match the one in datePeriodIndex, or the
        // comparisons would disagree with these limits.
        const long n = (date + 2) % 14 + 1;
        first = date - n + 1;
        last = date + 14 - n;
        return;
    }
    const YearMonthDay d = split(date);
    switch (kind) {
    case DatePeriodHalfMonth:
        first = d.day > 15 ? YearMonthDayToDate(d.year, d.month, 16) : firstOfMonth(d.year, d.month);
        // In December the month passed on is 13, which lastBeforeMonth takes as January of the
        // next year.
        last = d.day > 15 ? lastBeforeMonth(d.year, d.month + 1) : YearMonthDayToDate(d.year, d.month, 15);
        return;
    case DatePeriodMonth:
        return monthSpan(d.year, d.month, 1, first, last);
    case DatePeriodQuarter:
        // The integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, so
        // the span is July to September.
        return monthSpan(d.year, (d.month - 1) / 3 * 3 + 1, 3, first, last);
    case DatePeriodHalfYear:
        return monthSpan(d.year, d.month >= 7 ? 7 : 1, 6, first, last);
    default:
        return monthSpan(d.year, 1, 12, first, last);
    }
}

void GetTimePeriod(long time, TimePeriodKind kind, long& first, long& last)
{
    KX_ASSERT(isTimeKind(kind));
    switch (kind) {
    case TimePeriodMinute:
        // Cutting off the remainder gives the start: second 125 lies in the minute from 120 to
        // 179.
        first = time - time % kSecondsPerMinute;
        last = first + kSecondsPerMinute - 1;
        return;
    case TimePeriodHour:
        first = time - time % kSecondsPerHour;
        last = first + kSecondsPerHour - 1;
        return;
    case TimePeriodHalfDay:
        first = time >= kNoon ? kNoon : 0;
        last = first + kNoon - 1;
        return;
    default:
        first = last = time;
    }
}

// The result is -1, 0 or 1. A kind that is no date kind also gives 0, the same as two dates in one
// period.
int CompareDatePeriods(long date1, long date2, DatePeriodKind kind)
{
    if (!KX_VERIFY(isDateKind(kind)))
        return 0;
    return compare(datePeriodIndex(date1, kind), datePeriodIndex(date2, kind));
}

int CompareTimePeriods(long time1, long time2, TimePeriodKind kind)
{
    if (!KX_VERIFY(isTimeKind(kind)))
        return 0;
    return compare(timePeriodIndex(time1, kind), timePeriodIndex(time2, kind));
}

int CompareDateTimePeriods(const DateTime& dateTime1, const DateTime& dateTime2, DateTimePeriodKind kind)
{
    if (isDateKind(kind))
        return CompareDatePeriods(dateTime1.date, dateTime2.date, static_cast<DatePeriodKind>(kind));
    // Time kinds are stored in DateTimePeriodKind with DateTimePeriodSecond added; taking it off
    // gives the TimePeriodKind value.
    if (!KX_VERIFY(isTimeKind(kind - DateTimePeriodSecond)))
        return 0;
    // The days decide first, because time indexes start again each day: 09:00 today and 09:00
    // tomorrow have the same hour index.
    if (const int days = compare(dateTime1.date, dateTime2.date); days != 0)
        return days;
    return CompareTimePeriods(dateTime1.time, dateTime2.time, static_cast<TimePeriodKind>(kind - DateTimePeriodSecond));
}

// A kind that is no date kind falls back to the day, as ConvertToTimePeriodKind falls back to the
// second.
DatePeriodKind ConvertToDatePeriodKind(DateTimePeriodKind kind)
{
    return KX_VERIFY(isDateKind(kind)) ? static_cast<DatePeriodKind>(kind) : DatePeriodDay;
}

TimePeriodKind ConvertToTimePeriodKind(DateTimePeriodKind kind)
{
    const long timeKind = kind - DateTimePeriodSecond;
    return KX_VERIFY(isTimeKind(timeKind)) ? static_cast<TimePeriodKind>(timeKind) : TimePeriodSecond;
}

KXBool MonthToDate(long date, long& first, long& last)
{
    const YearMonthDay d = split(date);
    return setRange(first, last, firstOfMonth(d.year, d.month), date);
}

KXBool YearToDate(long date, long& first, long& last)
{
    return setRange(first, last, firstOfMonth(split(date).year, 1), date);
}

KXBool WeekToDateFromSun(long date, long& first, long& last)
{
    return setRange(first, last, sundayOfWeek(date), date);
}

KXBool Last7Days(long date, long& first, long& last)
{
    // The date itself counts as one of the seven days.
    return setRange(first, last, date - 6, date);
}

KXBool Last4WeeksToSun(long date, long& first, long& last)
{
    const long sunday = sundayOfWeek(date);
    // The 28 days run from a Monday to the Sunday that opens the week of `date`; on a Sunday they
    // end on the date itself.
    return setRange(first, last, sunday - 27, sunday);
}

KXBool LastFullWeek(long date, long& first, long& last)
{
    const long sunday = sundayOfWeek(date);
    // From Sunday to Saturday of the week before, so no day of the current week is included.
    return setRange(first, last, sunday - 7, sunday - 1);
}

KXBool LastFullMonth(long date, long& first, long& last)
{
    const YearMonthDay d = split(date);
    const long previous = d.month == 1 ? firstOfMonth(d.year - 1, 12) : firstOfMonth(d.year, d.month - 1);
    // Taking the day number off a date gives the last day of the month before: 10 March less 10
    // days is the last of February, whatever its length.
    return setRange(first, last, previous, date - d.day);
}

KXBool LastYearMTD(long date, long& first, long& last)
{
    const YearMonthDay d = split(date);
    // The span ends on the same day a year earlier, so that it can be compared with MonthToDate;
    // 29 February ends on the 28th.
    return setRange(first, last, firstOfMonth(d.year - 1, d.month), sameDayYearBefore(d));
}

KXBool LastYearYTD(long date, long& first, long& last)
{
    const YearMonthDay d = split(date);
    return setRange(first, last, firstOfMonth(d.year - 1, 1), sameDayYearBefore(d));
}

KXBool AllDatesToToday(long date, long& first, long& last)
{
    return setRange(first, last, 0, date);
}

KXBool AllDatesToYesterday(long date, long& first, long& last)
{
    return setRange(first, last, 0, date - 1);
}

KXBool AllDatesFromToday(long date, long& first, long& last)
{
    return setRange(first, last, date, kLastDate);
}

KXBool AllDatesFromTomorrow(long date, long& first, long& last)
{
    return setRange(first, last, date + 1, kLastDate);
}

// The aged ranges join without gap or overlap: this one ends 30 days back, the next begins 31 days
// back, and Over90Days takes what is 91 days old or older.
KXBool Aged0To30Days(long date, long& first, long& last)
{
    return setRange(first, last, date - 30, date);
}

KXBool Aged31To60Days(long date, long& first, long& last)
{
    return setRange(first, last, date - 60, date - 31);
}

KXBool Aged61To90Days(long date, long& first, long& last)
{
    return setRange(first, last, date - 90, date - 61);
}

KXBool Over90Days(long date, long& first, long& last)
{
    return setRange(first, last, 0, date - 91);
}

// The coming ranges join in the same way, at 30, 60 and 90 days ahead, up to 365.
KXBool Next30Days(long date, long& first, long& last)
{
    return setRange(first, last, date, date + 30);
}

KXBool Next31To60Days(long date, long& first, long& last)
{
    return setRange(first, last, date + 31, date + 60);
}

KXBool Next61To90Days(long date, long& first, long& last)
{
    return setRange(first, last, date + 61, date + 90);
}

KXBool Next91To365Days(long date, long& first, long& last)
{
    return setRange(first, last, date + 91, date + 365);
}

// Of the date only the year matters in the calendar ranges, so the quarter or half year may lie
// before, around or after the date.
KXBool Calendar1stQtr(long date, long& first, long& last)
{
    monthSpan(split(date).year, 1, 3, first, last);
    return TRUE;
}

KXBool Calendar2ndQtr(long date, long& first, long& last)
{
    monthSpan(split(date).year, 4, 3, first, last);
    return TRUE;
}

KXBool Calendar3rdQtr(long date, long& first, long& last)
{
    monthSpan(split(date).year, 7, 3, first, last);
    return TRUE;
}

KXBool Calendar4thQtr(long date, long& first, long& last)
{
    // First month plus count is 13 here, so the last day is found from 1 January of the following
    // year.
    monthSpan(split(date).year, 10, 3, first, last);
    return TRUE;
}

KXBool Calendar1stHalf(long date, long& first, long& last)
{
    monthSpan(split(date).year, 1, 6, first, last);
    return TRUE;
}

KXBool Calendar2ndHalf(long date, long& first, long& last)
{
    monthSpan(split(date).year, 7, 6, first, last);
    return TRUE;
}

} // namespace KXLib300
