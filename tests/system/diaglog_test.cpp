// The module's diagnostic log: its switches, the events that loggers write, the error records that reach it, and a
// table written by many threads that Python's csv module reads back.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/diaglog.h>
#include <kxlib/kxerrinf.h>

#include <kxsettings.h>

#include <thread>

namespace {

using namespace KXLib300;
using kxtest::TempFolder;

// The log reads its options from a key named after itself, so this one matches the default name in
// start(). Tests that set an option write it before the log is initialised.
const CString kOptionsKey = CString(settings::kLoggingKey) + L"\\MyHost.Diagnostics";

/// Lines of a text, each with its line end.
std::vector<std::string> linesOf(const std::string& text)
{
    // Splits after each line feed: "a\nb" gives "a\n" and "b". A last line without an end is kept
    // as it is, and an empty text gives no lines. A quoted field that holds a line feed is split
    // too, so tests with such values go through Python instead.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// Each test gets an empty registry and an empty folder of its own, so no option or table is left
// over from another test.
class DiagnosticLogging : public testing::Test
{
protected:
    // Runs before the members are destroyed, so logging ends while the folder and the isolated
    // registry still exist. Tests that end logging themselves reach this as a second call.
    ~DiagnosticLogging() override { ExitDiagnosticLogging(); }

    /// The log of the host module, sent to the folder.
    void start(wchar_t* name = const_cast<wchar_t*>(L"MyHost"))
    {
        // The log must exist before it is enabled; enabling without one has no effect, as the
        // first test shows.
        InitDiagnosticLogging(name);
        EnableDiagnosticLogging(folder.path(), TRUE);
    }

    std::string table() const { return kxtest::readText(folder / L"Diagnostics.log"); }
    std::vector<std::string> rows() const { return linesOf(table()); }

    /// The table as Python's csv module reads it, one row a line, fields joined by "|"; times and durations become
    /// "T" and "N".
    std::string tableAsPythonReadsIt() const
    {
        // The quoted 'END' keeps the shell from expanding anything in the script, and newline=''
        // leaves line feeds inside quoted fields to the csv module. File and line share one field,
        // so an entry has four. Only a well-formed time or number is replaced; a malformed one
        // stays and fails the comparison.
        const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
import csv, re
with open('Diagnostics.log', newline='', encoding='utf-8') as table:
    for row in csv.reader(table):
        if len(row) == 4 and row[2] == 'Start Time' and re.fullmatch(r'\d\d:\d\d:\d\d', row[3]):
            row[3] = 'T'
        if len(row) == 4 and row[2] == 'Elapsed Time' and row[3].isdigit():
            row[3] = 'N'
        print('|'.join(row))
END
)PY");
        // Not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }

    const kxtest::IsolatedRegistry registry;
    const TempFolder folder;
};

// Goes through three states: no log, a log without a destination, and a log with one. Even an
// event marked as an error leaves nothing behind in the second state.
TEST_F(DiagnosticLogging, WritesNothingUntilADestinationIsOn)
{
    EXPECT_EQ(EnableDiagnosticLogging(folder.path(), TRUE), TRUE) << "without a log";
    EXPECT_EQ(kxtest::host().getDiagnosticLog(), nullptr);

    InitDiagnosticLogging(const_cast<wchar_t*>(L"MyHost"));
    {
        DiagnosticLogger logger;
        EXPECT_FALSE(logger.isLoggingEnabled());
        logger.InitDiagnosticLogger(L"print.cpp", 10, L"Print", TRUE);
        logger.addInformation(L"print.cpp", 11, L"Pages", 3UL);
    }
    EnableDiagnosticLogging(folder.path(), TRUE);
    EXPECT_TRUE(DiagnosticLogger().isLoggingEnabled());
    // Enabling alone creates no file, and the event from before is not written late.
    EXPECT_TRUE(folder.names().empty());
}

// A second initialisation keeps the object and its name but reads the options again. The new value
// lies under MyHost's key, so it is found only if the log still looks under its first name rather
// than "Other".
TEST_F(DiagnosticLogging, KeepsTheFirstLogAndRereadsItsOptions)
{
    InitDiagnosticLogging(const_cast<wchar_t*>(L"MyHost"));
    DiagnosticLog* const first = kxtest::host().getDiagnosticLog();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isLoggingEnabled(short{FALSE}));

    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"Destinations", LogToDebugger);
    InitDiagnosticLogging(const_cast<wchar_t*>(L"Other"));
    EXPECT_EQ(kxtest::host().getDiagnosticLog(), first);
    EXPECT_EQ(first->getName(), L"MyHost");
    EXPECT_TRUE(first->isLoggingEnabled(LogToDebugger));

