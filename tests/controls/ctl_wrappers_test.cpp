// The control wrappers against the real controls, and what a parent reflects to them.
#include "support/faults.h"
#include "support/host.h"
#include "support/ui.h"

#include <kxframe/controls.h>
#include <kxframe/imagelist.h>

#include <vector>

namespace {

constexpr UINT kControlId = 1001;

struct Wrappers : ::testing::Test
{
    void SetUp() override { kxtest::host(); }
    kxtest::TestWindow window{300, 200};
    const CRect place{10, 10, 200, 150};
};

// Just a button style is passed, so WS_CHILD must come from Create. The permanent map must give
// back this very object, not a temporary one for the same handle.
TEST_F(Wrappers, CreateMakesAChildWithTheIdAndTheParent)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"Go", BS_PUSHBUTTON, place, &window, kControlId));
    EXPECT_TRUE(button.GetStyle() & WS_CHILD);
    EXPECT_EQ(button.GetDlgCtrlID(), static_cast<int>(kControlId));
    EXPECT_EQ(button.GetParent(), &window);
    EXPECT_EQ(CWnd::FromHandlePermanent(button.m_hWnd), &button);
}

TEST_F(Wrappers, AListBoxKeepsItsStringsAndPointerSizedData)
{
    CListBox list;
    // Extended selection is needed for SelItemRange and GetSelItems. Without LBS_SORT the indexes
    // below follow the order of adding.
    ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VISIBLE, place, &window, kControlId));
    for (const wchar_t* text : {L"alpha", L"beta", L"gamma"})
        list.AddString(text);
    EXPECT_EQ(list.GetCount(), 3);
    CString text;
    list.GetText(1, text);
    EXPECT_EQ(text, L"beta");
    // Wider than 32 bits: cut to a DWORD it would come back as 0x3456789A. The braces refuse a
    // narrowing, so this line compiles for 64-bit targets only.
    const DWORD_PTR wide = DWORD_PTR{0x123456789A};
    list.SetItemData(2, wide);
    EXPECT_EQ(list.GetItemData(2), wide);
    EXPECT_EQ(list.FindStringExact(-1, L"gamma"), 2);
    list.SelItemRange(TRUE, 0, 1);
    EXPECT_EQ(list.GetSelCount(), 2);
    std::vector<int> selected(2);
    EXPECT_EQ(list.GetSelItems(2, selected.data()), 2);
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    CRect item;
    list.GetItemRect(2, &item);
    // Starts TRUE so that the check proves the call has written it.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(item.CenterPoint(), outside), 2u);
    EXPECT_FALSE(outside);
}

TEST_F(Wrappers, AComboBoxReadsItsListTexts)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, place, &window, kControlId));
    combo.AddString(L"first");
    combo.AddString(L"second");
    combo.SetCurSel(1);
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(text, L"second");
    COMBOBOXINFO info{};
    ASSERT_TRUE(combo.GetComboBoxInfo(&info));
    EXPECT_NE(info.hwndList, nullptr);
}

TEST_F(Wrappers, ATreeKeepsLabelsLongerThanAFirstBufferAndItsRelations)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(TVS_HASLINES | WS_VISIBLE, place, &window, kControlId));
    const HTREEITEM root = tree.InsertItem(L"root");
    // Long enough that GetItemText must not stop at a fixed first buffer; the whole label is
    // compared.
    const CString longLabel(std::wstring(600, L'x').c_str());
    const HTREEITEM child = tree.InsertItem(longLabel, root);
    EXPECT_EQ(tree.GetItemText(child), longLabel);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    tree.SetItemData(child, 42);
    EXPECT_EQ(tree.GetItemData(child), 42u);
    // A child of a collapsed item has no rectangle, so GetItemRect would fail without this.
    tree.Expand(root, TVE_EXPAND);
    CRect line;
    // TRUE asks for the label's rectangle alone, so a point 3 pixels in from its left edge hits
    // the text.
    ASSERT_TRUE(tree.GetItemRect(child, &line, TRUE));
    EXPECT_EQ(tree.HitTest(CPoint(line.left + 3, line.CenterPoint().y)), child);
    EXPECT_EQ(tree.GetCount(), 2u);
}

TEST_F(Wrappers, TabsProgressAndTooltipsAnswerThroughTheirMessages)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, place, &window, kControlId));
    EXPECT_EQ(tabs.InsertItem(0, L"One"), 0);
    EXPECT_EQ(tabs.InsertItem(1, L"Two"), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(10, 160, 200, 180), &window, kControlId + 1));
    progress.SetRange32(0, 1000);
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1000);
    progress.SetPos(250);
    EXPECT_EQ(progress.GetPos(), 250);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&window));
    EXPECT_FALSE(tips.GetStyle() & WS_CHILD);
    ASSERT_TRUE(tips.AddTool(&window,
                             L"a tip longer than the eighty characters that the control copies by default, "
                             L"which must come back whole",
                             nullptr, 7));
    EXPECT_EQ(tips.GetToolCount(), 1);
    CString text;
    tips.GetText(text, &window, 7);
    // The two literals are 76 and 26 characters, 102 together; a copy cut at eighty would fail.
    // The window and the id 7 together name the tool, so reading, changing and deleting it take
    // both.
    EXPECT_EQ(text.GetLength(), 102);
    tips.UpdateTipText(L"new", &window, 7);
    tips.GetText(text, &window, 7);
    EXPECT_EQ(text, L"new");
    tips.DelTool(&window, 7);
    EXPECT_EQ(tips.GetToolCount(), 0);
}

