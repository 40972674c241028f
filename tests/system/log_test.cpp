// Named logs: their file names, their registry options, and what reaches the debugger, the tracing library and the
// log file.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/kxlog.h>

namespace {

using namespace KXLib300;
using kxtest::TempFolder;

// The tests drive a log subclass with fixed formats and then look at what came out: the file name
// it builds, the switches it reports, the text sent to the debugger, or the bytes in a temporary
// folder. Entries take one of two ways to disk. writeLogEntry formats its arguments and goes
// through the tracing library's device, while logToFile appends a finished string to the log file
// directly. A log must be given its location and a destination before it writes, since a new one
// has no destination switched on.
constexpr wchar_t kRoot[] = L"Software\\Log Tests";

/// A log with formats of its own that shows what it keeps.
class TableLog : public KXLog
{
public:
    TableLog(const CString& name, const KXString& subName, LoggingPosition position = LogAtEnd)
        : KXLog(name, subName, position)
    {}

    using KXLog::constructLogFileName;
    using KXLog::loadLoggingOptions;
    using KXLog::logToFile;

    // The log asks for this through getFileHeadings, so a test that wants other headings, or an
    // empty text for none, sets it before the first write.
    const wchar_t* headings = L"Name,Count\n";

protected:
    const wchar_t* getFileHeadings() const override { return headings; }
    // Both formats take a wide string and then an int, so a call of writeLogEntry must pass
    // exactly these two after its first argument.
    const wchar_t* getFileFormatString() const override { return L"%s,%d\n"; }
    const wchar_t* getDebugWndFormatString() const override { return L"%s=%d\n"; }
};

/// What the library sends to the debugger while it lives.
class DebuggerOutput
{
public:
    DebuggerOutput() { lines().clear(); }

    // The replacement function is a plain function pointer and cannot carry an object, so the
    // captured lines are static. They are shared by all instances, and the constructor empties
    // them so that a test does not see lines of an earlier one.
    static std::vector<CString>& lines()
    {
        static std::vector<CString> captured;
        return captured;
    }

private:
    kxtest::ImportPatch m_patch{kxtest::kLibrary, "OutputDebugStringW", +[](LPCWSTR text) { lines().push_back(text); }};
};

TEST(LogFileName, FollowsTheFolderTheNamesAndTheExecutable)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* subName;
        const wchar_t* folder;
        const wchar_t* expected;
    };
    // A folder ending in either kind of slash is used as it is, and otherwise a forward slash is
    // put in between. An empty name becomes "unknown", whereas an empty sub-name vanishes together
    // with its dot. With an empty folder the bare file name remains.
    const Case cases[] = {
        {L"MyHost", L"Diagnostics", L"C:\\Temp\\", L"C:\\Temp\\system_tests.MyHost.Diagnostics.log"},
        {L"MyHost", L"Diagnostics", L"C:\\Logs", L"C:\\Logs/system_tests.MyHost.Diagnostics.log"},
        {L"MyHost", L"Diagnostics", L"C:/Logs/", L"C:/Logs/system_tests.MyHost.Diagnostics.log"},
        {L"", L"Diagnostics", L"C:\\Temp\\", L"C:\\Temp\\system_tests.unknown.Diagnostics.log"},
        {L"MyHost", L"", L"C:\\Temp\\", L"C:\\Temp\\system_tests.MyHost.log"},
        {L"MyHost", L"Diagnostics", L"", L"system_tests.MyHost.Diagnostics.log"},
    };
    for (const Case& test : cases) {
        const TableLog log(test.name, test.subName);
        EXPECT_EQ(log.constructLogFileName(test.folder), test.expected) << test.folder;
    }
}

TEST(LogFileName, StartsInTheTemporaryFolder)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const TableLog log(L"MyHost", L"Diagnostics");
    // GetTempPathW returns the folder with its closing backslash, so the name can follow directly.
    EXPECT_EQ(log.getLogFileName(), CString(folder) + L"system_tests.MyHost.Diagnostics.log");
}

