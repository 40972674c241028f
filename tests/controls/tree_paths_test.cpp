// The tree as a whole: indices, paths, the saved expansion state, searches by name and the painting of marked items.
#include "tree_fixture.h"

namespace {

using namespace KXLib300;
using Items = std::vector<HTREEITEM>;

/// For failure messages: the names here are plain ASCII.
std::string ascii(const wchar_t* text)
{
    // Narrows each character one by one, so anything outside ASCII would come out wrong; use it
    // for failure text alone.
    return std::string(text, text + wcslen(text));
}

/// Report > Regions > (Sales, Costs); Report > Regions > Sales again; Customers > (Customer Name, "  Address");
/// Archive, whose children the owner adds when it is first expanded.
struct TreePaths : kxtest::tree::TreeFixture
{
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Whatever the base fixture put in the tree has to go first, because the index and
        // expansion checks expect exactly the nodes added below.
        tree.removeAllNodes();
        report = tree.addRoot(L"Report");
        regions = tree.addChild(report, L"Regions");
        sales = tree.addChild(regions, L"Sales");
        costs = tree.addChild(regions, L"Costs");
        regionsAgain = tree.addChild(report, L"Regions");
        salesAgain = tree.addChild(regionsAgain, L"Sales");
        customers = tree.addRoot(L"Customers");
        customerName = tree.addChild(customers, L"Customer Name");
        address = tree.addChild(customers, L"  Address");
        archive = tree.addRoot(L"Archive", -1, TRUE);
        // The owner's side of a lazy node. Asking childNodeNotAdded first keeps a second expansion
        // of Archive from adding another Old, and storing the handle in old tells preOrder that
        // the tree has grown. Other messages and items just get the answer 0.
        owner.answer = [this](UINT message, HTREEITEM item) {
            if (message == KXTN_ITEMEXPANDING && item == archive && tree.childNodeNotAdded(item))
                old = tree.addChild(item, L"Old");
            return LRESULT{0};
        };
    }

    /// Every node in pre-order.
    Items preOrder() const
    {
        // Old is the child of the last root, so it comes last and the other nodes keep their
        // places. The list is written by hand: a node added in SetUp must be added to both
        // branches.
        return old ? Items{report,    regions,      sales,   costs,   regionsAgain, salesAgain,
                           customers, customerName, address, archive, old}
                   : Items{report,     regions,   sales,        costs,   regionsAgain,
                           salesAgain, customers, customerName, address, archive};
    }
    Items expanded() const
    {
        // The result is in tree order, whatever order the nodes were expanded in, so expected
        // lists must be written in pre-order too.
        Items items;
        for (const HTREEITEM item : preOrder())
            if (tree.isExpanded(item))
                items.push_back(item);
        return items;
    }

    // A null old means that the owner has not yet been asked for the children of Archive.
    HTREEITEM report{}, regions{}, sales{}, costs{}, regionsAgain{}, salesAgain{}, customers{}, customerName{},
        address{}, archive{}, old{};
};

TEST_F(TreePaths, IndicesCountEveryNodeInPreOrder)
{
    // Archive is still unexpanded here, so there are ten nodes: Report has index 0, the second
    // Regions 4, Archive 9, and 10 is the first index past the end.
    const Items nodes = preOrder();
    for (int index = 0; index < static_cast<int>(nodes.size()); ++index) {
        EXPECT_EQ(tree.getIndex(nodes[index]), index);
        EXPECT_EQ(tree.getNodeByIndex(index), nodes[index]);
    }
    EXPECT_EQ(tree.getIndex(nullptr), -1);
    EXPECT_EQ(tree.getNodeByIndex(-1), nullptr);
    EXPECT_EQ(tree.getNodeByIndex(static_cast<int>(nodes.size())), nullptr);
}

