// Date-times: order, arithmetic in fractional days, the 1900 serial form and OLE dates.
#include "support/assertions.h"

#include "date_print.h"

#include <kxlib/kxdate.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace KXLib300;

namespace {

TEST(DateTime, IsNullUntilSetAndOrdersByDateThenTime)
{
    const DateTime null;
    EXPECT_TRUE(null.IsNullDateTime());
    EXPECT_FALSE(DateTime(-1, 0).IsNullDateTime());
    EXPECT_FALSE(DateTime(0, -1).IsNullDateTime());

    const DateTime a(100, 86399), b(101, 0), c(101, 1);
    EXPECT_TRUE(a < b && b < c && a < c);
    EXPECT_TRUE(c > a && b >= b && b <= b && a != b);
    EXPECT_EQ(DateTime(b), b);
    DateTime copy;
    copy = c;
    EXPECT_EQ(copy, c);
}

TEST(DateTime, NormalizeMovesWholeDaysIntoTheDate)
{
    const struct
    {
        DateTime before, after;
    } cases[] = {
        {{100, 0}, {100, 0}},
        {{100, 86399}, {100, 86399}},
        {{100, 86400}, {101, 0}},
        {{100, 3 * 86400 + 5}, {103, 5}},
        {{100, -1}, {99, 86399}},
        {{100, -86400}, {99, 0}},
        {{100, -86401}, {98, 86399}},
        {{100, -172800}, {98, 0}},
        {{100, LONG_MIN}, {100 - 24856, 74752}},
    };
    for (const auto& [before, after] : cases) {
        DateTime value = before;
        value.normalize();
        EXPECT_EQ(value, after) << before.date << ", " << before.time;
    }
}

TEST(DateTime, FractionalDaysSplitTowardZero)
{
    const struct
    {
        double days;
        long nDays, nSeconds;
    } cases[] = {
        {1.5, 1, 43200},       {-0.5, 0, -43200},     {1.0 / 86400, 0, 1}, {-2.25, -2, -21600},
        {0.1 + 0.2, 0, 25920}, {10.0 / 86400, 0, 10}, {0.7 / 86400, 0, 0}, {3, 3, 0},
    };
    for (const auto& [days, nDays, nSeconds] : cases) {
        long d = 99, s = 99;
        DateTime::NumberToNDaysNSeconds(days, d, s);
        EXPECT_EQ(d, nDays) << days;
        EXPECT_EQ(s, nSeconds) << days;
    }
    EXPECT_DOUBLE_EQ(DateTime::NDaysNSecondsToNumber(1, 43200), 1.5);
    EXPECT_DOUBLE_EQ(DateTime::NDaysNSecondsToNumber(-1, -43200), -1.5);
}

TEST(DateTime, AddsAndSubtractsFractionalDays)
{
    EXPECT_EQ(DateTime(100, 86399) + 1.0 / 86400, DateTime(101, 0));
    EXPECT_EQ(DateTime(100, 0) + -0.5, DateTime(99, 43200));
    EXPECT_EQ(DateTime(100, 43200) + 2.75, DateTime(103, 21600));
    EXPECT_DOUBLE_EQ(DateTime(101, 43200) - DateTime(100, 0), 1.5);
    EXPECT_DOUBLE_EQ(DateTime(100, 0) - DateTime(101, 43200), -1.5);

    // A second added 86400 times makes a day, with no drift from rounding.
    DateTime value(100, 0);
    for (int second = 0; second < 86400; ++second)
        value = value + 1.0 / 86400;
    EXPECT_EQ(value, DateTime(101, 0));
}

TEST(DateTime, Counts1900SerialsWithTheirPhantomLeapDay)
{
    const long jan1 = YearMonthDayToDate(1900, 1, 1);
    EXPECT_EQ(DateTo1900Format(jan1), 1);
    EXPECT_EQ(DateTo1900Format(YearMonthDayToDate(1900, 2, 28)), 59);
    EXPECT_EQ(DateTo1900Format(YearMonthDayToDate(1900, 3, 1)), 61);
    EXPECT_EQ(DateTo1900Format(YearMonthDayToDate(2000, 1, 1)), 36526);
    EXPECT_EQ(DateTo1900Format(YearMonthDayToDate(1899, 12, 31)), 0);
    EXPECT_EQ(DateTo1900Format(YearMonthDayToDate(1899, 12, 30)), -1);

    EXPECT_DOUBLE_EQ(TimeTo1900Format(43200), 0.5);
    {
        const kxtest::AssertionLog log;
        EXPECT_DOUBLE_EQ(TimeTo1900Format(86400), 1);
        EXPECT_TRUE(log.failures().empty());
        EXPECT_DOUBLE_EQ(TimeTo1900Format(86401), 86401.0 / 86400);
        EXPECT_EQ(log.failures().size(), 1u);
    }
    EXPECT_DOUBLE_EQ(DateTimeTo1900Format(DateTime(jan1, 43200)), 1.5);
    EXPECT_DOUBLE_EQ(DateTimeTo1900Format(DateTime()), 1);
    EXPECT_DOUBLE_EQ(DateTimeTo1900Format(DateTime(jan1 - 3, 21600)), -2.25);
}

TEST(DateTime, ConvertsToAndFromOleDates)
{
    const long date = YearMonthDayToDate(2024, 5, 15);
    const long time = HourMinuteSecondToTime(13, 45, 30);

    const COleDateTime ole = DateTimeToCOle(DateTime(date, time));
    ASSERT_EQ(ole.GetStatus(), COleDateTime::valid);
    // OLE dates count days from 30 December 1899.
    EXPECT_NEAR(ole.m_dt, 45427 + time / 86400.0, 1e-9);
    EXPECT_EQ(COleToDateTime(ole), DateTime(date, time));
    EXPECT_EQ(COleToDate(ole), date);
    EXPECT_EQ(COleToTime(ole), time);

    EXPECT_DOUBLE_EQ(DateToCOle(date).m_dt, 45427);
    EXPECT_NEAR(TimeToCOle(time).m_dt, time / 86400.0, 1e-9);
    EXPECT_EQ(COleToDate(TimeToCOle(time)), YearMonthDayToDate(1899, 12, 30));
    // Before the OLE zero date the fraction still counts forward from midnight.
    const COleDateTime early = DateTimeToCOle(DateTime(YearMonthDayToDate(1899, 12, 29), 21600));
    EXPECT_EQ(COleToDateTime(early), DateTime(YearMonthDayToDate(1899, 12, 29), 21600));
}

TEST(DateTime, MarksOleDatesThatCannotBeBuiltInvalid)
{
    // Outside the years of OLE dates, and a Julian leap day that the Gregorian OLE calendar lacks.
    EXPECT_EQ(DateToCOle(YearMonthDayToDate(50, 1, 1)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(DateToCOle(YearMonthDayToDate(1500, 2, 29)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(DateToCOle(YearMonthDayToDate(10000 - 1, 12, 31) + 1).GetStatus(), COleDateTime::invalid);

    // The system takes 30 February; the framework's date does not.
    EXPECT_EQ(COleDateTime(2023, 2, 30, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2024, 2, 29, 23, 59, 59).GetStatus(), COleDateTime::valid);

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_TRUE(COleToDateTime(invalid).IsNullDateTime());
    EXPECT_EQ(COleToDate(invalid), NoDate);
    EXPECT_EQ(COleToTime(invalid), NoTime);
    EXPECT_EQ(invalid.GetYear(), COleDateTime::kError);

    // Marked valid, but beyond 9999: nothing to split.
    const COleDateTime beyond(DATE(1e10));
    EXPECT_EQ(COleToTime(beyond), NoTime);
    EXPECT_EQ(COleToDate(beyond), NoDate);
    EXPECT_TRUE(COleToDateTime(beyond).IsNullDateTime());
}

} // namespace
