// A window's object: attached by the creation hook, subclassing, destruction and self-deletion, handle maps.
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

/// Records what happens to it, in order.
class Recorder : public CWnd
{
public:
    // Keeps a reference, so the list must outlive the window: the destructor still writes to it.
    // The tests declare events before the Recorder for this reason.
    explicit Recorder(Events& events) : m_events(events) {}
    ~Recorder() override { m_events.push_back("deleted"); }

    // To be set just for an object made with new, since PostNcDestroy then runs delete this.
    bool selfDeleting = false;
    bool attachedAtNcCreate = false;
    int createResult = 0;
    bool throwInCreate = false;
    bool allowCreation = true;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override
    {
        m_events.push_back("precreate");
        // With allowCreation false the base method is skipped and FALSE is returned, which ends
        // the creation before there is a window.
        return allowCreation && CWnd::PreCreateWindow(creation);
    }
    void PreSubclassWindow() override
    {
        // Looks itself up in the permanent map, so the recorded text shows whether the handle was
        // already tied to this object at that moment.
        m_events.push_back(FromHandlePermanent(m_hWnd) == this ? "presubclass attached" : "presubclass detached");
    }
    void PostNcDestroy() override
    {
        m_events.push_back("postncdestroy");
        // Must be the last statement: after the delete no member may be touched, and the same
        // holds for the callers further up.
        if (selfDeleting)
            delete this;
    }

    afx_msg BOOL OnNcCreate(CREATESTRUCTW* creation)
    {
        m_events.push_back("nccreate");
        attachedAtNcCreate = FromHandlePermanent(m_hWnd) == this;
        // The base's answer is passed on, because FALSE from WM_NCCREATE would cancel the
        // creation.
        return CWnd::OnNcCreate(creation);
    }
    afx_msg int OnCreate(CREATESTRUCTW*)
    {
        m_events.push_back("create");
        if (throwInCreate)
            AfxThrowResourceException();
        // 0 lets the creation go on and -1 makes it fail.
        return createResult;
    }
    afx_msg void OnClose()
    {
        // Closing destroys the window, which deletes a self-deleting object inside its own handler.
        m_events.push_back("close");
        // PostNcDestroy has run by the time this returns, so nothing that uses the object may
        // follow.
        DestroyWindow();
    }
    afx_msg void OnNcDestroy()
    {
        m_events.push_back("ncdestroy");
        // The base call leads to PostNcDestroy, so the entry is recorded before it; afterwards the
        // object may be gone.
        CWnd::OnNcDestroy();
    }

    DECLARE_MESSAGE_MAP()

private:
    Events& m_events;
};

