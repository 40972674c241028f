// The tree control's owner messages, vetoes, locks and per-item appearance, under real clicks and keys.
#include "support/faults.h"
#include "tree_fixture.h"

#include <kxframe/frame.h>

namespace {

using namespace KXLib300;

using TreeOwner = kxtest::tree::TreeFixture;
using kxtest::tree::kTreeId;
using kxtest::tree::Seen;

// The owner's answer callback runs inside KXTN_ITEMEXPANDING, so a child it adds is in place
// before the branch opens. SetUp creates Reports with the TRUE flag and no child, which is why
// childNodeNotAdded holds at the start.
TEST_F(TreeOwner, ExpandingALazyNodeLetsTheOwnerFillItFirst)
{
    std::vector<HTREEITEM> added;
    owner.answer = [&](UINT message, HTREEITEM item) {
        // The check for a node still unfilled keeps a later expansion from adding a second Sales.
        if (message == KXTN_ITEMEXPANDING && tree.childNodeNotAdded(item))
            added.push_back(tree.addChild(item, L"Sales"));
        return LRESULT{0};
    };
    EXPECT_TRUE(tree.childNodeNotAdded(reports));
    tree.setSelect(reports, 1);
    kxtest::pumpMessages();
    // The exact comparison below needs an empty record, free of what setSelect caused.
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
    // A nonzero answer refuses the change. Only the two "before" messages get one; all others are
    // answered with 0.
    owner.answer = [](UINT message, HTREEITEM) {
        return LRESULT{message == KXTN_ITEMEXPANDING || message == KXTN_SELCHANGING};
    };
    kxtest::typeKey(VK_RIGHT);
    EXPECT_FALSE(tree.isExpanded(reports));
    // A plain click on another item first takes the caret away, then the control moves it there.
    clickItem(notes);
    EXPECT_EQ(tree.getSelectedNode(), reports);
    // Both steps of the click are asked about and refused, first the one to no item and then the
    // one to Notes. No KXTN_SELCHANGED or KXTN_ITEMEXPANDED follows a refusal.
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

// The two clicks land on different points of the label: leftEnd starts false, so the first hits 2
// pixels from the left edge and the second the centre. At one point they could merge into a double
// click.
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
    // The selection messages of the same click are recorded too, so the test looks for one entry
    // and not for an exact list.
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_RCLICK, figures}));

    owner.seen.clear();
    // In the tree's client coordinates, under the last of the three collapsed roots but still
    // inside the 210 pixel high control, so the click hits no item.
    CPoint below(60, 200);
    // The mouse helpers take points in the owner's client coordinates, so a point in the tree goes
    // by way of the screen.
    tree.ClientToScreen(&below);
    owner.ScreenToClient(&below);
    kxtest::click(owner.m_hWnd, below, kxtest::Button::right);
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_RCLICK, nullptr}));
    EXPECT_EQ(tree.getSelectedNode(), figures);

    owner.seen.clear();
    CPoint point = pointOn(notes);
    tree.ClientToScreen(&point);
    owner.ScreenToClient(&point);
    kxtest::doubleClick(owner.m_hWnd, point);
    EXPECT_THAT(owner.seen, ::testing::Contains(Seen{KXTN_DBLCLK, notes}));
}

TEST_F(TreeOwner, RemovingEverythingAndTheSwitchAreSilent)
{
    clickItem(notes);
    owner.seen.clear();
    // Notes is the caret here, so its removal takes the selection away, yet the owner must hear
    // nothing of it.
    tree.removeAllNodes();
    kxtest::pumpMessages();
    EXPECT_EQ(tree.getNodeCount(), 0u);
    EXPECT_TRUE(owner.seen.empty());

    const HTREEITEM a = tree.addRoot(L"A");
    const HTREEITEM b = tree.addRoot(L"B");
    kxtest::pumpMessages();
    // The switch silences the messages only; the clicks below still move the caret. The record is
    // not cleared after the removal, so the last check covers adding the two roots as well.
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
    // The lock comes after setSelect, so that the caret starts from a known item.
    tree.setCanChangeSelection(0);
    clickItem(notes);
    kxtest::typeKey(VK_DOWN);
    kxtest::typeKey(VK_END);
    EXPECT_EQ(tree.getSelectedNode(), reports);
    // One refusal each for the click, Down and End, counted by the fixture's override of
    // showCannotChangeSel.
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
    // One entry per item with an appearance of its own, whichever attribute was set: Sales, North
    // and Notes. Reports has none.
    EXPECT_EQ(tree.colorEntries(), 3);
    tree.removeNode(reports);
    // Removing Reports drops the entries of its child and grandchild, 3 - 2 = 1, and leaves that
    // of Notes.
    EXPECT_EQ(tree.colorEntries(), 1);
}

