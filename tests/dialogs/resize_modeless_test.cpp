// The resizable modeless dialog: the parent it keeps disabled, the owner it tells, the input it keeps, and its own
// deletion.
#include "dialog_test_ids.h"
#include "modeless_input.h"
#include "resize_fixtures.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxsizedlg.h>

#include <functional>

namespace {

using KXLib300::KXBool;
using KXLib300::KXResizeModelessDialog;
using KXLib300::KXWM_OWNED_WINDOW_CLOSED;
using KXLib300::KXWM_SHOW_OWNED_WINDOW;

constexpr UINT kMissingTemplate = 29999;

/// A window that counts the closings it is told of.
class Owner : public kxtest::TestWindow
{
public:
    int closings = 0;

protected:
    afx_msg LRESULT OnOwnedWindowClosed(WPARAM id, LPARAM)
    {
        closings += id == IDD_TEST_MODELESS;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Owner, kxtest::TestWindow)
    ON_MESSAGE(KXWM_OWNED_WINDOW_CLOSED, &Owner::OnOwnedWindowClosed)
END_MESSAGE_MAP()
// clang-format on

int toolsAlive = 0;

/// A tool window whose edit control holds a whole number.
class Tool : public KXResizeModelessDialog
{
public:
    Tool(CWnd* parent, KXBool disableParent, KXBool autoHide = FALSE, KXBool autoDelete = FALSE,
         UINT id = IDD_TEST_MODELESS)
        : KXResizeModelessDialog(id, parent, autoHide, autoDelete, disableParent)
    {
        ++toolsAlive;
    }
    ~Tool() override { --toolsAlive; }

    int number = 7;

protected:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_TEST_EDIT, number); }
};

/// Every test keeps the remembered places in a profile of its own.
class ResizeModeless : public testing::Test
{
protected:
    ResizeModeless() { kxtest::host(); }

    kxtest::TempFolder folder;
    resizetest::IniProfile profile{folder / L"profile.ini"};
};

TEST_F(ResizeModeless, EachWayOfClosingEnablesTheParentAndTellsTheOwner)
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
        Owner owner;
        Tool tool(&owner, TRUE);
        ASSERT_TRUE(tool.Create()) << c.way;
        kxtest::pumpMessages();
        EXPECT_FALSE(owner.IsWindowEnabled()) << c.way;
        EXPECT_TRUE(tool.IsWindowVisible()) << c.way << ": shown once in place";
        EXPECT_EQ(tool.GetResourceID(), UINT{IDD_TEST_MODELESS});
        c.close(tool);
        kxtest::pumpMessages();
        EXPECT_EQ(tool.m_hWnd, nullptr) << c.way;
        EXPECT_TRUE(owner.IsWindowEnabled()) << c.way;
        EXPECT_EQ(owner.closings, c.closings) << c.way;
    }
}

TEST_F(ResizeModeless, AParentDisabledByAnotherStaysDisabled)
{
    Owner owner;
    Tool holding(&owner, TRUE);
    ASSERT_TRUE(holding.Create());
    {
        // No template at all, and a window made and destroyed again while its controls are made.
        for (const UINT id : {kMissingTemplate, UINT{IDD_TEST_UNMAKEABLE}}) {
            for (const KXBool disableParent : {FALSE, TRUE}) {
                Tool failing(&owner, disableParent, FALSE, FALSE, id);
                EXPECT_FALSE(failing.Create()) << id;
                EXPECT_FALSE(owner.IsWindowEnabled()) << id << ": the other dialog still keeps it disabled";
            }
            EXPECT_FALSE((new Tool(&owner, TRUE, FALSE, TRUE, id))->Create()) << id;
            EXPECT_EQ(toolsAlive, 1) << id << ": the failed object deleted itself";
        }
        // A second dialog that opens and closes while the first is open leaves the parent to the first.
        Tool second(&owner, TRUE);
        ASSERT_TRUE(second.Create());
        second.SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_FALSE(owner.IsWindowEnabled());
    }
    holding.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(owner.IsWindowEnabled());

    // On its own, a failure gives the parent back.
    EXPECT_FALSE(Tool(&owner, TRUE, FALSE, FALSE, kMissingTemplate).Create());
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ResizeModeless, WithoutAParentItLiesOnTheDesktopAndDisablesNothing)
{
    Owner owner;
    Tool tool(nullptr, TRUE);
    ASSERT_TRUE(tool.Create());
    EXPECT_EQ(GetWindow(tool, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDesktopWindow()));
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(tool.DestroyWindow());
    EXPECT_FALSE(tool.EnableParent(TRUE, nullptr)) << "no window to enable";
}

TEST_F(ResizeModeless, ARefusedValueKeepsTheDialogOpenWithTheInput)
{
    Owner owner;
    Tool tool(&owner, FALSE);
    ASSERT_TRUE(tool.Create());
    kxtest::pumpMessages();
    tool.SetActiveWindow();
    const HWND edit = GetDlgItem(tool, IDC_TEST_EDIT);
    tool.GotoDlgCtrl(CWnd::FromHandle(edit));
    kxtest::pumpMessages();
    EXPECT_EQ(kxtest::enterRefusedText(tool.m_hWnd, L"seven"), 1);
    ASSERT_NE(tool.m_hWnd, nullptr) << "still open";
    EXPECT_EQ(afx::windowText(edit), L"seven");
    EXPECT_EQ(tool.number, 7);
    EXPECT_EQ(owner.closings, 0);

    SendMessageW(edit, EM_SETSEL, 0, -1);
    kxtest::typeText(L"12");
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(tool.m_hWnd, nullptr);
    EXPECT_EQ(tool.number, 12);
}

TEST_F(ResizeModeless, TheOwnerShowsAndHidesOnlyAnAutoHidingDialog)
{
    Owner owner;
    Tool hiding(&owner, FALSE, TRUE);
    ASSERT_TRUE(hiding.Create());
    kxtest::pumpMessages();
    EXPECT_TRUE(hiding.IsAutoHide());
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_FALSE(hiding.IsWindowVisible());
    owner.SetActiveWindow();
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, TRUE);
    EXPECT_TRUE(hiding.IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "shown without activation";
    hiding.DestroyWindow();

    // Keeping the parent disabled rules auto-hiding out.
    Tool holding(&owner, TRUE, TRUE);
    EXPECT_FALSE(holding.IsAutoHide());
    ASSERT_TRUE(holding.Create());
    kxtest::pumpMessages();
    holding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_TRUE(holding.IsWindowVisible());
}

TEST_F(ResizeModeless, ItRemembersItsPlaceAndAnAutoDeletingOneGoesWithItsWindow)
{
    Owner owner;
    auto* tool = new Tool(&owner, TRUE, FALSE, TRUE);
    ASSERT_TRUE(tool->Create());
    kxtest::pumpMessages();
    tool->SetWindowPos(nullptr, 220, 140, 400, 160, SWP_NOZORDER);
    tool->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(toolsAlive, 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(owner.closings, 1);
    EXPECT_EQ(profile.value(KXLib300::kResizableDialogsSection, L"Tool"), L"220,140,620,300");
}

} // namespace