TEST(LogFileName, TakesAFileNameWithTheSubNameBeforeItsExtension)
{
    struct Case
    {
        const wchar_t* subName;
        const wchar_t* path;
        const wchar_t* expected;
    };
    // FALSE in setLoggingDir says that the argument is a file name and not a folder. A closing
    // ".log" is taken off, the sub-name is added after an underscore, and ".log" is put back.
    // Without a sub-name, "trace" still gains the extension, while the three-letter "abc" stays as
    // it is.
    const Case cases[] = {
        {L"Diagnostics", L"C:\\trace.log", L"C:\\trace_Diagnostics.log"},
        {L"Diagnostics", L"C:\\trace", L"C:\\trace_Diagnostics.log"},
        // The extension is compared with case.
        {L"Diagnostics", L"C:\\trace.LOG", L"C:\\trace.LOG_Diagnostics.log"},
        {L"", L"trace", L"trace.log"},
        {L"", L"trace.log", L"trace.log"},
        {L"", L"abc", L"abc"},
    };
    for (const Case& test : cases) {
        TableLog log(L"MyHost", test.subName);
        log.setLoggingDir(test.path, FALSE);
        EXPECT_EQ(log.getLogFileName(), test.expected) << test.path;
    }
}

TEST(LogSwitches, AddDestinationsAndLetTheCallerDecide)
{
    TableLog log(L"MyHost", L"Diagnostics");
    // The argument's type picks the question. A short says whether the entry is an error and asks
    // if it would be logged; a LoggingDestination asks whether all the given destinations are on.
    // With no destination on, even an error is refused.
    EXPECT_FALSE(log.isLoggingEnabled(short{TRUE}));

    log.setLoggingEnabled(LogToFile, FALSE);
    EXPECT_TRUE(log.isLoggingEnabled(short{FALSE}));
    EXPECT_TRUE(log.isLoggingEnabled(LogToFile));
    EXPECT_FALSE(log.isLoggingEnabled(LoggingDestination(LogToFile | LogToDebugger)));

    // The second argument limits the log to errors, so from here an ordinary entry is refused and
    // an error still passes.
    log.setLoggingEnabled(LogToFile, TRUE);
    EXPECT_FALSE(log.isLoggingEnabled(short{FALSE}));
    EXPECT_TRUE(log.isLoggingEnabled(short{TRUE}));

    log.setLoggingEnabled(LogToDebugger, FALSE);
    EXPECT_TRUE(log.isLoggingEnabled(LoggingDestination(LogToFile | LogToDebugger)));
}

TEST(LogOptions, ComeFromNumbersInTheLogsKeyAndKeepWhatIsMissing)
{
    const kxtest::IsolatedRegistry registry;
    const CString key = CString(kRoot) + L"\\MyHost.Diagnostics";
    TableLog log(L"MyHost", L"Diagnostics", LogAtEnd);
    log.setLoggingEnabled(LogToDebugger, FALSE);

    log.loadLoggingOptions(kRoot);
    EXPECT_TRUE(log.isLoggingEnabled(LogToDebugger)) << "no key";

    // Each value here tests a different rule: position 0 is ignored, a number stored as text is
    // ignored, and any number other than 0, such as 7, turns errors-only on.
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"Position", 0);
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, key, L"Destinations", L"1");
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"LogErrorsOnly", 7);
    log.loadLoggingOptions(kRoot);
    EXPECT_TRUE(log.isLoggingEnabled(LogToDebugger)) << "a text is no number";
    EXPECT_FALSE(log.isLoggingEnabled(LogToFile));
    EXPECT_TRUE(log.logAtEnd()) << "a position of 0 keeps the constructor's";
    EXPECT_FALSE(log.logAtStart());
    EXPECT_TRUE(log.logErrorsOnly());

    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"Position", 3);
    // Unlike setLoggingEnabled, which adds to what is on, a loaded number replaces the whole set:
    // 1 leaves the file on and switches the debugger off.
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"Destinations", 1);
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"LogErrorsOnly", 0);
    log.loadLoggingOptions(kRoot);
    EXPECT_TRUE(log.isLoggingEnabled(LogToFile));
    EXPECT_FALSE(log.isLoggingEnabled(LogToDebugger)) << "the value replaces the destinations";
    EXPECT_TRUE(log.logAtStart());
    EXPECT_FALSE(log.logErrorsOnly());

    // Zero is a real value for Destinations and switches everything off, whereas a Position of
    // zero counts as not given.
    kxtest::setRegistryNumber(HKEY_LOCAL_MACHINE, key, L"Destinations", 0);
    log.loadLoggingOptions(kRoot);
    EXPECT_FALSE(log.isLoggingEnabled(short{TRUE}));
}

