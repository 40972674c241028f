// Hooks on a window that other code owns: the order of the chain, unhooking, swallowing and the window's end.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/subclass.h>

#include <string>

namespace {

using namespace KXLib300;

constexpr UINT kProbe = WM_APP + 7;

/// Writes its letter into a shared trail for each probe it sees; swallows the probe when told to.
class TrailHook : public CSubclassWnd
{
public:
    TrailHook(std::string& trail, char letter, bool swallow = false)
        : m_trail(trail), m_letter(letter), m_swallow(swallow)
    {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kProbe)
            return CSubclassWnd::WindowProc(message, wParam, lParam);
        m_trail += m_letter;
        return m_swallow ? 99 : Default();
    }

private:
    std::string& m_trail;
    char m_letter;
    bool m_swallow;
};

/// A window of its own that answers the probe with 7 and notes it as 'w'.
class OwnWindow : public kxtest::TestWindow
{
public:
    std::string* trail = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe) {
            *trail += 'w';
            return 7;
        }
        return TestWindow::WindowProc(message, wParam, lParam);
    }
};

struct Subclass : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        window.trail = &trail;
    }
    LRESULT probe() { return window.SendMessage(kProbe); }
    WNDPROC procedure() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window.m_hWnd, GWLP_WNDPROC)); }

    std::string trail;
    OwnWindow window;
};

TEST_F(Subclass, TheNewestHookSeesAMessageFirstAndTheWindowLast)
{
    const WNDPROC own = procedure();
    TrailHook older(trail, 'a'), newer(trail, 'b');
    older.HookWindow(&window);
    newer.HookWindow(&window);
    EXPECT_EQ(probe(), 7);
    EXPECT_EQ(trail, "baw");

    // Unhooking the older one first leaves the newer one working; the last one out puts the procedure back.
    older.HookWindow(nullptr);
    EXPECT_FALSE(older.IsHooked());
    trail.clear();
    EXPECT_EQ(probe(), 7);
    EXPECT_EQ(trail, "bw");
    newer.HookWindow(nullptr);
    EXPECT_EQ(procedure(), own);
    trail.clear();
    EXPECT_EQ(probe(), 7);
    EXPECT_EQ(trail, "w");
}

TEST_F(Subclass, AHookThatSwallowsAMessageHidesItFromOlderHooksAndTheWindow)
{
    TrailHook older(trail, 'a'), swallower(trail, 's', true);
    older.HookWindow(&window);
    swallower.HookWindow(&window);
    EXPECT_EQ(probe(), 99);
    EXPECT_EQ(trail, "s");
    swallower.HookWindow(nullptr);
    older.HookWindow(nullptr);
}

TEST_F(Subclass, DestroyingTheWindowRemovesEveryHook)
{
    auto* first = new TrailHook(trail, 'a');
    auto* second = new TrailHook(trail, 'b');
    first->HookWindow(&window);
    second->HookWindow(&window);
    window.DestroyWindow();
    EXPECT_FALSE(first->IsHooked());
    EXPECT_FALSE(second->IsHooked());
    delete first;
    delete second;
}

TEST_F(Subclass, AHookOnAWindowWithoutAnObjectPassesToItsOwnProcedure)
{
    const HWND edit =
        ::CreateWindowExW(0, L"EDIT", L"plain", WS_CHILD, 0, 0, 80, 20, window.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    CWnd* temporary = CWnd::FromHandle(edit);
    TrailHook hook(trail, 'e');
    hook.HookWindow(temporary);
    wchar_t text[16] = {};
    EXPECT_EQ(::GetWindowTextW(edit, text, 16), 5);
    EXPECT_STREQ(text, L"plain");
    hook.HookWindow(nullptr);
    ::DestroyWindow(edit);
}

TEST(KXWnd, IsAWindowWithItsOwnClassInformation)
{
    kxtest::host();
    KXWnd window;
    EXPECT_TRUE(window.IsKindOf(RUNTIME_CLASS(KXWnd)));
    EXPECT_TRUE(window.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(window.IsKindOf(RUNTIME_CLASS(CSubclassWnd)));
}

} // namespace
