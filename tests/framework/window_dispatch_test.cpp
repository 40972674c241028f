// How messages find their handlers: maps up the class line, registered messages, id ranges, Default's replay,
// reflection to the child first, and exceptions that stop at the window procedure.
#include "support/host.h"
#include "support/ui.h"

#include <string>
#include <vector>

namespace {

// Messages are sent to small window classes, and the recorded strings, counters and return values
// tell which handler was reached. Bottom, Middle and Top form a class line whose maps are searched
// from the most derived class upwards. Replayer checks that Default repeats the message being
// handled even after nested ones. SelfishButton and Parent compete for the same notifications,
// which reach the child's reflecting entries first, and Thrower lets two kinds of exception out of
// a handler. Each window needs a live parent, so a TestWindow is made before it.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPong = WM_APP + 2;
// The system hands out this number at run time, so it cannot be constexpr like the others and
// needs the map's entry for registered messages.
const UINT kRegistered = RegisterWindowMessageW(L"kxframe.window_dispatch_test");

constexpr UINT kFirstTool = 100;
constexpr UINT kLastTool = 109;

class Bottom : public CWnd
{
public:
    // Handlers append their names in call order, so comparing the whole vector also shows that no
    // further handler ran.
    std::vector<std::string> heard;

protected:
    // The comma operator records the call and then yields the result; a wParam of 7 gives 1007,
    // which shows that the parameter and the return value both pass through.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return heard.push_back("bottom ping"), 1000 + wParam; }
    afx_msg LRESULT OnPong(WPARAM, LPARAM) { return heard.push_back("bottom pong"), 1; }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM) { return heard.push_back("registered"), 42; }
    DECLARE_MESSAGE_MAP()
};

class Middle : public Bottom
{
protected:
    afx_msg LRESULT OnPong(WPARAM, LPARAM) { return heard.push_back("middle pong"), 2; }
    DECLARE_MESSAGE_MAP()
};

class Top : public Middle
{
public:
    UINT tool = 0;
    bool consumeSpecial = true;

protected:
    afx_msg void OnTool(UINT id) { tool = id; }
    // The return value decides whether the command is consumed; FALSE lets it go on.
    afx_msg BOOL OnSpecial(UINT) { return heard.push_back("special"), consumeSpecial; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Bottom, CWnd)
    ON_MESSAGE(kPing, &Bottom::OnPing)
    ON_MESSAGE(kPong, &Bottom::OnPong)
    ON_REGISTERED_MESSAGE(kRegistered, &Bottom::OnRegistered)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Middle, Bottom)
    ON_MESSAGE(kPong, &Middle::OnPong)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Top, Middle)
    ON_COMMAND_EX(kFirstTool + 5, &Top::OnSpecial)
    ON_COMMAND_RANGE(kFirstTool, kLastTool, &Top::OnTool)
END_MESSAGE_MAP()
// clang-format on

bool createChild(CWnd& window, CWnd& parent, UINT id = 1, const wchar_t* windowClass = nullptr, DWORD style = 0)
{
    return window.Create(windowClass, L"", WS_VISIBLE | style, CRect(0, 0, 100, 30), &parent, id);
}

TEST(WindowDispatch, AMessageFindsTheNearestHandlerUpTheMaps)
{
    kxtest::TestWindow parent;
    Top window;
    ASSERT_TRUE(createChild(window, parent));

    EXPECT_EQ(window.SendMessage(kPing, 7), 1007) << "three maps up";
    // The search stops at Middle's entry, so OnPong of Bottom is not run and does not appear in
    // heard.
    EXPECT_EQ(window.SendMessage(kPong), 2) << "the middle map hides the bottom one";
    EXPECT_EQ(window.SendMessage(kRegistered), 42);
    EXPECT_EQ(window.heard, (std::vector<std::string>{"bottom ping", "middle pong", "registered"}));
}

