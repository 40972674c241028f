// The combo boxes: the tipping list, filling from resources, the fitted extent and completion.
#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxcombo.h>

namespace {

using namespace KXLib300;

constexpr UINT kComboId = 1601;
constexpr UINT kFirstString = 3200; // Alpha, Beta, then a missing one, then Delta
const wchar_t* const kLong = L"An entry far too long for the narrow drop-down list to show";

// The drop-down list is a popup of its own, not a child to be found under the combo, so its handle
// comes from COMBOBOXINFO. A failed call leaves the zeroed info as it is and gives null.
HWND listOf(const CComboBox& combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    combo.GetComboBoxInfo(&info);
    return info.hwndList;
}

/// Counts KXCN_RETURN and answers it with `answer`.
class Owner : public kxtest::TestWindow
{
public:
    Owner() : kxtest::TestWindow(320, 240) {}
    int returns = 0;
    // What the handler returns to the sender of KXCN_RETURN; the typing test sets it to 0 to show
    // that an unanswered Enter still arrives just once.
    LRESULT answer = 1;

protected:
    LRESULT onReturn(WPARAM id, LPARAM)
    {
        EXPECT_EQ(id, kComboId);
        ++returns;
        return answer;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, kxtest::TestWindow)
    ON_MESSAGE(KXCN_RETURN, &Owner::onReturn)
END_MESSAGE_MAP()

struct Combos : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    // The rectangle's height covers the opened list too. Combos made here share one stock font,
    // which is what lets the text extents of one be compared with those of another. A failed
    // ASSERT leaves this function but not the calling test.
    void create(CComboBox& combo, DWORD style, CRect rect = {10, 10, 130, 150})
    {
        ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | style, rect, &window, kComboId));
        combo.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    }
    Owner window;
};

// The old entry must be gone after a fill. Asking for four strings from 3200 loads Alpha and Beta,
// stops at the missing 3202 and returns false: the two loaded ones stay and Delta at 3203 is not
// reached.
TEST_F(Combos, StringResourcesFillTheComboUpToTheFirstMissingOne)
{
    KXComboBox combo;
    create(combo, CBS_DROPDOWNLIST);
    combo.AddString(L"old");
    EXPECT_TRUE(combo.initStrings(kFirstString, 2));
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_FALSE(combo.initStrings(kFirstString, 4));
    ASSERT_EQ(combo.GetCount(), 2);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(text, L"Beta");

    // Any combo-box control of a window, found by its id.
    CComboBox plain;
    ASSERT_TRUE(plain.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(150, 10, 250, 150), &window, kComboId + 1));
    EXPECT_TRUE(KXComboBox::InitStrings(&window, kComboId + 1, kFirstString + 1, 1));
    plain.GetLBText(0, text);
    EXPECT_EQ(text, L"Beta");
}

TEST_F(Combos, TheDropDownListBecomesATippingListUnlessTheComboDrawsItself)
{
    KXComboBox combo;
    create(combo, CBS_DROPDOWNLIST);
    combo.AddString(L"short");
    combo.AddString(kLong);
    combo.ShowDropDown(TRUE);
    kxtest::pumpMessages();
    const HWND list = listOf(combo);
    // The permanent map holds windows with a CWnd attached, so a KXListBox here shows that the
    // list was taken over when it opened. For the owner-drawn combo below the same lookup must
    // give null.
    EXPECT_NE(dynamic_cast<KXListBox*>(CWnd::FromHandlePermanent(list)), nullptr);
    combo.ShowDropDown(FALSE);
    kxtest::pumpMessages();

    KXComboBox drawn;
    create(drawn, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {150, 10, 250, 150});
    drawn.AddString(kLong);
    drawn.ShowDropDown(TRUE);
    kxtest::pumpMessages();
    EXPECT_EQ(CWnd::FromHandlePermanent(listOf(drawn)), nullptr);
    drawn.ShowDropDown(FALSE);
}

struct WidthCase
{
    const char* name;
    std::vector<const wchar_t*> added;
    // An index in the order of adding, as the combos are made without CBS_SORT.
    int deleted;
    const wchar_t* widestAfter; ///< null: no entries left
    bool recomputed;
};