TEST_F(TreeOwner, NodesKeepTheirDataImagesAndChildCounts)
{
    // The data value has bit 31 set. Widened with its sign to 64 bits it would come back as
    // 0xFFFFFFFFFEDCBA98 and fail the comparison.
    const HTREEITEM node = tree.addNode(L"Sales", reports, nullptr, 3, 0, 0xFEDCBA98u);
    EXPECT_EQ(tree.getData(node), 0xFEDCBA98u);
    EXPECT_EQ(tree.getImageIndex(node), 3);
    tree.setImageIndex(node, 5);
    EXPECT_EQ(tree.getImageIndex(node), 5);
    EXPECT_EQ(tree.getNChildren(reports), 1);
    // The real child ends the "not added" state that SetUp gave Reports; setNodeChildStatus below
    // gives that state to Figures, which has no child.
    EXPECT_FALSE(tree.childNodeNotAdded(reports));
    tree.setNodeChildStatus(figures, 1);
    EXPECT_TRUE(tree.childNodeNotAdded(figures));
    tree.setItemBold(notes, 1);
    EXPECT_TRUE(tree.getItemBold(notes));
}

} // namespace

namespace {

constexpr UINT kRename = 40001, kRemove = 40002, kUntouched = 40003;

/// A tree class with update handlers of its own, as a host's would be.
class MenuTree : public KXTreeCtrl
{
protected:
    afx_msg void OnUpdateRename(CCmdUI* ui) { ui->SetCheck(1); }
    afx_msg void OnUpdateRemove(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(MenuTree, KXTreeCtrl)
    ON_UPDATE_COMMAND_UI(kRename, &MenuTree::OnUpdateRename)
    ON_UPDATE_COMMAND_UI(kRemove, &MenuTree::OnUpdateRemove)
END_MESSAGE_MAP()
// clang-format on

TEST_F(TreeOwner, APopupMenuIsUpdatedByTheTreeClasssHandlers)
{
    MenuTree menuTree;
    // The id differs from kTreeId, so Owner neither records nor answers this tree's messages.
    ASSERT_TRUE(menuTree.Create(WS_VISIBLE, CRect(10, 10, 100, 100), &owner, kTreeId + 1, 0));
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, kRename, L"Rename");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING | MF_GRAYED, kUntouched, L"Untouched");
    popup.AppendMenu(MF_STRING, kRemove, L"Remove");
    // Sent directly, the message updates the menu without showing it, so no modal menu loop holds
    // up the test.
    menuTree.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.GetSafeHmenu()), 0);
    // Masking both bits shows that Rename is checked and also not grayed.
    EXPECT_EQ(popup.GetMenuState(kRename, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), UINT{MF_CHECKED});
    EXPECT_EQ(popup.GetMenuState(kRemove, MF_BYCOMMAND) & MF_GRAYED, UINT{MF_GRAYED});
    EXPECT_EQ(popup.GetMenuState(kUntouched, MF_BYCOMMAND) & MF_GRAYED, UINT{MF_GRAYED});
}

