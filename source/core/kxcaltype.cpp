// The calendars of the user's locale. Both tables are filled together and kept in step by index.

#include <kxlib/kxcaltype.h>

#include "init_order.h"
#include "kxassert.h"

#include <kxframe/sync.h>
#include <mirtel.h>

#include <cwchar>
#include <vector>

namespace KXLib300 {

namespace {

constexpr DWORD kLastCalendarId = KXCalendarGregorianTransliteratedFrench;

struct CalendarTables
{
    std::vector<DWORD> types;
    std::vector<KXString> names;
};

KX_INIT_STAGE(KX_INIT_CALENDARS) CalendarTables calendars;
// Held while the tables are refilled. Both locks are taken whatever the thread-safe mode.
KX_INIT_STAGE(KX_INIT_CALENDARS) CCriticalSection tableLock;
// Held while the initialised flag is tested and set.
KX_INIT_STAGE(KX_INIT_CALENDARS) CCriticalSection initLock;
bool initialised = false;

// The system's enumeration passes no context, so the one being filled is here, under the table lock.
CalendarTables* filling = nullptr;

BOOL CALLBACK collectId(LPWSTR text)
{
    filling->types.push_back(static_cast<DWORD>(std::wcstoul(text, nullptr, 10)));
    return TRUE;
}

BOOL CALLBACK collectName(LPWSTR text)
{
    filling->names.emplace_back(text);
    return TRUE;
}

// A 64-bit process never runs on the Windows 95 family, so the wide enumeration is the only one needed.
void enumerate(CalendarTables& tables, LCID locale)
{
    filling = &tables;
    ::EnumCalendarInfoW(collectId, locale, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE);
    ::EnumCalendarInfoW(collectName, locale, ENUM_ALL_CALENDARS, CAL_SCALNAME);
    filling = nullptr;
}

void dropUnknownCalendars(CalendarTables& tables)
{
    for (size_t index = tables.types.size(); index-- > 0;) {
        const DWORD id = tables.types[index];
        if (id != 0 && id <= kLastCalendarId)
            continue;
        KX_ASSERT(!"the system reports a calendar id that is not known");
        tables.types.erase(tables.types.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < tables.names.size())
            tables.names.erase(tables.names.begin() + static_cast<std::ptrdiff_t>(index));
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
    return index >= 0 && static_cast<size_t>(index) < calendars.types.size();
}

} // namespace

KXBool KXReInitAvailableCalendar()
{
    CSingleLock lock(&tableLock, TRUE);
    calendars.types.clear();
    calendars.names.clear();
    enumerate(calendars, MirtelGetCalendarLocale());
    KX_ASSERT(calendars.types.size() == calendars.names.size());
    dropUnknownCalendars(calendars);
    return TRUE;
}

short KXGetNCalendarTypes()
{
    ensureInitialised();
    return static_cast<short>(calendars.types.size());
}

short KXGetNthCalendarType(int index)
{
    ensureInitialised();
    if (!KX_VERIFY(hasIndex(index)))
        return 0;
    return static_cast<short>(calendars.types[static_cast<size_t>(index)]);
}

KXString KXGetNthCalendarTypeName(int index)
{
    ensureInitialised();
    if (!KX_VERIFY(hasIndex(index) && static_cast<size_t>(index) < calendars.names.size()))
        return KXString();
    return calendars.names[static_cast<size_t>(index)];
}

KXBool KXIsCalendarTypeAvailable(KXCalendarType type)
{
    ensureInitialised();
    for (const DWORD id : calendars.types)
        if (id == static_cast<DWORD>(type))
            return TRUE;
    return FALSE;
}

KXBool KXIsEraCalendar(KXCalendarType type)
{
    if (!KX_VERIFY(type >= KXCalendarGregorian && type <= KXCalendarGregorianTransliteratedFrench))
        return FALSE;
    return type == KXCalendarJapan || type == KXCalendarTaiwan;
}

} // namespace KXLib300
