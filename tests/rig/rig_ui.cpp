// Windows under real input, answered dialogs and pictures of the screen.
#include "support/files.h"
#include "support/host.h"

#include "support/ui.h"

#include <gtest/gtest-spi.h>
#include <kxframe/dc.h>

namespace kxtest {
namespace {

TEST(ModalAnswers, AnswersAMessageBoxAndSaysWhatItShowed)
{
    const ModalAnswers answers({press(IDNO)});
    EXPECT_EQ(MessageBoxW(nullptr, L"Keep the changes?", L"Sketch", MB_YESNO), IDNO);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, L"Sketch");
    EXPECT_THAT(afx::narrow(answers.seen()[0].text.View()), testing::HasSubstr("Keep the changes?"));
}

TEST(ModalAnswers, FailsTheTestForOneDialogTooManyOrOneAnswerTooMany)
{
    EXPECT_NONFATAL_FAILURE(
        {
            const ModalAnswers none;
            EXPECT_EQ(MessageBoxW(nullptr, L"Surprise", L"Sketch", MB_OK), IDCANCEL);
        },
        "unexpected dialog \"Sketch\"");
    EXPECT_NONFATAL_FAILURE({ const ModalAnswers unused({press(IDOK)}); }, "1 answer(s) found no dialog");
}

TEST(IdleScript, RunsItsStepsInOrderInsideAnyMessageLoop)
{
    std::vector<int> order;
    const IdleScript script({[&] { order.push_back(1); },
                             [&] {
                                 order.push_back(2);
                                 // The next step ends this modal loop from inside it.
                                 MessageBoxW(nullptr, L"Waiting", L"Sketch", MB_OK);
                                 order.push_back(4);
                             },
                             [&] {
                                 order.push_back(3);
                                 EndDialog(FindWindowW(L"#32770", L"Sketch"), IDOK);
                             }});
    EXPECT_TRUE(pumpUntil([&] { return order.size() == 4; }));
    EXPECT_THAT(order, testing::ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(script.finished());
}

TEST(Input, ReachesTheWindowAndTheKeyState)
{
    TestWindow window;
    const HWND box = CreateWindowExW(0, L"BUTTON", L"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 120, 24,
                                     window, reinterpret_cast<HMENU>(100), nullptr, nullptr);
    click(box, {8, 12});
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(box, &cursor);
    EXPECT_EQ(cursor.x, 8);
    EXPECT_EQ(cursor.y, 12);

    pressKey(VK_SHIFT);
    pumpMessages();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    releaseKey(VK_SHIFT);
    pumpMessages();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    // The space bar toggles the focused check box back.
    SetFocus(box);
    typeKey(VK_SPACE);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST(Input, TypesTextAndShortcutsIntoTheFocus)
{
    TestWindow window;
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, window,
                                      reinterpret_cast<HMENU>(101), nullptr, nullptr);
    SetFocus(edit);
    typeText(L"Gr\u00FC\u00DFe, \u03A9!");
    EXPECT_EQ(afx::windowText(edit), L"Gr\u00FC\u00DFe, \u03A9!");
    // Shift with Home selects back to the start, which the next letter replaces.
    typeKey(VK_HOME, {VK_SHIFT});
    typeText(L"x");
    EXPECT_EQ(afx::windowText(edit), L"x");
}

/// Paints the left half of its client area red.
class HalfRedWindow : public TestWindow
{
public:
    HalfRedWindow() : TestWindow(200, 100) {}

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        const RECT half{0, 0, 100, 100};
        dc.FillSolidRect(&half, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HalfRedWindow, TestWindow)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Picture, ShowsWhatTheScreenShowsOfAWindow)
{
    HalfRedWindow window;
    // The base class painted it before this class was complete.
    window.Invalidate();
    RECT frame;
    GetWindowRect(window, &frame);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    const Picture picture(window);
    EXPECT_EQ(picture.size(), CSize(frame.right - frame.left, frame.bottom - frame.top));
    const int x = client.x - frame.left;
    const int y = client.y - frame.top;
    EXPECT_EQ(picture.pixel(x + 50, y + 50), RGB(255, 0, 0));
    EXPECT_EQ(picture.pixel(x + 150, y + 50), GetSysColor(COLOR_WINDOW));
    picture.save(L"rig-window");
}

TEST(Picture, StartsWhiteAndSavesWhatWasDrawnAsOtherProgramsReadIt)
{
    Picture picture(4, 3);
    EXPECT_THAT(picture.pixels(), testing::Each(RGB(255, 255, 255)));
    picture.dc().SetPixel(3, 2, RGB(10, 20, 30));
    EXPECT_EQ(picture.pixel(3, 2), RGB(10, 20, 30));
    EXPECT_EQ(picture.pixels().back(), RGB(10, 20, 30));

    const TempFolder folder;
    const std::string png = unixPath(picture.save(L"rig-picture"));
    const CommandResult read =
        runShell(folder, "identify -format '%w %h %[pixel:p{3,2}] %[pixel:p{0,0}]' '" + png + "'");
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, "4 3 srgb(10,20,30) srgb(255,255,255)");
}

} // namespace
} // namespace kxtest
