// Frames of a multiple-document application: titles, asking document frames before closing, resizing, help.
#include "app_fixture.h"
#include "scroll_fixture.h"
#include "support/faults.h"

namespace {

using namespace kxtest;

// Drives real main and document frames with mouse and key input as well as messages, then reads
// the outcome from titles, counters and recorded calls. The first fixture owns the documents while
// the frames own the windows, so `TearDown` closes the main frame before the documents go. The
// help tests replace `WinHelpW` in the library's imports, and the requests land in the shared list
// `helpRequests`, which has to be emptied before a test. Context help runs a message loop of its
// own, so those tests hand their input to an `IdleScript` that acts from inside that loop.
struct MdiFrames : ::testing::Test
{
    void SetUp() override
    {
        main = makeMainFrame();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { closeMainFrame(main); }

    // The fixture's list owns the document. Auto-deletion is turned off because otherwise the
    // document would delete itself with its last view and the list would delete it a second time.
    PageDocument* document(const wchar_t* title)
    {
        auto* made = new PageDocument;
        made->m_bAutoDelete = FALSE;
        made->SetTitle(title);
        documents.emplace_back(made);
        return made;
    }

    MainFrame* main = nullptr;
    std::vector<std::unique_ptr<PageDocument>> documents;
};

/// Clicks a document frame's caption, as a user picks a window.
void clickCaption(CWnd* frame)
{
    CRect outer;
    frame->GetWindowRect(&outer);
    // A point 40 pixels from the left edge and about halfway down the caption. The caption lies
    // above the client area, so after the conversion y is negative.
    POINT onScreen{outer.left + 40, outer.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    ::ScreenToClient(frame->m_hWnd, &onScreen);
    click(frame->m_hWnd, onScreen);
}

TEST_F(MdiFrames, TitlesNumberTheFramesOfADocumentAndTheMainFrameNamesTheActiveOne)
{
    PageDocument* plan = document(L"Plan");
    PageDocument* notes = document(L"Notes");
    auto* first = makeChild(*main, plan, CRect(0, 0, 400, 300));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(afx::windowText(first->m_hWnd), L"Plan") << "one frame shows the bare title";
    auto* second = makeChild(*main, plan, CRect(30, 30, 430, 330));
    auto* other = makeChild(*main, notes, CRect(60, 60, 460, 360));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(other, nullptr);
    // The second frame on the same document gives the first one its number too. `Notes` has a
    // single frame and stays bare.
    EXPECT_EQ(afx::windowText(first->m_hWnd), L"Plan:1");
    EXPECT_EQ(afx::windowText(second->m_hWnd), L"Plan:2");
    EXPECT_EQ(afx::windowText(other->m_hWnd), L"Notes");
    // The newest document frame is the active one, so the main frame names its document.
    EXPECT_EQ(afx::windowText(main->m_hWnd), L"Notes - Sketch");

    clickCaption(first);
    // Activation follows from queued input, so the test pumps messages until it has taken effect.
    ASSERT_TRUE(pumpUntil([&] { return main->MDIGetActive() == first; }));
    EXPECT_EQ(afx::windowText(main->m_hWnd), L"Plan - Sketch");
    EXPECT_TRUE(viewOf(first)->isActiveView());
    EXPECT_FALSE(viewOf(other)->isActiveView());

    second->DestroyWindow();
    pumpMessages();
    EXPECT_EQ(afx::windowText(first->m_hWnd), L"Plan") << "the frame left alone loses its number";
}

TEST_F(MdiFrames, ADocumentFrameThatRefusesStopsTheMainFrameClosingAndTheWalkSurvivesItsDestruction)
{
    PageDocument* plan = document(L"Plan");
    auto* first = makeChild<VetoChild>(*main, plan, CRect(0, 0, 300, 200));
    auto* second = makeChild<VetoChild>(*main, plan, CRect(20, 20, 320, 220));
    auto* third = makeChild<VetoChild>(*main, plan, CRect(40, 40, 340, 240));
    ASSERT_TRUE(first && second && third);
    // The client window keeps its children in z-order: the newest is first in the walk.
    KXLib300::KXMDIChildWnd* order[3] = {};
    // `getNextMDIChildWnd` keeps its place between calls. After the last frame it returns null
    // once and then begins again, so the closing below starts from the first frame.
    for (auto*& frame : order)
        frame = main->getNextMDIChildWnd();
    EXPECT_EQ(main->getNextMDIChildWnd(), nullptr);
    auto* refusing = dynamic_cast<VetoChild*>(order[1]);
    ASSERT_NE(refusing, nullptr);
    // The middle frame of the walk refuses, so there is one frame before it that agrees and one
    // behind it that must not be asked.
    refusing->allow = FALSE;

    // Alt+F4 on the main frame, as a user closes it.
    main->SetActiveWindow();
    pumpMessages();
    typeKey(VK_F4, {VK_MENU});
    pumpMessages();
    ASSERT_TRUE(::IsWindow(main->m_hWnd)) << "the refusal kept the main frame";
    EXPECT_EQ(refusing->questions, 1);
    EXPECT_EQ(dynamic_cast<VetoChild*>(order[2])->questions, 0) << "no frame is asked after a refusal";
    // The count covers the frames still ahead of the walk: of three, the walk has passed two,
    // `order[0]` and the refusing one, which leaves 1.
    EXPECT_EQ(main->getCountCMDIChildWnds(), 1) << "the walk stopped at the refusing frame";

    // The frame under the cursor goes; the next walk starts again from the first frame.
    refusing->DestroyWindow();
    pumpMessages();
    // Had the walk kept its place, it would hold a pointer to the destroyed frame. It restarts at
    // `order[0]` and then goes straight to `order[2]`.
    EXPECT_EQ(main->getNextMDIChildWnd(), order[0]);
    EXPECT_EQ(main->getNextMDIChildWnd(), order[2]);
    EXPECT_EQ(main->getNextMDIChildWnd(), nullptr);
}

TEST_F(MdiFrames, ResizingADocumentFrameTellsItsViewTheSizeType)
{
    auto* child = makeChild(*main, document(L"Plan"));
    ASSERT_NE(child, nullptr);
    PageView* view = viewOf(child);
    // Creating the frame has already reported sizes; dropping them makes sure that those checked
    // come from maximizing and restoring.
    view->frameSizes.clear();
    child->MDIMaximize();
    pumpMessages();
    ASSERT_FALSE(view->frameSizes.empty());
    // Just the last size counts, since one change of state may report several.
    EXPECT_EQ(view->frameSizes.back(), SIZE_MAXIMIZED);
    child->MDIRestore();
    pumpMessages();
    EXPECT_EQ(view->frameSizes.back(), SIZE_RESTORED);
}

TEST(MdiFrameBars, AMainFrameWhoseBarsFailIsNotCreated)
{
    MainFrame::allowBars = FALSE;
    auto* frame = new MainFrame;
    const BOOL created = frame->Create(nullptr, L"Sketch", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200));
    // Put back right after the call and before any check, because the flag is static and every
    // later main frame would fail to be created.
    MainFrame::allowBars = TRUE;
    EXPECT_FALSE(created);
}

} // namespace

namespace {

/// Records what the main frame passes on of the system's setting changes.
class SettingsApp : public kxtest::TestApp
{
public:
    void onSettingChange(unsigned long flags, const KXLib300::KXString& section) override
    {
        // Copies the section into a string of its own, because the reference need not outlive the
        // call.
        changes.emplace_back(flags, CString(section));
    }

