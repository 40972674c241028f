// Starting an application: its main window, dropped files, shell DDE, the wheel message and the command line.
#include "app_fixture.h"
#include "support/registry.h"
#include "support/ui.h"

#include <kxframe/frame.h>
#include <kxlib/kximage.h>
#include <kxlib/kxlocale.h>

namespace kxtest {

// A null result is how a test makes the start fail; failMainWindow arms it before InitInstance is
// called.
CWnd* TestApp::createMainWindow()
{
    if (failMainWindow)
        return nullptr;
    // The frame lives on the heap because a CFrameWnd deletes itself once its window is destroyed.
    // The tests therefore call DestroyWindow and never delete it.
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220)))
        return nullptr;
    return frame;
}

} // namespace kxtest

namespace {

using namespace kxtest;
using KXLib300::KXApp;
using KXLib300::KXCommandLineInfo;

TEST(AppStartUp, MakesAndShowsTheMainWindowThatAcceptsFilesAndAnswersTheShell)
{
    // The application registers its file types in this test, so the classes root is isolated
    // before the application exists.
    const IsolatedRegistry registry({HKEY_CLASSES_ROOT});
    const FreshModuleState state;
    TestApp app;
    app.m_pszExeName = L"kxstartup";
    app.registerTypes = TRUE;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(KXApp::GetApp(), &app);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    const HWND main = app.m_pMainWnd->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(main));
    EXPECT_TRUE(::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_NE(app.m_atomApp, 0);
    EXPECT_NE(app.m_atomSystemTopic, 0);
    // Windows gives the same number for the same message name throughout a session, so registering
    // the name again yields the value to compare with.
    EXPECT_EQ(KXLib300::GetMouseWheelRollMessage(), ::RegisterWindowMessageW(L"MSWHEEL_ROLLMSG"));
    EXPECT_NE(KXLib300::GetMouseWheelRollMessage(), 0u);
    // Destroying the window and then emptying the queue keeps leftover messages out of the tests
    // that follow.
    app.m_pMainWnd->DestroyWindow();
    pumpMessages();
}

TEST(AppStartUp, FailsWithoutAMainWindow)
{
    const FreshModuleState state;
    TestApp app;
    app.failMainWindow = true;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// Each line is parsed twice, once by the framework and once by the application. They differ on the
// empty line alone: the framework asks for a new file, the application for nothing.
TEST(AppCommandLine, AnEmptyLineAsksForNothingAndAFileIsOpenedWithoutTheSplash)
{
    struct Case
    {
        const wchar_t* line;
        CCommandLineInfo::ShellCommand framework; ///< What the framework's own parse makes of it.
        CCommandLineInfo::ShellCommand application;
        BOOL splash;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"", CCommandLineInfo::FileNew, CCommandLineInfo::FileNothing, TRUE, L""},
        {L"report.kxd", CCommandLineInfo::FileOpen, CCommandLineInfo::FileOpen, FALSE, L"report.kxd"},
        {L"\"C:\\My Reports\\a b.kxd\"", CCommandLineInfo::FileOpen, CCommandLineInfo::FileOpen, FALSE,
         L"C:\\My Reports\\a b.kxd"},
        {L"/p x.kxd", CCommandLineInfo::FilePrint, CCommandLineInfo::FilePrint, FALSE, L"x.kxd"},
        {L"/dde", CCommandLineInfo::FileDDE, CCommandLineInfo::FileDDE, FALSE, L""},
        {L"-Embedding", CCommandLineInfo::FileNothing, CCommandLineInfo::FileNothing, TRUE, L""},
    };
    const FreshModuleState state;
    TestApp app;
    for (const Case& test : cases) {
        app.m_lpCmdLine = test.line;
        // Both results are made anew for each case, so a file name or command from the line before
        // cannot show through.
        CCommandLineInfo framework;
        app.ParseCommandLine(framework);
        EXPECT_EQ(framework.m_nShellCommand, test.framework) << test.line;
        KXCommandLineInfo info;
        app.parseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, test.application) << test.line;
        // The splash stays on where no shell command was asked for, as with the empty line and
        // -Embedding. Opening, printing and /dde turn it off.
        EXPECT_EQ(info.m_bShowSplash, test.splash) << test.line;
        EXPECT_EQ(info.m_strFileName, test.file) << test.line;
    }
}

