// Time-zone descriptions: parsing, change-over moments, offsets, and the machine's own zone.
#include "support/faults.h"
#include "support/files.h"

#include "date_print.h"

#include <kxlib/kxtimezone.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

using namespace KXLib300;

namespace {

// Checks how zone descriptions become offsets and change-over moments. Offsets are minutes to add
// to local time to reach UTC, so New York has 300 and Berlin -60. Small helpers build local times,
// parse a description for one year and ask for the offset at one moment. Literal cases come first,
// then a long comparison with Python's zoneinfo. The machine's own zone is tested last, once with
// a replaced system call and once in a program started with its own TZ.
DateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime(YearMonthDayToDate(year, month, day), HourMinuteSecondToTime(hour, minute, 0));
}

struct Parsed
{
    KXTimeZoneResult result;
    TZOffsetInfo info;
    DateTime start, end;
};

Parsed parse(const wchar_t* description, int year)
{
    // Everything starts at zero, so a field that the call leaves alone has a known value.
    Parsed parsed{};
    parsed.result = GetOffsetInformation(description, parsed.info, year, parsed.start, parsed.end);
    return parsed;
}

long offsetAt(const wchar_t* description, const DateTime& when)
{
    // No accepted description yields 9999, so an offset that was not written cannot pass for a
    // result.
    long offset = 9999;
    EXPECT_EQ(GetOffsetToUTC(description, when, offset), KXTZNoError) << "at " << testing::PrintToString(when);
    return offset;
}

// The fields are standard name, offset, daylight name and difference, then the rules for the start
// and end of daylight time. A rule is month.week.weekday/time with Sunday as 0, so 3.2.0 is the
// second Sunday of March, the 10th in 2024. The standard name may be empty, as here.
constexpr wchar_t kNewYork[] = L",300,x,-60;3.2.0/02:00,11.1.0/02:00";

TEST(ZoneDescription, ParsesOffsetsAndRules)
{
    const Parsed parsed = parse(kNewYork, 2024);
    ASSERT_EQ(parsed.result, KXTZNoError);
    EXPECT_EQ(parsed.info.standardOffset, 300);
    // The difference is added to the standard offset: 300 + (-60) = 240.
    EXPECT_EQ(parsed.info.daylightOffset, 240);
    EXPECT_TRUE(parsed.info.hasDaylightTime);
    EXPECT_EQ(parsed.start, local(2024, 3, 10, 2));
    EXPECT_EQ(parsed.end, local(2024, 11, 3, 2));
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 7, 1)), 240);
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 12, 1)), 300);

    // Week 5 stands for the last such weekday, even in a month with four of them. October 2024 has
    // Saturdays on the 5th, 12th, 19th and 26th, so 10.5.6 gives the 26th.
    const Parsed times = parse(L"Z,-60,Z,-120;3.5.0/01:30,10.5.6/23:59", 2024);
    ASSERT_EQ(times.result, KXTZNoError);
    EXPECT_EQ(times.info.daylightOffset, -180);
    EXPECT_EQ(times.start, local(2024, 3, 31, 1, 30));
    EXPECT_EQ(times.end, local(2024, 10, 26, 23, 59));
    EXPECT_EQ(times.info.endWeekday, 6);
    // The rule is kept as written: week 5 stays 5, though the day found is the fourth Saturday.
    EXPECT_EQ(times.info.endWeek, 5);

    // Any one character may stand between two numbers, and a rule may leave its time out.
    const Parsed loose = parse(L"Z,0,D;3x2y0/02-30,11 1 0", 2024);
    ASSERT_EQ(loose.result, KXTZNoError);
    // The hyphen in 02-30 is taken as the separator and not as a sign, so the time is 02:30.
    EXPECT_EQ(loose.start, local(2024, 3, 10, 2, 30));
    // A rule without a time changes at 02:00.
    EXPECT_EQ(loose.end, local(2024, 11, 3, 2));
}