    std::vector<std::pair<unsigned long, CString>> changes;
};

TEST(MdiFrameSettings, SettingAndDeviceModeChangesReachTheApplication)
{
    const kxtest::FreshModuleState state;
    SettingsApp app;
    auto* frame = new MainFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"Sketch", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // Flag and section reach the application as they were sent, even though this pair does not
    // belong together.
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, reinterpret_cast<LPARAM>(L"intl"));
    wchar_t printer[] = L"KX Test Printer";
    // A device mode change arrives as flags 0 with the section `windows`; the printer's name is
    // not passed on.
    frame->SendMessage(WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(printer));
    frame->DestroyWindow();
    EXPECT_THAT(app.changes, ::testing::ElementsAre(std::pair<unsigned long, CString>(SPI_SETDESKWALLPAPER, L"intl"),
                                                    std::pair<unsigned long, CString>(0, L"windows")));
}

} // namespace

namespace {

/// An application whose help is a help file; what it asks of WinHelp is recorded instead of shown.
class HelpApp : public kxtest::TestApp
{
public:
    // With the help file format chosen, help requests go through `WinHelpW`, the import that the
    // tests replace.
    HelpApp()
    {
        helpManager.setFormat(KXLib300::winHelpFormat);
        helpManager.setDirectory(L"C:\\help\\");
        helpManager.setBaseName(L"guide");
    }
};

struct HelpRequest
{
    HWND window;
    UINT command;
    ULONG_PTR data;
    // Lets `ElementsAre` compare a whole request, so window, command and data must match together.
    bool operator==(const HelpRequest&) const = default;
};
// Global because the replacement for `WinHelpW` is a plain function without captures and has
// nowhere else to record.
std::vector<HelpRequest> helpRequests;

/// Counts the requests to end its tracking mode.
class TrackingWindow : public CWnd
{
public:
    int cancels = 0;

protected:
    // Counts the message and still passes it on, so the base class handles the cancelling as
    // usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE)
            ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MdiFrameHelp, HelpCommandsEndEveryTrackingModeAndAskTheApplicationForTheLastActivePopup)
{
    const kxtest::FreshModuleState state;
    HelpApp app;
    helpRequests.clear();
    const kxtest::ImportPatch patch(
        kxtest::kLibrary, "WinHelpW", +[](HWND window, const wchar_t*, UINT command, ULONG_PTR data) -> BOOL {
            helpRequests.push_back({window, command, data});
            return TRUE;
        });
    auto* frame = new MainFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"Sketch", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    // One window is a child of the frame. The other has no parent and is reached only because it
    // holds the capture, so the two cover separate ways of ending a tracking mode.
    TrackingWindow inside, capturing;
    ASSERT_TRUE(inside.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 1));
    ASSERT_TRUE(
        capturing.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(400, 0, 410, 10), nullptr, 0));
    capturing.SetCapture();
    frame->SendMessage(WM_COMMAND, 0xE146);
    EXPECT_GE(inside.cancels, 1) << "a window inside the frame";
    EXPECT_GE(capturing.cancels, 1) << "the window that holds the capture";

    // With a popup of the frame active, help is about the popup.
    TrackingWindow popup;
    ASSERT_TRUE(
        popup.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 300, 50, 350), frame, 0));
    // The popup is owned by the frame and now active, which makes it the frame's last active
    // popup. The three commands that follow must name its window and no longer the frame's.
    popup.SetActiveWindow();
    kxtest::pumpMessages();
    frame->SendMessage(WM_COMMAND, 0xE142);
    frame->SendMessage(WM_COMMAND, 0xE147);
    frame->SendMessage(WM_COMMAND, 0xE144);
    // `SendMessage` returns when the command is done, so the requests stand in the order of
    // sending: the first from before the popup existed, the other three after it.
    EXPECT_THAT(helpRequests, ::testing::ElementsAre(HelpRequest{frame->m_hWnd, HELP_CONTEXT, 0x20000},
                                                     HelpRequest{popup.m_hWnd, HELP_INDEX, 0},
                                                     HelpRequest{popup.m_hWnd, HELP_INDEX, 0},
                                                     HelpRequest{popup.m_hWnd, HELP_HELPONHELP, 0}));
    // Popup and child go before the frame that owns them, while their local `CWnd` objects are
    // still alive.
    popup.DestroyWindow();
    capturing.DestroyWindow();
    inside.DestroyWindow();
    frame->DestroyWindow();
}

