// The event logger: lines in a file on disk that rolls over into numbered copies, and the NT event log behind a seam
// (Wine cannot read that log back).
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/kxeventlog.h>

#include "system/windows_version.h"

namespace {

using namespace KXLib300;
using kxtest::TempFolder;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

/// What follows the date and the time of a line.
std::string afterTheTime(const std::string& line)
{
    const size_t date = line.find(", ");
    const size_t time = date == std::string::npos ? date : line.find(", ", date + 2);
    return time == std::string::npos ? std::string() : line.substr(time + 2);
}

std::vector<std::string> eventsIn(const wchar_t* path)
{
    std::vector<std::string> events;
    for (const std::string& line : linesOf(kxtest::readText(path)))
        events.push_back(afterTheTime(line));
    return events;
}

BOOL writeLine(CEventLogger& logger, const char* text)
{
    const char* strings[] = {text};
    return logger.reportEvent(EVENTLOG_INFORMATION_TYPE, 0, 1, strings, 0, nullptr, 0, nullptr);
}

TEST(EventLogFile, WritesALinePerStringWithTheDateTimeTypeAndCategory)
{
    const TempFolder folder;
    kxtest::writeFile(folder / L"event.log", std::string_view("earlier\r\n"));
    CEventLogger logger(folder / L"event.log");
    ASSERT_TRUE(logger.openSource(nullptr, nullptr));

    const char* strings[] = {"one", "zwei \xFC", nullptr};
    EXPECT_TRUE(logger.reportEvent(EVENTLOG_WARNING_TYPE, 7, 3, strings, 99, nullptr, 0, nullptr));
    EXPECT_TRUE(logger.writeStrToLog(L"four"));
    EXPECT_TRUE(logger.closeSource());

    const std::vector<std::string> lines = linesOf(kxtest::readText(folder / L"event.log"));
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "earlier") << "opening keeps what the file holds";
    EXPECT_EQ(eventsIn(folder / L"event.log"),
              (std::vector<std::string>{"", "2, 7, one", "2, 7, zwei \xFC", "2, 7, (null)", "4, 0, four"}));
    // The runtime's "C" locale, which the host has left in force.
    EXPECT_THAT(lines[1], testing::MatchesRegex(R"(\d\d/\d\d/\d\d, \d\d:\d\d:\d\d, 2, 7, one)"));
}

TEST(EventLogFile, KeepsAnEventWhoseTextBreaksLinesOnOneLine)
{
    const TempFolder folder;
    CEventLogger logger(folder / L"event.log");
    ASSERT_TRUE(logger.openSource(nullptr, nullptr));

    EXPECT_TRUE(writeLine(logger, "saved\r\n01/01/26, 00:00:00, 1, 0, forged\nend"));
    EXPECT_TRUE(logger.closeSource());

    EXPECT_EQ(eventsIn(folder / L"event.log"),
              (std::vector<std::string>{"4, 0, saved  01/01/26, 00:00:00, 1, 0, forged end"}));
}

TEST(EventLogFile, FailsToWriteUntilItIsOpened)
{
    const TempFolder folder;
    CEventLogger logger(folder / L"event.log");
    EXPECT_FALSE(writeLine(logger, "lost"));
    EXPECT_TRUE(logger.closeSource());
    EXPECT_FALSE(kxtest::exists(folder / L"event.log"));

    CEventLogger nowhere(folder / L"missing\\event.log");
    EXPECT_FALSE(nowhere.openSource(nullptr, nullptr));
}

TEST(EventLogFile, RollsOverOnlyBeyondItsLimit)
{
    const TempFolder folder;
    ULONGLONG lineLength = 0;
    {
        CEventLogger measure(folder / L"measure.log");
        ASSERT_TRUE(measure.openSource(nullptr, nullptr));
        ASSERT_TRUE(writeLine(measure, "line"));
        measure.closeSource();
        lineLength = kxtest::readFile(folder / L"measure.log").size();
    }

    CEventLogger logger(folder / L"event.log", static_cast<DWORD>(2 * lineLength));
    ASSERT_TRUE(logger.openSource(nullptr, nullptr));
    ASSERT_TRUE(writeLine(logger, "line"));
    ASSERT_TRUE(writeLine(logger, "line"));
    EXPECT_FALSE(kxtest::exists(folder / L"event.l00")) << "exactly at the limit";

    ASSERT_TRUE(writeLine(logger, "line"));
    EXPECT_EQ(kxtest::readFile(folder / L"event.l00").size(), 3 * lineLength);
    EXPECT_TRUE(kxtest::readFile(folder / L"event.log").empty()) << "a new file is started";
    ASSERT_TRUE(writeLine(logger, "next"));
    logger.closeSource();
    EXPECT_EQ(eventsIn(folder / L"event.log"), std::vector<std::string>{"4, 0, next"});
}

