// The plain modeless dialog: the frame it holds when its object goes first, with no parent, and after a failed
// creation. What it shares with the resizable one is in modeless_contract_test.cpp.
#include "modeless_fixtures.h"
#include "support/host.h"

#include <kxlib/kxmlsdlg.h>

namespace {

using modelesstest::kMissingTemplate;
using modelesstest::OwnerFrame;
using modelesstest::toolsAlive;
using Tool = modelesstest::Tool<KXLib300::KXModelessDialog>;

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

} // namespace
