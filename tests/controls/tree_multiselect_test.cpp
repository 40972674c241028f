// Multiple selection in the tree under real Ctrl- and Shift-clicks and arrow keys.
#include "tree_fixture.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

using namespace KXLib300;
using kxtest::tree::Seen;
using Items = std::vector<HTREEITEM>;

struct MultiSelect : kxtest::tree::TreeFixture
{
    MultiSelect() { multiSelect = 1; }
    void SetUp() override
    {
        TreeFixture::SetUp();
        sales = tree.addChild(reports, L"Sales");
        costs = tree.addChild(reports, L"Costs");
        tree.expandNode(reports, 1);
        tree.setSelect(reports, 1);
        kxtest::pumpMessages();
        owner.seen.clear();
    }
    /// The owner's selection reports since the last look.
    std::vector<HTREEITEM> reported()
    {
        std::vector<HTREEITEM> items;
        for (const Seen& seen : owner.seen)
            if (seen.message == KXTN_SELCHANGED)
                items.push_back(seen.item);
        owner.seen.clear();
        return items;
    }

    /// The keys of the parent's key-down notifications, less the Shift key's own, which the control reports itself.
    std::vector<WORD> arrowsTold()
    {
        std::vector<WORD> keys;
        for (const WORD key : owner.keyDowns)
            if (key != VK_SHIFT)
                keys.push_back(key);
        owner.keyDowns.clear();
        return keys;
    }

    HTREEITEM sales = nullptr, costs = nullptr;
};

TEST_F(MultiSelect, CtrlClicksToggleItemsAndShiftClicksSelectARange)
{
    clickWith(figures, {VK_CONTROL});
    EXPECT_EQ(selection(), (Items{reports, figures}));
    EXPECT_EQ(tree.getSelectedNode(), figures);
    EXPECT_EQ(reported().back(), figures);

    clickWith(sales, {VK_CONTROL});
    EXPECT_EQ(selection(), (Items{reports, sales, figures}));
    owner.seen.clear();

    // Ctrl-click on the selected caret item unselects it and leaves the caret there.
    clickWith(sales, {VK_CONTROL});
    EXPECT_EQ(selection(), (Items{reports, figures}));
    EXPECT_EQ(tree.getSelectedNode(), sales);
    EXPECT_EQ(reported(), (Items{sales}));

    // The anchor is the last Ctrl-clicked item; Shift-click ranges from it, and the anchor stays.
    clickWith(notes, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{sales, costs, figures, notes}));
    EXPECT_EQ(tree.getSelectedNode(), notes);
    clickWith(costs, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{sales, costs}));
    EXPECT_EQ(tree.getSelectedCount(), 2u);
    KXPtrArray nodes;
    EXPECT_EQ(tree.getSelectedNodes(nodes), 2);
    EXPECT_EQ(nodes[0], sales);
}

TEST_F(MultiSelect, APlainClickOnAMemberSelectsItAlone)
{
    clickWith(notes, {VK_SHIFT});
    ASSERT_EQ(selection().size(), 5u);
    clickItem(figures);
    EXPECT_EQ(selection(), (Items{figures}));
    EXPECT_EQ(tree.getSelectedNode(), figures);
}

TEST_F(MultiSelect, AShiftClickWithNeitherAnchorNorCaretSelectsTheItemAlone)
{
    tree.setSelect(nullptr, 0);
    ASSERT_EQ(tree.getSelectedNode(), nullptr);
    clickWith(costs, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{costs}));
    EXPECT_EQ(tree.getSelectedNode(), costs);
    // The clicked item is the anchor now.
    clickWith(notes, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{costs, figures, notes}));
}

TEST_F(MultiSelect, CollapsingHidesSelectedChildrenAndKeepsTheCaretsMark)
{
    clickWith(sales, {VK_CONTROL});
    clickWith(figures, {VK_CONTROL});
    clickWith(costs, {VK_CONTROL});
    ASSERT_EQ(selection(), (Items{reports, sales, costs, figures}));
    ASSERT_EQ(tree.getSelectedNode(), costs);
    // A click on the button collapses the branch that holds the caret.
    CRect line;
    ASSERT_TRUE(tree.GetItemRect(reports, &line, TRUE));
    CPoint button(line.left - 10, line.CenterPoint().y);
    UINT flags = 0;
    ASSERT_EQ(tree.HitTest(button, &flags), reports);
    ASSERT_TRUE(flags & TVHT_ONITEMBUTTON);
    tree.ClientToScreen(&button);
    owner.ScreenToClient(&button);
    kxtest::click(owner.m_hWnd, button);
    EXPECT_FALSE(tree.isExpanded(reports));
    EXPECT_EQ(selection(), (Items{reports, figures}));
    EXPECT_FALSE(tree.IsItemHighlighted(sales));
    EXPECT_FALSE(tree.IsItemHighlighted(costs));
}

