// The resizable modeless dialog: a parent that another disabled, no parent, and the place it remembers. What it
// shares with the plain one is in modeless_contract_test.cpp.
#include "modeless_fixtures.h"
#include "resize_fixtures.h"
#include "support/files.h"
#include "support/host.h"

#include <kxlib/kxsizedlg.h>

namespace {

using KXLib300::KXBool;
using modelesstest::kMissingTemplate;
using modelesstest::toolsAlive;
using Owner = modelesstest::OwnerFrame;
using Tool = modelesstest::Tool<KXLib300::KXResizeModelessDialog>;

/// Every test keeps the remembered places in a profile of its own.
class ResizeModeless : public testing::Test
{
protected:
    ResizeModeless() { kxtest::host(); }

    kxtest::TempFolder folder;
    resizetest::IniProfile profile{folder / L"profile.ini"};
};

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
