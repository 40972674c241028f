// The day-number calendar and times of day.
#include "support/assertions.h"
#include "support/files.h"

#include <kxlib/kxdate.h>

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <tuple>

using namespace KXLib300;

namespace {

struct Ymd
{
    int year, month, day;
};

Ymd split(long date)
{
    Ymd d = {};
    DateToYearMonthDay(date, d.year, d.month, d.day);
    return d;
}

bool sameDay(const Ymd& a, const Ymd& b)
{
    return std::tie(a.year, a.month, a.day) == std::tie(b.year, b.month, b.day);
}

TEST(DateCalendar, KnownDaysHaveTheirNumbers)
{
    const struct
    {
        Ymd day;
        long date;
    } cases[] = {
        {{-4713, 1, 1}, 0},
        {{-1, 12, 31}, 1721422},
        {{1, 1, 1}, 1721423},
        {{1582, 10, 4}, 2299159},
        {{1582, 10, 15}, 2299160},
        {{1899, 12, 31}, 2415019},
        {{2000, 1, 1}, 2451544},
        {{9999, 12, 31}, 5373483},
        // The ten days that the reform dropped take the numbers of the ten after them.
        {{1582, 10, 5}, 2299160},
        {{1582, 10, 10}, 2299165},
        {{1582, 10, 14}, 2299169},
        // Year 0 is read as year -1.
        {{0, 1, 1}, 1721058},
        {{0, 3, 1}, YearMonthDayToDate(-1, 3, 1)},
    };
    for (const auto& [day, date] : cases) {
        SCOPED_TRACE(testing::Message() << day.year << "-" << day.month << "-" << day.day);
        EXPECT_EQ(YearMonthDayToDate(day.year, day.month, day.day), date);
    }
    EXPECT_TRUE(sameDay(split(2299165), {1582, 10, 20}));
    EXPECT_TRUE(sameDay(split(1721058), {-1, 1, 1}));
}

TEST(DateCalendar, RefusesDaysThatDoNotExist)
{
    const Ymd invalid[] = {
        {-4714, 12, 31}, {2000, 0, 1},  {2000, 13, 1}, {2000, 1, 0},  {2000, 1, 32},
        {2001, 2, 29},   {1700, 2, 29}, {1900, 2, 29}, {2100, 2, 29}, {2000, 4, 31},
        {-1, 2, 29},     {-3, 2, 29},   {1583, 2, 29}, {2000, 2, 30}, {2000, -1, 1},
    };
    for (const Ymd& day : invalid)
        EXPECT_EQ(YearMonthDayToDate(day.year, day.month, day.day), NoDate)
            << day.year << "-" << day.month << "-" << day.day;

    // Leap days by the rule of their year: Julian before 1582, Gregorian after.
    const Ymd leapDays[] = {{1500, 2, 29}, {1000, 2, 29}, {2000, 2, 29},
                            {1600, 2, 29}, {-4, 2, 29},   {-4713 + 1, 2, 29}};
    for (const Ymd& day : leapDays)
        EXPECT_NE(YearMonthDayToDate(day.year, day.month, day.day), NoDate) << day.year;
}

// Every day of the calendar, in order, has the next number and reads back as itself.
TEST(DateCalendar, EveryDayFromTheFirstToTheLastReadsBack)
{
    const int julianLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long expected = 0;
    long failures = 0;
    for (int year = FirstYear; year <= 9999 && failures < 10; ++year) {
        if (year == 0)
            continue;
        for (int month = 1; month <= 12; ++month) {
            int length = julianLength[month - 1];
            if (month == 2 && (year < 1582 ? year % 4 == 0 : IsLeapYear(year)))
                length = 29;
            for (int day = 1; day <= length; ++day) {
                if (year == 1582 && month == 10 && day >= 5 && day <= 14)
                    continue;
                const long date = YearMonthDayToDate(year, month, day);
                if (date != expected || !sameDay(split(date), {year, month, day})) {
                    ADD_FAILURE() << year << "-" << month << "-" << day << " is " << date << ", expected " << expected;
                    ++failures;
                }
                expected = date + 1;
            }
            EXPECT_EQ(YearMonthDayToDate(year, month, length + 1), NoDate) << year << "-" << month;
        }
    }
    EXPECT_EQ(expected, 5373484);
}

// From the reform on, Python's proleptic Gregorian calendar is the judge: date number = toordinal() + 1721424.
TEST(DateCalendar, GregorianDaysAgreeWithPython)
{
    const kxtest::TempFolder folder;
    const kxtest::CommandResult python = kxtest::runShell(folder, R"(python3 - <<'EOF'
import calendar, datetime
for year in range(1582, 10000):
    for month in range(1, 13):
        first = 15 if (year, month) == (1582, 10) else 1
        if (year, month) < (1582, 10):
            continue
        length = calendar.monthrange(year, month)[1]
        print(year, month, first, length, datetime.date(year, month, first).toordinal())
EOF
)");
    ASSERT_EQ(python.exitCode, 0) << python.output;
    std::istringstream lines(python.output);
    int year, month, first, length;
    long ordinal;
    int months = 0;
    while (lines >> year >> month >> first >> length >> ordinal) {
        ++months;
        const long start = ordinal + 1721424;
        for (int day = first; day <= length; ++day)
            ASSERT_EQ(YearMonthDayToDate(year, month, day), start + day - first) << year << "-" << month << "-" << day;
        ASSERT_EQ(YearMonthDayToDate(year, month, length + 1), NoDate) << year << "-" << month;
        ASSERT_TRUE(sameDay(split(start + length - first), {year, month, length}));
    }
    EXPECT_EQ(months, (9999 - 1582) * 12 + 3);
}

// Far beyond the calendar the numbers run on as long as they fit 32 bits, and then there is no date.
TEST(DateCalendar, NumbersStopWhereTheyNoLongerFit)
{
    const Ymd last = split(LONG_MAX);
    EXPECT_EQ(YearMonthDayToDate(last.year, last.month, last.day), LONG_MAX);
    EXPECT_TRUE(sameDay(split(YearMonthDayToDate(5874898, 1, 1)), {5874898, 1, 1}));
    for (const Ymd& day : {Ymd{5874898, 12, 31}, Ymd{6000000, 1, 1}, Ymd{INT_MAX, 12, 31}})
        EXPECT_EQ(YearMonthDayToDate(day.year, day.month, day.day), NoDate) << day.year;
}

TEST(DateCalendar, LeapYearsAndMonthLengthsFollowTheGregorianRuleEverywhere)
{
    const struct
    {
        int year;
        bool leap;
    } years[] = {{2000, true}, {1900, false}, {2024, true}, {2023, false}, {1500, false}, {1600, true}, {4, true}};
    for (const auto& [year, leap] : years) {
        EXPECT_EQ(IsLeapYear(year) != FALSE, leap) << year;
        EXPECT_EQ(NDaysInYear(year), leap ? 366 : 365) << year;
        EXPECT_EQ(NDaysInMonth(year, 1), leap ? 29 : 28) << year;
    }
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(NDaysInMonth(2023, index), lengths[index]) << index;

    // A month index outside the year reads nothing beyond the table.
    const kxtest::AssertionLog log;
    EXPECT_EQ(NDaysInMonth(2024, 12), 0);
    EXPECT_EQ(NDaysInMonth(2024, -1), 0);
    EXPECT_EQ(log.failures().size(), 2u);
}

TEST(DateCalendar, WeeksStartOnSunday)
{
    const long saturday = YearMonthDayToDate(2000, 1, 1);
    EXPECT_EQ(DayOfWeek(saturday), Saturday);
    EXPECT_EQ(DayOfWeek(saturday + 1), Sunday);
    EXPECT_EQ(DayOfWeek(YearMonthDayToDate(2024, 5, 15)), Wednesday);
    EXPECT_EQ(DayOfWeek(YearMonthDayToDate(1582, 10, 15)), Friday);
    EXPECT_EQ(DayOfWeek(YearMonthDayToDate(1582, 10, 4)), Thursday);

    long week = 0, sundayWeek = 0;
    int weekday = 0;
    DateToWeek(saturday, week, weekday);
    EXPECT_EQ(weekday, Saturday);
    DateToWeek(saturday + 1, sundayWeek);
    EXPECT_EQ(sundayWeek, week + 1);
    EXPECT_EQ(week, (saturday + 2) / 7);
}

TEST(DateCalendar, TimesSplitIntoHoursMinutesAndSeconds)
{
    EXPECT_EQ(HourMinuteSecondToTime(0, 0, 0), 0);
    EXPECT_EQ(HourMinuteSecondToTime(23, 59, 59), 86399);
    EXPECT_EQ(HourMinuteSecondToTime(12, 30, 15), 45015);
    EXPECT_EQ(HourMinuteSecondToTime(24, 0, 0), NoTime);
    EXPECT_EQ(HourMinuteSecondToTime(0, 60, 0), NoTime);
    EXPECT_EQ(HourMinuteSecondToTime(0, 0, 60), NoTime);

    int hour, minute, second;
    TimeToHourMinuteSecond(45015, hour, minute, second);
    EXPECT_EQ(std::tie(hour, minute, second), std::make_tuple(12, 30, 15));
    int hours, minutes;
    TimeToHours(45015, hours);
    TimeToMinutes(45015, minutes);
    EXPECT_EQ(hours, 12);
    EXPECT_EQ(minutes, 750);
}

TEST(DateCalendar, NormalizeTimeWrapsWholeDays)
{
    const struct
    {
        long time, normal;
    } cases[] = {{0, 0},          {86399, 86399},    {86400, 0},
                 {90000, 3600},   {-1, 86399},       {-86400, 0},
                 {-90000, 82800}, {LONG_MAX, 11647}, {LONG_MIN, 86400 - 11648}};
    for (const auto& [time, normal] : cases)
        EXPECT_EQ(NormalizeTime(time), normal) << time;
}

TEST(DateCalendar, TodayComesFromTheLocalClock)
{
    SYSTEMTIME before, after;
    long today, now;
    int year, month, day;
    // Midnight may pass between the readings; then they are taken again, on the new day.
    do {
        GetLocalTime(&before);
        today = GetTodayDate();
        now = GetThisTime();
        GetTodayYearMonthDay(year, month, day);
        GetLocalTime(&after);
    } while (before.wDay != after.wDay);
    EXPECT_EQ(today, YearMonthDayToDate(before.wYear, before.wMonth, before.wDay));
    EXPECT_TRUE(sameDay({year, month, day}, {before.wYear, before.wMonth, before.wDay}));
    EXPECT_GE(now, HourMinuteSecondToTime(before.wHour, before.wMinute, before.wSecond));
    EXPECT_LE(now, HourMinuteSecondToTime(after.wHour, after.wMinute, after.wSecond));
}

} // namespace
