// The engine of the resizable dialogs: controls following their owner's growth, and positions in the profile.
#include "resize_fixtures.h"
#include "support/files.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxsizedlg.h>

#include <kxframe/dc.h>

namespace {

using KXLib300::KXDialogResizeInfo;
using resizetest::childRect;

constexpr int kFirst = 101, kSecond = 102, kThird = 103;

HWND addButton(CWnd& owner, int id, const CRect& place, DWORD visible = WS_VISIBLE)
{
    return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | visible, place.left, place.top, place.Width(), place.Height(),
                           owner.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

TEST(ResizeInfo, ControlsMoveByTheirSharesOfTheGrowthCutTowardZero)
{
    struct Case
    {
        const char* what;
        double xSize, ySize, xMove, yMove;
        CRect start;
        CSize growth;
        CRect expected;
    };
    const Case cases[] = {
        {"kept in the corner", 0, 0, 1, 1, {100, 200, 175, 223}, {30, -10}, {130, 190, 205, 213}},
        {"half shares add up before the cut", 0.5, 0, 0.5, 0, {10, 10, 50, 30}, {3, 0}, {11, 10, 53, 30}},
        {"a shrink cuts toward zero", 0, 0, 0.5, 0, {10, 10, 50, 30}, {-3, 0}, {9, 10, 49, 30}},
        {"stretched both ways", 1, 1, 0, 0, {10, 10, 50, 30}, {20, 15}, {10, 10, 70, 45}},
        {"stretched across and moved down", 1, 0, 0, 1, {10, 10, 50, 30}, {20, 15}, {10, 25, 70, 45}},
    };
    kxtest::TestWindow owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND control = addButton(owner, kFirst, c.start);
        KXDialogResizeInfo info;
        info.SetOwnerWindow(&owner);
        info.AddControl(kFirst, c.xSize, c.ySize, c.xMove, c.yMove);
        info.Resize(c.growth, FALSE);
        EXPECT_EQ(childRect(owner.m_hWnd, control), c.expected);
        CRect initial;
        ASSERT_TRUE(info.GetControlInitRect(kFirst, initial));
        EXPECT_EQ(initial, c.start) << "every move starts from the initial rectangle";

        // Rebased, the moved rectangle is the new start: no growth keeps the control where it is.
        info.Resize(c.growth, TRUE);
        info.Resize({0, 0}, FALSE);
        EXPECT_EQ(childRect(owner.m_hWnd, control), c.expected);
        ASSERT_TRUE(info.GetControlInitRect(kFirst, initial));
        EXPECT_EQ(initial, c.expected);
        DestroyWindow(control);
    }
}

TEST(ResizeInfo, AControlDestroyedSinceItsRegistrationIsSkipped)
{
    kxtest::TestWindow owner;
    const HWND first = addButton(owner, kFirst, {10, 10, 60, 30});
    const HWND second = addButton(owner, kSecond, {10, 40, 60, 60});
    const HWND third = addButton(owner, kThird, {10, 70, 60, 90});
    KXDialogResizeInfo info;
    info.SetOwnerWindow(&owner);
    info.AddControl(kFirst, 0, 0, 1, 0);
    info.AddControl(CWnd::FromHandle(second), 0, 0, 1, 0);
    info.AddControl(CWnd::FromHandle(third), 0, 0, 1, 0);
    DestroyWindow(second);
    info.Resize({25, 0}, FALSE);
    EXPECT_EQ(childRect(owner.m_hWnd, first), CRect(35, 10, 85, 30));
    EXPECT_EQ(childRect(owner.m_hWnd, third), CRect(35, 70, 85, 90));
    info.UpdateResizeInfo();
    info.ExcludeItemRects(nullptr);
    info.RemoveControl(CWnd::FromHandle(third));
    EXPECT_EQ(info.GetItemCount(), 2);
}

TEST(ResizeInfo, RegistrationNeedsTheOwnerAndAControlThatExists)
{
    kxtest::TestWindow owner;
    const HWND first = addButton(owner, kFirst, {10, 10, 60, 30});
    const HWND second = addButton(owner, kSecond, {10, 40, 60, 60});
    KXDialogResizeInfo info;
    info.AddControl(kFirst, 1, 1, 0, 0); // no owner yet: reported, nothing registered
    info.SetOwnerWindow(nullptr);
    EXPECT_EQ(info.GetItemCount(), 0);
    CRect initial;
    EXPECT_FALSE(info.GetControlInitRect(kFirst, initial));

    info.SetOwnerWindow(&owner);
    info.AddControl(999, 1, 1, 0, 0);
    info.AddControl(static_cast<CWnd*>(nullptr), 1, 1, 0, 0);
    EXPECT_EQ(info.GetItemCount(), 0);

    // A window's moves may start from a rectangle of the caller's choosing.
    const CRect start(0, 0, 40, 20);
    info.AddControl(CWnd::FromHandle(second), 0, 0, 1, 1, FALSE, &start);
    info.AddControl(kFirst, 1, 0, 0, 0);
    info.Resize({5, 5}, FALSE);
    EXPECT_EQ(childRect(owner.m_hWnd, second), CRect(5, 5, 45, 25));
    EXPECT_EQ(childRect(owner.m_hWnd, first), CRect(10, 10, 65, 30));

    // New shares for the id item; the window item is found by its window.
    info.ModifyControl(kFirst, CRect(0, 100, 50, 120), 0, 0, 0, 1, FALSE);
    info.Resize({5, 5}, FALSE);
    EXPECT_EQ(childRect(owner.m_hWnd, first), CRect(0, 105, 50, 125));
    EXPECT_EQ(info.GetItemWindow(nullptr), nullptr);
    info.RemoveControl(CWnd::FromHandle(first));
    EXPECT_EQ(info.GetItemCount(), 1);
    EXPECT_FALSE(info.GetControlInitRect(kFirst, initial));

    // Moved by hand, the control starts from where it is now.
    SetWindowPos(second, nullptr, 100, 100, 30, 30, SWP_NOZORDER);
    info.UpdateResizeInfo();
    info.Resize({10, 0}, FALSE);
    EXPECT_EQ(childRect(owner.m_hWnd, second), CRect(110, 100, 140, 130));
}

TEST(ResizeInfo, OnlyVisibleExcludedControlsAreLeftOutOfTheBackground)
{
    kxtest::TestWindow owner;
    addButton(owner, kFirst, {10, 10, 60, 30});
    addButton(owner, kSecond, {10, 40, 60, 60});
    addButton(owner, kThird, {10, 70, 60, 90}, 0);
    KXDialogResizeInfo info;
    info.SetOwnerWindow(&owner);
    info.AddControl(kFirst, 0, 0, 0, 0, TRUE);
    info.AddControl(kSecond, 0, 0, 0, 0, FALSE);
    info.AddControl(kThird, 0, 0, 0, 0, TRUE);
    // A context that clips nothing yet, unlike the window's own, which leaves its children out already.
    CClientDC windowDC(&owner);
    CDC dc;
    CBitmap picture;
    ASSERT_TRUE(dc.CreateCompatibleDC(&windowDC) && picture.CreateCompatibleBitmap(&windowDC, 200, 200));
    const afx::Selection selected(dc.m_hDC, picture.m_hObject);
    info.ExcludeItemRects(&dc);
    EXPECT_FALSE(PtVisible(dc.m_hDC, 30, 20));
    EXPECT_TRUE(PtVisible(dc.m_hDC, 30, 50));
    EXPECT_TRUE(PtVisible(dc.m_hDC, 30, 80));
    EXPECT_TRUE(PtVisible(dc.m_hDC, 100, 20));
}

TEST(ResizeInfo, AStoredPositionIsReadBackIntoTheWorkArea)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const resizetest::IniProfile profile(folder / L"profile.ini");
    const CRect work = resizetest::workAreaAt({0, 0});
    const CString tooWide = CString::Formatted(L"100,10,%d,210", 100 + work.Width() + 50);
    struct Case
    {
        const wchar_t* stored;
        CRect preset;
        BOOL loaded;
        CRect expected;
    };
    const Case cases[] = {
        {L"10,20,310,220", {}, TRUE, {10, 20, 310, 220}},
        {L"-1200,100,-600,500", {}, TRUE, {work.left, 100, work.left + 600, 500}},
        {L"5,6", {1, 2, 300, 400}, TRUE, {5, 6, 300, 400}},
        {tooWide, {}, TRUE, {work.left, 10, work.left + work.Width() + 50, 210}},
        {L"0,0,0,0", {}, FALSE, {}},
        {L"", {}, FALSE, {}},
        {L"left,top", {}, FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stored).GetString());
        profile.set(L"Places", L"Dialog", c.stored);
        CRect place = c.preset;
        EXPECT_EQ(KXDialogResizeInfo::LoadDialogPosition(L"Places", L"Dialog", place), c.loaded);
        if (c.loaded)
            EXPECT_EQ(place, c.expected);
    }
    CRect place;
    EXPECT_FALSE(KXDialogResizeInfo::LoadDialogPosition(L"", L"Dialog", place));
    EXPECT_FALSE(KXDialogResizeInfo::LoadDialogPosition(L"Places", L"", place));
}

TEST(ResizeInfo, APositionIsStoredAsFourNumbers)
{
    kxtest::host();
    kxtest::TempFolder folder;
    const resizetest::IniProfile profile(folder / L"profile.ini");
    EXPECT_TRUE(KXDialogResizeInfo::StoreDialogPosition(L"Places", L"Dialog", CRect(-20, 30, 400, 500)));
    EXPECT_EQ(profile.value(L"Places", L"Dialog"), L"-20,30,400,500");
    EXPECT_FALSE(KXDialogResizeInfo::StoreDialogPosition(L"", L"Other", CRect(1, 2, 3, 4)));
    EXPECT_FALSE(KXDialogResizeInfo::StoreDialogPosition(L"Places", L"", CRect(1, 2, 3, 4)));
    EXPECT_EQ(profile.value(L"Places", L"Other"), L"(none)");
}

} // namespace
