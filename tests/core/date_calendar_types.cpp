// The calendars of the user's locale.
#include <kxlib/kxcaltype.h>

#include <gtest/gtest.h>

#include <set>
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
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(KXIsEraCalendar(static_cast<KXCalendarType>(id)) != FALSE, id == 3 || id == 4) << id;
    EXPECT_FALSE(KXIsEraCalendar(static_cast<KXCalendarType>(0)));
    EXPECT_FALSE(KXIsEraCalendar(static_cast<KXCalendarType>(13)));
}

} // namespace
