// The tree as a whole: node indices and paths, the saved expansion state, searches by name and item painting.
#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxtrectl.h>

#include <kxframe/dc.h>

namespace KXLib300 {

namespace {

// Addresses nodes in two ways, by a running index and by a dotted path, and walks the tree depth
// first to save expansion, restore it or find a name. Both index directions count in the same
// order, parent before children, and have to stay in step. Paths are written from the node up to
// its root, so a node "b" under the root "a" is "b.a"; the expansion list stores these paths. The
// name searches can ask for missing children to be added as they go, while the index and path
// walks see only nodes already present.
constexpr wchar_t kPathSeparator = L'.';
constexpr long kCompareEqual = 2;

/// Splits the last component off `path`: a separator at position 0, or none, leaves the whole text as the name.
KXString splitLast(KXString& path)
{
    // The last component is the one nearest the root: "leaf.mid.root" returns "root" and leaves
    // "leaf.mid". An emptied path tells the caller that this was the final component.
    const int separator = path.ReverseFind(kPathSeparator);
    if (separator <= 0) {
        KXString name = path;
        path.Empty();
        return name;
    }
    KXString name = path.Mid(separator + 1);
    path = path.Left(separator);
    return name;
}

bool equalIgnoringCase(const CString& a, const CString& b, LCID locale)
{
    return KXCompareString(NORM_IGNORECASE, a, -1, b, -1, locale) == kCompareEqual;
}

} // namespace

// With roots A (children B and C) and D, the indices are A 0, B 1, C 2 and D 3. The walk below A
// ends with count at 2, and the loop step makes it 3 for D. An index holds only until nodes before
// it are added or removed.
int KXTreeCtrl::getIndex(HTREEITEM node) const
{
    if (!node)
        return -1;
    int count = 0;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root), ++count)
        if (getIndex(root, node, count))
            return count;
    return -1;
}

// count is shared by the whole recursion and goes up just before a child is visited. Once the
// target is found nothing changes it again, so it reaches the caller as the target's index.
short KXTreeCtrl::getIndex(HTREEITEM node, HTREEITEM target, int& count) const
{
    if (node == target)
        return TRUE;
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        ++count;
        if (getIndex(child, target, count))
            return TRUE;
    }
    return FALSE;
}

HTREEITEM KXTreeCtrl::getNodeByIndex(int index) const
{
    if (index < 0)
        return nullptr;
    int count = 0;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root), ++count)
        if (const HTREEITEM found = getNodeByIndex(root, index, count))
            return found;
    return nullptr;
}

HTREEITEM KXTreeCtrl::getNodeByIndex(HTREEITEM node, int index, int& count) const
{
    if (count == index)
        return node;
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        ++count;
        if (const HTREEITEM found = getNodeByIndex(child, index, count))
            return found;
    }
    return nullptr;
}

KXString KXTreeCtrl::getNodePath(HTREEITEM node) const
{
    if (!node)
        return {};
    KXString path = getLabel(node);
    for (HTREEITEM parent = GetParentItem(node); parent; parent = GetParentItem(parent)) {
        path += kPathSeparator;
        path += getLabel(parent);
    }
    return path;
}

// Matches from the root down by taking components off the end of the text. The walk never backs
// up: among siblings with equal text, only the first is descended into. An empty path gives null.
HTREEITEM KXTreeCtrl::getNodeByPath(const KXString& path) const
{
    KXString rest = path;
    KXString name = splitLast(rest);
    for (HTREEITEM node = GetRootItem(); node && !name.IsEmpty();) {
        if (GetItemText(node) != name) {
            node = GetNextSiblingItem(node);
            continue;
        }
        if (rest.IsEmpty())
            return node;
        name = splitLast(rest);
        node = GetChildItem(node);
    }
    return nullptr;
}

void KXTreeCtrl::getExpandState(KXStringArray& paths) const
{
    paths.removeAll();
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        getExpandStateHelper(root, paths);
}

void KXTreeCtrl::getExpandStateHelper(HTREEITEM node, KXStringArray& paths) const
{
    if (!GetChildItem(node))
        return;
    // Nodes with equal paths are listed once, so that restoring the list expands them all.
    if (isExpanded(node))
        if (const KXString path = getNodePath(node); !paths.hasMember(path))
            paths.add(path);
    // Children are visited even when this node is collapsed, so an expanded node inside a
    // collapsed branch is recorded too.
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child))
        getExpandStateHelper(child, paths);
}