// clang-format off
BEGIN_MESSAGE_MAP(Recorder, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
// clang-format on

const CRect kPlace(0, 0, 100, 80);

bool createChild(CWnd& window, CWnd& parent, UINT id = 1)
{
    return window.Create(nullptr, L"child", WS_VISIBLE, kPlace, &parent, id);
}

TEST(WindowLife, CreationAttachesTheObjectBeforeTheFirstMessage)
{
    kxtest::TestWindow parent;
    Events events;
    Recorder window(events);
    ASSERT_TRUE(createChild(window, parent));

    EXPECT_TRUE(window.attachedAtNcCreate);
    // The object is attached before WM_NCCREATE arrives, so that message already finds its handler
    // in the map.
    EXPECT_EQ(events, (Events{"precreate", "presubclass attached", "nccreate", "create"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)), &AfxWndProc);

    // The hook was for one window only: the next window made with plain Win32 has no object.
    const HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    DestroyWindow(plain);
}

/// Makes a child of its own while it is being created.
class Nest : public CWnd
{
public:
    // A member is destroyed before the base class part of Nest, so the inner window goes before
    // the outer one that holds it.
    CWnd inner;

protected:
    // Runs inside the creation of the outer window, whose handle must already be attached to serve
    // as the parent. A failed inner creation returns -1 and so fails the outer one too.
    afx_msg int OnCreate(CREATESTRUCTW*) { return createChild(inner, *this, 2) ? 0 : -1; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Nest, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()
// clang-format on

TEST(WindowLife, AWindowMayCreateWindowsWhileItIsCreated)
{
    kxtest::TestWindow parent;
    Nest outer;
    ASSERT_TRUE(createChild(outer, parent));
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.inner.m_hWnd), &outer.inner);
    EXPECT_EQ(outer.inner.GetParent(), &outer);
    EXPECT_TRUE(AfxUnhookWindowCreate()) << "no creation is pending";
}

TEST(WindowLife, FailedCreationHasRunPostNcDestroy)
{
    kxtest::TestWindow parent;
    struct Case
    {
        const char* name;
        void (*arrange)(Recorder&);
        Events expected;
    };
    // A refusal leaves no window, so no message is recorded, yet PostNcDestroy still runs. A
    // result of -1 and an exception take the same path: the window was made, so WM_NCDESTROY comes
    // first.
    const Case cases[] = {
        {"PreCreateWindow refuses", [](Recorder& w) { w.allowCreation = false; }, {"precreate", "postncdestroy"}},
        {"OnCreate returns -1",
         [](Recorder& w) { w.createResult = -1; },
         {"precreate", "presubclass attached", "nccreate", "create", "ncdestroy", "postncdestroy"}},
        {"OnCreate throws",
         [](Recorder& w) { w.throwInCreate = true; },
         {"precreate", "presubclass attached", "nccreate", "create", "ncdestroy", "postncdestroy"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Events events;
        Recorder window(events);
        test.arrange(window);
        EXPECT_FALSE(createChild(window, parent));
        // Compared while window still exists, so "deleted" is not among the events.
        EXPECT_EQ(events, test.expected);
        EXPECT_EQ(window.m_hWnd, nullptr);
    }
}

TEST(WindowLife, SubclassingRunsPreSubclassWindowAndUnsubclassingGivesTheWindowBack)
{
    kxtest::TestWindow parent;
    // The control's id 7 travels in the menu parameter; SubclassDlgItem finds the control by it.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"before", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                                      reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Saved before subclassing, to show later that the control's own procedure was put back.
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
    Events events;
    Recorder window(events);
    ASSERT_TRUE(window.SubclassDlgItem(7, &parent));
    // The window existed already, so there are no creation events.
    EXPECT_EQ(events, (Events{"presubclass attached"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &window);

    // The control still works through its own procedure.
    window.SetWindowText(L"after");
    EXPECT_EQ(afx::windowText(edit), L"after");

    // The temporary Recorder fails to attach and is destroyed at once; the edit control and its
    // first object are left as they were.
    EXPECT_FALSE(Recorder(events).SubclassWindow(edit)) << "a window has one permanent object";
    EXPECT_EQ(window.UnsubclassWindow(), edit);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC)), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_TRUE(IsWindow(edit));
    // No object holds the control any more, so the test destroys it itself.
    DestroyWindow(edit);
}

TEST(WindowLife, AnObjectMayDeleteItselfInsideItsOwnHandler)
{
    kxtest::TestWindow parent;
    Events events;
    // Not deleted by the test: PostNcDestroy does it, and a second delete would destroy the object
    // twice.
    auto* window = new Recorder(events);
    window->selfDeleting = true;
    ASSERT_TRUE(createChild(*window, parent));
    // Copied now, since window can no longer be read once the close message has been handled.
    const HWND handle = window->m_hWnd;
    events.clear();

    // Sent through the handle, so the test does not call a method on an object that is deleted
    // before the call returns.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(events, (Events{"close", "ncdestroy", "postncdestroy", "deleted"}));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

/// Overrides OnNcDestroy without calling the base class's, and throws from PostNcDestroy.
class Forgetful : public CWnd
{
public:
    int lastCalls = 0;

protected:
    void PostNcDestroy() override
    {
        // Counted before the throw, so the number is right although the method does not finish.
        ++lastCalls;
        AfxThrowUserException();
    }
    // The base method would lead to PostNcDestroy; here the window procedure has to see to it
    // after the message.
    afx_msg void OnNcDestroy() { Default(); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Forgetful, CWnd)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
// clang-format on

TEST(WindowLife, AnOnNcDestroyWithoutTheBaseStillEndsTheObjectAndNoExceptionLeavesTheWindowProcedure)
{
    kxtest::TestWindow parent;
    Forgetful window;
    ASSERT_TRUE(createChild(window, parent));
    const HWND handle = window.m_hWnd;

    EXPECT_TRUE(DestroyWindow(handle));
    // Exactly one call: neither left out for want of the base call nor repeated after the
    // exception.
    EXPECT_EQ(window.lastCalls, 1);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

TEST(WindowLife, DeletingTheObjectDestroysItsWindowButNotAnAttachedOrTemporaryOne)
{
    kxtest::TestWindow parent;
    Events events;
    HWND handle = nullptr;
    {
        // The inner scope ends the object while its window still exists; the handle is kept
        // outside to check that the destructor destroyed the window.
        Recorder window(events);
        ASSERT_TRUE(createChild(window, parent));
        handle = window.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(handle));

    const HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    {
        CWnd attached;
        ASSERT_TRUE(attached.Attach(plain));
        EXPECT_EQ(CWnd::FromHandle(plain), &attached);
        // Detaching before the scope ends leaves the destructor no window to destroy, so plain
        // lives on.
        EXPECT_EQ(attached.Detach(), plain);
    }
    EXPECT_TRUE(IsWindow(plain));

    // A temporary wrapper is one object per handle until the thread is idle, and idling leaves the window alone.
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(temporary->m_hWnd, plain);
    // Idle step 1 deletes the temporary wrappers, so from here the pointer temporary must not be
    // used, while plain stays valid.
    AfxGetThread()->OnIdle(1);
    EXPECT_TRUE(IsWindow(plain));
    DestroyWindow(plain);
}

TEST(WindowLife, LockedTemporaryMapsSurviveIdleTime)
{
    kxtest::TestWindow parent;
    const HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // Locked before the wrappers are made, so the idle step below must leave both alive.
    AfxLockTempMaps();
    CWnd* temporary = CWnd::FromHandle(plain);
    CDC* dc = CDC::FromHandle(GetDC(plain));
    AfxGetThread()->OnIdle(1);
    // Still the same live objects: they can be asked for their handles.
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(temporary->m_hWnd, plain);
    EXPECT_EQ(CDC::FromHandle(dc->m_hDC), dc);
    // Reads the handle from the wrapper, so it has to come before the unlocking, after which dc
    // may be gone.
    ReleaseDC(plain, dc->m_hDC);
    AfxUnlockTempMaps();
    EXPECT_TRUE(IsWindow(plain));
    DestroyWindow(plain);
}

TEST(WindowLife, CreatingAndDestroyingWindowsLeavesNoHandles)
{
    kxtest::TestWindow parent;
    kxtest::expectNoHandleLeak([&] {
        // The objects live inside the lambda, so their destructors have run when it returns. The
        // device context is declared after the window and is therefore released first.
        Events events;
        Recorder window(events);
        ASSERT_TRUE(createChild(window, parent));
        CClientDC dc(&window);
        dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
        // The desktop belongs to the system; this adds a temporary wrapper that the idle step has
        // to clear away again.
        CWnd::FromHandle(::GetDesktopWindow());
        AfxGetThread()->OnIdle(1);
    });
}

} // namespace

namespace {

/// Whether asking for a wrapper had to allocate one: with the next allocation failing, only a new one fails.
bool makesNewWrapper(const std::function<void()>& ask)
{
    // A named object, so the failure stays armed while ask runs in the next line. True means that
    // the wrapper had to be allocated; false means that an existing one was found.
    const kxtest::FailingAllocation failing(1);
    return kxtest::throws<CMemoryException>(ask);
}

TEST(WindowLife, IdleTimeDeletesTemporaryWrappersOfEveryKind)
{
    const HWND desktop = GetDesktopWindow();
    const HDC screen = GetDC(nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Detached from its object, the menu has no permanent wrapper left, so FromHandle needs a
    // temporary one. The handle must then be destroyed by hand at the end.
    const HMENU borrowed = menu.Detach();
    struct Case
    {
        const char* kind;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"window", [&] { CWnd::FromHandle(desktop); }},
        {"scroll bar", [&] { afx::scrollBarOf(reinterpret_cast<UINT_PTR>(desktop)); }},
        {"device context", [&] { CDC::FromHandle(screen); }},
        {"GDI object", [&] { CPen::FromHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN))); }},
        {"menu", [&] { CMenu::FromHandle(borrowed); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        // Makes sure that a wrapper exists, so the next question must be answered without an
        // allocation.
        test.ask();
        EXPECT_FALSE(makesNewWrapper(test.ask)) << "the same wrapper serves until the thread is idle";
        AfxLockTempMaps();
        AfxGetThread()->OnIdle(1);
        EXPECT_FALSE(makesNewWrapper(test.ask)) << "locked maps keep their wrappers";
        // FALSE unlocks without deleting, which leaves the deletion to the idle step that follows
        // and so puts that step to the test.
        AfxUnlockTempMaps(FALSE);
        AfxGetThread()->OnIdle(1);
        EXPECT_TRUE(makesNewWrapper(test.ask)) << "idle time deleted it";
    }
    ReleaseDC(nullptr, screen);
    DestroyMenu(borrowed);
}

} // namespace
