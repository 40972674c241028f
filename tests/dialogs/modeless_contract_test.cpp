// What both modeless dialogs, the plain and the resizable one, promise alike: each way of closing gives the owner
// back and tells it, a refused value keeps the dialog open with the input, only an auto-hiding dialog follows its
// owner's requests, and an auto-deleting one goes with its window.
#include "modeless_fixtures.h"
#include "resize_fixtures.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxmlsdlg.h>
#include <kxlib/kxsizedlg.h>

#include <functional>

namespace {

using KXLib300::KXWM_SHOW_OWNED_WINDOW;
using modelesstest::OwnerFrame;
using modelesstest::toolsAlive;

/// The plain dialog holds its owner's frame in the modal state; its host shows it.
struct Plain
{
    using Tool = modelesstest::Tool<KXLib300::KXModelessDialog>;

    static void show(Tool& tool) { tool.ShowWindow(SW_SHOW); }
    static bool isAutoHide(const Tool& tool) { return tool.isAutoHide() != FALSE; }
    static UINT resourceId(const Tool& tool) { return tool.getResourceID(); }
    static constexpr bool kHoldsFrame = true;
};

/// The resizable dialog only disables its parent, and shows itself once it is in its remembered place.
struct Resizable
{
    using Tool = modelesstest::Tool<KXLib300::KXResizeModelessDialog>;

    static void show(Tool& tool)
    {
        kxtest::pumpMessages();
        EXPECT_TRUE(tool.IsWindowVisible()) << "shown once in place";
    }
    static bool isAutoHide(const Tool& tool) { return tool.IsAutoHide() != FALSE; }
    static UINT resourceId(const Tool& tool) { return tool.GetResourceID(); }
    static constexpr bool kHoldsFrame = false;
};

/// Every test keeps the remembered places in a profile of its own.
template <class Kind>
class ModelessContract : public testing::Test
{
protected:
    using Tool = typename Kind::Tool;

    ModelessContract() { kxtest::host(); }

    /// Whether the owner is taken: disabled, and, by a dialog that holds frames, in the modal state.
    static void expectTaken(OwnerFrame& owner, bool taken, const char* way)
    {
        EXPECT_EQ(owner.IsWindowEnabled() == FALSE, taken) << way;
        EXPECT_EQ(owner.InModalState() != FALSE, taken && Kind::kHoldsFrame) << way;
    }

    kxtest::TempFolder folder;
    resizetest::IniProfile profile{folder / L"profile.ini"};
};

using Kinds = testing::Types<Plain, Resizable>;
TYPED_TEST_SUITE(ModelessContract, Kinds);

TYPED_TEST(ModelessContract, EachWayOfClosingGivesTheOwnerBackAndTellsIt)
{
    using Tool = typename TypeParam::Tool;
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
        OwnerFrame owner;
        Tool tool(&owner, TRUE);
        ASSERT_TRUE(tool.Create()) << c.way;
        TypeParam::show(tool);
        this->expectTaken(owner, true, c.way);
        EXPECT_EQ(GetWindow(tool, GW_OWNER), owner.m_hWnd) << c.way;
        EXPECT_EQ(TypeParam::resourceId(tool), UINT{IDD_TEST_MODELESS});
        c.close(tool);
        kxtest::pumpMessages();
        EXPECT_EQ(tool.m_hWnd, nullptr) << c.way;
        this->expectTaken(owner, false, c.way);
        EXPECT_EQ(owner.closings, c.closings) << c.way;
        EXPECT_EQ(owner.closedIds, std::set<UINT>{IDD_TEST_MODELESS}) << c.way;
    }
}

TYPED_TEST(ModelessContract, ARefusedValueKeepsTheDialogOpenWithTheInput)
{
    OwnerFrame owner;
    typename TypeParam::Tool tool(&owner, FALSE);
    ASSERT_TRUE(tool.Create());
    TypeParam::show(tool);
    tool.SetActiveWindow();
    const HWND edit = ::GetDlgItem(tool, IDC_TEST_EDIT);
    tool.GotoDlgCtrl(CWnd::FromHandle(edit));
    kxtest::pumpMessages();
    EXPECT_EQ(modelesstest::enterRefusedText(tool.m_hWnd, L"seven"), 1);
    ASSERT_NE(tool.m_hWnd, nullptr) << "still open";
    EXPECT_EQ(afx::windowText(edit), L"seven");
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(tool.number, 7);
    EXPECT_EQ(owner.closings, 0);

    SendMessageW(edit, EM_SETSEL, 0, -1);
    kxtest::typeText(L"12");
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(tool.m_hWnd, nullptr);
    EXPECT_EQ(tool.number, 12);
}

TYPED_TEST(ModelessContract, TheOwnerShowsAndHidesOnlyAnAutoHidingDialog)
{
    OwnerFrame owner;
    typename TypeParam::Tool hiding(&owner, FALSE, TRUE);
    ASSERT_TRUE(hiding.Create());
    TypeParam::show(hiding);
    EXPECT_TRUE(TypeParam::isAutoHide(hiding));
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_FALSE(hiding.IsWindowVisible());
    owner.SetActiveWindow();
    hiding.SendMessage(KXWM_SHOW_OWNED_WINDOW, TRUE);
    EXPECT_TRUE(hiding.IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "shown without activation";
    hiding.DestroyWindow();

    // Taking the owner rules auto-hiding out.
    typename TypeParam::Tool holding(&owner, TRUE, TRUE);
    EXPECT_FALSE(TypeParam::isAutoHide(holding));
    ASSERT_TRUE(holding.Create());
    TypeParam::show(holding);
    holding.SendMessage(KXWM_SHOW_OWNED_WINDOW, FALSE);
    EXPECT_TRUE(holding.IsWindowVisible());
}

TYPED_TEST(ModelessContract, AnAutoDeletingDialogGoesWithItsWindow)
{
    OwnerFrame owner;
    auto* tool = new typename TypeParam::Tool(&owner, TRUE, FALSE, TRUE);
    ASSERT_TRUE(tool->Create());
    TypeParam::show(*tool);
    EXPECT_EQ(toolsAlive, 1);
    tool->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(toolsAlive, 0);
    this->expectTaken(owner, false, "after Cancel");
    EXPECT_EQ(owner.closings, 1);
    EXPECT_EQ(owner.closedIds, std::set<UINT>{IDD_TEST_MODELESS});
}

} // namespace
