// Lets GoogleTest show date-times as calendar dates.
#pragma once

#include <kxlib/kxdate.h>

#include <ostream>

namespace KXLib300 {

// Prints the raw numbers first and then their calendar parts, unpadded, so 9:05:00 shows as 9:5:0.
// GoogleTest finds it by argument-dependent lookup, so it must stay in the namespace of DateTime.
inline void PrintTo(const DateTime& value, std::ostream* out)
{
    if (value.IsNullDateTime()) {
        *out << "(null)";
        return;
    }
    int year, month, day, hour, minute, second;
    DateToYearMonthDay(value.date, year, month, day);
    TimeToHourMinuteSecond(value.time, hour, minute, second);
    *out << "(" << value.date << ", " << value.time << ") " << year << "-" << month << "-" << day << " " << hour << ":"
         << minute << ":" << second;
}

} // namespace KXLib300