void KXTreeCtrl::setExpandState(const KXStringArray& paths)
{
    // An empty list leaves the tree as it is; without this return every node with children would
    // be collapsed.
    if (paths.size() == 0)
        return;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        setExpandStateHelper(root, paths);
}

void KXTreeCtrl::setExpandStateHelper(HTREEITEM node, const KXStringArray& paths)
{
    // A node can be flagged as having children before any are inserted, so both tests must fail
    // before it counts as a leaf.
    if (!ItemHasChildren(node) && !GetChildItem(node))
        return;
    // Expanding first lets the owner fill lazy children, which are then restored in turn.
    Expand(node, paths.hasMember(getNodePath(node)) ? TVE_EXPAND : TVE_COLLAPSE);
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child))
        setExpandStateHelper(child, paths);
}

short KXTreeCtrl::checkNodeNameHelper(const KXString& name, HTREEITEM node, short partial) const
{
    // Leading blanks of the label are ignored, those of the searched name are not. A partial
    // search accepts the name anywhere in the label, so "ada" finds "Canada"; a full one compares
    // the whole text under the control's locale.
    CString label = GetItemText(node);
    label.TrimLeft();
    if (label.GetLength() < name.GetLength())
        return FALSE;
    if (partial) {
        CString upperName = name;
        label.MakeUpper();
        upperName.MakeUpper();
        return label.Find(upperName) >= 0;
    }
    return equalIgnoringCase(label, name, GetLocaleID());
}

HTREEITEM KXTreeCtrl::checkChildrenHelper(const KXString& name, HTREEITEM node, short partial, short loadChildren)
{
    // Missing children must be added before GetChildItem is read below, or the loop would find
    // none.
    if (loadChildren && childNodeNotAdded(node))
        onItemExpanding(node, TRUE);
    for (HTREEITEM child = GetChildItem(node); child; child = GetNextSiblingItem(child)) {
        if (checkNodeNameHelper(name, child, partial))
            return child;
        if (const HTREEITEM found = checkChildrenHelper(name, child, partial, loadChildren))
            return found;
    }
    return nullptr;
}

HTREEITEM KXTreeCtrl::searchSubTree(const KXString& name, HTREEITEM node, short partial, short loadChildren)
{
    if (!node)
        return nullptr;
    if (checkNodeNameHelper(name, node, partial))
        return node;
    return checkChildrenHelper(name, node, partial, loadChildren);
}

// Searches forward without wrapping round. In A(B(C), D), E a search from B tests B, C, D and E:
// the outer loop climbs to A only to reach its later siblings, so A itself is not tested.
HTREEITEM KXTreeCtrl::searchTreeFromNode(const KXString& name, HTREEITEM start, short partial, short loadChildren)
{
    if (!start)
        return nullptr;
    if (const HTREEITEM found = searchSubTree(name, start, partial, loadChildren))
        return found;
    for (HTREEITEM level = start; level; level = GetParentItem(level))
        for (HTREEITEM sibling = GetNextSiblingItem(level); sibling; sibling = GetNextSiblingItem(sibling))
            if (const HTREEITEM found = searchSubTree(name, sibling, partial, loadChildren))
                return found;
    return nullptr;
}

HTREEITEM KXTreeCtrl::searchTree(const KXString& name, short partial, short loadChildren)
{
    // A search from the first root already runs on through every later root, and one from a later root only repeats
    // part of it, so a single walk gives the same answer without going over the roots again and again.
    return searchTreeFromNode(name, GetRootItem(), partial, loadChildren);
}

HTREEITEM KXTreeCtrl::searchChildNode(const KXString& name, DWORD lcid, HTREEITEM parent, short mustHaveChildren)
{
    // TVI_ROOT is a marker and not a real item, so the top level is reached through GetRootItem.
    // Only this one level is searched; with mustHaveChildren, a childless match is passed over for
    // a later sibling of the same name.
    const HTREEITEM first = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
    for (HTREEITEM child = first; child; child = GetNextSiblingItem(child))
        if (equalIgnoringCase(GetItemText(child), name, lcid) && (!mustHaveChildren || GetChildItem(child)))
            return child;
    return nullptr;
}

void KXTreeCtrl::showChildren(HTREEITEM item, int recursive, int expand)
{
    // This ends the recursion at leaves, and also leaves alone a node whose children have not been
    // inserted yet.
    if (!GetChildItem(item))
        return;
    Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
    if (!recursive)
        return;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        showChildren(child, TRUE, TRUE);
}

} // namespace KXLib300
