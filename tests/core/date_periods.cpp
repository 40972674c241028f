// Periods of dates and times, and the named ranges of reports.
#include "support/assertions.h"

#include <kxlib/kxperiod.h>

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

using namespace KXLib300;

namespace {

using Range = std::pair<long, long>;

// Turns a calendar date into the library's day number. The tests do plain arithmetic on these
// numbers, so that date + 1 is the next day and a range is a pair of numbers with both ends
// included.
long day(int year, int month, int d)
{
    return YearMonthDayToDate(year, month, d);
}

// Turns a time of day into the library's number for it, so that expected ranges can be written in
// hours, minutes and seconds without knowing how a time is counted.
long at(int hour, int minute, int second)
{
    return HourMinuteSecondToTime(hour, minute, second);
}

// Takes the kind as an int and casts it here, so that loops can count through the kinds and tests
// can pass numbers such as 8 or -1 that name no kind.
Range datePeriod(long date, int kind)
{
    Range range{0, 0};
    GetDatePeriod(date, static_cast<DatePeriodKind>(kind), range.first, range.second);
    return range;
}

// Collects the two output parameters of GetTimePeriod in one Range, which lets EXPECT_EQ compare
// both ends at once.
Range timePeriod(long time, TimePeriodKind kind)
{
    Range range{0, 0};
    GetTimePeriod(time, kind, range.first, range.second);
    return range;
}

TEST(DatePeriod, GivesThePeriodThatHoldsADate)
{
    // The rows sit on the borders where a period could be off by a day. Weeks run from Sunday to
    // Saturday: Wednesday 15 May 2024, Sunday the 12th and Saturday the 18th all give 12 to 18
    // May. Half months split after the 15th, and the second half ends with the month, here on 29
    // February or 31 December. October 1582, the month of the Gregorian reform, still ends on the
    // 31st, and the last row covers a negative year.
    const struct
    {
        long date;
        DatePeriodKind kind;
        Range period;
    } cases[] = {
        {day(2024, 5, 15), DatePeriodDay, {day(2024, 5, 15), day(2024, 5, 15)}},
        {day(2024, 5, 15), DatePeriodWeek, {day(2024, 5, 12), day(2024, 5, 18)}},
        {day(2024, 5, 12), DatePeriodWeek, {day(2024, 5, 12), day(2024, 5, 18)}},
        {day(2024, 5, 18), DatePeriodWeek, {day(2024, 5, 12), day(2024, 5, 18)}},
        {day(2024, 2, 15), DatePeriodHalfMonth, {day(2024, 2, 1), day(2024, 2, 15)}},
        {day(2024, 2, 16), DatePeriodHalfMonth, {day(2024, 2, 16), day(2024, 2, 29)}},
        {day(2023, 12, 31), DatePeriodHalfMonth, {day(2023, 12, 16), day(2023, 12, 31)}},
        {day(2023, 2, 10), DatePeriodMonth, {day(2023, 2, 1), day(2023, 2, 28)}},
        {day(1582, 10, 20), DatePeriodMonth, {day(1582, 10, 1), day(1582, 10, 31)}},
        {day(2024, 5, 15), DatePeriodQuarter, {day(2024, 4, 1), day(2024, 6, 30)}},
        {day(2024, 12, 1), DatePeriodQuarter, {day(2024, 10, 1), day(2024, 12, 31)}},
        {day(2024, 7, 1), DatePeriodHalfYear, {day(2024, 7, 1), day(2024, 12, 31)}},
        {day(2024, 6, 30), DatePeriodHalfYear, {day(2024, 1, 1), day(2024, 6, 30)}},
        {day(2024, 5, 15), DatePeriodYear, {day(2024, 1, 1), day(2024, 12, 31)}},
        {day(-1, 5, 15), DatePeriodYear, {day(-1, 1, 1), day(-1, 12, 31)}},
    };
    for (const auto& [date, kind, period] : cases)
        EXPECT_EQ(datePeriod(date, kind), period) << "date " << date << ", kind " << kind;
    // With an unknown kind both ends must be overwritten with NoDate. The caller can tell this
    // answer from a real period without a separate status.
    EXPECT_EQ(datePeriod(day(2024, 5, 15), 8), Range(NoDate, NoDate));
    EXPECT_EQ(datePeriod(day(2024, 5, 15), -1), Range(NoDate, NoDate));
}

// Every date lies in its period, the periods tile the days, and two dates compare equal exactly when they share one.
TEST(DatePeriod, PeriodsTileTheDaysAndAgreeWithTheirComparison)
{
    // Runs through the kinds by number, which also takes in DatePeriodTwoWeeks, a kind that the
    // table above leaves out.
    for (int kind = DatePeriodDay; kind <= DatePeriodYear; ++kind) {
        const auto periodKind = static_cast<DatePeriodKind>(kind);
        // Seeding with the period of the first date sends the first pass into the else branch,
        // since there is no earlier period to join on to yet.
        Range previous = datePeriod(day(2019, 12, 1), kind);
        // The span holds two leap days, in 2020 and 2024, and six changes of year, so periods of
        // differing lengths and weeks that cross a year are met.
        for (long date = day(2019, 12, 1); date <= day(2025, 1, 31); ++date) {
            const Range period = datePeriod(date, kind);
            ASSERT_TRUE(period.first <= date && date <= period.second) << kind << " " << date;
            // A new period must start right after the old one. The day before still lay in the old
            // period, so this check and the one above together prove that date is the first day of
            // the new period: no gap and no overlap.
            if (period != previous) {
                ASSERT_EQ(period.first, previous.second + 1) << kind << " " << date;
                // Both orders are tried, because a comparison that ignored the order of its
                // arguments would pass one of them.
                ASSERT_EQ(CompareDatePeriods(date - 1, date, periodKind), -1) << kind << " " << date;
                ASSERT_EQ(CompareDatePeriods(date, date - 1, periodKind), 1) << kind << " " << date;
            } else {
                // Compares with the start of the period and not with the day before, which on the
                // first pass may belong to another period: 30 November 2019 is in another month
                // than 1 December.
                ASSERT_EQ(CompareDatePeriods(period.first, date, periodKind), 0) << kind << " " << date;
            }
            // Both ends belong to the period, so fourteen days make a difference of 13.
            if (kind == DatePeriodTwoWeeks)
                ASSERT_EQ(period.second - period.first, 13);
            previous = period;
        }
    }
}

TEST(DatePeriod, ComparesByPeriod)
{
    // The first two lines show that distance does not count: 31 March and 1 April are one day
    // apart but in different quarters, while 1 April and 30 June are 90 days apart and compare
    // equal.
    EXPECT_EQ(CompareDatePeriods(day(2024, 3, 31), day(2024, 4, 1), DatePeriodQuarter), -1);
    EXPECT_EQ(CompareDatePeriods(day(2024, 4, 1), day(2024, 6, 30), DatePeriodQuarter), 0);
    EXPECT_EQ(CompareDatePeriods(day(2024, 12, 31), day(2023, 1, 1), DatePeriodYear), 1);
    // An unknown kind compares as equal, even for dates a month apart, so a result of 0 alone does
    // not prove that two dates share a period.
    EXPECT_EQ(CompareDatePeriods(day(2024, 1, 1), day(2024, 2, 1), static_cast<DatePeriodKind>(9)), 0);
}

TEST(TimePeriod, GivesAndComparesPeriodsOfTheDay)
{
    // Periods of the day include their last second: the minute of 10:15:30 ends at 10:15:59, not
    // at 10:16:00. The finest kind gives a period whose two ends are the time itself.
    EXPECT_EQ(timePeriod(at(10, 15, 30), TimePeriodSecond), Range(at(10, 15, 30), at(10, 15, 30)));
    EXPECT_EQ(timePeriod(at(10, 15, 30), TimePeriodMinute), Range(at(10, 15, 0), at(10, 15, 59)));
    EXPECT_EQ(timePeriod(at(10, 15, 30), TimePeriodHour), Range(at(10, 0, 0), at(10, 59, 59)));
    // The halves of the day meet at noon: 11:59:59 still belongs to the first half, which starts
    // at 0, and 12:00:00 opens the second.
    EXPECT_EQ(timePeriod(at(11, 59, 59), TimePeriodHalfDay), Range(0, at(11, 59, 59)));
    EXPECT_EQ(timePeriod(at(12, 0, 0), TimePeriodHalfDay), Range(at(12, 0, 0), at(23, 59, 59)));
    // Here an unknown kind is answered like TimePeriodSecond, unlike the date version, which
    // answers with NoDate.
    EXPECT_EQ(timePeriod(at(10, 15, 30), static_cast<TimePeriodKind>(7)), Range(at(10, 15, 30), at(10, 15, 30)));

    EXPECT_EQ(CompareTimePeriods(at(11, 59, 59), at(12, 0, 0), TimePeriodHalfDay), -1);
    EXPECT_EQ(CompareTimePeriods(at(11, 59, 59), at(12, 0, 0), TimePeriodHour), -1);
    EXPECT_EQ(CompareTimePeriods(at(10, 15, 0), at(10, 15, 59), TimePeriodMinute), 0);
    EXPECT_EQ(CompareTimePeriods(at(10, 15, 1), at(10, 15, 0), TimePeriodSecond), 1);
    // As with dates, an unknown kind gives 0, here for times 23 hours apart.
    EXPECT_EQ(CompareTimePeriods(at(0, 0, 0), at(23, 0, 0), static_cast<TimePeriodKind>(4)), 0);
}

TEST(DateTimePeriod, ComparesDaysBeforeTimes)
{
    // Both times lie in the hour from 10:00 to 10:59, so a comparison that looked at the times
    // alone would call them equal. The day numbers 1 and 2 have to decide, in both orders.
    const DateTime day1Late(1, at(10, 59, 0)), day2Early(2, at(10, 0, 0));
    EXPECT_EQ(CompareDateTimePeriods(day1Late, day2Early, DateTimePeriodHour), -1);
    EXPECT_EQ(CompareDateTimePeriods(day2Early, day1Late, DateTimePeriodHour), 1);
    EXPECT_EQ(CompareDateTimePeriods(DateTime(2, at(10, 0, 0)), DateTime(2, at(10, 59, 0)), DateTimePeriodHour), 0);
    // On the same day the time decides: 9:00 is in the first half of the day and 13:00 in the
    // second.
    EXPECT_EQ(CompareDateTimePeriods(DateTime(2, at(9, 0, 0)), DateTime(2, at(13, 0, 0)), DateTimePeriodHalfDay), -1);
    // The date kinds look at the dates alone.
    EXPECT_EQ(CompareDateTimePeriods(day1Late, day2Early, DateTimePeriodWeek),
              CompareDatePeriods(1, 2, DatePeriodWeek));
    // An unknown kind yields 0 although the two values lie on different days.
    EXPECT_EQ(CompareDateTimePeriods(day1Late, day2Early, static_cast<DateTimePeriodKind>(12)), 0);
}

// Each function that takes a kind reports one it does not know, but for GetDatePeriod, whose answer says so itself.
TEST(DateTimePeriod, ReportsUnknownKinds)
{
    // Has to exist before the calls below, because it gathers what they report.
    const kxtest::AssertionLog log;
    long first = 0, last = 0;
    const DateTime dateTime(day(2024, 5, 15), at(10, 0, 0));
    // The date-time kinds number both families in one row. Those up to DatePeriodYear are used as
    // date kinds unchanged, and the later ones are shifted down by 8 to become time kinds: 8
    // becomes 0 and 11 becomes 3. A new kind in either family would move these limits.
    for (int kind = 0; kind <= 11; ++kind) {
        const auto dateTimeKind = static_cast<DateTimePeriodKind>(kind);
        CompareDateTimePeriods(dateTime, dateTime, dateTimeKind);
        if (kind <= DatePeriodYear) {
            GetDatePeriod(dateTime.date, static_cast<DatePeriodKind>(kind), first, last);
            CompareDatePeriods(1, 2, static_cast<DatePeriodKind>(kind));
            ConvertToDatePeriodKind(dateTimeKind);
        } else {
            GetTimePeriod(dateTime.time, static_cast<TimePeriodKind>(kind - 8), first, last);
            CompareTimePeriods(1, 2, static_cast<TimePeriodKind>(kind - 8));
            ConvertToTimePeriodKind(dateTimeKind);
        }
    }
    EXPECT_TRUE(log.failures().empty());

    // This call is kept out of the loop below because it must add no report; the count at the end
    // depends on that.
    GetDatePeriod(dateTime.date, static_cast<DatePeriodKind>(8), first, last);
    EXPECT_TRUE(log.failures().empty());
    // One number below and one above the range of the date-time kinds, so that both ends of each
    // range check are tried.
    const int unknown[] = {-1, 12};
    for (const int kind : unknown) {
        GetTimePeriod(dateTime.time, static_cast<TimePeriodKind>(kind), first, last);
        CompareDatePeriods(1, 2, static_cast<DatePeriodKind>(kind));
        CompareTimePeriods(1, 2, static_cast<TimePeriodKind>(kind));
        CompareDateTimePeriods(dateTime, dateTime, static_cast<DateTimePeriodKind>(kind));
        ConvertToDatePeriodKind(static_cast<DateTimePeriodKind>(kind));
        ConvertToTimePeriodKind(static_cast<DateTimePeriodKind>(kind));
    }
    // Six calls for each of the two numbers make 12 reports. A call added to the loop changes the
    // factor.
    EXPECT_EQ(log.failures().size(), 6u * std::size(unknown));
}

TEST(DateTimePeriod, ConvertsKindsOfEachFamily)
{
    // A kind of the same family keeps its meaning. One of the other family falls back to the
    // finest kind there is: an hour becomes a day, and a year becomes a second. Code that needs to
    // know which family it has must therefore ask before it converts.
    EXPECT_EQ(ConvertToDatePeriodKind(DateTimePeriodQuarter), DatePeriodQuarter);
    EXPECT_EQ(ConvertToDatePeriodKind(DateTimePeriodHour), DatePeriodDay);
    EXPECT_EQ(ConvertToTimePeriodKind(DateTimePeriodSecond), TimePeriodSecond);
    EXPECT_EQ(ConvertToTimePeriodKind(DateTimePeriodHalfDay), TimePeriodHalfDay);
    EXPECT_EQ(ConvertToTimePeriodKind(DateTimePeriodYear), TimePeriodSecond);
    // An unknown kind gets the same fallback, so the result does not show that the kind was wrong.
    EXPECT_EQ(ConvertToTimePeriodKind(static_cast<DateTimePeriodKind>(12)), TimePeriodSecond);
}

using RangeFunction = KXBool (*)(long, long&, long&);

// Calls one of the named range functions and expects it to report success, even where the range
// turns out to be NoDate at both ends. A failed expectation does not stop the helper, so the
// caller still compares the range.
Range rangeOf(RangeFunction function, long date)
{
    // Starting from 0 would hide a first value that was never written, because AllDatesToToday
    // really begins at 0.
    Range range{-2, -2};
    EXPECT_TRUE(function(date, range.first, range.second));
    return range;
}

TEST(DateRange, NamedRangesAroundAWednesday)
{
    // A Wednesday in the middle of a month, so that week, month and quarter all start on different
    // days.
    const long date = day(2024, 5, 15);
    const long last = day(9999, 12, 31);
    // Both ends count. Last7Days from the 9th to the 15th is seven days with today among them, and
    // Last4WeeksToSun from Monday 15 April to Sunday 12 May is 28. The aged bands join without
    // overlap: 0 to 30 days back, 31 to 60, 61 to 90, and from 91 on. The next bands do the same
    // forwards, up to 365. Ranges open towards the past start at 0, and those open towards the
    // future end with the year 9999.
    const struct
    {
        const char* name;
        RangeFunction function;
        Range range;
    } cases[] = {
        {"MonthToDate", MonthToDate, {day(2024, 5, 1), date}},
        {"YearToDate", YearToDate, {day(2024, 1, 1), date}},
        {"WeekToDateFromSun", WeekToDateFromSun, {day(2024, 5, 12), date}},
        {"Last7Days", Last7Days, {day(2024, 5, 9), date}},
        {"Last4WeeksToSun", Last4WeeksToSun, {day(2024, 4, 15), day(2024, 5, 12)}},
        {"LastFullWeek", LastFullWeek, {day(2024, 5, 5), day(2024, 5, 11)}},
        {"LastFullMonth", LastFullMonth, {day(2024, 4, 1), day(2024, 4, 30)}},
        {"LastYearMTD", LastYearMTD, {day(2023, 5, 1), day(2023, 5, 15)}},
        {"LastYearYTD", LastYearYTD, {day(2023, 1, 1), day(2023, 5, 15)}},
        {"AllDatesToToday", AllDatesToToday, {0, date}},
        {"AllDatesToYesterday", AllDatesToYesterday, {0, date - 1}},
        {"AllDatesFromToday", AllDatesFromToday, {date, last}},
        {"AllDatesFromTomorrow", AllDatesFromTomorrow, {date + 1, last}},
        {"Aged0To30Days", Aged0To30Days, {date - 30, date}},
        {"Aged31To60Days", Aged31To60Days, {date - 60, date - 31}},
        {"Aged61To90Days", Aged61To90Days, {date - 90, date - 61}},
        {"Over90Days", Over90Days, {0, date - 91}},
        {"Next30Days", Next30Days, {date, date + 30}},
        {"Next31To60Days", Next31To60Days, {date + 31, date + 60}},
        {"Next61To90Days", Next61To90Days, {date + 61, date + 90}},
        {"Next91To365Days", Next91To365Days, {date + 91, date + 365}},
        {"Calendar1stQtr", Calendar1stQtr, {day(2024, 1, 1), day(2024, 3, 31)}},
        {"Calendar2ndQtr", Calendar2ndQtr, {day(2024, 4, 1), day(2024, 6, 30)}},
        {"Calendar3rdQtr", Calendar3rdQtr, {day(2024, 7, 1), day(2024, 9, 30)}},
        {"Calendar4thQtr", Calendar4thQtr, {day(2024, 10, 1), day(2024, 12, 31)}},
        {"Calendar1stHalf", Calendar1stHalf, {day(2024, 1, 1), day(2024, 6, 30)}},
        {"Calendar2ndHalf", Calendar2ndHalf, {day(2024, 7, 1), day(2024, 12, 31)}},
    };
    // The name is part of the failure message, since a function pointer would not tell which row
    // went wrong.
    for (const auto& [name, function, range] : cases)
        EXPECT_EQ(rangeOf(function, date), range) << name;
}

TEST(DateRange, RangesAtTheEdgesOfMonthsAndYears)
{
    // 29 February has no counterpart in 2023, so the range ends on the 28th instead of running
    // over into March.
    EXPECT_EQ(rangeOf(LastYearMTD, day(2024, 2, 29)), Range(day(2023, 2, 1), day(2023, 2, 28)));
    EXPECT_EQ(rangeOf(LastYearYTD, day(2024, 2, 29)), Range(day(2023, 1, 1), day(2023, 2, 28)));
    // From January the last full month lies in the year before. From 31 March it ends on 29
    // February, so the day of the month must not be carried over.
    EXPECT_EQ(rangeOf(LastFullMonth, day(2024, 1, 10)), Range(day(2023, 12, 1), day(2023, 12, 31)));
    EXPECT_EQ(rangeOf(LastFullMonth, day(2024, 3, 31)), Range(day(2024, 2, 1), day(2024, 2, 29)));
    // The quarters depend on the year alone.
    EXPECT_EQ(rangeOf(Calendar1stQtr, day(2023, 12, 31)), Range(day(2023, 1, 1), day(2023, 3, 31)));
    // Year -1 is followed by year 1.
    EXPECT_EQ(rangeOf(Calendar4thQtr, day(-1, 11, 1)), Range(day(-1, 10, 1), day(-1, 12, 31)));
    // Before the first year there are no dates.
    EXPECT_EQ(rangeOf(LastYearYTD, day(-4713, 3, 1)), Range(NoDate, NoDate));
}

} // namespace
