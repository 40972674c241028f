// Time-zone descriptions: written for the machine's zone, parsed, and asked for the offset at a moment.

#include <kxlib/kxtimezone.h>

#include <cwchar>
#include <string_view>

namespace KXLib300 {

namespace {

// Offsets are in minutes and limited to a day either way, so a standard offset plus a difference
// stays within 2880 and fits the `short` fields it is cast to.
constexpr long kMaxOffset = 1440;
// Six digits hold at most 999999, so building the number cannot overflow a `long`.
constexpr int kMaxDigits = 6;
// Week 5 stands for the last such weekday of the month, whether that is its fourth or its fifth.
constexpr int kLastWeek = 5;
constexpr short kDefaultDaylightDifference = -60;
// The United States changed its rules in 2007; descriptions without rules follow them.
constexpr int kNewRulesYear = 2007;

// A change-over in local time. Weekdays count from 0 for Sunday, as in SYSTEMTIME, while
// `DayOfWeek` counts from 1; the steps of one in `dayOfRule` and `appendRule` convert between the
// two.
struct Rule
{
    unsigned char month, week, weekday, hour, minute;
};

constexpr Rule kOldStart = {4, 1, 0, 2, 0};
constexpr Rule kOldEnd = {10, 5, 0, 2, 0};
constexpr Rule kNewStart = {3, 2, 0, 2, 0};
constexpr Rule kNewEnd = {11, 1, 0, 2, 0};

// Reads a description from left to right.
class Reader
{
public:
    explicit Reader(std::wstring_view text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    // The zero given at the end is no digit, minus or separator, so callers can compare without
    // testing for the end first.
    wchar_t peek() const { return atEnd() ? L'\0' : m_text[m_at]; }
    // Does not look for the end itself; callers have checked `peek` or `atEnd` before.
    void skip() { ++m_at; }

    bool skipPast(wchar_t ch)
    {
        const size_t found = m_text.find(ch, m_at);
        if (found == std::wstring_view::npos)
            return false;
        m_at = found + 1;
        return true;
    }

    void skipUntilOneOf(const wchar_t* set)
    {
        const size_t found = m_text.find_first_of(set, m_at);
        m_at = found == std::wstring_view::npos ? m_text.size() : found;
    }

    /// An optional minus and one to six digits.
    bool number(long& value)
    {
        const bool negative = peek() == L'-';
        if (negative)
            skip();
        int digits = 0;
        long magnitude = 0;
        for (; digits < kMaxDigits && peek() >= L'0' && peek() <= L'9'; ++digits, skip())
            magnitude = magnitude * 10 + (peek() - L'0');
        // Written even when no digit was found: `value` is then 0, the result is false, and a lone
        // minus has been consumed.
        value = negative ? -magnitude : magnitude;
        return digits > 0;
    }

private:
    std::wstring_view m_text;
    size_t m_at = 0;
};

bool readOffset(Reader& reader, long& offset)
{
    return reader.number(offset) && offset >= -kMaxOffset && offset <= kMaxOffset;
}

// One field of a rule; `bad` is the result when it is outside `low` to `high`.
KXTimeZoneResult readField(Reader& reader, long low, long high, KXTimeZoneResult bad, unsigned char& field)
{
    long value = 0;
    if (!reader.number(value))
        return KXTZMalformed;
    // `field` changes only after this check, so the cast cannot cut the value and a failed read
    // keeps the earlier one.
    if (value < low || value > high)
        return bad;
    field = static_cast<unsigned char>(value);
    return KXTZNoError;
}

// A separator between two numbers: any one character, but there must be one.
bool separator(Reader& reader)
{
    if (reader.atEnd())
        return false;
    reader.skip();
    return true;
}

#define KX_TZ_RETURN_IF_FAILED(...) \
    do { \
        if (const KXTimeZoneResult kxResult = (__VA_ARGS__); kxResult != KXTZNoError) \
            return kxResult; \
    } while (false)

// Reads a rule such as "3.2.0/02:00", the second Sunday of March at two o'clock. Fields are stored
// as they are read, so a failure half way leaves the earlier ones changed.
KXTimeZoneResult readRule(Reader& reader, Rule& rule)
{
    KX_TZ_RETURN_IF_FAILED(readField(reader, 1, 12, KXTZBadMonth, rule.month));
    if (!separator(reader))
        return KXTZMalformed;
    KX_TZ_RETURN_IF_FAILED(readField(reader, 1, kLastWeek, KXTZBadWeek, rule.week));
    if (!separator(reader))
        return KXTZMalformed;
    KX_TZ_RETURN_IF_FAILED(readField(reader, 0, 6, KXTZBadWeekday, rule.weekday));
    // The time is optional: without a slash, `rule` keeps the hour and minute that the caller put
    // there, which are those of the default rules.
    if (reader.peek() != L'/')
        return KXTZNoError;
    reader.skip();
    KX_TZ_RETURN_IF_FAILED(readField(reader, 0, 23, KXTZBadHour, rule.hour));
    if (!separator(reader))
        return KXTZMalformed;
    return readField(reader, 0, 59, KXTZBadMinute, rule.minute);
}

KXTimeZoneResult readRules(Reader& reader, Rule& start, Rule& end)
{
    KX_TZ_RETURN_IF_FAILED(readRule(reader, start));
    if (!separator(reader))
        return KXTZMalformed;
    KX_TZ_RETURN_IF_FAILED(readRule(reader, end));
    // Nothing may follow the second rule.
    return reader.atEnd() ? KXTZNoError : KXTZMalformed;
}

// Everything after the standard offset: the daylight name, its difference and the rules.
KXTimeZoneResult readDaylightPart(Reader& reader, TZOffsetInfo& info, Rule& start, Rule& end)
{
    // The caller has made sure that a character follows the standard offset; it is passed over
    // whatever it is. The daylight name after it is skipped, not stored.
    reader.skip();
    reader.skipUntilOneOf(L",;");
    info.hasDaylightTime = TRUE;
    // Holds when no difference is given: "EST,300,EDT" gives 300 - 60 = 240.
    info.daylightOffset = static_cast<short>(info.standardOffset + kDefaultDaylightDifference);
    if (reader.peek() == L',') {
        reader.skip();
        long difference = 0;
        if (!readOffset(reader, difference))
            return KXTZMalformed;
        info.daylightOffset = static_cast<short>(info.standardOffset + difference);
    }
    // Without rules, `start` and `end` keep the defaults chosen for the year.
    if (reader.atEnd())
        return KXTZNoError;
    if (reader.peek() != L';')
        return KXTZMalformed;
    reader.skip();
    return readRules(reader, start, end);
}

// The day of the rule's month that the rule names in `year`; NoDate when there is none.
long dayOfRule(const Rule& rule, int year)
{
    if (rule.month < 1 || rule.month > 12 || rule.week < 1 || rule.week > kLastWeek || rule.weekday > 6)
        return NoDate;
    const int wantedDay = rule.weekday + 1;
    // Counts back from the month's last day, because a fifth such weekday need not exist. October
    // 2006 ends on a Tuesday, day 3; for Sunday, day 1, (3 - 1 + 7) % 7 = 2 days back gives the
    // 29th.
    if (rule.week == kLastWeek) {
        const long last = YearMonthDayToDate(year, rule.month, NDaysInMonth(year, rule.month - 1));
        if (last == NoDate)
            return NoDate;
        return last - (DayOfWeek(last) - wantedDay + 7) % 7;
    }
    const long first = YearMonthDayToDate(year, rule.month, 1);
    if (first == NoDate)
        return NoDate;
    // Goes forward to the first wanted weekday, then by whole weeks. March 2007 begins on a
    // Thursday, day 5; for Sunday (1 - 5 + 7) % 7 = 3 gives the 4th, and week 2 the 11th. Adding 7
    // keeps the remainder from being negative. Weeks 1 to 4 reach the 28th at most, so the day
    // stays inside the month.
    return first + (wantedDay - DayOfWeek(first) + 7) % 7 + 7L * (rule.week - 1);
}

void copyRules(const Rule& start, const Rule& end, TZOffsetInfo& info)
{
    info.startMonth = start.month;
    info.startWeek = start.week;
    info.startWeekday = start.weekday;
    info.startHour = start.hour;
    info.startMinute = start.minute;
    info.endMonth = end.month;
    info.endWeek = end.week;
    info.endWeekday = end.weekday;
    info.endHour = end.hour;
    info.endMinute = end.minute;
}

void appendNumber(KXString& text, long value)
{
    KXString digits;
    digits.formatInt32s(value);
    text += digits;
}

void appendTwoDigits(KXString& text, unsigned value)
{
    KXString digits;
    digits.formatInt32u(value, TRUE, 2);
    text += digits;
}

// month "." week "." weekday "/" hh ":" mm, from a change-over date of the system's zone information.
void appendRule(KXString& text, const SYSTEMTIME& change)
{
    long week = change.wDay;
    long weekday = change.wDayOfWeek;
    // With a zero year, SYSTEMTIME already holds a week from 1 to 5 in `wDay`. With a year it is a
    // fixed date, so week and weekday are worked out: the 15th gives 14 / 7 + 1 = 3, and the 29th
    // or later gives 5, read back as the last.
    if (change.wYear != 0) {
        week = (change.wDay - 1) / 7 + 1;
        weekday = DayOfWeek(YearMonthDayToDate(change.wYear, change.wMonth, change.wDay)) - 1;
    }
    appendNumber(text, change.wMonth);
    text += L'.';
    appendNumber(text, week);
    text += L'.';
    appendNumber(text, weekday);
    text += L'/';
    appendTwoDigits(text, change.wHour);
    text += L':';
    appendTwoDigits(text, change.wMinute);
}

// The system's names fill their fields; one that fills it all has no terminator.
template <size_t Capacity>
KXString nameOf(const WCHAR (&name)[Capacity])
{
    return KXString(name, static_cast<int>(wcsnlen(name, Capacity)));
}

int yearOf(long date)
{
    int year, month, day;
    DateToYearMonthDay(date, year, month, day);
    return year;
}

} // namespace

KXString GetMachineTimeZoneString()
{
    // Zeroed first, so if the call fills in nothing the text is ",0", which reads back as offset 0
    // without daylight time.
    TIME_ZONE_INFORMATION zone = {};
    ::GetTimeZoneInformation(&zone);
    KXString text = nameOf(zone.StandardName);
    text += L',';
    appendNumber(text, zone.Bias + zone.StandardBias);
    // A zero month is how Windows marks a zone without daylight time.
    if (zone.DaylightDate.wMonth == 0)
        return text;
    text += L',';
    text += nameOf(zone.DaylightName);
    text += L',';
    // Written relative to standard time, because the reader adds it to the standard offset and not
    // to the bare bias.
    appendNumber(text, zone.DaylightBias - zone.StandardBias);
    text += L';';
    // The order matters: `DaylightDate` begins daylight time and is read as the start,
    // `StandardDate` ends it.
    appendRule(text, zone.DaylightDate);
    text += L',';
    appendRule(text, zone.StandardDate);
    return text;
}

KXTimeZoneResult GetOffsetInformation(KXString description, TZOffsetInfo& info, int year, DateTime& daylightStart,
                                      DateTime& daylightEnd)
{
    info = {};
    Rule start = year < kNewRulesYear ? kOldStart : kNewStart;
    Rule end = year < kNewRulesYear ? kOldEnd : kNewEnd;
    // Done before parsing so that `info` holds the default rules even when the description is
    // refused early.
    copyRules(start, end, info);

    Reader reader(description.View());
    long standardOffset = 0;
    if (!reader.skipPast(L',') || !readOffset(reader, standardOffset))
        return KXTZMalformed;
    info.standardOffset = static_cast<short>(standardOffset);
    if (!reader.atEnd()) {
        const KXTimeZoneResult result = readDaylightPart(reader, info, start, end);
        // Comes before the result is tested, so `info` also shows what was read of the rules up to
        // an error.
        copyRules(start, end, info);
        if (result != KXTZNoError)
            return result;
    }

    // The days are worked out even without daylight time, from the default rules, so callers must
    // look at `hasDaylightTime` before using them. Both dates are written only on success.
    const long startDay = dayOfRule(start, year);
    const long endDay = dayOfRule(end, year);
    if (startDay == NoDate || endDay == NoDate)
        return KXTZNoSuchDay;
    daylightStart = DateTime(startDay, HourMinuteSecondToTime(start.hour, start.minute, 0));
    daylightEnd = DateTime(endDay, HourMinuteSecondToTime(end.hour, end.minute, 0));
    return KXTZNoError;
}

// Gives the minutes to add to local time to reach UTC; an empty description means the machine's
// zone. `offset` is written only on success.
KXTimeZoneResult GetOffsetToUTC(KXString description, const DateTime& localDateTime, long& offset)
{
    if (description.IsEmpty())
        description = GetMachineTimeZoneString();
    TZOffsetInfo info;
    DateTime start, end;
    const KXTimeZoneResult result = GetOffsetInformation(description, info, yearOf(localDateTime.date), start, end);
    if (result != KXTZNoError)
        return result;
    if (!info.hasDaylightTime) {
        offset = info.standardOffset;
        return KXTZNoError;
    }
    // South of the equator daylight time runs over the new year, so it ends earlier in the
    // calendar year than it starts. With a start in October and an end in April, January lies
    // before `end` and counts as daylight, while July meets neither condition.
    const bool southern = end < start;
    const bool daylight =
        southern ? localDateTime >= start || localDateTime < end : localDateTime >= start && localDateTime < end;
    // The start itself belongs to daylight time and the end to standard time. A local time that
    // occurs twice, just before the end, is taken as daylight.
    offset = daylight ? info.daylightOffset : info.standardOffset;
    return KXTZNoError;
}

} // namespace KXLib300
