// Date-times, their arithmetic in fractional days, the 1900 serial form and OLE dates.

#include <kxlib/kxdate.h>
#include <kxlib/kxstrutil.h>

#include "core/date_math.h"
#include "core/kxassert.h"

namespace KXLib300 {

namespace {

// 31 December 1899, serial 0 of the 1900 date system.
constexpr long kSerialZeroDate = 2415019;
// Serial 60 is 29 February 1900, which the 1900 date system counts though it never was.
constexpr long kPhantomLeapDaySerial = 60;
// 30 December 1899, day 0 of OLE dates.
constexpr int kOleZeroYear = 1899;
constexpr int kOleZeroMonth = 12;
constexpr int kOleZeroDay = 30;

struct Moment
{
    int year, month, day, hour, minute, second;
};

// The system's conversion takes some days that do not exist, and cannot represent every year: an OLE date counts
// only when it splits back into the parts it was made of.
COleDateTime checkedOleDate(const Moment& moment)
{
    COleDateTime oleDate(moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second);
    SYSTEMTIME back;
    if (oleDate.GetStatus() == COleDateTime::valid &&
        (!oleDate.GetAsSystemTime(back) || back.wYear != moment.year || back.wMonth != moment.month ||
         back.wDay != moment.day || back.wHour != moment.hour || back.wMinute != moment.minute ||
         back.wSecond != moment.second))
        oleDate.SetStatus(COleDateTime::invalid);
    return oleDate;
}

Moment momentOf(long date, long time)
{
    Moment moment = {};
    DateToYearMonthDay(date, moment.year, moment.month, moment.day);
    TimeToHourMinuteSecond(time, moment.hour, moment.minute, moment.second);
    return moment;
}

// A date can be marked valid and still lie outside the range that the system can split.
bool splitOleDate(const COleDateTime& oleDate, SYSTEMTIME& parts)
{
    return oleDate.GetStatus() == COleDateTime::valid && oleDate.GetAsSystemTime(parts);
}

} // namespace

void DateTime::normalize()
{
    if (time >= 0 && time < SecondsPerDay)
        return;
    if (time >= SecondsPerDay) {
        date += time / SecondsPerDay;
        time %= SecondsPerDay;
        return;
    }
    // Written so that even the smallest time has no overflow.
    const long before = -(time + 1);
    date -= before / SecondsPerDay + 1;
    time = SecondsPerDay - 1 - before % SecondsPerDay;
}

void DateTime::NumberToNDaysNSeconds(double days, long& nDays, long& nSeconds)
{
    nDays = static_cast<long>(days);
    // Truncated, not rounded: stored sums of date-times rest on it.
    nSeconds = static_cast<long>(NormalizeNumber(days - nDays) * SecondsPerDay);
}

double DateTime::NDaysNSecondsToNumber(long nDays, long nSeconds)
{
    return nDays + static_cast<double>(nSeconds) / SecondsPerDay;
}

DateTime operator+(const DateTime& dateTime, double days)
{
    long nDays = 0;
    long nSeconds = 0;
    DateTime::NumberToNDaysNSeconds(days, nDays, nSeconds);
    DateTime sum(dateTime.date + nDays, dateTime.time + nSeconds);
    sum.normalize();
    return sum;
}

double operator-(const DateTime& later, const DateTime& earlier)
{
    return DateTime::NDaysNSecondsToNumber(later.date, later.time) -
           DateTime::NDaysNSecondsToNumber(earlier.date, earlier.time);
}

double DateTo1900Format(long date)
{
    const long serial = date - kSerialZeroDate;
    return static_cast<double>(serial >= kPhantomLeapDaySerial ? serial + 1 : serial);
}

double TimeTo1900Format(long time)
{
    KX_ASSERT(time <= SecondsPerDay);
    return static_cast<double>(time) / SecondsPerDay;
}

double DateTimeTo1900Format(const DateTime& dateTime)
{
    if (dateTime.IsNullDateTime())
        return 1;
    const double serial = DateTo1900Format(dateTime.date);
    const double fraction = TimeTo1900Format(dateTime.time);
    return serial < 0 ? serial - fraction : serial + fraction;
}

long COleToDate(const COleDateTime& oleDate)
{
    SYSTEMTIME parts;
    if (!splitOleDate(oleDate, parts))
        return NoDate;
    return YearMonthDayToDate(parts.wYear, parts.wMonth, parts.wDay);
}

long COleToTime(const COleDateTime& oleDate)
{
    SYSTEMTIME parts;
    if (!splitOleDate(oleDate, parts))
        return NoTime;
    return HourMinuteSecondToTime(parts.wHour, parts.wMinute, parts.wSecond);
}

DateTime COleToDateTime(const COleDateTime& oleDate)
{
    SYSTEMTIME parts;
    if (!splitOleDate(oleDate, parts))
        return DateTime();
    return DateTime(YearMonthDayToDate(parts.wYear, parts.wMonth, parts.wDay),
                    HourMinuteSecondToTime(parts.wHour, parts.wMinute, parts.wSecond));
}

COleDateTime DateToCOle(long date)
{
    return checkedOleDate(momentOf(date, 0));
}

COleDateTime TimeToCOle(long time)
{
    Moment moment = momentOf(0, time);
    moment.year = kOleZeroYear;
    moment.month = kOleZeroMonth;
    moment.day = kOleZeroDay;
    return checkedOleDate(moment);
}

COleDateTime DateTimeToCOle(const DateTime& dateTime)
{
    return checkedOleDate(momentOf(dateTime.date, dateTime.time));
}

} // namespace KXLib300
