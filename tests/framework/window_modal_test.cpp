// Message boxes, the owners of modal windows, modal loops and the placing of windows.
#include "support/host.h"
#include "support/ui.h"

namespace {

TEST(WindowModal, MessageBoxesAreCaptionedWithTheApplicationsName)
{
    kxtest::TestWindow window;
    // Each box takes the next answer in the list, so the order here must match the order of the
    // two calls below.
    const kxtest::ModalAnswers answers({kxtest::press(IDYES), kxtest::press(IDOK)});
    EXPECT_EQ(AfxMessageBox(L"Save the changes?", MB_YESNO), IDYES);
    EXPECT_EQ(window.MessageBox(L"Saved."), IDOK);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[0].caption, AfxGetAppName());
    EXPECT_NE(answers.seen()[0].text.Find(L"Save the changes?"), -1);
    EXPECT_EQ(answers.seen()[1].caption, AfxGetAppName());
}

TEST(WindowModal, TheSafeOwnerIsTheTopLevelWindowAndItsOwnerIsDisabled)
{
    kxtest::TestWindow frame;
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &frame, 1));
    // Starts as a value that is not null, so the check below proves that the call writes null when
    // it disables nothing.
    HWND disabled = reinterpret_cast<HWND>(1);
    EXPECT_EQ(CWnd::GetSafeOwnerHandle(child, &disabled), frame.m_hWnd);
    EXPECT_EQ(disabled, nullptr) << "the owner itself stays enabled";

    CWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, AfxRegisterWndClass(0), L"popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr));
    // The popup is top-level itself and so is its own answer; the frame that owns it is disabled
    // and handed back, so that the caller can enable it again.
    EXPECT_EQ(CWnd::GetSafeOwnerHandle(popup, &disabled), popup.m_hWnd);
    EXPECT_EQ(disabled, frame.m_hWnd);
    EXPECT_FALSE(frame.IsWindowEnabled());
    frame.EnableWindow(TRUE);
}

TEST(WindowModal, TheFrameworksOwnerLeadsToTheTopLevelParent)
{
    kxtest::TestWindow first;
    kxtest::TestWindow second;
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &first, 1));
    EXPECT_EQ(child.GetTopLevelParent(), &first);
    EXPECT_EQ(child.GetOwner(), &first);
    child.SetOwner(&second);
    EXPECT_EQ(child.GetOwner(), &second);
    EXPECT_EQ(child.GetTopLevelParent(), &second);
    EXPECT_EQ(child.GetParent(), &first) << "the owner is the framework's own, Windows knows nothing of it";
}

TEST(WindowModal, ChildrenAreCentredInTheirParent)
{
    kxtest::TestWindow frame(400, 300);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 100, 50), &frame, 1));
    child.CenterWindow();
    CRect place;
    child.GetWindowRect(&place);
    // GetWindowRect gives screen coordinates, while the expected place is counted from the corner
    // of the frame's client area.
    frame.ScreenToClient(&place);
    CRect client;
    frame.GetClientRect(&client);
    // A client area of 400 by 300, for example, would put the corner at (150, 125).
    EXPECT_EQ(place.TopLeft(), CPoint((client.Width() - 100) / 2, (client.Height() - 50) / 2));
    EXPECT_EQ(place.Size(), CSize(100, 50));
}

constexpr UINT kEnd = WM_APP + 30;

// Its modal loop can end in two ways: kEnd with a zero lParam ends the loop with the wParam as its
// result, any other lParam posts a quit message with that code.
class Modal : public CWnd
{
public:
    // The highest idle count seen plus one, not the number of messages: idling that starts again
    // from 0 does not raise it.
    LONG kicks = 0;

protected:
    afx_msg LRESULT OnEnd(WPARAM result, LPARAM quit)
    {
        if (quit)
            PostQuitMessage(static_cast<int>(result));
        else
            EndModalLoop(static_cast<int>(result));
        return 0;
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        // Counts 0, 1 and 2 make this 1, 2 and 3. The first two return true to ask for more
        // idling; the third returns false, and the loop then waits for messages and finds kEnd.
        kicks = std::max(kicks, static_cast<LONG>(count) + 1);
        // Idle work for a while, then the end.
        if (count == 2)
            PostMessage(kEnd, 5);
        return count < 2;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Modal, CWnd)
    ON_MESSAGE(kEnd, &Modal::OnEnd)
    ON_MESSAGE(WM_KICKIDLE, &Modal::OnKickIdle)
END_MESSAGE_MAP()
// clang-format on

TEST(WindowModal, TheModalLoopIdlesUntilItsEnd)
{
    kxtest::TestWindow frame;
    Modal window;
    ASSERT_TRUE(window.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &frame, 1));
    EXPECT_EQ(window.RunModalLoop(), 5);
    EXPECT_EQ(window.kicks, 3);
    EXPECT_FALSE(window.ContinueModal());
}

TEST(WindowModal, AQuitMessageEndsTheModalLoopAndIsPostedAgain)
{
    kxtest::TestWindow frame;
    Modal window;
    ASSERT_TRUE(window.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &frame, 1));
    // The lParam of TRUE picks the PostQuitMessage branch. The message waits in the queue until
    // the loop runs.
    window.PostMessage(kEnd, 23, TRUE);
    // Without the idle messages OnKickIdle cannot post its own kEnd, which would end the loop with
    // 5.
    EXPECT_EQ(window.RunModalLoop(MLF_NOKICKIDLE), -1);
    MSG quit{};
    // Taking the quit message out also keeps it from ending a message loop that runs later on this
    // thread.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 23u);
}

TEST(WindowModal, TheWaitCursorNests)
{
    kxtest::TestWindow frame;
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // SetCursor returns the cursor it replaces, which is put back at the end.
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    {
        const CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            // Undoes the inner object's cursor by hand; otherwise the next check would pass even
            // if Restore did nothing.
            SetCursor(before);
            inner.Restore();
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait) << "the outer wait goes on";
    }
    EXPECT_NE(GetCursor(), wait);
    SetCursor(before);
}

} // namespace