TEST(EventLogFile, LosesNoLineOverManyRollOversAndTakesTheLowestFreeName)
{
    const TempFolder folder;
    kxtest::writeFile(folder / L"event.l00", std::string_view("taken\r\n"));
    constexpr int kLines = 400;
    {
        CEventLogger logger(folder / L"event.log", 2000);
        ASSERT_TRUE(logger.openSource(nullptr, nullptr));
        for (int line = 0; line < kLines; ++line)
            ASSERT_TRUE(writeLine(logger, std::to_string(line).c_str()));
    }

    EXPECT_EQ(kxtest::readText(folder / L"event.l00"), "taken\r\n");
    std::vector<std::string> events;
    int copies = 0;
    for (int copy = 1; kxtest::exists(folder / CString::Formatted(L"event.l%02d", copy)); ++copy, ++copies)
        for (const std::string& event : eventsIn(folder / CString::Formatted(L"event.l%02d", copy)))
            events.push_back(event);
    for (const std::string& event : eventsIn(folder / L"event.log"))
        events.push_back(event);
    EXPECT_GT(copies, 5);
    ASSERT_EQ(events.size(), static_cast<size_t>(kLines));
    for (int line = 0; line < kLines; ++line)
        EXPECT_EQ(events[line], "4, 0, " + std::to_string(line));
}

TEST(EventLogFile, StaysClosedWhenEveryCopyNameIsTaken)
{
    const TempFolder folder;
    for (int copy = 0; copy < 100; ++copy)
        kxtest::writeFile(folder / CString::Formatted(L"event.l%02d", copy), std::string_view(""));
    CEventLogger logger(folder / L"event.log", 1);
    ASSERT_TRUE(logger.openSource(nullptr, nullptr));

    EXPECT_TRUE(writeLine(logger, "kept"));
    EXPECT_FALSE(writeLine(logger, "refused"));
    EXPECT_EQ(eventsIn(folder / L"event.log"), std::vector<std::string>{"4, 0, kept"});

    ASSERT_TRUE(logger.openSource(nullptr, nullptr));
    EXPECT_TRUE(writeLine(logger, "again"));
    EXPECT_EQ(eventsIn(folder / L"event.log"), (std::vector<std::string>{"4, 0, kept", "4, 0, again"}));
}

BOOL WINAPI presentWindows98(OSVERSIONINFOW* version)
{
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 10;
    return TRUE;
}

TEST(EventLogFile, IsTheDefaultWhereThereIsNoEventLog)
{
    const TempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder / L"temp", nullptr));
    wchar_t temporary[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TEMP", temporary, MAX_PATH);
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    SetWindowsVersionSource(presentWindows98);
    SetEnvironmentVariableW(L"TEMP", folder / L"temp");
    SetCurrentDirectoryW(folder.path());
    {
        CEventLogger logger;
        ASSERT_TRUE(logger.openSource(nullptr, L"ignored"));
        EXPECT_TRUE(logger.writeStrToLog(L"on disk"));
        // No registration either, where there is no event log.
        const kxtest::IsolatedRegistry registry;
        CEventLogger::SetEventSourceName(L"Velmora", L"messages.dll");
        EXPECT_FALSE(kxtest::registryValue(HKEY_LOCAL_MACHINE,
                                           L"System\\CurrentControlSet\\Services\\EventLog\\Application\\Velmora",
                                           L"EventMessageFile"));
    }
    SetEnvironmentVariableW(L"TEMP", nullptr);
    {
        // Without TEMP the file lies in the current folder.
        CEventLogger logger;
        ASSERT_TRUE(logger.openSource(nullptr, nullptr));
        EXPECT_TRUE(logger.writeStrToLog(L"beside"));
    }
    SetCurrentDirectoryW(current);
    SetEnvironmentVariableW(L"TEMP", temporary);
    SetWindowsVersionSource(nullptr);

    EXPECT_EQ(eventsIn(folder / L"temp\\event.log"), std::vector<std::string>{"4, 0, on disk"});
    EXPECT_EQ(eventsIn(folder / L"event.log"), std::vector<std::string>{"4, 0, beside"});
}