TEST(ZoneDescription, WithoutDaylightTimeOrRules)
{
    const Parsed standard = parse(L"Name,60", 2024);
    ASSERT_EQ(standard.result, KXTZNoError);
    EXPECT_EQ(standard.info.standardOffset, 60);
    EXPECT_FALSE(standard.info.hasDaylightTime);
    // The moments are worked out from the default rules even though the description has no
    // daylight time. That is why hasDaylightTime has to be looked at before they are used, and why
    // the offset in July stays 60.
    EXPECT_EQ(standard.start, local(2024, 3, 10, 2));
    EXPECT_EQ(standard.end, local(2024, 11, 3, 2));
    EXPECT_EQ(offsetAt(L"Name,60", local(2024, 7, 1)), 60);

    // Without rules the year picks the default: in 2006 the first Sunday of April to the last of
    // October, in 2024 the second Sunday of March to the first of November.
    const Parsed old = parse(L"S,300,D", 2006);
    ASSERT_EQ(old.result, KXTZNoError);
    EXPECT_TRUE(old.info.hasDaylightTime);
    EXPECT_EQ(old.info.daylightOffset, 240);
    EXPECT_EQ(old.start, local(2006, 4, 2, 2));
    EXPECT_EQ(old.end, local(2006, 10, 29, 2));
    const Parsed recent = parse(L"S,300,D", 2024);
    EXPECT_EQ(recent.start, local(2024, 3, 10, 2));
    EXPECT_EQ(recent.end, local(2024, 11, 3, 2));

    // A daylight name that ends at the rules: the difference is an hour.
    const Parsed direct = parse(L"S,-600,D;10.1.0/02:00,4.1.0/03:00", 2024);
    ASSERT_EQ(direct.result, KXTZNoError);
    EXPECT_EQ(direct.info.daylightOffset, -660);
}

TEST(ZoneDescription, ReportsWhatIsWrongWithIt)
{
    // An offset may reach 1440 minutes, a full day, either way. A number out of its range gets the
    // result named after its field, while text that does not fit the form is malformed. The -1 in
    // 11.1.-1 is read as a number and is therefore a bad weekday, not a malformed rule.
    const struct
    {
        const wchar_t* description;
        KXTimeZoneResult result;
    } cases[] = {
        {L"no comma", KXTZMalformed},
        {L"", KXTZMalformed},
        {L"S,", KXTZMalformed},
        {L"S,x", KXTZMalformed},
        {L"S,1441", KXTZMalformed},
        {L"S,-1441", KXTZMalformed},
        {L"S,1440", KXTZNoError},
        {L"S,300,D,", KXTZMalformed},
        {L"S,300,D,1441", KXTZMalformed},
        {L"S,300,D,-60x", KXTZMalformed},
        {L"S,300,D;", KXTZMalformed},
        {L"S,300,D;3.2.0/02:00", KXTZMalformed},
        {L"S,300,D;3.2.0/02:00,", KXTZMalformed},
        {L"S,300,D;3.2", KXTZMalformed},
        {L"S,300,D;3.2.0/02", KXTZMalformed},
        {L"S,300,D;3.2.0/02:00,11.1.0/02:00 ", KXTZMalformed},
        {L"S,300,D;3.2.0/02:00,11.1.0/02:00,", KXTZMalformed},
        {L"S,300,D;13.2.0/02:00,11.1.0/02:00", KXTZBadMonth},
        {L"S,300,D;0.2.0/02:00,11.1.0/02:00", KXTZBadMonth},
        {L"S,300,D;3.6.0/02:00,11.1.0/02:00", KXTZBadWeek},
        {L"S,300,D;3.0.0/02:00,11.1.0/02:00", KXTZBadWeek},
        {L"S,300,D;3.2.7/02:00,11.1.0/02:00", KXTZBadWeekday},
        {L"S,300,D;3.2.0/24:00,11.1.0/02:00", KXTZBadHour},
        {L"S,300,D;3.2.0/02:60,11.1.0/02:00", KXTZBadMinute},
        {L"S,300,D;3.2.0/02:00,11.1.-1/02:00", KXTZBadWeekday},
        {L"S,300,D;3.2.0/02:00,11.1.0/02:-1", KXTZBadMinute},
    };
    for (const auto& [description, result] : cases) {
        TZOffsetInfo info{};
        // These two odd moments serve as markers: a failed parse must leave the caller's start and
        // end as they were.
        DateTime start(7, 7), end(8, 8);
        EXPECT_EQ(GetOffsetInformation(description, info, 2024, start, end), result)
            << testing::PrintToString(CString(description));
        if (result != KXTZNoError) {
            EXPECT_EQ(start, DateTime(7, 7));
            EXPECT_EQ(end, DateTime(8, 8));
        }
        // An empty description stands for the machine's zone when asked for an offset.
        if (result != KXTZNoError && *description) {
            // The same holds for the offset, which must keep its value when the description is
            // refused.
            long offset = 12345;
            EXPECT_EQ(GetOffsetToUTC(description, local(2024, 7, 1), offset), result);
            EXPECT_EQ(offset, 12345);
        }
    }
    // A year without days has no day for a rule.
    TZOffsetInfo info{};
    DateTime start, end;
    EXPECT_EQ(GetOffsetInformation(L"S,60", info, -5000, start, end), KXTZNoSuchDay);
}