/// An owner-drawn list that notes what its parent reflected to it.
class NotedList : public CListBox
{
public:
    // Reached through the parent, which gets WM_MEASUREITEM and passes it back to the list. The
    // height of 23 is checked later to show that this answer reached the control.
    void MeasureItem(MEASUREITEMSTRUCT* item) override
    {
        ++measured;
        item->itemHeight = 23;
    }
    // Fills the whole item black whatever its text or state, so that one pixel tells whether it
    // ran.
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++drawn;
        ::FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    int measured = 0;
    int drawn = 0;
};

TEST_F(Wrappers, AnOwnerDrawnListIsMeasuredDuringItsCreationAndDrawsItsItems)
{
    NotedList list;
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VISIBLE, place, &window, kControlId));
    // The measuring message names only the id, and comes before Create returns.
    EXPECT_GE(list.measured, 1);
    EXPECT_EQ(list.GetItemHeight(0), 23);
    list.AddString(L"one");
    list.UpdateWindow();
    kxtest::pumpMessages();
    EXPECT_GE(list.drawn, 1);
    const kxtest::Picture picture(window.m_hWnd);
    CRect item;
    list.GetItemRect(0, &item);
    // From the list's client area to the screen to the picture, whose origin is the corner of the
    // parent's window, not of its client area.
    CPoint inside = item.CenterPoint();
    list.ClientToScreen(&inside);
    CRect frame;
    window.GetWindowRect(&frame);
    EXPECT_EQ(picture.pixel(inside.x - frame.left, inside.y - frame.top) & 0xFFFFFF, 0u);
    picture.save(L"ctl_owner_drawn_list");
}

/// A button that consumes clicks only when told to; the parent hears of the others.
class MaybeButton : public CButton
{
public:
    bool consume = false;
    int clicks = 0;

protected:
    // With ON_CONTROL_REFLECT_EX the result decides the route: TRUE ends it here, FALSE passes the
    // notification on to the parent's own map.
    BOOL onClicked()
    {
        ++clicks;
        return consume;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(MaybeButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &MaybeButton::onClicked)
END_MESSAGE_MAP()
// clang-format on

class ClickParent : public kxtest::TestWindow
{
public:
    int heard = 0;

protected:
    void onClicked() { ++heard; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ClickParent, kxtest::TestWindow)
    ON_BN_CLICKED(kControlId, &ClickParent::onClicked)
END_MESSAGE_MAP()
// clang-format on

TEST(Reflection, AMayConsumeHandlerLetsTheParentHearWhatItDeclines)
{
    kxtest::host();
    ClickParent parent;
    MaybeButton button;
    ASSERT_TRUE(button.Create(L"Go", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, kControlId));
    // A click sent with SendMessage has run through the handlers when it returns, so the counts
    // can be read at once. The declined click leaves them at 1 and 1, the consumed one at 2 and
    // still 1.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(parent.heard, 1);
    button.consume = true;
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.clicks, 2);
    EXPECT_EQ(parent.heard, 1);
}

TEST_F(Wrappers, AnImageListHoldsWhatIsAddedAndDrawsIt)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    kxtest::Picture source(32, 16);
    source.dc().FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
    source.dc().FillSolidRect(16, 0, 16, 16, RGB(0, 0, 255));
    CBitmap strip;
    // Made compatible with the source's DC, as a fresh memory DC holds a 1 by 1 monochrome bitmap
    // and would give a strip without colours.
    strip.CreateCompatibleBitmap(&source.dc(), 32, 16);
    {
        // The strip must not be selected in a DC when the image list reads it, so it is deselected
        // and the DC ends with this block.
        CDC memory;
        memory.CreateCompatibleDC(&source.dc());
        CBitmap* old = memory.SelectObject(&strip);
        memory.BitBlt(0, 0, 32, 16, &source.dc(), 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }
    // The strip of 32 by 16 is cut into two images of 16 by 16, and the index of the first is
    // returned. Green marks transparent pixels; the strip has none, so both squares stay solid and
    // image 1 is the blue one.
    EXPECT_EQ(images.Add(&strip, RGB(0, 255, 0)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    kxtest::Picture target(16, 16);
    ASSERT_TRUE(images.Draw(&target.dc(), 1, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(target.pixel(8, 8) & 0xFFFFFF, RGB(0, 0, 255));
    EXPECT_EQ(images.Detach() != nullptr, true);
    EXPECT_EQ(images.GetSafeHandle(), nullptr);
}

TEST_F(Wrappers, ManyCreatedAndDestroyedControlsLeaveNoHandle)
{
    // The controls are locals, so their destructors destroy the windows at the end of a round, in
    // reverse order; the parent exists before and after and adds nothing to the count. Painting
    // and pumping bring in handles that a control may make when first shown.
    auto cycle = [&] {
        CTreeCtrl tree;
        tree.Create(WS_VISIBLE, place, &window, kControlId);
        tree.InsertItem(L"item");
        CComboBox combo;
        combo.Create(CBS_DROPDOWN | WS_VISIBLE, place, &window, kControlId + 1);
        CToolTipCtrl tips;
        tips.Create(&window);
        window.UpdateWindow();
        kxtest::pumpMessages();
    };
    kxtest::expectNoHandleLeak(cycle);
}

} // namespace