TEST(LogEntries, ReachTheDebuggerAloneWhenOnlyItIsOn)
{
    const TempFolder folder;
    const DebuggerOutput debugger;
    TableLog log(L"MyHost", L"Diagnostics");
    log.setLoggingDir(folder.path(), TRUE);
    log.setLoggingEnabled(LogToDebugger, FALSE);

    log.writeLogEntry(nullptr, L"pages", 12);

    EXPECT_THAT(DebuggerOutput::lines(), testing::ElementsAre(CString(L"pages=12\n")));
    EXPECT_TRUE(folder.names().empty());
}

TEST(LogEntries, GoToTheTracingDeviceWithHeadingsOncePerFolder)
{
    const TempFolder first;
    const TempFolder second;
    const DebuggerOutput debugger;
    TableLog log(L"MyHost", L"Diagnostics");
    log.setLoggingDir(first.path(), TRUE);
    log.setLoggingEnabled(LogToFile, FALSE);

    log.writeLogEntry(nullptr, L"pages", 12);
    log.writeLogEntry(nullptr, L"Grüße", -3);
    // The same log now writes to another folder, whose file is new and needs headings of its own.
    // In the first folder the second entry came without them.
    log.setLoggingDir(second.path(), TRUE);
    log.writeLogEntry(nullptr, L"pages", 13);

    // With TRUE in setLoggingDir the file is called after the sub-name alone. The literal is split
    // before the "e" because a hex escape takes in each hex digit that follows, and \x9Fe would be
    // read as one character.
    EXPECT_EQ(kxtest::readText(first / L"Diagnostics.log"), "Name,Count\npages,12\nGr\xC3\xBC\xC3\x9F"
                                                            "e,-3\n");
    EXPECT_EQ(kxtest::readText(second / L"Diagnostics.log"), "Name,Count\npages,13\n");
    EXPECT_TRUE(DebuggerOutput::lines().empty());
}

int utf8Length(const CString& text)
{
    // The explicit length keeps the terminator out of the count, and the null buffer of size 0
    // asks for the size without writing anything.
    return WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
}