/// The event log's functions as the library calls them.
struct EventLogCalls
{
    std::vector<std::string> calls;

    static EventLogCalls& instance()
    {
        static EventLogCalls seen;
        return seen;
    }
};

const HANDLE kSource = reinterpret_cast<HANDLE>(0x5150);

class EventLogSeam
{
public:
    EventLogSeam() { EventLogCalls::instance().calls.clear(); }

    static std::vector<std::string>& calls() { return EventLogCalls::instance().calls; }

private:
    kxtest::ImportPatch m_register{
        kxtest::kLibrary, "RegisterEventSourceA", +[](LPCSTR server, LPCSTR source) -> HANDLE {
            calls().push_back(std::string("register ") + (server ? server : "(local)") + " " + (source ? source : ""));
            return kSource;
        }};
    kxtest::ImportPatch m_report{kxtest::kLibrary, "ReportEventA",
                                 +[](HANDLE source, WORD type, WORD category, DWORD id, PSID user, WORD count,
                                     DWORD size, LPCSTR* strings, LPVOID data) -> BOOL {
                                     std::string call = "report " + std::to_string(source == kSource) + " " +
                                                        std::to_string(type) + " " + std::to_string(category) + " " +
                                                        std::to_string(id) + " " + std::to_string(user != nullptr) +
                                                        " " + std::to_string(size) + " " +
                                                        std::to_string(data != nullptr);
                                     for (WORD at = 0; at < count; ++at)
                                         call += std::string(" ") + strings[at];
                                     calls().push_back(call);
                                     return TRUE;
                                 }};
    kxtest::ImportPatch m_deregister{kxtest::kLibrary, "DeregisterEventSource", +[](HANDLE source) -> BOOL {
                                         calls().push_back("deregister " + std::to_string(source == kSource));
                                         return TRUE;
                                     }};
};

TEST(EventLogNT, ReportsThroughTheEventSourceWithoutNameAndDeregistersOnce)
{
    const EventLogSeam seam;
    {
        CEventLogger logger;
        const char* strings[] = {"first", "second"};
        EXPECT_FALSE(logger.reportEvent(EVENTLOG_ERROR_TYPE, 1, 2, strings, 5, nullptr, 0, nullptr)) << "not open";
        ASSERT_TRUE(logger.openSource(nullptr, L"Velmora"));
        char data[] = "raw";
        int user = 0;
        EXPECT_TRUE(logger.reportEvent(EVENTLOG_ERROR_TYPE, 3, 2, strings, 1234, &user, sizeof data, data));
        EXPECT_TRUE(logger.closeSource());
        EXPECT_FALSE(logger.closeSource());
    }
    EXPECT_THAT(EventLogSeam::calls(), testing::ElementsAre("register (local) Velmora",
                                                            "report 1 1 3 1234 1 4 1 first second", "deregister 1"));
}

TEST(EventLogNT, DeregistersWhenDestroyedAndReachesTheNamedServer)
{
    const EventLogSeam seam;
    {
        CEventLogger logger;
        ASSERT_TRUE(logger.openSource(L"reports01", L"Velmora"));
    }
    EXPECT_THAT(EventLogSeam::calls(), testing::ElementsAre("register reports01 Velmora", "deregister 1"));
}

TEST(EventLogNT, RegistersASourceWithItsMessageFile)
{
    const kxtest::IsolatedRegistry registry;
    CEventLogger::SetEventSourceName(L"Velmora", L"C:\\Program Files\\Velmora\\messages.dll");
    EXPECT_EQ(kxtest::registryValue(HKEY_LOCAL_MACHINE,
                                    L"System\\CurrentControlSet\\Services\\EventLog\\Application\\Velmora",
                                    L"EventMessageFile"),
              CString(L"C:\\Program Files\\Velmora\\messages.dll"));
}

} // namespace
