// What the pump does around messages: pre-translation up the parents, and idle updates of the user interface.
#include "support/host.h"
#include "support/ui.h"

namespace {

// Listener counts what reaches it by three ways: the offer before dispatch, the dispatched message
// itself, and the idle update. The first test posts to a child and sees the parent get the offer
// as well, and able to stop the message. The second calls OnIdle directly with the step number and
// counts the updates below the main window.
constexpr UINT kPosted = WM_APP + 40;

class Listener : public CWnd
{
public:
    int heard = 0;
    int updates = 0;
    bool swallow = false;
    int preTranslated = 0;

    BOOL PreTranslateMessage(MSG* message) override
    {
        // Other messages pass uncounted, so the numbers depend on kPosted alone.
        if (message->message != kPosted)
            return FALSE;
        ++preTranslated;
        return swallow;
    }

protected:
    afx_msg LRESULT OnPosted(WPARAM, LPARAM) { return ++heard; }
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM) { return ++updates; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Listener, CWnd)
    ON_MESSAGE(kPosted, &Listener::OnPosted)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &Listener::OnIdleUpdate)
END_MESSAGE_MAP()
// clang-format on

TEST(WindowIdle, APostedMessageIsOfferedToItsWindowAndParentsFirst)
{
    kxtest::TestWindow frame;
    Listener parent;
    Listener child;
    ASSERT_TRUE(parent.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 80, 80), &frame, 1));
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 2));

    // Posted, not sent: a sent message goes straight to the window procedure and would skip
    // PreTranslateMessage.
    child.PostMessage(kPosted);
    kxtest::pumpMessages();
    EXPECT_EQ(child.preTranslated, 1);
    EXPECT_EQ(parent.preTranslated, 1);
    EXPECT_EQ(child.heard, 1);

    parent.swallow = true;
    child.PostMessage(kPosted);
    kxtest::pumpMessages();
    // The child is offered the message first and lets it pass; the parent then returns TRUE, and
    // heard stays at 1.
    EXPECT_EQ(parent.preTranslated, 2);
    EXPECT_EQ(child.heard, 1) << "the parent kept it from being dispatched";
}

TEST(WindowIdle, TheFirstIdleStepUpdatesTheMainWindowAndItsDescendants)
{
    kxtest::TestWindow frame;
    Listener child;
    Listener grandchild;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 80, 80), &frame, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &child, 2));

    CWinThread* thread = AfxGetThread();
    // Declared after frame, so the thread's pointer is no longer in use when frame is destroyed.
    const afx::ScopedValue<CWnd*> mainWindow(thread->m_pMainWnd, &frame);
    EXPECT_TRUE(thread->OnIdle(0)) << "more idle work follows";
    EXPECT_EQ(child.updates, 1);
    EXPECT_EQ(grandchild.updates, 1);
    // Step 1 has nothing more to do.
    EXPECT_FALSE(thread->OnIdle(1));

    frame.ShowWindow(SW_HIDE);
    thread->OnIdle(0);
    EXPECT_EQ(child.updates, 1) << "a hidden main window needs no update";
}

} // namespace