TEST_F(Combos, TheExtentFollowsTheWidestEntry)
{
    const WidthCase cases[] = {
        {"deleting the widest shrinks to the next", {L"ab", kLong, L"abcdef"}, 1, L"abcdef", true},
        {"deleting another keeps it", {L"ab", kLong, L"abcdef"}, 2, kLong, false},
        {"deleting the last leaves none", {kLong}, 0, nullptr, true},
    };
    for (const WidthCase& widthCase : cases) {
        SCOPED_TRACE(widthCase.name);
        KXCustomWidthComboBox combo;
        create(combo, CBS_DROPDOWNLIST);
        combo.enableHScroll();
        for (const wchar_t* text : widthCase.added)
            combo.AddString(text);
        combo.DeleteString(widthCase.deleted);
        // The probe holds just the entry expected to be widest, so no pixel widths need to be
        // written down. Deleting index 1 of ab, kLong and abcdef must give the extent of abcdef;
        // an empty probe stands for a list with no entries left.
        KXCustomWidthComboBox probe; // measures the same way, on a combo of the same font
        create(probe, CBS_DROPDOWNLIST, {150, 10, 250, 150});
        if (widthCase.widestAfter)
            probe.AddString(widthCase.widestAfter);
        EXPECT_EQ(combo.widestExtent(), probe.widestExtent());
        // Only a recomputation applies the extent at once; otherwise the list's opening does.
        if (widthCase.recomputed)
            EXPECT_EQ(combo.SendMessage(CB_GETHORIZONTALEXTENT), probe.widestExtent());
        combo.ResetContent();
        EXPECT_EQ(combo.widestExtent(), 0);
        EXPECT_EQ(combo.SendMessage(CB_GETHORIZONTALEXTENT), 0);
        probe.DestroyWindow();
        combo.DestroyWindow();
    }
}

TEST_F(Combos, AnOpenedListMakesRoomForItsScrollBarOnlyWhenAskedTo)
{
    // Indexed by hScroll: 0 without the scroll bar, 1 with it. Both rounds use the same combo
    // rectangle and entries, so a difference between the two comes from enableHScroll.
    CRect lists[2];
    for (const bool hScroll : {false, true}) {
        KXCustomWidthComboBox combo;
        create(combo, CBS_DROPDOWNLIST);
        if (hScroll)
            combo.enableHScroll();
        combo.AddString(L"short");
        combo.AddString(kLong);
        combo.ShowDropDown(TRUE);
        // Lets the messages of the opening run before the list is measured.
        kxtest::pumpMessages();
        const HWND list = listOf(combo);
        ::GetWindowRect(list, &lists[hScroll]);
        if (hScroll) {
            EXPECT_EQ(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), combo.widestExtent());
            // Wine gives the combo's list no scroll bars of its own, so only the extent and the moved or grown list
            // can be seen here.
            CRect client;
            ::GetClientRect(list, &client);
            EXPECT_GE(client.Height(), 2 * combo.GetItemHeight(0));
            // The list is a popup of its own, so the picture comes from the screen.
            CRect area;
            combo.GetWindowRect(&area);
            // Covers the combo and its list, wherever the list opened, with a margin of 10 pixels.
            area.UnionRect(area, lists[1]);
            area.InflateRect(10, 10);
            kxtest::Picture shot(area.Width(), area.Height());
            HDC screen = ::GetDC(nullptr);
            ::BitBlt(shot.dc().m_hDC, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
            ::ReleaseDC(nullptr, screen);
            shot.save(L"combo_wide_list");
        }
        combo.ShowDropDown(FALSE);
        kxtest::pumpMessages();
    }
    EXPECT_NE(lists[0], lists[1]);
}

TEST_F(Combos, TypingCompletesBackspaceDoesNotAndEnterGoesToTheOwnerOnly)
{
    KXAutoCompleteCombo combo;
    create(combo, CBS_DROPDOWN);
    combo.AddString(L"Alpha");
    combo.AddString(L"Beta");
    // Typed keys go to the window with the focus.
    combo.SetFocus();

    kxtest::typeText(L"Be");
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, L"Beta");
    // The typed Be stays unselected and the added ta is selected, 2 to 4, with the start in the
    // low word. The next key therefore replaces the completion, and Backspace removes just ta.
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(2, 4)));

    kxtest::typeKey(VK_BACK);
    combo.GetWindowText(text);
    EXPECT_EQ(text, L"Be");

    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(window.returns, 1);
    window.answer = 0; // nobody above answers either, and still the key goes nowhere else
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(window.returns, 2);

    kxtest::typeKey(VK_DOWN);
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
}

} // namespace