TEST(WindowDispatch, CommandsReachHandlersOfTheirIdRange)
{
    kxtest::TestWindow parent;
    Top window;
    ASSERT_TRUE(createChild(window, parent));
    struct Case
    {
        UINT id;
        UINT expected;
    };
    // Both ends of the range belong to it: 100 and 109 reach OnTool, while 99 and 110 leave tool
    // at 0.
    for (const Case test : {Case{kFirstTool, kFirstTool}, Case{kLastTool, kLastTool}, Case{kFirstTool + 3, 103},
                            Case{kLastTool + 1, 0}, Case{kFirstTool - 1, 0}}) {
        // Without the reset, a command that finds no handler would leave the id of the case
        // before.
        window.tool = 0;
        window.SendMessage(WM_COMMAND, MAKEWPARAM(test.id, 0));
        EXPECT_EQ(window.tool, test.expected) << test.id;
    }

    // The _EX handler comes first; when it lets the command go on, no later entry of the route takes it.
    window.tool = 0;
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kFirstTool + 5, 0));
    EXPECT_EQ(window.tool, 0u);
    // A non-null info turns the call into a question: it is filled with the handler's target, and
    // heard keeps the single entry from the message sent above.
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(window.OnCmdMsg(kFirstTool + 5, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &window);
    EXPECT_EQ(window.heard, (std::vector<std::string>{"special"})) << "asking for the handler runs nothing";
    window.consumeSpecial = false;
    // FALSE although the range entry also covers 105: the search of the map ends at the first
    // entry that matches the id.
    EXPECT_FALSE(window.OnCmdMsg(kFirstTool + 5, CN_COMMAND, nullptr, nullptr));
}

/// Changes its text only through Default, after asking itself something in between.
class Replayer : public CWnd
{
public:
    std::vector<CString> seen;

protected:
    afx_msg LRESULT OnSetText(WPARAM, LPARAM text)
    {
        // Copied before any nested message runs, and compared below to nest just once; the inner
        // text is not "outer", so the recursion ends.
        const CString value = reinterpret_cast<const wchar_t*>(text);
        seen.push_back(value);
        // Nested messages, handled and replayed in their turn, must not change what this one replays.
        if (value == L"outer") {
            SendMessage(kPing);
            ::SetWindowTextW(m_hWnd, L"nested");
        }
        // At this point two other messages may have been handled inside this one, and the replay
        // must still use the text that this call received.
        return Default();
    }
    afx_msg LRESULT OnPing(WPARAM, LPARAM) { return Default(); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Replayer, CWnd)
    ON_MESSAGE(WM_SETTEXT, &Replayer::OnSetText)
    ON_MESSAGE(kPing, &Replayer::OnPing)
END_MESSAGE_MAP()
// clang-format on

TEST(WindowDispatch, DefaultReplaysItsOwnMessageAfterNestedOnes)
{
    kxtest::TestWindow parent;
    Replayer window;
    ASSERT_TRUE(createChild(window, parent));
    // Drops whatever creation recorded, so the comparison below covers just this one call and its
    // nested one.
    window.seen.clear();

    window.SetWindowText(L"outer");
    // The nested WM_SETTEXT ran first and was replayed as "nested"; then the outer one replayed "outer".
    EXPECT_EQ(window.seen, (std::vector<CString>{L"outer", L"nested"}));
    // Would read "nested" if the outer Default had repeated the latest message instead of its own.
    EXPECT_EQ(afx::windowText(window), L"outer");
}

// A button that takes its own notifications and colours from its parent.
class SelfishButton : public CWnd
{
public:
    int clicks = 0;
    bool passClicksOn = false;
    int notifications = 0;
    int drawn = 0;
    HBRUSH brush = nullptr;

    // TRUE keeps the click from the parent, so passClicksOn is negated.
    BOOL OnClicked() { return ++clicks, !passClicksOn; }
    void OnCustom(NMHDR*, LRESULT* result)
    {
        // The child answers 77 and the parent 5, so the result alone tells which of them handled
        // the notification.
        ++notifications;
        *result = 77;
    }
    HBRUSH CtlColor(CDC* dc, UINT kind)
    {
        // A missing device context is recorded as an impossible kind, which makes the comparison
        // in the test fail.
        colourKind = dc ? kind : UINT(-1);
        // A null brush declines the message and leaves the colour to the parent.
        return brush;
    }
    UINT colourKind = 0;
    void DrawItem(DRAWITEMSTRUCT*) { ++drawn; }

protected:
    DECLARE_MESSAGE_MAP()
};

constexpr UINT kCustomNotification = 0x1234;

// clang-format off
BEGIN_MESSAGE_MAP(SelfishButton, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &SelfishButton::OnClicked)
    ON_NOTIFY_REFLECT(kCustomNotification, &SelfishButton::OnCustom)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
// clang-format on

class Parent : public CWnd
{
public:
    int clicks = 0;
    int notifications = 0;

protected:
    afx_msg void OnButton() { ++clicks; }
    afx_msg void OnCustom(NMHDR*, LRESULT* result)
    {
        ++notifications;
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()
};

constexpr UINT kButtonId = 10;

// clang-format off
BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_BN_CLICKED(kButtonId, &Parent::OnButton)
    ON_NOTIFY(kCustomNotification, kButtonId, &Parent::OnCustom)
END_MESSAGE_MAP()
// clang-format on

struct ReflectionFixture : testing::Test
{
    void SetUp() override
    {
        // The order matters: parent must have its window before the button can be created in it.
        ASSERT_TRUE(createChild(parent, frame, 1));
        ASSERT_TRUE(createChild(button, parent, kButtonId, L"BUTTON", BS_PUSHBUTTON));
    }

