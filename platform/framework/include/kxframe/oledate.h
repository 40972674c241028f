// The framework's OLE date: a DATE (days since 30 December 1899, the fraction being the time of day) with a status.
#pragma once

#include <kxframe/win32.h>

/// A value type: copies are independent, and any thread may use its own. A date that cannot be set is left invalid,
/// and never throws.
class KXFRAME_API COleDateTime
{
public:
    enum DateTimeStatus
    {
        error = -1,
        valid = 0,
        invalid = 1,
        null = 2
    };

    /// The getters' answer for a date that is not valid.
    static constexpr int kError = -1;

    /// The OLE zero date, 30 December 1899 at midnight; valid.
    COleDateTime() = default;
    COleDateTime(DATE date) : m_dt(date) {}
    /// Invalid when a part is out of its range or the system cannot represent the moment.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const SYSTEMTIME& time);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    /// 0 on success, and 1 when the date is left invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);

    /// FALSE, with `time` untouched, unless the date is valid and the system can split it.
    BOOL GetAsSystemTime(SYSTEMTIME& time) const;

    /// Each gives kError unless the date is valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    int part(WORD SYSTEMTIME::* field) const;
};
