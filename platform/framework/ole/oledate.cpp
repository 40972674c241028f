/*
 * Checks calendar parts, converts them to an OLE date through the system's variant-time functions,
 * and splits such a date into parts again. Both constructors go through SetDateTime, which stores
 * the date and its status together; the getters for single parts go through part and
 * GetAsSystemTime, which read them. A failed conversion is not thrown but kept as the invalid
 * status, and a getter then returns kError.
 */
#include <kxframe/oledate.h>

namespace {

// OLE dates cover these years; the system's own conversion refuses the others.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes kDays; partsValid tests it before calling this.
// February has 29 days in 2000, which 400 divides, but 28 in 1900.
int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// The system accepts some days that do not exist (Wine takes 30 February), so the parts are checked here first.
bool partsValid(int year, int month, int day, int hour, int minute, int second)
{
    return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59;
}

} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Resetting first means that either failing return below leaves a zero date marked invalid,
    // not the former value.
    m_dt = 0;
    m_status = invalid;
    if (!partsValid(year, month, day, hour, minute, second))
        return 1;
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    DATE date = 0;
    if (!::SystemTimeToVariantTime(&time, &date))
        return 1;
    m_dt = date;
    m_status = valid;
    return 0;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    SYSTEMTIME split = {};
    if (m_status != valid || !::VariantTimeToSystemTime(m_dt, &split))
        return FALSE;
    // Copied only on success, so a failed call leaves the caller's structure as it was.
    time = split;
    return TRUE;
}

int COleDateTime::part(WORD SYSTEMTIME::* field) const
{
    SYSTEMTIME time;
    return GetAsSystemTime(time) ? time.*field : kError;
}

int COleDateTime::GetYear() const
{
    return part(&SYSTEMTIME::wYear);
}

int COleDateTime::GetMonth() const
{
    return part(&SYSTEMTIME::wMonth);
}

int COleDateTime::GetDay() const
{
    return part(&SYSTEMTIME::wDay);
}

int COleDateTime::GetHour() const
{
    return part(&SYSTEMTIME::wHour);
}

int COleDateTime::GetMinute() const
{
    return part(&SYSTEMTIME::wMinute);
}

int COleDateTime::GetSecond() const
{
    return part(&SYSTEMTIME::wSecond);
}
