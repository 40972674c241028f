// The calendars of the user's locale.
#include "support/assertions.h"
#include "support/faults.h"

#include <kxlib/kxcaltype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace KXLib300;

namespace {

using Calendars = std::vector<std::pair<DWORD, std::wstring>>;

BOOL CALLBACK collectCalendar(LPWSTR name, CALID id, LPWSTR, LPARAM calendars)
{
    reinterpret_cast<Calendars*>(calendars)->emplace_back(id, name);
    return TRUE;
}

// What the system offers for the user's locale, asked through the newer enumeration, which gives ids and names at once.
Calendars calendarsOfUserLocale()
{
    Calendars calendars;
    EnumCalendarInfoExEx(collectCalendar, LOCALE_NAME_USER_DEFAULT, ENUM_ALL_CALENDARS, nullptr, CAL_SCALNAME,
                         reinterpret_cast<LPARAM>(&calendars));
    return calendars;
}

TEST(DateCalendarTypes, ListTheCalendarsOfTheLocaleWithTheirNames)
{
    const auto expected = calendarsOfUserLocale();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(KXGetNCalendarTypes(), static_cast<short>(expected.size()));
    std::set<short> seen;
    for (int index = 0; index < KXGetNCalendarTypes(); ++index) {
        const short id = KXGetNthCalendarType(index);
        EXPECT_TRUE(seen.insert(id).second) << id;
        EXPECT_EQ(DWORD(id), expected[index].first) << index;
        EXPECT_EQ(KXGetNthCalendarTypeName(index).View(), expected[index].second) << index;
        EXPECT_TRUE(KXIsCalendarTypeAvailable(static_cast<KXCalendarType>(id)));
    }
    EXPECT_TRUE(KXIsCalendarTypeAvailable(KXCalendarGregorian));
    EXPECT_FALSE(KXIsCalendarTypeAvailable(static_cast<KXCalendarType>(0)));
    EXPECT_FALSE(KXIsCalendarTypeAvailable(static_cast<KXCalendarType>(13)));
}

TEST(DateCalendarTypes, OutsideTheListThereIsNothing)
{
    const int count = KXGetNCalendarTypes();
    EXPECT_EQ(KXGetNthCalendarType(count), 0);
    EXPECT_EQ(KXGetNthCalendarType(-1), 0);
    EXPECT_TRUE(KXGetNthCalendarTypeName(count).IsEmpty());
}

TEST(DateCalendarTypes, RefillingGivesTheSameList)
{
    std::vector<std::pair<short, CString>> before;
    for (int index = 0; index < KXGetNCalendarTypes(); ++index)
        before.emplace_back(KXGetNthCalendarType(index), KXGetNthCalendarTypeName(index));
    EXPECT_TRUE(KXReInitAvailableCalendar());
    EXPECT_TRUE(KXReInitAvailableCalendar());
    ASSERT_EQ(KXGetNCalendarTypes(), static_cast<short>(before.size()));
    for (int index = 0; index < KXGetNCalendarTypes(); ++index) {
        EXPECT_EQ(KXGetNthCalendarType(index), before[index].first);
        EXPECT_EQ(KXGetNthCalendarTypeName(index), before[index].second);
    }
}

TEST(DateCalendarTypes, OnlyTheJapaneseAndTaiwaneseCalendarsCountEras)
{
    const kxtest::AssertionLog log;
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(KXIsEraCalendar(static_cast<KXCalendarType>(id)) != FALSE, id == 3 || id == 4) << id;
    EXPECT_TRUE(log.failures().empty());
    EXPECT_FALSE(KXIsEraCalendar(static_cast<KXCalendarType>(0)));
    EXPECT_FALSE(KXIsEraCalendar(static_cast<KXCalendarType>(13)));
    EXPECT_EQ(log.failures().size(), 2u);
}

// A locale's calendars as the system would enumerate them, ids and names in the same order, with two ids that the
// library does not know among them.
struct FakeCalendar
{
    const wchar_t* id;
    const wchar_t* name;
};
constexpr FakeCalendar kFakeCalendars[] = {
    {L"1", L"Gregorian"}, {L"0", L"Nothing"}, {L"3", L"Japanese emperor era"}, {L"13", L"Beyond"}, {L"4", L"Taiwan"},
};
int g_enumerations = 0;
std::vector<std::string> g_wrongArguments;

BOOL WINAPI fakeEnumCalendarInfo(CALINFO_ENUMPROCW report, LCID locale, CALID calendar, CALTYPE type)
{
    ++g_enumerations;
    if (locale != GetUserDefaultLCID() || calendar != ENUM_ALL_CALENDARS ||
        (type != CAL_ICALINTVALUE && type != CAL_SCALNAME)) {
        g_wrongArguments.push_back(std::to_string(locale) + " " + std::to_string(calendar) + " " +
                                   std::to_string(type));
        return FALSE;
    }
    // Without allocating: the allocations that fail are the library's.
    for (const FakeCalendar& entry : kFakeCalendars) {
        wchar_t text[32];
        wcscpy_s(text, type == CAL_ICALINTVALUE ? entry.id : entry.name);
        if (!report(text))
            break;
    }
    return TRUE;
}

using Listed = std::vector<std::pair<short, std::wstring>>;

class DateCalendarTypesOfAFakeLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        KXGetNCalendarTypes(); // the first query is behind us
        g_enumerations = 0;
        g_wrongArguments.clear();
    }
    // The real list comes back for the tests that follow.
    void TearDown() override { KXReInitAvailableCalendar(); }

    /// Each id, with its name.
    static Listed listed()
    {
        Listed calendars;
        for (int index = 0; index < KXGetNCalendarTypes(); ++index)
            calendars.emplace_back(KXGetNthCalendarType(index), std::wstring(KXGetNthCalendarTypeName(index).View()));
        return calendars;
    }
};

