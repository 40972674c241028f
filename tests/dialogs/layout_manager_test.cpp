// The dialog layout manager: controls that move or stretch with the window, and the least size.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/simpledialoglayoutmgr.h>

#include <kxframe/controls.h>

using namespace KXLib300;

namespace {

constexpr int kEdit = 1152;
constexpr int kList = 1121;
constexpr int kFixed = 1090;
constexpr int kBelow = 1091;
// No control has this id, so its table entry checks that the manager passes over a missing
// control.
constexpr int kAbsent = 4242;

// Following the right or bottom edge alone moves a control by the growth. Adding the flag that
// keeps the opposite edge makes it stretch instead. An entry with id 0 ends the table.
const ControlSizingInfo kTable[] = {
    {IDOK, kSizingFollowRight},
    {kEdit, kSizingKeepLeft | kSizingFollowRight},
    {kList, kSizingKeepLeft | kSizingFollowRight | kSizingKeepTop | kSizingFollowBottom},
    {kBelow, kSizingFollowBottom},
    {kFixed, kSizingKeepLeft | kSizingKeepTop},
    {kAbsent, kSizingFollowRight},
    {0, 0},
};
// The entry after the terminator would move the OK button if it were read, so a button that stays
// put shows that reading stops at the first entry.
const ControlSizingInfo kEmptyTable[] = {{0, 0}, {IDOK, kSizingFollowRight}};

/// A window with a few controls, laid out by the manager from the table that `table` points at.
class LaidOut : public kxtest::TestWindow, public SimpleDialogLayoutManager<LaidOut>
{
public:
    LaidOut() : TestWindow(300, 200)
    {
        add(m_ok, L"BUTTON", L"OK", IDOK, {200, 160, 280, 185});
        add(m_edit, L"EDIT", L"name.txt", kEdit, {10, 130, 190, 152});
        add(m_list, L"STATIC", L"Files", kList, {10, 10, 150, 90});
        add(m_below, L"BUTTON", L"Below", kBelow, {10, 160, 90, 185});
        add(m_fixed, L"STATIC", L"Fixed", kFixed, {200, 10, 280, 30});
    }

    static const ControlSizingInfo* GetControlSizingInfos() { return table; }
    // Shared by all windows of this class, so a test that points it elsewhere must do so before
    // Init, and the fixture points it back.
    static inline const ControlSizingInfo* table = kTable;

    /// The control's rectangle in this window's client coordinates.
    RECT place(int id) const
    {
        RECT rect;
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    /// Grows the outer size by (dx, dy) from its present size and lays out.
    void grow(int dx, int dy)
    {
        RECT rect;
        GetWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER);
        // Layout is requested explicitly once the window has its new size.
        OnSizeChanged();
    }

    CWnd m_ok, m_edit, m_list, m_below, m_fixed;

private:
    void add(CWnd& control, const wchar_t* windowClass, const wchar_t* text, int id, RECT rect)
    {
        control.Attach(CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr));
    }
};

// How far each edge moved. Equal left and right values mean a move, while a change on the right
// alone means a stretch.
struct Shift
{
    int left, top, right, bottom;
};

void expectShifted(const RECT& before, const RECT& after, Shift shift, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(after.left - before.left, shift.left);
    EXPECT_EQ(after.top - before.top, shift.top);
    EXPECT_EQ(after.right - before.right, shift.right);
    EXPECT_EQ(after.bottom - before.bottom, shift.bottom);
}

class Layout : public ::testing::Test
{
protected:
    // The table pointer is static and would otherwise carry over into the next test.
    void TearDown() override { LaidOut::table = kTable; }
};

TEST_F(Layout, ControlsFollowTheGrowthByTheirFlags)
{
    LaidOut window;
    window.Init();
    // These places are taken before any growth, and both later comparisons are made against them.
    const RECT ok = window.place(IDOK), edit = window.place(kEdit), list = window.place(kList),
               below = window.place(kBelow), fixed = window.place(kFixed);

    window.grow(40, 30);

    expectShifted(ok, window.place(IDOK), {40, 0, 40, 0}, "moves right");
    expectShifted(edit, window.place(kEdit), {0, 0, 40, 0}, "stretches wider");
    expectShifted(list, window.place(kList), {0, 0, 40, 30}, "stretches both ways");
    expectShifted(below, window.place(kBelow), {0, 30, 0, 30}, "moves down");
    expectShifted(fixed, window.place(kFixed), {0, 0, 0, 0}, "stays");
    kxtest::pumpMessages();
    kxtest::Picture(window.GetSafeHwnd()).save(L"layout-grown");

    // Back to the first size: every control returns to its place.
    window.grow(-40, -30);
    expectShifted(ok, window.place(IDOK), {0, 0, 0, 0}, "back");
    expectShifted(list, window.place(kList), {0, 0, 0, 0}, "back");
}

TEST_F(Layout, ASmallerWindowIsLaidOutAsAtItsFirstSize)
{
    LaidOut window;
    // The outer size before any growth; the minimum tracking size must match it at the end.
    RECT first;
    window.GetWindowRect(&first);
    window.Init();
    window.grow(20, 20);
    const RECT list = window.place(kList);

    window.grow(-60, -50); // 40 and 30 below the first size

    // The list was measured at 20 by 20 above the first size, and the window is now 40 by 30 below
    // it. Layout stops at the first size, so the right edge goes from 170 back to 150 and the
    // bottom from 110 to 90, a shift of 20 and not of 60 and 50.
    expectShifted(list, window.place(kList), {0, 0, -20, -20}, "the first size, not smaller");
    MINMAXINFO limits{};
    BOOL handled = FALSE;
    // The qualified name picks the layout manager's handler, because the window base class has a
    // member of the same name.
    EXPECT_EQ(window.SimpleDialogLayoutManager<LaidOut>::OnGetMinMaxInfo(WM_GETMINMAXINFO, 0,
                                                                         reinterpret_cast<LPARAM>(&limits), handled),
              0);
    EXPECT_EQ(limits.ptMinTrackSize.x, first.right - first.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, first.bottom - first.top);
}

TEST_F(Layout, NothingMovesBeforeInitOrWithAnEmptyTable)
{
    {
        // The inner scope destroys this window before the table is switched for the second half.
        LaidOut window;
        const RECT ok = window.place(IDOK);
        window.grow(40, 0);
        expectShifted(ok, window.place(IDOK), {0, 0, 0, 0}, "before Init");
    }
    LaidOut::table = kEmptyTable;
    LaidOut window;
    window.Init();
    const RECT ok = window.place(IDOK);
    window.grow(40, 0);
    expectShifted(ok, window.place(IDOK), {0, 0, 0, 0}, "a table that ends at once");
}

TEST_F(Layout, ADestroyedControlIsSkipped)
{
    LaidOut window;
    window.Init();
    const RECT edit = window.place(kEdit);
    // The button is destroyed after Init, and its entry comes first in the table, so the entries
    // behind it are reached only if the manager carries on past it.
    window.m_ok.DestroyWindow();

    window.grow(25, 0);

    expectShifted(edit, window.place(kEdit), {0, 0, 25, 0}, "the others are still laid out");
}

} // namespace