    LRESULT notify()
    {
        // Built by hand and sent to the parent, as a control would do; the header names the button
        // as the sender, which is how the child to reflect to is found.
        NMHDR header{button.m_hWnd, kButtonId, kCustomNotification};
        return parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&header));
    }

    // Listed from the outermost window inwards, so destruction runs from the button out to the
    // frame.
    kxtest::TestWindow frame;
    Parent parent;
    SelfishButton button;
};

TEST_F(ReflectionFixture, CommandsAndNotificationsGoToTheChildFirst)
{
    // The button answers BM_CLICK by notifying its parent, and the reflection starts from there.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(parent.clicks, 0);
    button.passClicksOn = true;
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.clicks, 2);
    EXPECT_EQ(parent.clicks, 1) << "the _EX form that returns FALSE lets the parent have it";

    EXPECT_EQ(notify(), 77);
    EXPECT_EQ(button.notifications, 1);
    EXPECT_EQ(parent.notifications, 0);
    // From here no object takes the reflection, so the parent's own entry, matched by code and id,
    // sets the result to 5.
    button.UnsubclassWindow();
    EXPECT_EQ(notify(), 5) << "without the child's object the parent's map has it";
    EXPECT_EQ(parent.notifications, 1);
}

TEST_F(ReflectionFixture, ColourAndOwnerDrawMessagesGoToTheChildFirst)
{
    CClientDC dc(&button);
    const auto colour = [&] {
        return reinterpret_cast<HBRUSH>(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                           reinterpret_cast<LPARAM>(button.m_hWnd)));
    };
    const CBrush red(RGB(255, 0, 0));
    button.brush = red;
    EXPECT_EQ(colour(), static_cast<HBRUSH>(red));
    EXPECT_EQ(button.colourKind, static_cast<UINT>(CTLCOLOR_STATIC));
    button.brush = nullptr;
    // Parent has no colour entry in its map, so the answer must equal what the default procedure
    // gives for the same message.
    const HBRUSH chosenByParent = colour();
    EXPECT_EQ(chosenByParent,
              reinterpret_cast<HBRUSH>(DefWindowProcW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                      reinterpret_cast<LPARAM>(button.m_hWnd))));

    // hwndItem is the button, so the message sent to the parent is drawn by the child's DrawItem.
    DRAWITEMSTRUCT item{ODT_BUTTON, kButtonId, 0, ODA_DRAWENTIRE, 0, button.m_hWnd, dc.m_hDC, {0, 0, 10, 10}, 0};
    EXPECT_TRUE(parent.SendMessage(WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(button.drawn, 1);
}

class Thrower : public CWnd
{
public:
    bool userException = true;

protected:
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        if (userException)
            AfxThrowUserException();
        // This type does not derive from the framework's exception class, so a handler for
        // framework exceptions alone would let it through.
        throw std::runtime_error("not a framework exception");
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Thrower, CWnd)
    ON_MESSAGE(kPing, &Thrower::OnPing)
END_MESSAGE_MAP()
// clang-format on

TEST(WindowDispatch, NoExceptionCrossesTheWindowProcedure)
{
    kxtest::TestWindow parent;
    Thrower window;
    ASSERT_TRUE(createChild(window, parent));
    // A user exception is one that the user has been told of already, so nothing is shown.
    EXPECT_EQ(window.SendMessage(kPing), 0);
    window.userException = false;
    // An exception that was stopped gives 0 as the message's result, and the window must outlive
    // both kinds.
    EXPECT_EQ(window.SendMessage(kPing), 0);
    EXPECT_TRUE(IsWindow(window));
}

} // namespace
