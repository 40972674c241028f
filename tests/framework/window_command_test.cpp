// Command routing between targets, the command user interface, and the update of dialog controls.
#include "support/host.h"
#include "support/ui.h"

namespace {

// Commands are sent along a route from View to its Document, and the tests watch which handler
// runs and how update handlers decide the state of menu items and controls. A command that View's
// map does not take goes on to the document, so OnSave and OnUpdatePrint are reached through the
// window. The counters and canPrint are public so that the tests can read and set them.
// RecordingUI, real buttons and a menu serve in turn as the thing being updated.
constexpr UINT kSave = 200;
constexpr UINT kPrint = 201;
constexpr UINT kUnhandled = 202;
constexpr UINT kShared = 203;

/// A target that is no window, as a document would be.
class Document : public CCmdTarget
{
public:
    int saves = 0;
    int sharedUpdates = 0;
    bool canPrint = false;

protected:
    afx_msg void OnSave() { ++saves; }
    afx_msg void OnUpdatePrint(CCmdUI* ui) { ui->Enable(canPrint); }
    afx_msg void OnUpdateShared(CCmdUI* ui)
    {
        ++sharedUpdates;
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Document, CCmdTarget)
    ON_COMMAND(kSave, &Document::OnSave)
    ON_UPDATE_COMMAND_UI(kPrint, &Document::OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(kShared, &Document::OnUpdateShared)
END_MESSAGE_MAP()
// clang-format on

/// A window that offers what it does not handle to its document.
class View : public CWnd
{
public:
    Document document;
    int prints = 0;
    int sharedUpdates = 0;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override
    {
        // The document is asked when the window's own routing returns FALSE; a handler in View
        // that consumes the command ends the route here.
        return CWnd::OnCmdMsg(id, code, extra, handlerInfo) || document.OnCmdMsg(id, code, extra, handlerInfo);
    }

protected:
    afx_msg void OnPrint() { ++prints; }
    afx_msg void OnUpdateShared(CCmdUI* ui)
    {
        ++sharedUpdates;
        // Makes the routing treat the command as not yet taken, so OnCmdMsg goes on to the
        // document, whose handler sets the check mark.
        ui->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(View, CWnd)
    ON_COMMAND(kPrint, &View::OnPrint)
    ON_UPDATE_COMMAND_UI(kShared, &View::OnUpdateShared)
END_MESSAGE_MAP()
// clang-format on

/// Remembers what the handlers did to it.
struct RecordingUI : CCmdUI
{
    void Enable(BOOL on) override
    {
        enabled = on;
        // The base method is not called, so the flag that tells of a decision on the enabled state
        // is raised here.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int state) override { check = state; }

    // -1 means that neither a handler nor a default has set the state, which keeps it apart from
    // FALSE and TRUE.
    int enabled = -1;
    int check = -1;
};

struct CommandFixture : testing::Test
{
    void SetUp() override { ASSERT_TRUE(view.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 1)); }

    // Declared before view, so the parent is destroyed after its child.
    kxtest::TestWindow frame;
    View view;
};

TEST_F(CommandFixture, MenuCommandsFollowTheRouteAndSkipDisabledOnes)
{
    const auto command = [&](UINT id) { view.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0)); };
    command(kSave);
    EXPECT_EQ(view.document.saves, 1) << "the document is further down the route";

    // The document's update handler disables printing, so the view's handler is not run.
    command(kPrint);
    EXPECT_EQ(view.prints, 0);
    // The update handler is asked again for the next command, so the change takes effect without
    // any other step.
    view.document.canPrint = true;
    command(kPrint);
    EXPECT_EQ(view.prints, 1);
}

TEST_F(CommandFixture, UpdateHandlersDecideAndContinueRoutingGoesOn)
{
    struct Case
    {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL handled;
        int enabled;
    };
    // For kSave with TRUE the result is still FALSE, because no update handler ran, yet the item
    // ends up enabled since OnSave exists.
    const Case cases[] = {
        {kPrint, FALSE, TRUE, FALSE},     // the document's update handler
        {kSave, FALSE, FALSE, -1},        // no update handler, and nobody asked for a default
        {kSave, TRUE, FALSE, TRUE},       // no update handler, but somebody carries it out
        {kUnhandled, TRUE, FALSE, FALSE}, // nobody at all
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.id);
        RecordingUI ui;
        ui.m_nID = test.id;
        EXPECT_EQ(ui.DoUpdate(&view, test.disableIfNoHandler), test.handled);
        EXPECT_EQ(ui.enabled, test.enabled);
    }

    RecordingUI shared;
    shared.m_nID = kShared;
    EXPECT_TRUE(shared.DoUpdate(&view, TRUE));
    EXPECT_EQ(view.sharedUpdates, 1);
    EXPECT_EQ(view.document.sharedUpdates, 1) << "the view let the command go on";
    EXPECT_EQ(shared.check, 1);
}

TEST_F(CommandFixture, DialogControlsAreUpdatedByTheirIds)
{
    const auto button = [&](UINT id, DWORD style) {
        // A child window takes its control id in the menu parameter, hence the cast of id to
        // HMENU.
        return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 20, view,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    };
    const HWND print = button(kPrint, BS_PUSHBUTTON);
    const HWND save = button(kSave, BS_PUSHBUTTON);
    const HWND unhandled = button(kUnhandled, BS_PUSHBUTTON);
    // A BS_CHECKBOX button does not toggle itself, so the check mark found below comes from the
    // document's SetCheck(1).
    const HWND check = button(kShared, BS_CHECKBOX);

    view.UpdateDialogControls(&view, TRUE);
    EXPECT_FALSE(IsWindowEnabled(print)) << "its update handler said so";
    EXPECT_TRUE(IsWindowEnabled(save));
    EXPECT_FALSE(IsWindowEnabled(unhandled)) << "a push button that nobody carries out";
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);

    view.document.canPrint = true;
    view.UpdateDialogControls(&view, FALSE);
    EXPECT_TRUE(IsWindowEnabled(print));
}

TEST(CommandUI, MenuItemsChangeByPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kSave, L"&Save");
    menu.AppendMenu(MF_STRING, kPrint, L"&Print");

    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndex = 1;
    ui.m_nID = kPrint;
    ui.Enable(FALSE);
    ui.SetCheck(1);
    // Comes after Enable and SetCheck, so a text change that dropped the grey or checked state
    // would show below.
    ui.SetText(L"Print &all");
    const UINT state = menu.GetMenuState(1, MF_BYPOSITION);
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_TRUE(state & MF_CHECKED) << "setting the text keeps the state";
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"Print &all");
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
    // The map of handles leads back to the object that made the menu, not to a second wrapper.
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
}

} // namespace