/// Answers WM_HELPHITTEST with a context of its own.
class HelpfulWindow : public CWnd
{
public:
    static constexpr DWORD_PTR kContext = 0x50042;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A non-zero answer ends the search for a context at this window. The value must reach
        // help unchanged, with no base added to it.
        return message == WM_HELPHITTEST ? kContext : CWnd::WindowProc(message, wParam, lParam);
    }
};

/// A main frame with a document frame (help id 5) whose view holds a helpful window at (10, 10, 60, 60); help
/// requests are recorded.
struct MdiFrameHelpMode : ::testing::Test
{
    void SetUp() override
    {
        helpRequests.clear();
        main = makeMainFrame();
        ASSERT_NE(main, nullptr);
        // The document is a member of the fixture and not on the heap, so it must never delete
        // itself.
        document.m_bAutoDelete = FALSE;
        child = makeChild(*main, &document);
        ASSERT_NE(child, nullptr);
        // The view has no context of its own, so a click on it is expected to fall back on this
        // id, as `HID_BASE_RESOURCE + 5`.
        child->m_nIDHelp = 5;
        view = viewOf(child);
        ASSERT_TRUE(
            helpful.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), view, 1));
        pumpMessages();
    }
    void TearDown() override
    {
        // Goes before the main frame, whose closing would destroy it along with its parent view.
        helpful.DestroyWindow();
        closeMainFrame(main);
    }

    /// Enters the mode with the command, runs `choose` from inside it and comes back once the mode is left.
    void chooseInHelpMode(std::function<void()> choose)
    {
        // The `SendMessage` below does not return until the mode is left, so both steps have to
        // run from the mode's own loop: the first checks that the mode is on, the second ends it.
        IdleScript script({[this] { expectInHelpMode(); }, std::move(choose)});
        main->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        EXPECT_TRUE(script.finished());
        expectModeLeft();
    }
    void expectInHelpMode() const
    {
        EXPECT_TRUE(main->m_bHelpMode);
        EXPECT_EQ(::GetCapture(), main->m_hWnd);
        const HCURSOR help = ::LoadCursorW(nullptr, IDC_HELP);
        // Without this check a cursor that failed to load would compare equal to no cursor at all.
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(::GetCursor(), help);
    }
    void expectModeLeft() const
    {
        EXPECT_FALSE(main->m_bHelpMode);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    /// A click, as the mouse gives it, without pumping: the mode's own loop takes it.
    static void press(HWND window, POINT point, Button button = Button::left)
    {
        moveMouse(window, point);
        pressButton(button);
        releaseButton(button);
    }

    // Members are destroyed in reverse order: the import is restored first, then the application
    // goes, and the fresh module state that it lives in goes last.
    const FreshModuleState state;
    HelpApp app;
    const ImportPatch patch{kLibrary, "WinHelpW",
                            +[](HWND window, const wchar_t*, UINT command, ULONG_PTR data) -> BOOL {
                                helpRequests.push_back({window, command, data});
                                return TRUE;
                            }};
    MainFrame* main = nullptr;
    PageDocument document;
    KXLib300::KXMDIChildWnd* child = nullptr;
    PageView* view = nullptr;
    HelpfulWindow helpful;
};