TEST(AppCommandLine, PrintingToAPrinterNamesThePrinterItsDriverAndItsPort)
{
    const FreshModuleState state;
    TestApp app;
    // The order after /pt is file, printer, driver, port. The quotes keep "Office Laser" together
    // as one argument and are gone from the parsed name.
    app.m_lpCmdLine = L"/pt \"a.kxd\" \"Office Laser\" winspool LPT1:";
    KXCommandLineInfo info;
    app.parseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(info.m_strFileName, L"a.kxd");
    EXPECT_EQ(info.m_strPrinterName, L"Office Laser");
    EXPECT_EQ(info.m_strDriverName, L"winspool");
    EXPECT_EQ(info.m_strPortName, L"LPT1:");
}

} // namespace

namespace {

using namespace kxtest;

TEST(AppStartUp, GivesTheHelpManagerTheModulesHelpSettings)
{
    constexpr wchar_t kHelpKey[] = L"SOFTWARE\\kxlib tests\\Help";
    // Has to come before the values are written, so that they land in the test's own registry.
    const IsolatedRegistry registry;
    KXLib300::KXString language;
    // The help directory is stored under the name of the user's language, so the test asks for
    // that name instead of assuming one.
    ASSERT_TRUE(KXLib300::GetLangName(language, LOCALE_USER_DEFAULT));
    setRegistryNumber(HKEY_LOCAL_MACHINE, kHelpKey, L"Format", KXLib300::chmHelpFormat);
    setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, L"BaseName", L"guide");
    setRegistryValue(HKEY_LOCAL_MACHINE, kHelpKey, language, L"C:\\help\\mine");
    const FreshModuleState state;
    TestApp app(kHelpKey);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.help().getFormat(), KXLib300::chmHelpFormat);
    EXPECT_EQ(app.help().getBaseName(), L"guide");
    // The directory is stored without a closing backslash and comes back with one.
    EXPECT_EQ(app.help().getDirectory(), L"C:\\help\\mine\\");
    app.m_pMainWnd->DestroyWindow();
    pumpMessages();
}

TEST(AppStartUp, AnApplicationWithoutHelpSettingsLeavesItsHelpManagerEmpty)
{
    const IsolatedRegistry registry;
    const FreshModuleState state;
    TestApp app(L"SOFTWARE\\kxlib tests\\No help");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.help().getFormat(), KXLib300::noHelpFormat);
    // The answer must be waiting before help is requested: the message box is modal and would
    // otherwise hold up the test.
    const ModalAnswers answers({press(IDOK)});
    EXPECT_EQ(app.showHelp(nullptr, HELP_CONTENTS, 0), KXRProgrammingError)
        << "the request goes to the help manager, which has no format";
    EXPECT_EQ(answers.seen().size(), 1u) << "and says so";
    app.m_pMainWnd->DestroyWindow();
    pumpMessages();
}

TEST(AppRun, GdiplusRunsExactlyWhileTheMessageLoopDoes)
{
    const FreshModuleState state;
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // The main window goes first and the queue is emptied, so nothing its destruction posted can
    // end the loop before the script has run.
    app.m_pMainWnd->DestroyWindow();
    pumpMessages();
    ASSERT_FALSE(KXLib300::IsGdiplusLoaded());
    // Starts as false, so the later check also fails if the idle script never runs.
    bool loadedInLoop = false;
    const IdleScript script({[&] {
        loadedInLoop = KXLib300::IsGdiplusLoaded() != FALSE;
        ::PostQuitMessage(7);
    }});
    // The 7 is the value the script posts, so getting it back shows that this very quit message
    // ended the loop.
    EXPECT_EQ(app.Run(), 7) << "the loop's exit code";
    EXPECT_TRUE(loadedInLoop);
    EXPECT_FALSE(KXLib300::IsGdiplusLoaded());
}

} // namespace