TEST_F(TreePaths, APathNamesTheNodeUpToItsRootAndFindsItAgain)
{
    // A path starts at the node and climbs to the root, with a dot between labels.
    EXPECT_EQ(tree.getNodePath(costs), L"Costs.Regions.Report");
    EXPECT_EQ(tree.getNodePath(report), L"Report");
    // The second Regions and its Sales are left out, since their paths equal those of the first
    // pair and lead back there. Address takes part with its leading blanks.
    for (const HTREEITEM node : {report, regions, sales, costs, customers, customerName, address, archive})
        EXPECT_EQ(tree.getNodeByPath(tree.getNodePath(node)), node) << tree.getIndex(node);
    // Siblings that share a label: the first is found.
    EXPECT_EQ(tree.getNodeByPath(tree.getNodePath(salesAgain)), sales);
    // In turn: an empty label in the middle, an empty path, the wrong case, a skipped level, the
    // root written first, and an empty label in front. "Costs.Report" fails although both nodes
    // exist, because Regions lies between them.
    const struct
    {
        const wchar_t* path;
    } misses[] = {{L"Costs..Report"},  {L""},       {L"costs.regions.report"}, {L"Costs.Report"},
                  {L"Report.Regions"}, {L".Report"}};
    for (const auto& miss : misses)
        EXPECT_EQ(tree.getNodeByPath(miss.path), nullptr) << ascii(miss.path);
}

TEST_F(TreePaths, TheExpansionStateComesBackAfterCollapsingEverything)
{
    tree.expandNode(report, 1);
    tree.expandNode(regions, 1);
    tree.expandNode(regionsAgain, 1);
    // This expansion makes the owner add Old; without it Archive would have nothing to show.
    tree.expandNode(archive, 1);
    ASSERT_NE(old, nullptr);
    tree.expandNode(customers, 0);
    const Items before = expanded();

    KXStringArray paths;
    tree.getExpandState(paths);
    // Two expanded nodes with one path are listed once, and restoring that entry expands both.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], L"Report");
    EXPECT_EQ(paths[1], L"Regions.Report");
    EXPECT_EQ(paths[2], L"Archive");

    for (const HTREEITEM node : {regions, regionsAgain, report, archive})
        tree.expandNode(node, 0);
    // Customers was collapsed when the state was saved. Expanding it now shows that restoring also
    // collapses nodes whose paths are not in the list.
    tree.expandNode(customers, 1);
    tree.setExpandState(paths);
    EXPECT_EQ(expanded(), before);

    // An empty list leaves the tree as it is and does not collapse everything.
    tree.setExpandState(KXStringArray());
    EXPECT_EQ(expanded(), before);
}

TEST_F(TreePaths, RestoringReachesChildrenThatTheOwnerAddsOnExpansion)
{
    KXStringArray paths;
    // Archive is listed before Report, against their order in the tree, so the restoring may not
    // depend on the order of the paths.
    paths.add(L"Archive");
    paths.add(L"Report");
    tree.setExpandState(paths);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(expanded(), (Items{report, archive}));
}

TEST_F(TreePaths, SearchesMatchWholeOrPartLabelsInPreOrder)
{
    const struct
    {
        const wchar_t* name;
        short partial;
        // A pointer to member names the expected node; null stands for no match.
        HTREEITEM TreePaths::* found;
    } cases[] = {
        {L"NAME", 1, &TreePaths::customerName},
        {L"name", 0, nullptr},
        {L"customer name", 0, &TreePaths::customerName},
        {L"ADDRESS", 0, &TreePaths::address},
        {L"sales", 0, &TreePaths::sales},
        {L"gion", 1, &TreePaths::regions},
        {L"Customer Name and more", 1, nullptr},
        {L"Old", 0, nullptr},
    };
    // Case is ignored. A whole match also skips the blanks before "Address", and a partial one
    // looks for the given text inside the label, not the reverse, so "Customer Name and more"
    // finds nothing. Old is missing because the last argument is 0 and the owner is not asked.
    for (const auto& one : cases)
        EXPECT_EQ(tree.searchTree(one.name, one.partial, 0), one.found ? this->*one.found : nullptr) << ascii(one.name);

    // Asked to, a search first lets the owner fill lazy nodes.
    EXPECT_EQ(tree.searchTree(L"old", 0, 1), old);
    // Two nulls would also have compared equal above. GoogleTest takes old by reference, so the
    // search has set it by the time the values are compared.
    ASSERT_NE(old, nullptr);
}

