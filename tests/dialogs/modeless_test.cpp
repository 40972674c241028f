// Modeless dialogs: the frame they hold, the owner they tell, the input they keep, and their own deletion.
#include "dialog_test_ids.h"
#include "modeless_input.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxmlsdlg.h>

#include <set>

namespace {

using KXLib300::KXModelessDialog;
using KXLib300::KXWM_OWNED_WINDOW_CLOSED;
using KXLib300::KXWM_SHOW_OWNED_WINDOW;

constexpr UINT kMissingTemplate = 29999;

/// A top-level frame that counts the closings it is told of.
class OwnerFrame : public kxtest::TestWindow
{
public:
    BOOL IsFrameWnd() const override { return TRUE; }

    int closings = 0;
    std::set<UINT> closedIds;

protected:
    afx_msg LRESULT OnOwnedWindowClosed(WPARAM id, LPARAM)
    {
        closedIds.insert(static_cast<UINT>(id));
        ++closings;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(OwnerFrame, kxtest::TestWindow)
    ON_MESSAGE(KXWM_OWNED_WINDOW_CLOSED, &OwnerFrame::OnOwnedWindowClosed)
END_MESSAGE_MAP()
// clang-format on

int toolsAlive = 0;

/// A tool window whose edit control holds a whole number.
class Tool : public KXModelessDialog
{
public:
    Tool(CWnd* parent, KXLib300::KXBool disableParent, KXLib300::KXBool autoHide = FALSE,
         KXLib300::KXBool autoDelete = FALSE, UINT id = IDD_TEST_MODELESS)
        : KXModelessDialog(id, parent, autoHide, autoDelete, disableParent)
    {
        ++toolsAlive;
    }
    ~Tool() override { --toolsAlive; }

    int number = 7;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_TEST_EDIT, number); }
};

TEST(ModelessDialog, EachWayOfClosingReleasesTheFrameAndTellsTheOwner)
{
    struct Case
    {
        const char* way;
        std::function<void(Tool&)> close;
        int closings;
    };
    const Case cases[] = {
        {"OK", [](Tool& tool) { tool.SendMessage(WM_COMMAND, IDOK); }, 1},
        {"Cancel", [](Tool& tool) { tool.SendMessage(WM_COMMAND, IDCANCEL); }, 1},
        {"the close box", [](Tool& tool) { tool.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, 2},
        {"DestroyWindow", [](Tool& tool) { tool.DestroyWindow(); }, 1},
    };
    for (const Case& c : cases) {
        OwnerFrame frame;
        Tool tool(&frame, TRUE);
        ASSERT_TRUE(tool.Create()) << c.way;
        EXPECT_FALSE(frame.IsWindowEnabled()) << c.way;
        EXPECT_TRUE(frame.InModalState());
        EXPECT_EQ(GetWindow(tool, GW_OWNER), frame.m_hWnd);
        c.close(tool);
        kxtest::pumpMessages();
        EXPECT_EQ(tool.m_hWnd, nullptr) << c.way;
        EXPECT_TRUE(frame.IsWindowEnabled()) << c.way;
        EXPECT_FALSE(frame.InModalState()) << c.way;
        EXPECT_EQ(frame.closings, c.closings) << c.way;
        EXPECT_EQ(frame.closedIds, std::set<UINT>{IDD_TEST_MODELESS}) << c.way;
    }
}

TEST(ModelessDialog, DeletingTheObjectWithItsWindowOpenReleasesTheFrame)
{
    OwnerFrame frame;
    auto* tool = new Tool(&frame, TRUE);
    ASSERT_TRUE(tool->Create());
    EXPECT_FALSE(frame.IsWindowEnabled());
    const HWND window = tool->m_hWnd;
    delete tool;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_FALSE(frame.InModalState());
    EXPECT_EQ(frame.closings, 1);
}

TEST(ModelessDialog, WithoutAParentItLiesOnTheDesktopAndHoldsNothing)
{
    OwnerFrame frame;
    Tool tool(nullptr, TRUE);
    ASSERT_TRUE(tool.Create());
    EXPECT_EQ(GetWindow(tool, GW_OWNER), nullptr);
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_TRUE(tool.DestroyWindow());
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_FALSE(frame.InModalState());
}

TEST(ModelessDialog, AFailedCreateReleasesOnlyWhatItTook)
{
    OwnerFrame frame;
    Tool holding(&frame, TRUE);
    ASSERT_TRUE(holding.Create());
    // No template at all, and a window that is made and destroyed again while its controls are made.
    for (const UINT id : {kMissingTemplate, UINT{IDD_TEST_UNMAKEABLE}}) {
        for (const KXLib300::KXBool disableParent : {FALSE, TRUE}) {
            Tool failing(&frame, disableParent, FALSE, FALSE, id);
            EXPECT_FALSE(failing.Create()) << id;
            EXPECT_TRUE(frame.InModalState()) << id << ": the other dialog still holds the frame";
            EXPECT_FALSE(frame.IsWindowEnabled()) << id;
        }
        // An object that deletes itself is gone after the failure, and the frame is as before.
        EXPECT_FALSE((new Tool(&frame, TRUE, FALSE, TRUE, id))->Create()) << id;
        EXPECT_EQ(toolsAlive, 1) << id;
        EXPECT_TRUE(frame.InModalState()) << id;
    }
    holding.DestroyWindow();
    EXPECT_FALSE(frame.InModalState());
    EXPECT_TRUE(frame.IsWindowEnabled());
}

TEST(ModelessDialog, ARefusedValueKeepsTheDialogOpenWithTheInput)
{
    OwnerFrame frame;
    Tool tool(&frame, FALSE);
    ASSERT_TRUE(tool.Create());
    tool.ShowWindow(SW_SHOW);
    tool.SetActiveWindow();
    const HWND edit = ::GetDlgItem(tool, IDC_TEST_EDIT);
    tool.GotoDlgCtrl(CWnd::FromHandle(edit));
    kxtest::pumpMessages();
    EXPECT_EQ(kxtest::enterRefusedText(tool.m_hWnd, L"seven"), 1);
    ASSERT_NE(tool.m_hWnd, nullptr) << "still open";
    EXPECT_EQ(afx::windowText(edit), L"seven");
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(tool.number, 7);
    EXPECT_EQ(frame.closings, 0);

    SendMessageW(edit, EM_SETSEL, 0, -1);
    kxtest::typeText(L"12");
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(tool.m_hWnd, nullptr);
    EXPECT_EQ(tool.number, 12);
}

TEST(ModelessDialog, TheOwnerShowsAndHidesOnlyAnAutoHidingDialog)
{
    OwnerFrame frame;
    Tool hiding(&frame, FALSE, TRUE);
    ASSERT_TRUE(hiding.Create());
    hiding.ShowWindow(SW_SHOW);
    EXPECT_TRUE(hiding.isAutoHide());
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_FALSE(hiding.IsWindowVisible());
    frame.SetActiveWindow();
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, TRUE);
    EXPECT_TRUE(hiding.IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), frame.m_hWnd) << "shown without activation";
    hiding.DestroyWindow();

    // Holding the frame rules auto-hiding out.
    Tool holding(&frame, TRUE, TRUE);
    EXPECT_FALSE(holding.isAutoHide());
    ASSERT_TRUE(holding.Create());
    holding.ShowWindow(SW_SHOW);
    holding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_TRUE(holding.IsWindowVisible());
}

TEST(ModelessDialog, AnAutoDeletingDialogGoesWithItsWindow)
{
    OwnerFrame frame;
    auto* tool = new Tool(&frame, TRUE, FALSE, TRUE);
    ASSERT_TRUE(tool->Create());
    EXPECT_EQ(toolsAlive, 1);
    tool->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(toolsAlive, 0);
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_EQ(frame.closings, 1);
    EXPECT_EQ(frame.closedIds, std::set<UINT>{IDD_TEST_MODELESS});
}

} // namespace