TEST_F(DateCalendarTypesOfAFakeLocale, KeepTheKnownCalendarsWithTheirNames)
{
    const kxtest::ImportPatch patch(kxtest::kLibrary, "EnumCalendarInfoW", fakeEnumCalendarInfo);
    const kxtest::AssertionLog log;
    EXPECT_TRUE(KXReInitAvailableCalendar());
    EXPECT_EQ(g_enumerations, 2);
    EXPECT_TRUE(g_wrongArguments.empty()) << g_wrongArguments.front();
    // An id that the library does not know goes, and its name with it.
    EXPECT_EQ(listed(), (Listed{{1, L"Gregorian"}, {3, L"Japanese emperor era"}, {4, L"Taiwan"}}));
    EXPECT_EQ(log.failures().size(), 2u);
    EXPECT_TRUE(KXIsCalendarTypeAvailable(KXCalendarJapan));
    EXPECT_FALSE(KXIsCalendarTypeAvailable(static_cast<KXCalendarType>(13)));
    EXPECT_FALSE(KXIsCalendarTypeAvailable(KXCalendarHijri));
    // Asking again reads the tables, not the system.
    EXPECT_EQ(g_enumerations, 2);
}

// Memory that runs out during a refill leaves a shorter list, but every id keeps its own name, and nothing is thrown
// through the system's enumeration.
TEST_F(DateCalendarTypesOfAFakeLocale, StayInStepWhenMemoryRunsOut)
{
    const kxtest::ImportPatch patch(kxtest::kLibrary, "EnumCalendarInfoW", fakeEnumCalendarInfo);
    const Listed full = {{1, L"Gregorian"}, {3, L"Japanese emperor era"}, {4, L"Taiwan"}};
    kxtest::forEachFailingAllocation([] { KXReInitAvailableCalendar(); },
                                     [&](bool failed) {
                                         const Listed calendars = listed();
                                         if (!failed)
                                             EXPECT_EQ(calendars, full);
                                         for (const auto& calendar : calendars) {
                                             const auto same = std::find(full.begin(), full.end(), calendar);
                                             EXPECT_NE(same, full.end()) << calendar.first;
                                         }
                                     });
}

} // namespace
