// The calendars of the user's locale. Both tables are filled together and kept in step by index.

#include <kxlib/kxcaltype.h>

#include "core/init_order.h"
#include "core/kxassert.h"

#include <kxframe/exception.h>
#include <kxframe/sync.h>
#include <kxlib/ordcltn.h>
#include <mirtel.h>

#include <algorithm>
#include <cwchar>

namespace KXLib300 {

namespace {

constexpr DWORD kLastCalendarId = KXCalendarGregorianTransliteratedFrench;

// The calendar ids, and beside them at the same index their names.
KX_INIT_STAGE(KX_INIT_CALENDARS) KXDWordArray calendarTypes;
KX_INIT_STAGE(KX_INIT_CALENDARS) KXStringArray calendarNames;
// Held while the tables are refilled. Both locks are taken whatever the thread-safe mode.
KX_INIT_STAGE(KX_INIT_CALENDARS) CCriticalSection tableLock;
// Held while the initialised flag is tested and set.
KX_INIT_STAGE(KX_INIT_CALENDARS) CCriticalSection initLock;
bool initialised = false;

// The system calls these under the table lock. No exception may pass through the system's enumeration: when memory
// runs out, the enumeration stops.
BOOL CALLBACK collectId(LPWSTR text)
{
    return calendarTypes.add(static_cast<DWORD>(std::wcstoul(text, nullptr, 10)));
}

BOOL CALLBACK collectName(LPWSTR text)
{
    KXBool added = FALSE;
    afx::succeeds([&] { added = calendarNames.add(CString(text)); });
    return added;
}

// A 64-bit process never runs on the Windows 95 family, so the wide enumeration is the only one needed.
void enumerate(LCID locale)
{
    ::EnumCalendarInfoW(collectId, locale, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE);
    ::EnumCalendarInfoW(collectName, locale, ENUM_ALL_CALENDARS, CAL_SCALNAME);
}

// Tables of different lengths (memory ran out, or the system changed its mind between the two runs) are cut to the
// shorter, so that every id has its own name.
void keepInStep()
{
    const unsigned long length = std::min(calendarTypes.size(), calendarNames.size());
    if (!KX_VERIFY(calendarTypes.size() == calendarNames.size())) {
        calendarTypes.setSize(static_cast<int>(length));
        calendarNames.setSize(static_cast<int>(length));
    }
}

void dropUnknownCalendars()
{
    for (int index = static_cast<int>(calendarTypes.size()); index-- > 0;) {
        const DWORD id = calendarTypes[index];
        if (id != 0 && id <= kLastCalendarId)
            continue;
        KX_ASSERT(!"the system reports a calendar id that is not known");
        calendarTypes.removeAt(index);
        calendarNames.removeAt(index);
    }
}

KXBool initCalendarTypes()
{
    CSingleLock lock(&initLock, TRUE);
    if (!initialised) {
        KXReInitAvailableCalendar();
        initialised = true;
    }
    return TRUE;
}

void ensureInitialised()
{
    if (!initCalendarTypes())
        KX_ASSERT(!"the calendar types cannot be read");
}

bool hasIndex(int index)
{
    return index >= 0 && static_cast<unsigned long>(index) < calendarTypes.size();
}

} // namespace

KXBool KXReInitAvailableCalendar()
{
    CSingleLock lock(&tableLock, TRUE);
    calendarTypes.removeAll();
    calendarNames.removeAll();
    enumerate(MirtelGetCalendarLocale());
    keepInStep();
    dropUnknownCalendars();
    return TRUE;
}

short KXGetNCalendarTypes()
{
    ensureInitialised();
    return static_cast<short>(calendarTypes.size());
}

short KXGetNthCalendarType(int index)
{
    ensureInitialised();
    if (!KX_VERIFY(hasIndex(index)))
        return 0;
    return static_cast<short>(calendarTypes[index]);
}

KXString KXGetNthCalendarTypeName(int index)
{
    ensureInitialised();
    if (!KX_VERIFY(hasIndex(index)))
        return KXString();
    return calendarNames[index];
}

KXBool KXIsCalendarTypeAvailable(KXCalendarType type)
{
    ensureInitialised();
    return calendarTypes.hasMember(static_cast<DWORD>(type));
}

KXBool KXIsEraCalendar(KXCalendarType type)
{
    if (!KX_VERIFY(type >= KXCalendarGregorian && type <= KXCalendarGregorianTransliteratedFrench))
        return FALSE;
    return type == KXCalendarJapan || type == KXCalendarTaiwan;
}

} // namespace KXLib300
