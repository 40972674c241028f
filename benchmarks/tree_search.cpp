// tree-search: a name that no node has, searched among 10,000 nodes under 1,000 roots, against one pre-order walk of
// the same tree view that reads each label.
#include "bench.h"

#include <kxlib/kxtrectl.h>

#include <string>

namespace {

constexpr int kRoots = 1000;
// 1,000 roots and 1,000 times 9 children make the 10,000 nodes.
constexpr int kChildrenPerRoot = 9;

/// A hidden top-level window to hold the trees.
class Holder : public CWnd
{
public:
    Holder() { CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr); }
    ~Holder() override { DestroyWindow(); }
};

/// Fills either tree with the same labels; `add` takes a label and a parent (null for a root).
template <class Add>
void fill(Add add)
{
    // Labels run from "Section 0" to "Section 999", and child 3 of root 12 is "Entry 12.3". Each
    // pointer is to a temporary string, so `add` may use it only during the call.
    for (int root = 0; root < kRoots; ++root) {
        const HTREEITEM parent = add((L"Section " + std::to_wstring(root)).c_str(), nullptr);
        for (int child = 0; child < kChildrenPerRoot; ++child)
            add((L"Entry " + std::to_wstring(root) + L"." + std::to_wstring(child)).c_str(), parent);
    }
}

void ours(benchmark::State& state)
{
    // Declared before `tree`, so the control is destroyed while its parent window still exists.
    Holder holder;
    KXLib300::KXTreeCtrl tree;
    if (!tree.Create(0, CRect(0, 0, 200, 200), &holder, 1, 0))
        return state.SkipWithError("the tree could not be created");
    fill([&](const wchar_t* label, HTREEITEM parent) {
        return parent ? tree.addChild(parent, label) : tree.addRoot(label);
    });
    // Every label starts with "Section" or "Entry", so no match can end the search early.
    const KXLib300::KXString missing(L"Nowhere");
    for (auto _ : state) {
        const HTREEITEM found = tree.searchTree(missing, 0, 0);
        benchmark::DoNotOptimize(found);
        if (found)
            return state.SkipWithError("a missing name was found");
    }
}

/// The next node in pre-order.
HTREEITEM nextInPreOrder(HWND tree, HTREEITEM item)
{
    // Goes down first. Without a child, the loop climbs from the node itself until one on the way
    // up has a next sibling: after "Entry 0.8" it passes "Section 0" and returns "Section 1". From
    // "Entry 999.8" it climbs past the last root, whose parent is null, and the walk ends.
    if (const HTREEITEM child = TreeView_GetChild(tree, item))
        return child;
    for (; item; item = TreeView_GetParent(tree, item))
        if (const HTREEITEM sibling = TreeView_GetNextSibling(tree, item))
            return sibling;
    return nullptr;
}

void baseline(benchmark::State& state)
{
    Holder holder;
    const HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD, 0, 0, 200, 200, holder.m_hWnd, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    if (!tree)
        return state.SkipWithError("the tree could not be created");
    fill([&](const wchar_t* label, HTREEITEM parent) {
        TVINSERTSTRUCTW insert{};
        // A null parent means a root, which the control expects as TVI_ROOT. TVI_LAST keeps the
        // nodes in the order they are added.
        insert.hParent = parent ? parent : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        // The field is not const because the same structure also serves for reading labels back;
        // inserting only reads the text.
        insert.item.pszText = const_cast<wchar_t*>(label);
        return TreeView_InsertItem(tree, &insert);
    });
    for (auto _ : state) {
        size_t characters = 0;
        for (HTREEITEM item = TreeView_GetRoot(tree); item; item = nextInPreOrder(tree, item)) {
            // Ample for these labels, the longest of which, such as "Entry 999.8", have 11
            // characters.
            wchar_t label[256];
            TVITEMW query{};
            query.mask = TVIF_TEXT | TVIF_HANDLE;
            query.hItem = item;
            query.pszText = label;
            query.cchTextMax = 256;
            TreeView_GetItem(tree, &query);
            // Adding up the lengths makes use of every label read, and the total is what
            // DoNotOptimize keeps.
            characters += wcslen(label);
        }
        benchmark::DoNotOptimize(characters);
    }
    DestroyWindow(tree);
}

const kxbench::Row row("tree-search", 2.0, ours, baseline);

} // namespace
