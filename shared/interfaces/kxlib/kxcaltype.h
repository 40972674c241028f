// The calendars that the user's locale offers, for showing dates in them.
//
// The list belongs to the locale that the locale library names for calendars. It is read on the first query and
// again on each KXReInitAvailableCalendar, which a host calls after the user changed the locale, while no other
// thread asks for calendar types.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The system's calendar ids.
enum KXCalendarType : int
{
    KXCalendarGregorian = 1, ///< localized
    KXCalendarGregorianUS = 2,
    KXCalendarJapan = 3, ///< by the emperors' eras
    KXCalendarTaiwan = 4,
    KXCalendarKorea = 5, ///< Tangun era
    KXCalendarHijri = 6,
    KXCalendarThai = 7, ///< Buddhist era
    KXCalendarHebrew = 8,
    KXCalendarGregorianMiddleEastFrench = 9,
    KXCalendarGregorianArabic = 10,
    KXCalendarGregorianTransliteratedEnglish = 11,
    KXCalendarGregorianTransliteratedFrench = 12,
};

/// Reads the list of calendars again. TRUE. When memory runs out the list is shorter, and each id still has its name.
KXLIB_API KXBool KXReInitAvailableCalendar();

KXLIB_API short KXGetNCalendarTypes();
/// `index` must be below KXGetNCalendarTypes(); any other is reported as a failed check, and gives 0 and an empty name.
KXLIB_API short KXGetNthCalendarType(int index);
/// As the system names the calendar.
KXLIB_API KXString KXGetNthCalendarTypeName(int index);
KXLIB_API KXBool KXIsCalendarTypeAvailable(KXCalendarType type);
/// TRUE for the calendars that count years in eras: the Japanese and the Taiwanese. A type outside 1 to 12 is reported
/// as a failed check and gives FALSE.
KXLIB_API KXBool KXIsEraCalendar(KXCalendarType type);

} // namespace KXLib300