TEST_F(TreeOwner, TheOwnerCancelsOrAcceptsLabelEdits)
{
    tree.ModifyStyle(0, TVS_EDITLABELS);
    // The answers have opposite senses: nonzero to KXTN_BEGINLABELEDIT cancels the edit, while
    // nonzero to KXTN_ENDLABELEDIT accepts the new text. Here Figures is refused at the start, and
    // Notes is edited but its text is dropped at the end.
    owner.answer = [&](UINT message, HTREEITEM item) {
        return LRESULT{message == KXTN_BEGINLABELEDIT && item == figures};
    };
    EXPECT_EQ(tree.EditLabel(figures), nullptr);
    CEdit* edit = tree.EditLabel(notes);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Remarks");
    // Enter reaches the edit box, even in a dialog; the owner did not accept the new text.
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    EXPECT_EQ(tree.getLabel(notes), L"Notes");

    owner.answer = [](UINT message, HTREEITEM) { return LRESULT{message == KXTN_ENDLABELEDIT}; };
    edit = tree.EditLabel(notes);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Remarks");
    kxtest::typeKey(VK_RETURN);
    EXPECT_EQ(tree.getLabel(notes), L"Remarks");
    // The record spans both rounds: one message for the refused Figures, then a begin and an end
    // for each of the two edits of Notes.
    EXPECT_EQ(owner.seen, (std::vector<Seen>{{KXTN_BEGINLABELEDIT, figures},
                                             {KXTN_BEGINLABELEDIT, notes},
                                             {KXTN_ENDLABELEDIT, notes},
                                             {KXTN_BEGINLABELEDIT, notes},
                                             {KXTN_ENDLABELEDIT, notes}}));
}

TEST_F(TreeOwner, ImagesAreStateImagesBehindABlankFirstOne)
{
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(16, 16, 1, 32, nullptr));
    // Index 0 is the blank image, because a tree view takes state image 0 to mean none. The first
    // picture therefore gets 1, and adding the same bitmap again gets 2.
    EXPECT_EQ(tree.addBitmap(picture), 1);
    EXPECT_EQ(tree.addBitmap(picture), 2);
    EXPECT_NE(tree.GetImageList(TVSIL_STATE), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
    const HTREEITEM node = tree.addRoot(L"Pictured", 2);
    EXPECT_EQ(tree.getImageIndex(node), 2);
    EXPECT_TRUE(tree.SetStateImage(node, 1));
    EXPECT_EQ(tree.getImageIndex(node), 1);
}

TEST_F(TreeOwner, ATreeThatRefusesFocusHandsItToItsFrame)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    KXTreeCtrl inner;
    ASSERT_TRUE(inner.Create(WS_VISIBLE, CRect(0, 0, 100, 100), &frame, kTreeId + 2, 0));
    inner.setCanAcceptFocus(0);
    inner.SetFocus();
    kxtest::pumpMessages();
    // The focus went to the tree's parent frame and did not stay on the control.
    EXPECT_EQ(::GetFocus(), frame.m_hWnd);
    inner.setCanAcceptFocus(1);
    inner.SetFocus();
    EXPECT_EQ(::GetFocus(), inner.m_hWnd);
    frame.DestroyWindow();
}

// The tree and the bitmap are locals of the lambda, so each cycle ends with their destruction, and
// a handle left over belongs to the control's own drawing or image code.
TEST_F(TreeOwner, ManyColouredTreesCreatedPaintedAndDestroyedLeaveNoHandle)
{
    auto cycle = [&] {
        KXTreeCtrl painted;
        painted.Create(WS_VISIBLE, CRect(10, 10, 200, 150), &owner, kTreeId + 3, 1);
        const HTREEITEM node = painted.addRoot(L"Coloured");
        painted.setItemColor(node, RGB(0, 120, 0));
        painted.setItemDottedUnderline(painted.addChild(node, L"Dotted"), 1);
        // Without this the dotted child would stay hidden and its underline would not be drawn.
        painted.expandNode(node, 1);
        CBitmap picture;
        picture.CreateBitmap(16, 16, 1, 32, nullptr);
        painted.addBitmap(picture);
        // Forces the paint now, while the tree still exists, so that drawing resources are really
        // made in the cycle.
        painted.UpdateWindow();
        kxtest::pumpMessages();
    };
    kxtest::expectNoHandleLeak(cycle);
}

} // namespace
