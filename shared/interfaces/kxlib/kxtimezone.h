// Time zones as the product family's modules pass them to each other: a short description text.
//
// Offsets are in minutes, and UTC = local time + offset, as the system counts them. The description is
//
//     standard name "," standard offset ["," daylight name ["," daylight difference]
//                                        [";" start rule "," end rule]]
//
// The names are not read back. The daylight offset is the standard offset plus the difference, or minus 60 without
// one. A rule is month "." week "." weekday ["/" hour ":" minute]: the week 1 to 5, 5 meaning the last such weekday
// of the month, the weekday 0 (Sunday) to 6, and the time that of the local clock at the change (02:00 unless given).
// The character between two numbers is not checked. Without rules, the rules of the United States apply: before
// 2007 the first Sunday of April and the last of October, from 2007 on the second Sunday of March and the first of
// November. Offsets lie in -1440 to 1440.
//
// A zone of New York reads "Eastern Standard Time,300,Eastern Daylight Time,-60;3.2.0/02:00,11.1.0/02:00".
//
// None of these functions keeps state; the machine's zone is read from the system at each call.
#pragma once

#include <kxlib/kxdate.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The results of GetOffsetInformation and GetOffsetToUTC.
enum KXTimeZoneResult : long
{
    KXTZNoError = 0,
    KXTZMalformed = 1, ///< no "," at all, a missing or out-of-range offset, a rule cut short, text at the end
    KXTZNoSuchDay = 2, ///< a rule that gives no day in the year
    KXTZBadMonth = 3,
    KXTZBadWeek = 4,
    KXTZBadWeekday = 5,
    KXTZBadHour = 6,
    KXTZBadMinute = 7,
};

/// A description, parsed.
struct TZOffsetInfo
{
    short standardOffset;
    short daylightOffset;
    KXBool hasDaylightTime;
    /// The rule of the change to daylight time.
    unsigned char startMonth, startWeek, startWeekday;
    /// The rule of the change back.
    unsigned char endMonth, endWeek, endWeekday;
    /// Local times of the changes.
    unsigned char startHour, startMinute;
    unsigned char endHour, endMinute;
};

/// The description of the machine's current time zone.
KXLIB_API KXString GetMachineTimeZoneString();

/// Parses `description` into `info`, and gives the local moments of the two changes in `year`, by the default rules
/// when the description has none (also when it has no daylight time). On failure only `info` may have changed.
KXLIB_API KXTimeZoneResult GetOffsetInformation(KXString description, TZOffsetInfo& info, int year,
                                                DateTime& daylightStart, DateTime& daylightEnd);

/// The offset that applies at a local date and time; an empty description stands for the machine's zone. Daylight
/// time runs from its start up to, not including, its end, or in the southern hemisphere, where the end comes first
/// in the year, from the start on and before the end. On failure `offset` is left alone.
KXLIB_API KXTimeZoneResult GetOffsetToUTC(KXString description, const DateTime& localDateTime, long& offset);

} // namespace KXLib300