TEST_F(TreePaths, ASearchFromANodeNeverLooksBackAndSubtreesStayInside)
{
    EXPECT_EQ(tree.searchTreeFromNode(L"Report", address, 0, 0), nullptr);
    // Starting at Costs, the first Sales is already behind, so the one under the second Regions is
    // found. The search also leaves the starting branch, as the hit on the later root Archive
    // shows, but it does not wrap round to the top.
    EXPECT_EQ(tree.searchTreeFromNode(L"Sales", costs, 0, 0), salesAgain);
    EXPECT_EQ(tree.searchTreeFromNode(L"Archive", costs, 0, 0), archive);
    EXPECT_EQ(tree.searchTreeFromNode(L"Archive", nullptr, 0, 0), nullptr);
    EXPECT_EQ(tree.searchSubTree(L"Customer Name", report, 0, 0), nullptr);
    EXPECT_EQ(tree.searchSubTree(L"Costs", report, 0, 0), costs);

    // Direct children alone are looked at: Sales is a grandchild of Report and is not found.
    // TVI_ROOT stands for the list of roots, and a last argument of 1 makes case count.
    EXPECT_EQ(tree.searchChildNode(L"REGIONS", LOCALE_USER_DEFAULT, report, 0), regions);
    EXPECT_EQ(tree.searchChildNode(L"sales", LOCALE_USER_DEFAULT, report, 0), nullptr);
    EXPECT_EQ(tree.searchChildNode(L"archive", LOCALE_USER_DEFAULT, TVI_ROOT, 0), archive);
    EXPECT_EQ(tree.searchChildNode(L"archive", LOCALE_USER_DEFAULT, TVI_ROOT, 1), nullptr);
    EXPECT_EQ(tree.searchChildNode(L"x", LOCALE_USER_DEFAULT, sales, 0), nullptr);
}

TEST_F(TreePaths, ShowingChildrenRecursivelyExpandsEveryDescendantWithChildren)
{
    tree.expandNode(report, 1);
    // Report goes in expanded and comes out collapsed, while both Regions below it are expanded:
    // the last argument decides about the given node itself. The next call, without recursion,
    // opens Report and leaves the rest alone.
    tree.showChildren(report, 1, 0);
    EXPECT_EQ(expanded(), (Items{regions, regionsAgain}));
    tree.showChildren(report, 0, 1);
    EXPECT_EQ(expanded(), (Items{report, regions, regionsAgain}));
}

TEST_F(TreePaths, MarkedItemsArePaintedInTheirColourBoldOrUnderlined)
{
    // Items under a collapsed parent are not painted and have no rectangle, so both branches are
    // opened first.
    tree.showChildren(report, 1, 1);
    tree.showChildren(customers, 1, 1);
    tree.setItemColor(sales, RGB(200, 0, 0));
    tree.setItemBold(sales, 1);
    tree.setItemUnderline(costs, 1);
    tree.setItemColor(customerName, RGB(0, 0, 180));
    tree.setItemDottedUnderline(customerName, 1);
    tree.setItemUnderline(address, 1);
    tree.setItemDottedUnderline(address, 1);
    // Regions carries no mark, so the highlight of the selection does not replace a colour that is
    // checked below.
    tree.setSelect(regions, 1);
    tree.Invalidate();
    // Invalidate only asks for a repaint; the paint message must be handled before the picture is
    // taken.
    kxtest::pumpMessages();

    const kxtest::Picture picture(tree.m_hWnd);
    picture.save(L"tree-marked-items");
    // The picture holds the border too.
    CRect frame;
    tree.GetWindowRect(&frame);
    CPoint origin(0, 0);
    tree.ClientToScreen(&origin);
    // Item rectangles count from the client area, picture pixels from the corner of the window.
    // With a border of two pixels this is (2, 2), and each rectangle is shifted by it.
    const CSize border = origin - frame.TopLeft();
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(sales, &text, TRUE));
    text.OffsetRect(border);
    // Smoothed edges of letters blend with the background, so a single pixel in the exact colour
    // is enough.
    bool red = false;
    for (int x = text.left; x < text.right; ++x)
        for (int y = text.top; y < text.bottom; ++y)
            red = red || picture.pixel(x, y) == RGB(200, 0, 0);
    EXPECT_TRUE(red);
    // The dotted line runs three pixels above the bottom of the label, in the window text colour.
    ASSERT_TRUE(tree.GetItemRect(customerName, &text, TRUE));
    text.OffsetRect(border);
    // The label itself is coloured RGB(0, 0, 180), which keeps its letters out of a count of
    // pixels in the window text colour. A label 80 pixels wide needs more than 20 such pixels.
    int dots = 0;
    for (int x = text.left + 2; x < text.right; ++x)
        dots += picture.pixel(x, text.bottom - 3) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(dots, text.Width() / 4);
    EXPECT_LT(dots, text.Width());
}

} // namespace