TEST(LogEntries, NeverCutAFolderTooLongForTheTracingLibraryIntoAnother)
{
    const TempFolder base;
    // Letters of three bytes each run the folder past 260 bytes of UTF-8 while it stays short as wide text; the
    // padding makes the first 260 bytes end between two of them, which names a sibling folder that exists.
    constexpr int kCutLetters = 50;
    // The 1 is the backslash that ends the parent. With a base path of 60 bytes the padding is 260
    // - 1 - 150 - 60 = 49, the parent has 110 bytes, and the 50 letters bring the sibling to
    // exactly 260. A base path of 109 bytes or more leaves no room, which the next line catches.
    const int padding = 260 - 1 - 3 * kCutLetters - utf8Length(base.path());
    ASSERT_GT(padding, 0);
    const CString parent = base.path() + CString(L'p', padding) + L"\\";
    const CString sibling = parent + CString(L'\u4E2D', kCutLetters);
    const CString longFolder = sibling + CString(L'\u4E2D', 10) + L"\\";
    ASSERT_EQ(utf8Length(sibling), 260);
    // The parent must exist before the two folders inside it. The sibling has to be real too,
    // because a path cut to a folder that does not exist would leave no file behind and go
    // unnoticed.
    for (const CString& folder : {parent, sibling, longFolder})
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    TableLog log(L"MyHost", L"Diagnostics");
    log.setLoggingDir(longFolder, TRUE);
    log.setLoggingEnabled(LogToFile, FALSE);

    log.writeLogEntry(nullptr, L"pages", 12);

    EXPECT_EQ(GetFileAttributesW(sibling + L"\\Diagnostics.log"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(longFolder + L"Diagnostics.log"), INVALID_FILE_ATTRIBUTES);
    // The lost entry must not spoil the log: moved to a short folder, it writes again, and the
    // headings still come first.
    log.setLoggingDir(base.path(), TRUE);
    log.writeLogEntry(nullptr, L"pages", 13);
    EXPECT_EQ(kxtest::readText(base / L"Diagnostics.log"), "Name,Count\npages,13\n");
    // RemoveDirectoryW removes only empty folders, so the parent goes last.
    for (const CString& folder : {longFolder, sibling, parent})
        RemoveDirectoryW(folder);
}

TEST(LogEntries, ShareOneDeviceFileAmongLogsOfTheSameSubName)
{
    const TempFolder folder;
    TableLog first(L"First", L"Shared");
    TableLog second(L"Second", L"Shared");
    // The second log has no headings, so the one heading line expected below can come only from
    // the first.
    second.headings = L"";
    for (TableLog* log : {&first, &second}) {
        log->setLoggingDir(folder.path(), TRUE);
        log->setLoggingEnabled(LogToFile, FALSE);
    }

    first.writeLogEntry(nullptr, L"first", 1);
    second.writeLogEntry(nullptr, L"second", 2);
    first.writeLogEntry(nullptr, L"first", 3);

    EXPECT_EQ(kxtest::readText(folder / L"Shared.log"), "Name,Count\nfirst,1\nsecond,2\nfirst,3\n");
}

TEST(LogFile, AppendsWithHeadingsOnce)
{
    const TempFolder folder;
    TableLog log(L"MyHost", L"");
    log.setLoggingDir(folder / L"host.log", FALSE);
    log.setLoggingEnabled(LogToFile, FALSE);

    log.logToFile(L"one\n");
    // This stands for another writer between two entries. The next entry must land after "other",
    // so the log may not rely on a file position from its last write. The joined string is a
    // temporary that lives until the call is over, which keeps the view valid.
    kxtest::writeFile(folder / L"host.log", std::string_view(kxtest::readText(folder / L"host.log") + "other\n"));
    log.logToFile(L"zwei ü\n");

    EXPECT_EQ(kxtest::readText(folder / L"host.log"), "Name,Count\none\nother\nzwei \xC3\xBC\n");
}

TEST(LogFile, RecordsAFailedAppendBesideIt)
{
    const TempFolder folder;
    // A folder where the file should be: it cannot be opened for appending.
    ASSERT_TRUE(CreateDirectoryW(folder / L"busy.log", nullptr));
    TableLog log(L"MyHost", L"");
    log.headings = L"";
    log.setLoggingDir(folder / L"busy.log", FALSE);
    log.setLoggingEnabled(LogToFile, FALSE);

    log.logToFile(L"entry\n");

    // The failure goes to a file named after the log with ".FAILED" added. Error 13 is EACCES,
    // which the C runtime reports for opening a folder as a file. The entry's own line break
    // stands before the closing bracket.
    EXPECT_EQ(kxtest::readText(folder / L"busy.log.FAILED"),
              "Unexpected failure in file operation [open], errno is [13], log entry string is [entry\n]");
}

TEST(LogFile, WritesNothingWhileTheFileDestinationIsOff)
{
    const TempFolder folder;
    TableLog log(L"MyHost", L"");
    log.setLoggingDir(folder / L"host.log", FALSE);
    log.setLoggingEnabled(LogToDebugger, FALSE);

    // logToFile checks the destination itself, so calling it directly does not get round the
    // switch.
    log.logToFile(L"entry\n");
    log.writeLogEntry(nullptr, L"pages", 12);

    EXPECT_TRUE(folder.names().empty());
}

constexpr wchar_t kWriterVariable[] = L"KX_LOG_WRITER";
constexpr wchar_t kFileVariable[] = L"KX_LOG_FILE";
// The entries count from 0, so the last one is 299, the number in the output expected below.
constexpr int kProcessEntries = 300;

void appendAsProcess(const CString& path, int writer)
{
    TableLog log(L"MyHost", L"");
    // A heading line has two fields and would break the check, which splits each line into three.
    log.headings = L"";
    log.setLoggingDir(path, FALSE);
    log.setLoggingEnabled(LogToFile, FALSE);
    // Writer 0 pads with "a", writer 1 with "b" and so on. The long run of one letter makes a line
    // mixed from two writers show up.
    const CString padding(static_cast<wchar_t>(L'a' + writer), 300);
    for (int entry = 0; entry < kProcessEntries; ++entry)
        log.logToFile(CString::Formatted(L"%d,%d,%s\n", writer, entry, padding.GetString()));
}

/// This test's program runs it again in writer processes, which tell themselves apart by the environment.
TEST(LogFile, LetsSeveralProcessesAppendWithoutLosingAnEntry)
{
    wchar_t value[MAX_PATH] = L"";
    // A set variable marks a writer process, which appends and returns before it could start
    // processes of its own. The buffer is used twice, so the number is taken out before the path
    // overwrites it.
    if (GetEnvironmentVariableW(kWriterVariable, value, MAX_PATH)) {
        const int writer = _wtoi(value);
        ASSERT_TRUE(GetEnvironmentVariableW(kFileVariable, value, MAX_PATH));
        appendAsProcess(value, writer);
        return;
    }

    constexpr int kWriters = 3;
    const TempFolder folder;
    wchar_t program[MAX_PATH] = L"";
    ASSERT_TRUE(GetModuleFileNameW(nullptr, program, MAX_PATH));
    SetEnvironmentVariableW(kFileVariable, folder / L"shared.log");
    std::vector<afx::UniqueHandle> writers;
    for (int writer = 1; writer <= kWriters; ++writer) {
        // A new process gets a copy of the environment as it is at its start, so changing the
        // variable for the next writer does not touch those already running.
        SetEnvironmentVariableW(kWriterVariable, std::to_wstring(writer).c_str());
        // The filter repeats this test's name and must change with it, or the writers would not
        // run this test. CreateProcessW may write into the command line, hence the writable
        // buffer.
        CString commandLine = CString::Formatted(
            L"\"%s\" --gtest_filter=LogFile.LetsSeveralProcessesAppendWithoutLosingAnEntry", program);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        commandLine.ReleaseBuffer();
        CloseHandle(process.hThread);
        writers.emplace_back(process.hProcess);
    }
    // Without this, a later run of the test in this process would take itself for a writer.
    SetEnvironmentVariableW(kWriterVariable, nullptr);
    // This process appends as writer 0 while the others may still be running, which makes four
    // writers in all.
    appendAsProcess(folder / L"shared.log", 0);
    for (const afx::UniqueHandle& writer : writers) {
        ASSERT_EQ(WaitForSingleObject(writer.get(), 60000), WAIT_OBJECT_0);
        // Starting from 1 makes a failed query of the exit code count as a failed writer.
        DWORD exitCode = 1;
        GetExitCodeProcess(writer.get(), &exitCode);
        EXPECT_EQ(exitCode, 0U);
    }

    // The script expects each writer's numbers to rise by one from 0, so a lost, doubled or
    // reordered entry stops it with an error, as does padding with a foreign letter. Lines of
    // different writers may alternate freely.
    const kxtest::CommandResult run = kxtest::runShell(folder, R"PY(python3 - <<'END'
seen = {}
for line in open('shared.log', encoding='utf-8').read().splitlines():
    writer, entry, padding = line.split(',')
    assert padding == chr(ord('a') + int(writer)) * 300, line[:40]
    assert int(entry) == seen.get(writer, -1) + 1, line[:40]
    seen[writer] = int(entry)
print(sorted(seen.items()))
END
)PY");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "[('0', 299), ('1', 299), ('2', 299), ('3', 299)]\n");
    EXPECT_FALSE(kxtest::exists(folder / L"shared.log.FAILED"));
}

} // namespace
