// The list box with tips for cut-off items, the fitted horizontal extent and the self-selecting drag list.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxddlist.h>
#include <kxlib/kxlistbox.h>

#include <set>
#include <vector>

namespace {

using namespace KXLib300;

constexpr UINT kListId = 1501;
const wchar_t* const kLong = L"A rather long entry that the narrow list cannot show in full";

/// The width the list box should take for `text`, measured directly: the text in the list's font plus one average
/// character.
int expectedExtent(HWND list, const wchar_t* text)
{
    HDC dc = ::GetDC(list);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    return size.cx + metrics.tmAveCharWidth;
}

struct Lists : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    void create(CListBox& list, DWORD style, CRect rect = {10, 10, 130, 200})
    {
        ASSERT_TRUE(
            list.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | style, rect, &window, kListId));
        list.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    }
    kxtest::TestWindow window{320, 240};
};

using HSLBoxExtent = Lists;

TEST_F(HSLBoxExtent, FollowsTheWidestStringOnlyOnceAWiderOneRaisedIt)
{
    KXHSLBox list;
    create(list, 0);
    const int shortExtent = expectedExtent(list, L"short");
    const int longExtent = expectedExtent(list, kLong);

    list.AddString(L"short");
    EXPECT_EQ(list.GetHorizontalExtent(), shortExtent);
    list.InsertString(0, kLong);
    EXPECT_EQ(list.GetHorizontalExtent(), longExtent);
    list.AddString(L"tiny");
    list.DeleteString(2); // not the widest
    EXPECT_EQ(list.GetHorizontalExtent(), longExtent);
    list.DeleteString(0);
    EXPECT_EQ(list.GetHorizontalExtent(), shortExtent);

    list.ResetContent();
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    EXPECT_EQ(list.GetCount(), 0);

    // The first extent was never raised, so deleting its string leaves it.
    list.AddString(kLong);
    list.AddString(L"short");
    list.DeleteString(0);
    EXPECT_EQ(list.GetHorizontalExtent(), longExtent);
}

TEST_F(HSLBoxExtent, AnOwnerDrawnListWithoutStringsIsNotMeasured)
{
    KXHSLBox list;
    create(list, LBS_OWNERDRAWFIXED);
    // The "string" is item data; reading it as text would read wild memory.
    list.SendMessage(LB_ADDSTRING, 0, 0x1234);
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

using ListTips = Lists;

TEST_F(ListTips, OnlyACutOffItemOfAListThatDrawsItsStringsIsATool)
{
    KXListBox list;
    create(list, 0);
    list.AddString(L"fits");
    list.AddString(kLong);
    CRect second;
    list.GetItemRect(1, &second);

    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(list.OnToolHitTest(CPoint(5, 2), &info), -1);
    EXPECT_EQ(list.OnToolHitTest(second.CenterPoint(), &info), 1);
    EXPECT_EQ(info.uFlags, TTF_TRANSPARENT | kToolFlagAlwaysTip);
    EXPECT_EQ(info.hwnd, list.m_hWnd);
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW);
    EXPECT_EQ(info.rect.left, second.left);
    EXPECT_EQ(info.rect.top, second.top);
    EXPECT_EQ(
        info.rect.right, second.left + expectedExtent(list, kLong) - [&] {
            TEXTMETRICW metrics{};
            HDC dc = ::GetDC(list);
            HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT)));
            ::GetTextMetricsW(dc, &metrics);
            ::SelectObject(dc, old);
            ::ReleaseDC(list, dc);
            return static_cast<int>(metrics.tmAveCharWidth);
        }() + 4);
    // Below the items and outside the client area there is nothing.
    EXPECT_EQ(list.OnToolHitTest(CPoint(5, 150), &info), -1);
    EXPECT_EQ(list.OnToolHitTest(CPoint(-3, 2), &info), -1);

    KXListBox drawn;
    create(drawn, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {150, 10, 200, 100});
    drawn.AddString(kLong);
    EXPECT_EQ(drawn.OnToolHitTest(CPoint(5, 2), &info), -1);
}