    ExitDiagnosticLogging();
    EXPECT_EQ(kxtest::host().getDiagnosticLog(), nullptr);
}

TEST_F(DiagnosticLogging, WritesATableThatPythonReads)
{
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"Position", LogAtStart | LogAtEnd);
    start();
    {
        DiagnosticLogger logger;
        logger.InitDiagnosticLogger(L"print.cpp", 10, L"Print", FALSE);
        // The largest unsigned 64-bit number, which would come out as -1 if it were treated as
        // signed on the way.
        logger.addInformation(L"print.cpp", 11, L"Largest", 18446744073709551615ULL);
        logger.addInformation(L"print.cpp", 12, L"Word", static_cast<unsigned short>(65535));
        // A short is written as a truth value, where only 1 is expected to give TRUE, while the
        // unsigned short above stays a number.
        logger.addInformation(L"print.cpp", 13, L"One", short{1});
        logger.addInformation(L"print.cpp", 14, L"Two", short{2});
        logger.addInformation(L"print.cpp", 15, L"Said", L"she said \"no\", twice\nthen left");
        // The value imitates the end of its own field and a following elapsed-time row. It has to
        // come back as a single field, not as an extra entry.
        logger.addInformation(L"print.cpp", 16, L"Forged", L"x\"\nN/A:-1,Print,Elapsed Time,\"0");
    }

    // The logger's scope has closed by now, which is what writes the last row. That row has no
    // source position, hence "N/A:-1". Line feeds inside a value are printed as they are, so
    // "Said" and "Forged" take two lines each.
    EXPECT_EQ(tableAsPythonReadsIt(), "FileName|LineNumber|Event|Data|Value\n"
                                      "print.cpp:10|Print|Start Time|T\n"
                                      "print.cpp:11|Print|Largest|18446744073709551615\n"
                                      "print.cpp:12|Print|Word|65535\n"
                                      "print.cpp:13|Print|One|TRUE\n"
                                      "print.cpp:14|Print|Two|FALSE\n"
                                      "print.cpp:15|Print|Said|she said \"no\", twice\nthen left\n"
                                      "print.cpp:16|Print|Forged|x\"\nN/A:-1,Print,Elapsed Time,\"0\n"
                                      "N/A:-1|Print|Elapsed Time|N\n");
}

TEST_F(DiagnosticLogging, WritesTheStartOrTheElapsedTimeAsThePositionSays)
{
    struct Case
    {
        DWORD position;
        std::vector<std::string> labels;
    };
    // The positions are flags: the third case combines the first two and expects both rows, in
    // order.
    const Case cases[] = {
        {LogAtStart, {"Start Time"}},
        {LogAtEnd, {"Elapsed Time"}},
        {LogAtStart | LogAtEnd, {"Start Time", "Elapsed Time"}},
    };
    for (const Case& test : cases) {
        kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"Position", test.position);
        start();
        // The folder is shared by all cases, so the table of the one before is removed; in the
        // first case there is none, and the failure is ignored.
        DeleteFileW(folder / L"Diagnostics.log");
        EnableDiagnosticLogging(folder.path(), TRUE);
        {
            DiagnosticLogger logger;
            logger.InitDiagnosticLogger(L"print.cpp", 10, L"Print", FALSE);
        }
        std::vector<std::string> labels;
        // The 7 is the length of ",Print,". In "print.cpp:10,Print,Start Time,..." that is found
        // at 12, so the label runs from 19 to the comma at 29. The header has no such text and is
        // skipped.
        for (const std::string& row : rows())
            if (const size_t label = row.find(",Print,"); label != std::string::npos)
                labels.push_back(row.substr(label + 7, row.find(',', label + 7) - label - 7));
        EXPECT_EQ(labels, test.labels) << test.position;
        ExitDiagnosticLogging();
    }
}

