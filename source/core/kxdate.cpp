// The day-number calendar and the times of day.
//
// The conversions are the classic ones for Julian day numbers, in double precision with truncation toward zero.
// Their numbers are stored in documents, so they are kept exactly, odd corners (year 0) included. The sums are taken
// in 64 bits, so that a year or a date far outside the calendar gives a number, or no date, rather than an overflow.

#include <kxlib/kxdate.h>

#include "core/date_math.h"
#include "core/kxassert.h"

#include <climits>

namespace KXLib300 {

namespace {

// The Julian day number of 15 October 1582 is 2299161; its date number is one less.
constexpr long kFirstGregorianDay = 2299161;
// 15 October 1582 as the sum month × 100 + year × 10000 + day that the conversion compares.
constexpr long kGregorianReform = 15821015;
// The Gregorian rule applies to the validation from this year on, the Julian rule before it.
constexpr int kGregorianYear = 1582;

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isJulianLeapYear(int year)
{
    return year % 4 == 0;
}

int lengthOfMonth(int year, int month)
{
    if (month != 2)
        return kDaysInMonth[month - 1];
    const bool leap = year < kGregorianYear ? isJulianLeapYear(year) : IsLeapYear(year) != FALSE;
    return leap ? 29 : 28;
}

long long truncated(double value)
{
    return static_cast<long long>(value);
}

} // namespace

long YearMonthDayToDate(int year, int month, int day)
{
    if (year < FirstYear || month < 1 || month > 12 || day < 1 || day > lengthOfMonth(year, month))
        return NoDate;
    long long y = year < 0 ? year + 1 : year;
    long long m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    long long g = 0;
    if (m * 100 + y * 10000 + day >= kGregorianReform) {
        const long long h = truncated(static_cast<double>(y) / 100.0);
        g = h / 4 - h + 2;
    }
    const long long date =
        day + g + truncated(static_cast<double>(y) * 365.25) + truncated((m + 1) * 30.6001) + 1720994;
    // Late in the year 5874898 the numbers stop fitting.
    return date <= LONG_MAX ? static_cast<long>(date) : NoDate;
}

void DateToYearMonthDay(long date, int& year, int& month, int& day)
{
    long long b = date + 1LL;
    if (b >= kFirstGregorianDay) {
        const long long c = truncated((static_cast<double>(b) - 1867216.25) / 36524.25);
        b = b + 1 + c - c / 4;
    }
    b += b > 1721423 ? 1524 : 1158;
    const long long c = truncated((static_cast<double>(b) - 122.1) / 365.25);
    const long long d = truncated(static_cast<double>(c) * 365.25);
    const long long e = truncated(static_cast<double>(b - d) / 30.6001);
    day = static_cast<int>(b - d - truncated(e * 30.6001));
    month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
}

long HourMinuteSecondToTime(int hour, int minute, int second)
{
    if (hour > 23 || minute > 59 || second > 59)
        return NoTime;
    return hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
}

void TimeToHourMinuteSecond(long time, int& hour, int& minute, int& second)
{
    hour = static_cast<int>(time / kSecondsPerHour);
    minute = static_cast<int>((time - hour * kSecondsPerHour) / kSecondsPerMinute);
    second = static_cast<int>(time % kSecondsPerMinute);
}

void TimeToHours(long time, int& hours)
{
    hours = static_cast<int>(time / kSecondsPerHour);
}

void TimeToMinutes(long time, int& minutes)
{
    minutes = static_cast<int>(time / kSecondsPerMinute);
}

long NormalizeTime(long time)
{
    // In 64 bits, where the smallest time has an absolute value too.
    const long long wide = time;
    const long remainder = static_cast<long>((wide < 0 ? -wide : wide) % SecondsPerDay);
    return time < 0 && remainder != 0 ? SecondsPerDay - remainder : remainder;
}

KXBool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int NDaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

int NDaysInMonth(int year, int monthIndex)
{
    if (!KX_VERIFY(monthIndex >= 0 && monthIndex < 12))
        return 0;
    return monthIndex == 1 && IsLeapYear(year) ? 29 : kDaysInMonth[monthIndex];
}

int DayOfWeek(long date)
{
    return static_cast<int>((date + 2) % 7 + 1);
}

void DateToWeek(long date, long& week, int& dayOfWeek)
{
    week = (date + 2) / 7;
    dayOfWeek = DayOfWeek(date);
}

void DateToWeek(long date, long& week)
{
    week = (date + 2) / 7;
}

void GetTodayYearMonthDay(int& year, int& month, int& day)
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
}

long GetTodayDate()
{
    int year, month, day;
    GetTodayYearMonthDay(year, month, day);
    return YearMonthDayToDate(year, month, day);
}

long GetThisTime()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return HourMinuteSecondToTime(now.wHour, now.wMinute, now.wSecond);
}

} // namespace KXLib300
