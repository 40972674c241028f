// Opening link targets: their clean-up, which of them are asked about, what each answer starts, and that targets
// which only look like addresses start nothing unasked.
#include "support/faults.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/ids/dialogs.h>
#include <kxlib/ids/status.h>
#include <kxlib/kxshellexec.h>

#include <chrono>
#include <thread>

namespace {

using KXLib300::KXShellExecute;

// Checks how KXShellExecute cleans up a link target, decides whether to ask about it, and starts
// it. WatchedStarts patches ShellExecuteW and CreateProcessW in the library and notes each attempt
// in the global `calls`, while ModalAnswers plays the user, so a test sees both what was asked and
// what was started. Where a start is real, the Recorder's program writes down its command line as
// proof that it ran.
std::string utf8(const wchar_t* text)
{
    return afx::narrow(text, CP_UTF8);
}

/// What the library asked of the shell and of CreateProcess, each call passed on to the real function unless
/// `shellAnswer` stands in for the shell's.
struct Calls
{
    std::vector<CString> shellTargets;
    std::vector<CString> shellParameters;
    std::vector<CString> commandLines;
    std::optional<INT_PTR> shellAnswer;
};
// Global because the replacements are lambdas without captures, turned into plain function
// pointers by the unary plus.
Calls calls;

// Its constructor clears `calls`, so make it before the target is executed, and read the results
// before making another.
class WatchedStarts
{
public:
    // ShellExecuteW reports success by a value above 32, so 42 and 33 play a successful start, and
    // SE_ERR_NOASSOC (31) or 17 a refusal. Without an answer both real functions run.
    explicit WatchedStarts(std::optional<INT_PTR> shellAnswer = std::nullopt)
        : m_shell(
              kxtest::kLibrary, "ShellExecuteW",
              +[](HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                  const wchar_t* folder, int show) -> HINSTANCE {
                  EXPECT_STREQ(verb, L"open");
                  // Noted before the answer is given, so refused attempts count as well.
                  calls.shellTargets.emplace_back(file);
                  // Null parameters are noted as an empty string, since a test compares text.
                  calls.shellParameters.emplace_back(parameters ? parameters : L"");
                  if (calls.shellAnswer)
                      return reinterpret_cast<HINSTANCE>(*calls.shellAnswer);
                  return ShellExecuteW(owner, verb, file, parameters, folder, show);
              }),
          m_process(
              kxtest::kLibrary, "CreateProcessW",
              +[](const wchar_t* program, wchar_t* line, SECURITY_ATTRIBUTES* process, SECURITY_ATTRIBUTES* thread,
                  BOOL inherit, DWORD flags, void* environment, const wchar_t* folder, STARTUPINFOW* startup,
                  PROCESS_INFORMATION* started) -> BOOL {
                  calls.commandLines.emplace_back(line ? line : L"");
                  // Once the shell's answer is made up, no process may start either:
                  // CreateProcessW fails with a fixed reason, even if the shell's answer means
                  // success.
                  if (calls.shellAnswer) {
                      SetLastError(ERROR_FILE_NOT_FOUND);
                      return FALSE;
                  }
                  return CreateProcessW(program, line, process, thread, inherit, flags, environment, folder, startup,
                                        started);
              })
    {
        // The order matters: clearing `calls` after the answer is set would drop it.
        calls = Calls{};
        calls.shellAnswer = shellAnswer;
    }

private:
    kxtest::ImportPatch m_shell;
    kxtest::ImportPatch m_process;
};

/// The recorder program, which writes its command line to the file of KXTEST_COMMAND_RECORD.
class Recorder
{
public:
    // A started program inherits this process's environment, so the variable has to be set before
    // the target is executed.
    Recorder() : m_record(m_folder / L"record.txt") { SetEnvironmentVariableW(L"KXTEST_COMMAND_RECORD", m_record); }
    ~Recorder() { SetEnvironmentVariableW(L"KXTEST_COMMAND_RECORD", nullptr); }

    static CString program() { return kxtest::binaryPath(L"doubles\\command_recorder.exe"); }