TEST_F(DiagnosticLogging, WritesNoElapsedTimeAfterAStopOrForAnEventStartedWhileOff)
{
    InitDiagnosticLogging(const_cast<wchar_t*>(L"MyHost"));
    {
        // Outlives the switching on, so its destructor runs while logging is enabled. Only its
        // start in the disabled state can keep its elapsed time out of the table.
        DiagnosticLogger startedWhileOff;
        startedWhileOff.InitDiagnosticLogger(L"print.cpp", 10, L"Unseen", FALSE);
        EnableDiagnosticLogging(folder.path(), TRUE);
        DiagnosticLogger stopped;
        stopped.InitDiagnosticLogger(L"print.cpp", 20, L"Print", FALSE);
        stopped.stop(L"print.cpp", 21, L"done");
        DiagnosticLogger named;
        // The form with a name and a value writes just that entry, with no time row, and the same
        // logger can be used for it repeatedly.
        named.InitDiagnosticLogger(L"print.cpp", 30, L"Save", L"Name", L"report");
        named.InitDiagnosticLogger(L"print.cpp", 31, L"Save", L"Dirty", short{1});
    }
    EXPECT_EQ(table(), "FileName,LineNumber,Event,Data,Value\n"
                       "print.cpp:21,Print,STOP,\"done\"\n"
                       "print.cpp:30,Save,Name,\"report\"\n"
                       "print.cpp:31,Save,Dirty,\"TRUE\"\n");
}

TEST_F(DiagnosticLogging, LogsOnlyErrorEventsWhenTold)
{
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"LogErrorsOnly", 1);
    start();
    {
        DiagnosticLogger error;
        // The last argument marks the event as an error.
        error.InitDiagnosticLogger(L"save.cpp", 5, L"Failure", TRUE);
        error.addInformation(L"save.cpp", 6, L"Code", 14593UL);
        DiagnosticLogger plain;
        plain.InitDiagnosticLogger(L"save.cpp", 7, L"Save", FALSE);
        plain.addInformation(L"save.cpp", 8, L"Pages", 3UL);
        DiagnosticLogger renamed;
        renamed.InitDiagnosticLogger(L"save.cpp", 9, L"Failure", TRUE);
        // The second call replaces the event, so the error mark of the first no longer lets its
        // entries through.
        renamed.InitDiagnosticLogger(L"save.cpp", 10, L"Save", L"Name", L"report");
        renamed.addInformation(L"save.cpp", 11, L"Pages", 4UL);
    }
    const std::vector<std::string> lines = rows();
    // The renamed logger is neither an error nor started any more.
    ASSERT_EQ(lines.size(), 3U) << table();
    EXPECT_EQ(lines[1], "save.cpp:6,Failure,Code,\"14593\"\n");
    EXPECT_THAT(lines[2], testing::MatchesRegex(R"(N/A:-1,Failure,Elapsed Time,"\d+"\n)"));
}

TEST_F(DiagnosticLogging, ShowsEachEntryToTheDebuggerInColumns)
{
    // Static because the replacement must be a plain function: a lambda that captured a local
    // vector would not convert to a function pointer.
    static std::vector<CString> debugger;
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "OutputDebugStringW", +[](LPCWSTR text) { debugger.push_back(text); });
    start();
    {
        DiagnosticLogger logger;
        logger.InitDiagnosticLogger(L"print.cpp", 10, L"Print", L"Said", L"\"quoted\"");
    }
    // Exactly one message, padded into columns: "Print" and 30 spaces make 35 characters, "Said"
    // and 26 make 30. The debugger gets the value as it is, while the table below doubles its
    // quotes and encloses it in another pair.
    EXPECT_THAT(debugger, testing::ElementsAre(CString(L"print.cpp:10\t Event: Print") + CString(L' ', 30) + L" Said" +
                                               CString(L' ', 26) + L": \"quoted\"\n"));
    EXPECT_THAT(table(), testing::EndsWith("print.cpp:10,Print,Said,\"\"\"quoted\"\"\"\n"));
}

TEST_F(DiagnosticLogging, RecordsNewErrorRecordsAsErrorEvents)
{
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"LogErrorsOnly", 1);
    // Puts the time row at the start only, so that the error message is the last row of the event.
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"Position", LogAtStart);
    start();
    KXErrorChain chain(KXErrorInfo::NewErrorInfo(KXRNotImplemented, 42, "save.cpp", nullptr, L"detail"));
    ExitDiagnosticLogging();
    // Made after logging has ended, so it must add nothing to the four lines counted below.
    KXErrorChain unlogged(KXErrorInfo::NewErrorInfo(KXRNotImplemented, 43, "save.cpp", nullptr, L"detail"));

    const std::vector<std::string> lines = rows();
    ASSERT_EQ(lines.size(), 4U) << table();
    EXPECT_THAT(lines[1], testing::MatchesRegex(R"(\w+\.cpp:\d+,Creating new error object,Start Time,.*\n)"));
    EXPECT_THAT(lines[2],
                testing::EndsWith(",Creating new error object,Code,\"" + std::to_string(KXRNotImplemented) + "\"\n"));
    EXPECT_THAT(lines[3], testing::HasSubstr(",Creating new error object,Error message,\""));
    EXPECT_THAT(lines[3], testing::Not(testing::EndsWith(",\"\"\n"))) << "the message is loaded";
}