TEST_F(MultiSelect, ShiftArrowsGrowAndShrinkTheSelectionAndTellTheParent)
{
    kxtest::typeKey(VK_DOWN, {VK_SHIFT});
    kxtest::typeKey(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{reports, sales, costs}));
    EXPECT_EQ(tree.getSelectedNode(), costs);
    kxtest::typeKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{reports, sales}));
    EXPECT_EQ(tree.getSelectedNode(), sales);
    EXPECT_EQ(arrowsTold(), (std::vector<WORD>{VK_DOWN, VK_DOWN, VK_UP}));

    // A plain arrow selects one item again.
    kxtest::typeKey(VK_DOWN);
    EXPECT_EQ(selection(), (Items{costs}));

    // At the first visible item Shift+Up changes nothing, and the parent still hears of the key.
    tree.setSelect(reports, 1);
    arrowsTold();
    kxtest::typeKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{reports}));
    EXPECT_EQ(arrowsTold(), (std::vector<WORD>{VK_UP}));
}

TEST_F(MultiSelect, ShiftRightAddsTheChildAndShiftLeftDropsIt)
{
    // Reports is expanded, so Right moves the caret to its first child.
    kxtest::typeKey(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(tree.getSelectedNode(), sales);
    EXPECT_EQ(selection(), (Items{reports, sales}));
    kxtest::typeKey(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(tree.getSelectedNode(), reports);
    EXPECT_EQ(selection(), (Items{reports}));
    kxtest::typeKey(VK_RIGHT);
    kxtest::typeKey(VK_DOWN, {VK_SHIFT});
    ASSERT_EQ(selection(), (Items{sales, costs}));
    // Without Shift the move selects the new caret alone.
    kxtest::typeKey(VK_LEFT);
    EXPECT_EQ(selection(), (Items{reports}));
}

struct SingleSelect : kxtest::tree::TreeFixture
{};

TEST_F(SingleSelect, WithoutMultipleSelectionModifiedClicksAreOrdinary)
{
    tree.setSelect(reports, 1);
    clickWith(figures, {VK_CONTROL});
    clickWith(notes, {VK_SHIFT});
    EXPECT_EQ(selection(), (Items{notes}));
}

} // namespace

namespace {

TEST_F(MultiSelect, DraggingAMemberKeepsTheWholeSelectionAndTellsTheOwner)
{
    clickWith(figures, {VK_CONTROL});
    ASSERT_EQ(selection(), (Items{reports, figures}));
    owner.seen.clear();
    // Reports is selected but not the caret: a click without the drag would select it alone.
    CPoint start = pointOn(reports);
    tree.ClientToScreen(&start);
    owner.ScreenToClient(&start);
    kxtest::moveMouse(owner.m_hWnd, start);
    kxtest::pressButton();
    kxtest::moveMouse(owner.m_hWnd, start + CSize(0, 40));
    kxtest::releaseButton();
    kxtest::pumpMessages();
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_BEGINDRAG, reports}));
    EXPECT_EQ(selection(), (Items{reports, figures}));
}

TEST_F(MultiSelect, TheContextMenuMessageNamesTheFirstSelectedItem)
{
    clickWith(notes, {VK_CONTROL});
    owner.seen.clear();
    tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_CONTEXTMENU, reports}}));
}

} // namespace

namespace {

/// What Ctrl- and Shift-clicks should leave: the selected set, the caret and the anchor.
struct SelectionModel
{
    Items visible;
    std::set<HTREEITEM> selected;
    HTREEITEM caret = nullptr;
    HTREEITEM anchor = nullptr;

    void ctrlClick(HTREEITEM hit)
    {
        if (hit == caret && selected.count(hit)) {
            selected.erase(hit);
            return;
        }
        if (!selected.erase(hit))
            selected.insert(hit);
        caret = anchor = hit;
    }
    void shiftClick(HTREEITEM hit)
    {
        if (!anchor)
            anchor = caret;
        const auto place = [&](HTREEITEM item) { return std::find(visible.begin(), visible.end(), item); };
        auto first = place(anchor), last = place(hit);
        if (first > last)
            std::swap(first, last);
        selected = std::set<HTREEITEM>(first, last + 1);
        caret = hit;
    }
    Items inOrder() const
    {
        Items items;
        for (const HTREEITEM item : visible)
            if (selected.count(item))
                items.push_back(item);
        return items;
    }
};

TEST_F(MultiSelect, SeededCtrlAndShiftClicksFollowTheModel)
{
    SelectionModel model{{reports, sales, costs, figures, notes}, {reports}, reports, nullptr};
    std::mt19937 random(20261229);
    for (int step = 0; step < 40; ++step) {
        const HTREEITEM hit = model.visible[random() % model.visible.size()];
        const bool shift = random() % 3 == 0;
        SCOPED_TRACE(::testing::Message() << "step " << step << (shift ? " shift " : " ctrl ") << tree.getIndex(hit));
        if (shift) {
            model.shiftClick(hit);
            clickWith(hit, {VK_SHIFT});
        } else {
            model.ctrlClick(hit);
            clickWith(hit, {VK_CONTROL});
        }
        ASSERT_EQ(selection(), model.inOrder());
        ASSERT_EQ(tree.getSelectedNode(), model.caret);
    }
}

} // namespace