TEST_F(ListTips, TheTipShowsTheWholeTextOverTheItemAndAKeyHidesIt)
{
    KXListBox list;
    create(list, 0);
    list.AddString(L"fits");
    list.AddString(kLong);
    list.SetFocus();
    CRect second;
    list.GetItemRect(1, &second);

    kxtest::moveMouse(list.m_hWnd, {second.left + 20, second.top + 3});
    kxtest::pumpMessages();
    kxtest::moveMouse(list.m_hWnd, {second.left + 21, second.top + 4});
    const HWND tip = list.getToolTips()->m_hWnd;
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(kxtest::pumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }));
    EXPECT_EQ(list.getToolTips()->GetDelayTime(TTDT_AUTOPOP), 20000);

    wchar_t text[128] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = list.m_hWnd;
    info.uId = 1;
    info.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, kLong);
    CRect tipRect;
    ::GetWindowRect(tip, &tipRect);
    CRect itemOnScreen = second;
    list.ClientToScreen(&itemOnScreen);
    EXPECT_EQ(tipRect.left, itemOnScreen.left - 1);
    EXPECT_EQ(tipRect.top, itemOnScreen.top - 2);
    EXPECT_GT(tipRect.Width(), second.Width());

    kxtest::pumpMessages();
    ::GetWindowRect(tip, &tipRect);
    EXPECT_EQ(tipRect.left, itemOnScreen.left - 1);
    kxtest::Picture shot(tipRect.Width() + 40, tipRect.Height() + 40);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(shot.dc().m_hDC, 0, 0, tipRect.Width() + 40, tipRect.Height() + 40, screen, tipRect.left - 20,
             tipRect.top - 20, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    shot.save(L"list_tip_over_item");

    kxtest::typeKey(VK_DOWN);
    EXPECT_TRUE(kxtest::pumpUntil([&] { return !::IsWindowVisible(tip); }));
}

/// Counts drags and the selection-change commands the parent sees.
class DragList : public KXDDListBox
{
public:
    int drags = 0;
    int changes = 0;
    std::set<int> selectedAtDrag;

    void modifiedClick(CPoint point, UINT modifiers)
    {
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | modifiers, MAKELPARAM(point.x, point.y));
        SendMessage(WM_LBUTTONUP, modifiers, MAKELPARAM(point.x, point.y));
    }

    std::set<int> selected() const
    {
        std::set<int> items;
        for (int index = 0; index < GetCount(); ++index)
            if (GetSel(index) > 0)
                items.insert(index);
        return items;
    }

protected:
    void beginDrag() override
    {
        ++drags;
        selectedAtDrag = selected();
    }
    void endDrag() override {}
    BOOL onSelChange()
    {
        ++changes;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DragList, KXDDListBox)
    ON_CONTROL_REFLECT_EX(LBN_SELCHANGE, &DragList::onSelChange)
END_MESSAGE_MAP()

struct DragLists : Lists
{
    void fill(DragList& list, DWORD style, int count)
    {
        create(list, style);
        for (int index = 0; index < count; ++index)
            list.AddString(CString(L"Item ") + CString(std::to_wstring(index).c_str()));
        list.SetFocus();
    }
    CPoint itemPoint(const DragList& list, int index)
    {
        CRect rect;
        list.GetItemRect(index, &rect);
        return rect.CenterPoint();
    }
};