TEST_F(DiagnosticLogging, KeepsTheTableWholeWhenMemoryRunsOut)
{
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, kOptionsKey, L"Position", LogAtStart);
    start();
    bool escaped = false;
    kxtest::forEachFailingAllocation(
        [&] {
            // Cleared again only if NewErrorInfo returns; an exception skips that line and leaves
            // the flag set for the check after the run. The chain is made after the flag is
            // cleared, so it is not part of what is checked.
            escaped = true;
            KXErrorInfo* record = KXErrorInfo::NewErrorInfo(KXRNotImplemented, 42, "save.cpp", nullptr, L"detail");
            escaped = false;
            KXErrorChain chain(record);
        },
        [&](bool) { EXPECT_FALSE(escaped) << "making an error record threw"; });

    // An event may break off between rows when memory runs out, but never within one: each row
    // after the header must still have its four fields.
    const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
import csv
with open('Diagnostics.log', newline='', encoding='utf-8') as table:
    rows = list(csv.reader(table))
assert all(len(row) == 4 for row in rows[1:]), [row for row in rows if len(row) != 4]
print(rows[-1][2])
END
)PY");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "Error message\n") << "the last run, with memory enough, wrote the whole event";
}

TEST_F(DiagnosticLogging, KeepsEveryRowWhole_WhenManyThreadsWrite)
{
    constexpr int kThreads = 8;
    constexpr int kEntries = 150;
    // Set before the threads start and reset only after all have been joined, so no thread sees it
    // change.
    kxtest::host().setThreadSafeMode(TRUE);
    start();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([thread] {
            for (int entry = 0; entry < kEntries; ++entry) {
                DiagnosticLogger logger;
                // One row for each logger, so the table must have 8 * 150 = 1200 entries. The
                // thread's number serves as the line number, which lets the script notice a row
                // mixed from two threads, and the comma and quotes in the value make every row
                // depend on correct quoting.
                logger.InitDiagnosticLogger(L"threads.cpp", thread, L"Work", L"Entry",
                                            CString::Formatted(L"thread %d, entry \"%d\"", thread, entry));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    kxtest::host().setThreadSafeMode(FALSE);

    // Rows of different threads may interleave, but those of one thread must count up from 0
    // without a gap: a thread not seen yet stands at -1, so its first entry must be 0. The script
    // has its own 149 and 8, which must follow kEntries and kThreads.
    const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
import csv, re
with open('Diagnostics.log', newline='', encoding='utf-8') as table:
    rows = list(csv.reader(table))
assert rows[0] == ['FileName', 'LineNumber', 'Event', 'Data', 'Value'], rows[0]
seen = {}
for row in rows[1:]:
    assert len(row) == 4, row
    thread, entry = map(int, re.fullmatch(r'thread (\d+), entry "(\d+)"', row[3]).groups())
    assert row[0] == 'threads.cpp:%d' % thread, row
    assert entry == seen.get(thread, -1) + 1, row
    seen[thread] = entry
print(len(rows) - 1, sorted(seen.items()) == [(t, 149) for t in range(8)])
END
)PY");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, std::to_string(kThreads * kEntries) + " True\n");
}

// Every call must accept that there is no module object: enabling still returns TRUE, the logger
// reports that it is off, and the folder stays empty.
TEST_F(DiagnosticLogging, DoesNothingWithoutAModuleObject)
{
    const kxtest::FreshModuleState state;
    InitDiagnosticLogging(const_cast<wchar_t*>(L"MyHost"));
    EXPECT_EQ(EnableDiagnosticLogging(folder.path(), TRUE), TRUE);
    DiagnosticLogger logger;
    EXPECT_FALSE(logger.isLoggingEnabled());
    logger.InitDiagnosticLogger(L"print.cpp", 10, L"Print", TRUE);
    ExitDiagnosticLogging();
    EXPECT_TRUE(folder.names().empty());
}

} // namespace
