// Dates as day numbers, times as seconds since midnight, and the pair of both.
//
// A date number counts days: from 1 January of year 1 on it is the Julian day number minus 1 (1 January 2000 is
// 2451544), and 1 January of year -4713 is 0. The calendar is Julian up to 4 October 1582 and Gregorian from
// 15 October 1582; the ten days between are accepted and read as 15 to 24 October. Years before year 1 are numbered
// -1, -2, ... and such a year is a leap year when its number divides by 4. Year 0 is accepted and gives the dates of
// year -1, which stored files may rely on. -1 stands for no date, and for an invalid input.
//
// A time counts seconds since midnight, 0 to 86399; -1 stands for no time.
//
// All functions are free of shared state and may be called from any thread.
#pragma once

#include <kxframe/oledate.h>
#include <kxlib/kxdefs.h>

#include <compare>

namespace KXLib300 {

inline constexpr long NoDate = -1;
inline constexpr long NoTime = -1;
inline constexpr long SecondsPerDay = 86400;
/// 1 January -4713, the first day that has a number.
inline constexpr int FirstYear = -4713;

/// Days of the week as DayOfWeek gives them.
enum KXWeekday : int
{
    Sunday = 1,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

/// `month` is 1 to 12. February has 29 days only in a leap year by the rule of that year: Julian before 1582,
/// Gregorian from 1582 on. -1 for a year below -4713, a month outside 1 to 12, or a day outside the month, and for a
/// day so late (in the year 5874898) that its number does not fit 32 bits.
KXLIB_API long YearMonthDayToDate(int year, int month, int day);
/// The inverse of YearMonthDayToDate for every number it gives.
KXLIB_API void DateToYearMonthDay(long date, int& year, int& month, int& day);

/// -1 when the hour is above 23 or the minute or the second above 59.
KXLIB_API long HourMinuteSecondToTime(int hour, int minute, int second);
KXLIB_API void TimeToHourMinuteSecond(long time, int& hour, int& minute, int& second);
KXLIB_API void TimeToHours(long time, int& hours);
/// Whole minutes since midnight, not the minute of the hour.
KXLIB_API void TimeToMinutes(long time, int& minutes);
/// Brings a time into 0 to 86399 by whole days.
KXLIB_API long NormalizeTime(long time);

/// These apply the Gregorian rule to every year, unlike YearMonthDayToDate.
KXLIB_API KXBool IsLeapYear(int year);
KXLIB_API int NDaysInYear(int year);
/// `monthIndex` is 0 for January to 11 for December; any other is reported as a failed check and gives 0.
KXLIB_API int NDaysInMonth(int year, int monthIndex);

/// 1 for Sunday to 7 for Saturday.
KXLIB_API int DayOfWeek(long date);
/// Weeks start on Sunday: week = (date + 2) / 7.
KXLIB_API void DateToWeek(long date, long& week, int& dayOfWeek);
KXLIB_API void DateToWeek(long date, long& week);

/// From the local clock at the moment of the call.
KXLIB_API void GetTodayYearMonthDay(int& year, int& month, int& day);
KXLIB_API long GetTodayDate();
KXLIB_API long GetThisTime();

/// A date and a time of day. Created without arguments it is null, (-1, -1).
struct KXLIB_API DateTime
{
    long date = NoDate;
    long time = NoTime;

    DateTime() = default;
    DateTime(long date, long time) : date(date), time(time) {}

    friend bool operator==(const DateTime&, const DateTime&) = default;
    /// By date, then by time.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

    KXBool IsNullDateTime() const { return date == NoDate && time == NoTime; }
    /// Moves whole days between time and date, so that the time lies in 0 to 86399.
    void normalize();

    /// Splits fractional days (0.5 is 12 hours) into whole days, toward zero, and seconds. The fraction is first
    /// rounded to 15 significant digits, so that 1/86400 gives one second; the seconds are then truncated toward zero,
    /// and are negative for a negative value.
    static void NumberToNDaysNSeconds(double days, long& nDays, long& nSeconds);
    static double NDaysNSecondsToNumber(long nDays, long nSeconds);
};

/// Adds fractional days, then normalises.
KXLIB_API DateTime operator+(const DateTime& dateTime, double days);
/// The difference in fractional days.
KXLIB_API double operator-(const DateTime& later, const DateTime& earlier);

/// The 1900 date system of spreadsheets: serial 1 is 1 January 1900, and a 29 February 1900 that never was is counted,
/// so every serial from 1 March 1900 on is one above the plain count of days. Stored sheets rest on that day.
KXLIB_API double DateTo1900Format(long date);
/// The time as a fraction of a day.
KXLIB_API double TimeTo1900Format(long time);
/// 1 for the null date-time. Before 31 December 1899 the time's fraction is subtracted from the negative serial.
KXLIB_API double DateTimeTo1900Format(const DateTime& dateTime);

/// -1, or the null date-time, for an OLE date that is not valid.
KXLIB_API long COleToDate(const COleDateTime& oleDate);
KXLIB_API long COleToTime(const COleDateTime& oleDate);
KXLIB_API DateTime COleToDateTime(const COleDateTime& oleDate);
/// The result is marked invalid when the system cannot represent it, or when it does not read back as the same
/// year, month, day, hour, minute and second.
KXLIB_API COleDateTime DateToCOle(long date);
/// On the OLE zero date, 30 December 1899.
KXLIB_API COleDateTime TimeToCOle(long time);
KXLIB_API COleDateTime DateTimeToCOle(const DateTime& dateTime);

} // namespace KXLib300