TEST_F(DragLists, ClicksSelectAloneToggleWithCtrlAndExtendWithShift)
{
    DragList list;
    fill(list, LBS_EXTENDEDSEL, 8);
    kxtest::click(list.m_hWnd, itemPoint(list, 2));
    EXPECT_EQ(list.selected(), (std::set<int>{2}));
    // The rig's modifier keys do not survive a real mouse move here, so these clicks come as messages.
    list.modifiedClick(itemPoint(list, 4), MK_CONTROL);
    list.modifiedClick(itemPoint(list, 2), MK_CONTROL);
    EXPECT_EQ(list.selected(), (std::set<int>{4}));
    list.modifiedClick(itemPoint(list, 5), MK_SHIFT);
    // The anchor is the last plain click's item.
    EXPECT_EQ(list.selected(), (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(list.changes, 4);
    EXPECT_EQ(list.drags, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragLists, DraggingASelectedItemKeepsTheSelectionAndAPlainReleaseSelectsItAlone)
{
    DragList list;
    fill(list, LBS_EXTENDEDSEL, 8);
    list.SelItemRange(TRUE, 1, 3);
    const CPoint start = itemPoint(list, 2);

    kxtest::moveMouse(list.m_hWnd, start);
    kxtest::pressButton();
    kxtest::pumpMessages();
    kxtest::moveMouse(list.m_hWnd, {start.x + 3, start.y});
    kxtest::pumpMessages();
    EXPECT_EQ(list.drags, 0);
    kxtest::moveMouse(list.m_hWnd, {start.x + 4, start.y});
    kxtest::pumpMessages();
    kxtest::releaseButton();
    kxtest::pumpMessages();
    EXPECT_EQ(list.drags, 1);
    EXPECT_EQ(list.selectedAtDrag, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(list.selected(), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(::GetCapture(), nullptr);

    // Far enough from the press to be no double click.
    kxtest::click(list.m_hWnd, {start.x - 12, start.y});
    EXPECT_EQ(list.selected(), (std::set<int>{2}));
    EXPECT_EQ(list.drags, 1);
}

struct KeyCase
{
    const char* name;
    DWORD style;
    int items;
    std::vector<int> selectedBefore; ///< single selection: the current item
    int caretBefore;
    WORD key;
    bool shift;
    std::set<int> selectedAfter;
    int caretAfter; ///< single selection: the current item
};

TEST_F(DragLists, KeysMoveAndGrowTheSelectionAsTheTablesSay)
{
    const KeyCase cases[] = {
        {"single up wraps", 0, 8, {0}, 0, VK_UP, false, {7}, 7},
        {"single down wraps", 0, 8, {7}, 7, VK_DOWN, false, {0}, 0},
        {"single page down stops at the last", 0, 8, {5}, 5, VK_NEXT, false, {7}, 7},
        {"single page up", 0, 8, {6}, 6, VK_PRIOR, false, {1}, 1},
        {"extended up at the top leaves nothing", LBS_EXTENDEDSEL, 8, {0}, 0, VK_UP, false, {}, 0},
        {"extended down", LBS_EXTENDEDSEL, 8, {2, 3}, 3, VK_DOWN, false, {4}, 4},
        {"extended shift down grows", LBS_EXTENDEDSEL, 8, {3}, 3, VK_DOWN, true, {3, 4}, 4},
        {"extended shift up shrinks", LBS_EXTENDEDSEL, 8, {3, 4}, 4, VK_UP, true, {3}, 3},
        {"extended shift home", LBS_EXTENDEDSEL, 8, {5}, 3, VK_HOME, true, {0, 1, 2, 3}, 3},
        {"extended shift end", LBS_EXTENDEDSEL, 8, {1}, 5, VK_END, true, {5, 6, 7}, 5},
        {"extended shift page down", LBS_EXTENDEDSEL, 12, {1}, 2, VK_NEXT, true, {1, 2, 3, 4, 5, 6, 7}, 7},
        {"extended shift page up stops at 0", LBS_EXTENDEDSEL, 12, {}, 3, VK_PRIOR, true, {0, 1, 2, 3}, 0},
        {"extended end", LBS_EXTENDEDSEL, 8, {2}, 2, VK_END, false, {7}, 7},
        // Without Shift, paging moves from the anchor (here item 0 after the plain click), not from the caret.
        {"extended page down from the anchor", LBS_EXTENDEDSEL, 12, {}, 9, VK_NEXT, false, {5}, 5},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        DragList list;
        fill(list, keyCase.style, keyCase.items);
        // A plain click on item 0 sets the anchor there.
        kxtest::click(list.m_hWnd, itemPoint(list, 0));
        if (keyCase.style == 0) {
            list.SetCurSel(keyCase.selectedBefore.front());
        } else {
            list.SetSel(-1, FALSE);
            for (const int index : keyCase.selectedBefore)
                list.SetSel(index, TRUE);
            list.SetCaretIndex(keyCase.caretBefore);
        }
        list.changes = 0;
        if (keyCase.shift)
            kxtest::typeKey(keyCase.key, {VK_SHIFT});
        else
            kxtest::typeKey(keyCase.key);
        EXPECT_EQ(list.selected(), keyCase.selectedAfter);
        if (keyCase.style == 0)
            EXPECT_EQ(list.GetCurSel(), keyCase.caretAfter);
        else if (!keyCase.selectedAfter.empty())
            EXPECT_EQ(list.GetCaretIndex(), keyCase.caretAfter);
        EXPECT_EQ(list.changes, 1);
        list.DestroyWindow();
    }
}

TEST_F(DragLists, PagingALongListReachesItemsPastSixteenBits)
{
    DragList list;
    fill(list, 0, 0);
    list.SetRedraw(FALSE);
    for (int index = 0; index < 70010; ++index)
        list.AddString(L"x");
    list.SetRedraw(TRUE);
    list.SetCurSel(69998);
    kxtest::typeKey(VK_NEXT);
    EXPECT_EQ(list.GetCurSel(), 70003);
}

} // namespace