TEST_F(MdiFrameHelpMode, ShiftF1ThenAClickAsksHelpForTheContextOfTheWindowUnderThePointer)
{
    // The key reaches the frame through the ordinary message loop, so this way in cannot use
    // `chooseInHelpMode`, which sends the command. The script must be waiting before the key is
    // typed.
    IdleScript script({[this] { expectInHelpMode(); }, [this] { press(view->m_hWnd, POINT{200, 200}); }});
    typeKey(VK_F1, {VK_SHIFT});
    // Both conditions are needed: the script is finished once the click is made, but the mode ends
    // only when its loop has taken that click.
    ASSERT_TRUE(pumpUntil([&] { return script.finished() && !main->m_bHelpMode; }));
    expectModeLeft();

    chooseInHelpMode([this] { press(helpful.m_hWnd, POINT{5, 5}); });
    chooseInHelpMode([this] { press(main->m_hWnd, POINT{100, -10}); }); // above the client area
    // The three clicks in order: the plain view yields the id of its document frame, the helpful
    // window its own answer, and the main frame's caption area the main frame's id.
    EXPECT_THAT(helpRequests,
                ::testing::ElementsAre(HelpRequest{main->m_hWnd, HELP_CONTEXT, HID_BASE_RESOURCE + 5},
                                       HelpRequest{main->m_hWnd, HELP_CONTEXT, HelpfulWindow::kContext},
                                       HelpRequest{main->m_hWnd, HELP_CONTEXT, HID_BASE_RESOURCE + main->m_nIDHelp}));
}

TEST_F(MdiFrameHelpMode, EscapeAClickElsewhereOrAHelpRequestLeaveTheModeWithoutHelpForAWindow)
{
    CWnd outside;
    CRect frame;
    main->GetWindowRect(&frame);
    // Placed 10 pixels below the frame, so a click on it falls on a window of the same program but
    // outside the frame.
    ASSERT_TRUE(outside.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE,
                                 CRect(frame.left, frame.bottom + 10, frame.left + 50, frame.bottom + 40), nullptr, 0));
    const struct
    {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"Escape",
         [] {
             pressKey(VK_ESCAPE);
             releaseKey(VK_ESCAPE);
         }},
        {"a click outside the frame", [&] { press(outside.m_hWnd, POINT{5, 5}); }},
        {"a right click inside", [this] { press(view->m_hWnd, POINT{200, 200}, Button::right); }},
        {"a help request", [this] { main->WinHelp(7, HELP_INDEX); }},
    };
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.how);
        // The mode is entered afresh for every way out, so a way that left the flag or the capture
        // behind would show at once.
        chooseInHelpMode(leaving.leave);
    }
    // Of the four ways, the explicit request alone reaches help, and with its own data 7. The two
    // clicks and Escape ask for nothing.
    EXPECT_THAT(helpRequests, ::testing::ElementsAre(HelpRequest{main->m_hWnd, HELP_INDEX, 7}));
    outside.DestroyWindow();
}

TEST_F(MdiFrameHelpMode, AQuitMessageEndsTheModeAndIsPostedAgain)
{
    // The mode's loop takes the quit message out of the queue. It has to post it again, or the
    // program's main loop would never learn that it should end.
    chooseInHelpMode([] { ::PostQuitMessage(3); });
    MSG quit{};
    // Removes the message as well as checking it, since a quit left in the queue would end the
    // message loops of later tests. The exit code 3 must have survived the second posting.
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    EXPECT_TRUE(helpRequests.empty());
}

} // namespace
