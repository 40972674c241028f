// The tree control's owner messages, vetoes, locks and per-item appearance, under real clicks and keys.
#include "tree_fixture.h"

namespace {

using namespace KXLib300;

using TreeOwner = kxtest::tree::TreeFixture;
using kxtest::tree::Seen;

TEST_F(TreeOwner, ExpandingALazyNodeLetsTheOwnerFillItFirst)
{
    std::vector<HTREEITEM> added;
    owner.answer = [&](UINT message, HTREEITEM item) {
        if (message == KXTN_ITEMEXPANDING && tree.childNodeNotAdded(item))
            added.push_back(tree.addChild(item, L"Sales"));
        return LRESULT{0};
    };
    EXPECT_TRUE(tree.childNodeNotAdded(reports));
    tree.setSelect(reports, 1);
    kxtest::pumpMessages();
    owner.seen.clear();
    kxtest::typeKey(VK_RIGHT);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(tree.isExpanded(reports));
    EXPECT_EQ(tree.getChild(reports), added[0]);
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_ITEMEXPANDING, reports}, {KXTN_ITEMEXPANDED, reports}}));

    owner.seen.clear();
    kxtest::typeKey(VK_LEFT);
    EXPECT_FALSE(tree.isExpanded(reports));
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_ITEMCOLLAPSING, reports}, {KXTN_ITEMCOLLAPSED, reports}}));
}

TEST_F(TreeOwner, TheOwnerVetoesExpansionAndSelectionChanges)
{
    tree.addChild(reports, L"Sales");
    tree.setSelect(reports, 1);
    kxtest::pumpMessages();
    owner.seen.clear();
    owner.answer = [](UINT message, HTREEITEM) {
        return LRESULT{message == KXTN_ITEMEXPANDING || message == KXTN_SELCHANGING};
    };
    kxtest::typeKey(VK_RIGHT);
    EXPECT_FALSE(tree.isExpanded(reports));
    // A plain click on another item first takes the caret away, then the control moves it there.
    clickItem(notes);
    EXPECT_EQ(tree.getSelectedNode(), reports);
    EXPECT_EQ(owner.seen, (std::vector<Seen>{
                              {KXTN_ITEMEXPANDING, reports}, {KXTN_SELCHANGING, nullptr}, {KXTN_SELCHANGING, notes}}));

    owner.seen.clear();
    owner.answer = [](UINT, HTREEITEM) { return LRESULT{0}; };
    clickItem(notes);
    EXPECT_EQ(tree.getSelectedNode(), notes);
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_SELCHANGING, nullptr},
                                             {KXTN_SELCHANGED, nullptr},
                                             {KXTN_SELCHANGING, notes},
                                             {KXTN_SELCHANGED, notes}}));
}

TEST_F(TreeOwner, AClickOnTheSelectedItemStillReportsASelection)
{
    clickItem(figures);
    owner.seen.clear();
    clickItem(figures);
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_SELCHANGING, figures}, {KXTN_SELCHANGED, figures}}));
}

TEST_F(TreeOwner, RightAndDoubleClicksNameTheItemUnderTheCursor)
{
    // A right click on an item selects it first.
    clickItem(figures, kxtest::Button::right);
    EXPECT_EQ(tree.getSelectedNode(), figures);
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_RCLICK, figures}));

    owner.seen.clear();
    CPoint below(60, 200);
    tree.ClientToScreen(&below);
    owner.ScreenToClient(&below);
    kxtest::click(owner.m_hWnd, below, kxtest::Button::right);
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_RCLICK, nullptr}));
    EXPECT_EQ(tree.getSelectedNode(), figures);

    owner.seen.clear();
    CPoint point = pointOn(notes);
    tree.ClientToScreen(&point);
    owner.ScreenToClient(&point);
    kxtest::click(owner.m_hWnd, point);
    kxtest::click(owner.m_hWnd, point);
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_DBLCLK, notes}));
}

TEST_F(TreeOwner, RemovingEverythingAndTheSwitchAreSilent)
{
    clickItem(notes);
    owner.seen.clear();
    tree.removeAllNodes();
    kxtest::pumpMessages();
    EXPECT_EQ(tree.getNodeCount(), 0u);
    EXPECT_TRUE(owner.seen.empty());

    const HTREEITEM a = tree.addRoot(L"A");
    const HTREEITEM b = tree.addRoot(L"B");
    kxtest::pumpMessages();
    tree.setNotificationEnabled(0);
    clickItem(a);
    clickItem(b);
    EXPECT_EQ(tree.getSelectedNode(), b);
    EXPECT_TRUE(owner.seen.empty());
}

TEST_F(TreeOwner, ALockedSelectionRefusesClicksAndArrowsButNotTab)
{
    tree.setSelect(reports, 1);
    kxtest::pumpMessages();
    tree.setCanChangeSelection(0);
    clickItem(notes);
    kxtest::typeKey(VK_DOWN);
    kxtest::typeKey(VK_END);
    EXPECT_EQ(tree.getSelectedNode(), reports);
    EXPECT_EQ(tree.refusals, 3);
    // Letters still reach the tree, whose incremental search moves the caret.
    kxtest::typeKey('N');
    EXPECT_EQ(tree.getSelectedNode(), notes);
}

TEST_F(TreeOwner, DeletingANodeDropsItsWholeSubtreesAppearance)
{
    const HTREEITEM child = tree.addChild(reports, L"Sales");
    const HTREEITEM grandchild = tree.addChild(child, L"North");
    tree.setItemColor(child, RGB(200, 0, 0));
    tree.setItemUnderline(grandchild, 1);
    tree.setItemDottedUnderline(notes, 1);
    EXPECT_EQ(tree.colorEntries(), 3);
    tree.removeNode(reports);
    EXPECT_EQ(tree.colorEntries(), 1);
}

TEST_F(TreeOwner, NodesKeepTheirDataImagesAndChildCounts)
{
    const HTREEITEM node = tree.addNode(L"Sales", reports, nullptr, 3, 0, 0xFEDCBA98u);
    EXPECT_EQ(tree.getData(node), 0xFEDCBA98u);
    EXPECT_EQ(tree.getImageIndex(node), 3);
    tree.setImageIndex(node, 5);
    EXPECT_EQ(tree.getImageIndex(node), 5);
    EXPECT_EQ(tree.getNChildren(reports), 1);
    EXPECT_FALSE(tree.childNodeNotAdded(reports));
    tree.setNodeChildStatus(figures, 1);
    EXPECT_TRUE(tree.childNodeNotAdded(figures));
    tree.setItemBold(notes, 1);
    EXPECT_TRUE(tree.getItemBold(notes));
}

} // namespace
