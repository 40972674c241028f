// The progress bar in a pane of the main window's status bar: where it goes, what the pane shows, and its pump.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/progressbar.h>

#include <kxframe/frame.h>
#include <kxframe/resource_ids.h>

namespace {

using namespace KXLib300;

/// Opens the placement.
class Bar : public KXProgressBar
{
public:
    using KXProgressBar::GetStatusBar;
};

struct ProgressBar : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Progress", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 200)));
        ASSERT_TRUE(status.Create(frame));
        const UINT panes[] = {ID_SEPARATOR, 0xE702, 0xE703};
        ASSERT_TRUE(status.SetIndicators(panes, 3));
        status.SetPaneText(2, L"NUM");
        status.MoveWindow(0, 150, 500, 24);
        thread = AfxGetThread();
        mainWindow = thread->m_pMainWnd;
        thread->m_pMainWnd = frame;
    }
    void TearDown() override
    {
        if (thread)
            thread->m_pMainWnd = mainWindow;
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    CRect pane(int index)
    {
        CRect rect;
        status.SendMessage(SB_GETRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    CRect placed(const CWnd& bar)
    {
        CRect rect;
        bar.GetWindowRect(&rect);
        status.ScreenToClient(&rect);
        return rect;
    }

    CFrameWnd* frame = nullptr;
    CStatusBar status;
    CWinThread* thread = nullptr;
    CWnd* mainWindow = nullptr;
};

TEST_F(ProgressBar, AFullBarWithoutAMessageFillsThePaneLessATenthAboveAndBelow)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(100, 10, FALSE, 0));
    bar.SetText(L"");
    CRect expected = pane(0);
    const int tenth = expected.Height() / 10;
    expected.DeflateRect(0, tenth);
    EXPECT_EQ(placed(bar), expected);
}

TEST_F(ProgressBar, AHalfBarStartsAfterItsMessageAndFourBlanksAndTakesHalfOfTheRest)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(50, 10, TRUE, 0));
    bar.SetText(L"Saving");
    bar.SetPos(4);
    CClientDC dc(&status);
    const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(status.SendMessage(WM_GETFONT)));
    CSize message, blank;
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), L"Saving", 6, &message);
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), L" ", 1, &blank);
    ::SelectObject(dc.GetSafeHdc(), old);
    const CRect whole = pane(0);
    const int left = whole.left + message.cx + 4 * blank.cx;
    const int right = whole.right - 50 * (whole.right - left) / 100;
    const CRect place = placed(bar);
    EXPECT_EQ(place.left, left);
    EXPECT_EQ(place.right, right);
    EXPECT_EQ(status.GetPaneText(0), L"Saving");
    kxtest::Picture picture(status.m_hWnd);
    picture.save(L"progress_half");
}

TEST_F(ProgressBar, ClearGivesThePaneItsTextBack)
{
    {
        Bar bar;
        ASSERT_TRUE(bar.Create(100, 10, FALSE, 2));
        bar.SetPos(3);
        EXPECT_EQ(status.GetPaneText(2), bar.m_strMessage);
        bar.Clear();
        EXPECT_FALSE(bar.IsWindowVisible());
        EXPECT_EQ(status.GetPaneText(2), L"NUM");
    }
    Bar first;
    ASSERT_TRUE(first.Create(100, 10, FALSE, 0));
    first.SetPos(3);
    first.Clear();
    KXString idle;
    idle.loadString(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(status.GetPaneText(0), CString(idle));
}

/// A frame that shows its messages in a bar of another id.
class MessageBarFrame : public CFrameWnd
{
public:
    CWnd* GetMessageBar() override { return &messages; }
    CStatusBar messages;
};

TEST_F(ProgressBar, GoesIntoTheBarThatTheMainFrameShowsItsMessagesIn)
{
    auto* other = new MessageBarFrame;
    ASSERT_TRUE(other->Create(nullptr, L"Messages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 200)));
    ASSERT_TRUE(other->messages.Create(other, WS_CHILD | WS_VISIBLE, 0xE900));
    const UINT panes[] = {ID_SEPARATOR};
    ASSERT_TRUE(other->messages.SetIndicators(panes, 1));
    thread->m_pMainWnd = other;
    {
        Bar bar;
        EXPECT_EQ(bar.GetStatusBar(), &other->messages);
        ASSERT_TRUE(bar.Create(100, 10, FALSE, 0));
        EXPECT_EQ(bar.GetParent(), &other->messages);
    }
    thread->m_pMainWnd = frame;
    other->DestroyWindow();
}

TEST_F(ProgressBar, APercentageNeedsAFormat)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(100, 10, FALSE, 0));
    bar.SetPercentage(40);
    EXPECT_NE(bar.m_strMessage.Find(L"40"), -1);
    bar.m_strFormat = L"";
    bar.m_strMessage = L"kept";
    bar.SetPercentage(70);
    EXPECT_EQ(bar.m_strMessage, L"kept");
}

TEST_F(ProgressBar, ThePumpStopsAtEscapeAndLeavesTheRestQueued)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(100, 10, FALSE, 0));
    kxtest::pumpMessages();
    ASSERT_TRUE(bar.PeekAndPump());
    constexpr UINT kLater = WM_APP + 7;
    ::PostMessageW(bar.m_hWnd, WM_CHAR, VK_ESCAPE, 0);
    ::PostMessageW(bar.m_hWnd, kLater, 0, 0);
    EXPECT_FALSE(bar.PeekAndPump());
    MSG message;
    EXPECT_TRUE(::PeekMessageW(&message, bar.m_hWnd, kLater, kLater, PM_REMOVE));
}

TEST_F(ProgressBar, ThePumpGivesWayToQuittingAndKeepsTheQuitMessage)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(100, 10, FALSE, 0));
    ::PostQuitMessage(3);
    EXPECT_FALSE(bar.PeekAndPump());
    MSG message;
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST(ProgressBarAlone, WithoutAWindowEveryOperationDoesNothing)
{
    kxtest::host();
    Bar bar;
    EXPECT_FALSE(bar.SetRange(0, 10));
    EXPECT_EQ(bar.SetPos(5), 0);
    EXPECT_EQ(bar.OffsetPos(1), 0);
    EXPECT_EQ(bar.SetStep(2), 0);
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_FALSE(bar.SetText(L"x"));
    EXPECT_FALSE(bar.SetSize(50));
    bar.Clear();
    EXPECT_EQ(bar.m_hWnd, nullptr);
}

} // namespace