    /// The lines recorded once the program has run; empty when it did not within ten seconds.
    std::string waitForRecord() const
    {
        const bool ran = kxtest::pumpUntil([&] { return kxtest::exists(m_record); });
        if (!ran)
            return {};
        // The program may still be writing its line.
        std::string text;
        // The file can exist before its line is complete, so it is read again until the text ends
        // in a line break.
        EXPECT_TRUE(kxtest::pumpUntil([&] { return (text = kxtest::readText(m_record)).ends_with('\n'); }));
        return text;
    }

private:
    // Declared before m_record, whose path is built from it in the initialiser list.
    kxtest::TempFolder m_folder;
    CString m_record;
};

// Turns silent mode off for the length of a test so that questions appear, and on again
// afterwards, which the ShellSilent test depends on.
class ShellQuestion : public testing::Test
{
protected:
    ShellQuestion() { kxtest::host().SetSilent(FALSE); }
    ~ShellQuestion() override { kxtest::host().SetSilent(TRUE); }
};

TEST(ShellTargets, AreCleanedUpAndSortedIntoSafeAndLocal)
{
    struct Case
    {
        const wchar_t* given;
        const wchar_t* cleaned;
        bool safe;
    };
    const Case cases[] = {
        {L"  http://example.org/a  ", L"http://example.org/a", true},
        {L"mailto:mailto:someone@example.org", L"mailto:someone@example.org", true},
        {L"mailto:mailto:", L"mailto:mailto:", true}, // the fourteen characters alone stay
        {L"MAILTO:MAILTO:someone@example.org", L"MAILTO:MAILTO:someone@example.org", false},
        {L"file:///C:/reports/q1.kxd", L"C:/reports/q1.kxd", false},
        {L"ftp://example.org/file", L"ftp://example.org/file", true},
        {L"www.example.org", L"www.example.org", true},
        {L"HTTP://example.org", L"HTTP://example.org", false},
        {L"https://example.org", L"https://example.org", false},
        {L"", L"", false},
        {L"C:\\reports\\q1.kxd", L"C:\\reports\\q1.kxd", false},
        // Prefixes of addresses in front of a path: a backslash makes any target local.
        {L"www.x\\..\\windows\\system32\\cmd.exe /c echo", L"www.x\\..\\windows\\system32\\cmd.exe /c echo", false},
        {L"http:\\..\\program.exe", L"http:\\..\\program.exe", false},
    };
    for (const Case& c : cases) {
        // The clean-up happens on construction; nothing has to be executed to see its result.
        const KXShellExecute target(c.given);
        EXPECT_EQ(target.GetExecuteString(), CString(c.cleaned)) << utf8(c.given);
        EXPECT_EQ(target.isSafeToExecute() != 0, c.safe) << utf8(c.given);
    }
}

TEST_F(ShellQuestion, EachAnswerStartsWhatItSays)
{
    struct Case
    {
        kxtest::ModalAnswers::Answer answer;
        bool starts;
        short confirmedAfter;
    };
    // IDYES and IDABORT both start the target, but only IDABORT sets the caller's `confirmed`.
    const Case cases[] = {
        {kxtest::press(IDYES), true, FALSE},
        {kxtest::press(IDABORT), true, TRUE},
        {kxtest::press(IDNO), false, FALSE},
        {[](HWND) { kxtest::typeKey(VK_ESCAPE); }, false, FALSE},
        {[](HWND) { kxtest::typeKey(VK_RETURN); }, false, FALSE}, // the default answer opens nothing
    };
    for (const Case& c : cases) {
        // A new recorder in each pass means a new folder, so a record left by an earlier answer
        // cannot pass for this one.
        const Recorder recorder;
        const WatchedStarts watched;
        KXShellExecute target(Recorder::program());
        short confirmed = FALSE;
        // Has to exist before execute(), which does not return until its question is answered.
        const kxtest::ModalAnswers answers({c.answer});
        // Declining is no error, so the result is the same for every answer; what was started
        // shows only in `calls` and the record.
        EXPECT_OK(target.execute(confirmed, L"first second", SW_HIDE));
        EXPECT_EQ(confirmed, c.confirmedAfter);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_NE(answers.seen()[0].text.Find(Recorder::program()), -1) << "the question names the target";
        if (!c.starts) {
            EXPECT_TRUE(calls.shellTargets.empty());
            EXPECT_TRUE(calls.commandLines.empty());
            continue;
        }
        EXPECT_EQ(calls.shellTargets, std::vector<CString>{Recorder::program()});
        // The shell returns without waiting for the program to finish, hence the wait. Only the
        // end is compared, as the line may begin with the program's own path.
        EXPECT_THAT(recorder.waitForRecord(), testing::EndsWith("first second\n"));
        EXPECT_TRUE(calls.commandLines.empty()) << "the shell started it";
    }
}

TEST_F(ShellQuestion, TheThirdAnswerStopsTheAskingForTheCaller)
{
    const WatchedStarts watched(INT_PTR{42});
    short confirmed = FALSE;
    {
        const kxtest::ModalAnswers answers({kxtest::press(IDABORT)});
        EXPECT_OK(KXShellExecute(L"C:\\reports\\q1.kxd").execute(confirmed));
    }
    // With no answers at hand, the second call must not ask. `confirmed` carries the approval over
    // from q1 to q2, so it belongs to the caller's variable and not to one target.
    const kxtest::ModalAnswers none;
    EXPECT_OK(KXShellExecute(L"C:\\reports\\q2.kxd").execute(confirmed));
    EXPECT_EQ(calls.shellTargets, (std::vector<CString>{L"C:\\reports\\q1.kxd", L"C:\\reports\\q2.kxd"}));
}

TEST_F(ShellQuestion, TargetsThatOnlyLookLikeAddressesStartNothingUnasked)
{
    // Run from the recorder's folder, these name the recorder; declined, nothing is started in any way.
    const Recorder recorder;
    const CString folder = kxtest::binaryPath(L"doubles");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(folder);
    for (const wchar_t* given : {L"www.x\\..\\command_recorder.exe first", L"http:\\..\\doubles\\command_recorder.exe",
                                 L"mailto:\\..\\command_recorder.exe"}) {
        // No answer is made up here, so a start that slipped through would be real and would also
        // be noted.
        const WatchedStarts watched;
        short confirmed = FALSE;
        const kxtest::ModalAnswers answers({kxtest::press(IDNO)});
        EXPECT_OK(KXShellExecute(given).execute(confirmed));
        EXPECT_EQ(answers.seen().size(), 1u) << utf8(given) << " was asked about";
        EXPECT_TRUE(calls.shellTargets.empty());
        EXPECT_TRUE(calls.commandLines.empty());
    }
    // The current folder belongs to the whole process. The checks in the loop are EXPECTs, which
    // do not leave the test, so this line is reached even when one fails.
    SetCurrentDirectoryW(previous);
}

TEST_F(ShellQuestion, AnAddressThatTheShellRefusesIsNeverRunAsACommandLine)
{
    // Addresses are opened without a question, so no answer is prepared for any of them.
    const kxtest::ModalAnswers none;
    for (const wchar_t* given : {L"www.example.org /c echo", L"http://example.org/x", L"mailto:someone@example.org"}) {
        const WatchedStarts watched(INT_PTR{SE_ERR_NOASSOC});
        short confirmed = FALSE;
        EXPECT_EQ(KXShellExecute(given).execute(confirmed), KXRProgrammingError) << utf8(given);
        EXPECT_EQ(calls.shellTargets.size(), 1u);
        // The shell has refused, yet CreateProcessW is not tried: that second way is kept for
        // local targets, as the next test shows.
        EXPECT_TRUE(calls.commandLines.empty()) << utf8(given);
    }
    // A new watch empties `calls`, so the list below holds this one target.
    const WatchedStarts watched(INT_PTR{SE_ERR_NOASSOC});
    short confirmed = FALSE;
    KXShellExecute(L"www.example.org").execute(confirmed);
    EXPECT_EQ(calls.shellTargets, std::vector<CString>{L"http://www.example.org"}) << "a web address, not a file";
}

TEST_F(ShellQuestion, ALocalTargetThatTheShellRefusesRunsAsACommandLineOnceApproved)
{
    const WatchedStarts watched(INT_PTR{SE_ERR_NOASSOC});
    short confirmed = FALSE;
    // Two answers, because IDYES approves one start and leaves `confirmed` FALSE, so the second
    // target is asked about again.
    const kxtest::ModalAnswers answers({kxtest::press(IDYES), kxtest::press(IDYES)});
    EXPECT_EQ(KXShellExecute(L"report.exe /quiet").execute(confirmed), KXRProgrammingError);
    EXPECT_EQ(calls.commandLines, std::vector<CString>{L"report.exe /quiet"});
    // An empty target is asked about too, and opens nothing.
    EXPECT_EQ(KXShellExecute(L"   ").execute(confirmed), KXRProgrammingError);
}

TEST(ShellSilent, ALocalTargetIsOpenedWithoutTheQuestion)
{
    // 33 is the lowest value that means success.
    const WatchedStarts watched(INT_PTR{33});
    const kxtest::ModalAnswers none;
    short confirmed = FALSE;
    EXPECT_OK(KXShellExecute(L"C:\\reports\\q1.kxd").execute(confirmed, L"/p", SW_SHOW));
    EXPECT_EQ(calls.shellTargets, std::vector<CString>{L"C:\\reports\\q1.kxd"});
    EXPECT_EQ(calls.shellParameters, std::vector<CString>{L"/p"});
    // Leaving out the question does not count as an approval, so the caller's flag stays as it
    // was.
    EXPECT_EQ(confirmed, FALSE);
}

TEST(ShellErrors, TheMessageNamesTheTargetAndTheShellsReason)
{
    struct Case
    {
        INT_PTR code;
        const wchar_t* reason;
    };
    // All four codes lie at or below 32 and so mean failure. 17 has no text of its own and falls
    // back to the message with the number.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, L"The file was not found."},
        {SE_ERR_NOASSOC, L"No program is set up to open this kind of file."},
        {0, L"There is not enough memory, or there are not enough system resources."},
        {17, L"The system reported error 17."},
    };
    for (const Case& c : cases) {
        const WatchedStarts watched(c.code);
        KXShellExecute target(L"http://example.org/a");
        short confirmed = FALSE;
        EXPECT_EQ(target.execute(confirmed), KXRProgrammingError);
        // Prepared after execute(), so the one message seen comes from showErrorMessage; a failed
        // execute() shows nothing by itself.
        const kxtest::ModalAnswers answers({kxtest::press(IDOK)});
        target.showErrorMessage();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].text,
                  CString(L"The link could not be opened:\nhttp://example.org/a\n\n") + c.reason);
    }
    const kxtest::ModalAnswers none;
    // A target that was never executed has no error to tell of, so no message may appear.
    KXShellExecute(L"http://example.org/a").showErrorMessage(); // nothing was tried yet
}

} // namespace