TEST(ZoneOffset, ChangesAtTheLocalMomentsOfTheRules)
{
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 3, 10, 1, 59)), 300);
    // The start moment already belongs to daylight time.
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 3, 10, 2, 0)), 240);
    // This local time occurs twice, and daylight time is the answer. The end moment itself, 02:00,
    // is standard time again.
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 11, 3, 1, 59)), 240);
    EXPECT_EQ(offsetAt(kNewYork, local(2024, 11, 3, 2, 0)), 300);

    // In the south daylight time spans the turn of the year.
    constexpr wchar_t kSouth[] = L"S,-600,D,-60;10.1.0/02:00,4.1.0/03:00";
    // The start rule falls later in the year than the end rule, so daylight time is everything
    // before 7 April at 03:00 and everything from 6 October at 02:00.
    EXPECT_EQ(offsetAt(kSouth, local(2024, 1, 15)), -660);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 6, 15)), -600);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 4, 7, 2, 59)), -660);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 4, 7, 3, 0)), -600);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 10, 6, 1, 59)), -600);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 10, 6, 2, 0)), -660);
    EXPECT_EQ(offsetAt(kSouth, local(2024, 12, 31, 23, 59)), -660);
}

// Python's zoneinfo is the judge, for every quarter hour of the two days around each change and the middle of each
// half month. Where a local time does not exist or exists twice, the description gives daylight time, which is the
// offset that zoneinfo gives for one of the two folds: the one further ahead of UTC.
TEST(ZoneOffset, AgreesWithZoneinfoAroundTheChangeOvers)
{
    // A description has one pair of rules for all years, so each row starts in a year from which
    // the real zone kept to them. The first row names no rules and can therefore go back to 1987,
    // across the change of the default.
    const struct
    {
        const wchar_t* description;
        const char* zone;
        int firstYear, lastYear;
    } zones[] = {
        // The default rules are those of the United States, old and new.
        {L"Eastern Standard Time,300,Eastern Daylight Time", "America/New_York", 1987, 2040},
        {L"Eastern Standard Time,300,Eastern Daylight Time,-60;3.2.0/02:00,11.1.0/02:00", "America/New_York", 2007,
         2040},
        {L"Newfoundland Standard Time,210,Newfoundland Daylight Time,-60;3.2.0/02:00,11.1.0/02:00", "America/St_Johns",
         2012, 2040},
        {L"W. Europe Standard Time,-60,W. Europe Daylight Time,-60;3.5.0/02:00,10.5.0/03:00", "Europe/Berlin", 1996,
         2040},
        {L"AUS Eastern Standard Time,-600,AUS Eastern Daylight Time,-60;10.1.0/02:00,4.1.0/03:00", "Australia/Sydney",
         2008, 2040},
        {L"India Standard Time,-330", "Asia/Kolkata", 1946, 2040},
    };
    // Three arguments go out for each zone, in table order. The script numbers the zones by
    // position, and that index finds the row again when its output is read.
    std::ostringstream arguments;
    for (const auto& zone : zones)
        arguments << " " << zone.zone << " " << zone.firstYear << " " << zone.lastYear;

    const kxtest::TempFolder folder;
    // Python counts offsets as time ahead of UTC, so the script turns the sign: five hours behind,
    // or -18000 seconds, becomes 300.
    const kxtest::CommandResult python = kxtest::runShell(folder, R"(python3 - )" + arguments.str() + R"( <<'EOF'
import datetime, sys, zoneinfo
step = datetime.timedelta(minutes=15)
def offset(zone, when):
    ahead = max(when.replace(tzinfo=zone, fold=fold).utcoffset() for fold in (0, 1))
    return -int(ahead.total_seconds()) // 60
def show(index, zone, when):
    print(index, when.year, when.month, when.day, when.hour, when.minute, offset(zone, when))
arguments = sys.argv[1:]
for index in range(len(arguments) // 3):
    zone = zoneinfo.ZoneInfo(arguments[3 * index])
    for year in range(int(arguments[3 * index + 1]), int(arguments[3 * index + 2]) + 1):
        day = datetime.datetime(year, 1, 1)
        while day.year == year:
            following = day + datetime.timedelta(days=1)
            if offset(zone, day) != offset(zone, following) and following.year == year:
                when = day - datetime.timedelta(days=1)
                while when < following + datetime.timedelta(days=1):
                    show(index, zone, when)
                    when += step
            if day.day in (1, 15):
                show(index, zone, day.replace(hour=12))
            day = following
EOF
)");
    ASSERT_EQ(python.exitCode, 0) << python.output;

    std::istringstream lines(python.output);
    int index, year, month, day, hour, minute;
    long expected;
    long compared = 0, wrong = 0;
    while (lines >> index >> year >> month >> day >> hour >> minute >> expected) {
        ++compared;
        long offset = 9999;
        const DateTime when = local(year, month, day, hour, minute);
        // A refused call counts as wrong before the offset is looked at.
        if (GetOffsetToUTC(zones[index].description, when, offset) != KXTZNoError || offset != expected) {
            // Every mismatch is counted but only the first ten are printed, so a wrong rule does
            // not flood the output.
            if (++wrong <= 10)
                ADD_FAILURE() << zones[index].zone << " at " << testing::PrintToString(when) << ": " << offset
                              << ", zoneinfo " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Without this check, a script that printed little or nothing would let the test pass.
    EXPECT_GT(compared, 50000);
}

// Wine's zones all change on relative rules, without a standard bias, and with names that end well before their
// fields do; this zone has none of that.
DWORD WINAPI fakeTimeZoneInformation(TIME_ZONE_INFORMATION* zone)
{
    *zone = {};
    // Windows adds each bias to the common one: 300 + 10 = 310 in standard time and 300 - 50 = 250
    // in daylight time, a difference of -60.
    zone->Bias = 300;
    zone->StandardBias = 10;
    zone->DaylightBias = -50;
    // The names fill all 32 characters and leave no terminating zero, so a reader has to stop at
    // the end of the array.
    std::fill(std::begin(zone->StandardName), std::end(zone->StandardName), L'S');
    std::fill(std::begin(zone->DaylightName), std::end(zone->DaylightName), L'D');
    // Fixed dates: Sunday 31 March 2024 at 02:00 and Sunday 27 October 2024 at 03:30.
    zone->DaylightDate = {2024, 3, 0, 31, 2, 0, 0, 0};
    // A year other than zero makes this a fixed date, in which the fourth value is the day of the
    // month and not a week.
    zone->StandardDate = {2024, 10, 0, 27, 3, 30, 0, 0};
    return TIME_ZONE_ID_STANDARD;
}

TEST(ZoneMachine, WritesFixedChangeOverDatesAsRules)
{
    const kxtest::ImportPatch patch(kxtest::kLibrary, "GetTimeZoneInformation", fakeTimeZoneInformation);
    const std::wstring standard(32, L'S'), daylight(32, L'D');
    // The dates are turned into weeks by counting: the 31st is the fifth Sunday of March and gives
    // 3.5.0, the 27th is the fourth of October and gives 10.4.0, although it is also the last.
    EXPECT_EQ(GetMachineTimeZoneString().View(), standard + L",310," + daylight + L",-60;3.5.0/02:00,10.4.0/03:30");

    long offset = 0;
    ASSERT_EQ(GetOffsetToUTC(L"", local(2024, 7, 1), offset), KXTZNoError);
    EXPECT_EQ(offset, 250);
    ASSERT_EQ(GetOffsetToUTC(L"", local(2024, 10, 27, 3, 30), offset), KXTZNoError);
    EXPECT_EQ(offset, 310);
}

// Inside single quotes the shell has no escape, so a quote in the word closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word)
{
    std::string result = "'";
    for (const char ch : word)
        result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return result + "'";
}

// Wine takes the machine's zone from TZ when a program starts, so the report comes from a program started anew.
std::string zoneReport(const char* zone, const kxtest::TempFolder& folder)
{
    const CString report = folder / L"zone.txt";
    // The caller uses one folder for all zones, so a report left by the previous zone could be
    // taken for this one's.
    DeleteFileW(report);
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix)
        return "no Wine prefix";
    std::string script = "TZ=" + quoted(zone) + " WINEPREFIX=" + quoted(prefix);
    if (const char* display = std::getenv("DISPLAY"))
        script += " DISPLAY=" + quoted(display);
    // The exit code would be that of cat and says nothing about the child, so success is judged by
    // whether the report exists. The child's output is kept for the message.
    script += " wine " + quoted(kxtest::unixPath(kxtest::binaryPath(L"zone_reporter.exe"))) + " " +
              quoted(afx::narrow(report.View())) + " >child.log 2>&1; cat child.log";
    const kxtest::CommandResult child = kxtest::runShell(folder, script);
    return kxtest::exists(report) ? kxtest::readText(report) : "no report: " + child.output;
}

// Under Wine, TZ sets the machine's zone; zoneinfo knows what each zone's offsets are this year.
TEST(ZoneMachine, DescribesTheMachinesZone)
{
    const struct
    {
        const char* zone;
        const char* offsets; ///< in the description, after the names
    } zones[] = {
        {"America/New_York", "300,-60;3.2.0/02:00,11.1.0/02:00"},
        {"Europe/Berlin", "-60,-60;3.5.0/02:00,10.5.0/03:00"},
        {"Australia/Sydney", "-600,-60;10.1.0/02:00,4.1.0/03:00"},
        {"Asia/Tokyo", "-540"},
    };
    const kxtest::TempFolder folder;
    for (const auto& [zone, offsets] : zones) {
        SCOPED_TRACE(zone);
        std::istringstream report(zoneReport(zone, folder));
        // The first line is the description, and what follows is the list of monthly offsets
        // compared at the end.
        std::string description;
        std::getline(report, description);

        // The names stand in the fields 0 and 2.
        std::vector<std::string> fields;
        std::istringstream split(description);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        // The comma between the two rules splits them as well, so New York gives five fields.
        // Joining 1, 3 and 4 restores "300,-60;3.2.0/02:00,11.1.0/02:00", while Tokyo ends up with
        // "-540".
        std::string numbers = fields.size() > 1 ? fields[1] : "";
        for (size_t field = 3; field < fields.size(); ++field)
            numbers += "," + fields[field];
        EXPECT_EQ(numbers, offsets) << description;

        const CString wide = afx::widen(description, CP_UTF8);
        TZOffsetInfo info{};
        DateTime start, end;
        EXPECT_EQ(GetOffsetInformation(KXString(wide), info, 2024, start, end), KXTZNoError);

        // Noon on the 15th of each month is well away from the change-overs. The raw string is
        // closed and reopened to put the zone's name into the script.
        const kxtest::CommandResult python = kxtest::runShell(folder, std::string(R"(python3 - <<'EOF'
import datetime, zoneinfo
zone = zoneinfo.ZoneInfo(")") + zone + R"(")
for month in range(1, 13):
    year = datetime.date.today().year
    when = datetime.datetime(year, month, 15, 12, tzinfo=zone)
    print(year, month, -int(when.utcoffset().total_seconds()) // 60)
EOF
)");
        ASSERT_EQ(python.exitCode, 0) << python.output;
        // Takes everything after the first line, line breaks included. The extra parentheses keep
        // this from being read as a function declaration.
        const std::string rest((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, python.output);
    }
}

} // namespace
