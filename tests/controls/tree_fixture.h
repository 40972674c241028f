// What the tree tests share: an owner that records the tree's messages and answers them, and a tree in it.
#pragma once

#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxtrectl.h>

#include <functional>
#include <ostream>
#include <vector>

namespace kxtest::tree {

using namespace KXLib300;

constexpr UINT kTreeId = 1201;

/// One owner message as the owner saw it.
struct Seen
{
    UINT message;
    HTREEITEM item;
    friend bool operator==(const Seen&, const Seen&) = default;
};

inline void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{0x" << std::hex << seen.message << ", " << seen.item << "}";
}

/// Records the owner messages and answers the sent ones as told.
class Owner : public kxtest::TestWindow
{
public:
    Owner() : TestWindow(320, 240) {}

    std::vector<Seen> seen;
    /// The virtual keys of the tree's key-down notifications.
    std::vector<WORD> keyDowns;
    std::function<LRESULT(UINT, HTREEITEM)> answer = [](UINT, HTREEITEM) { return LRESULT{0}; };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Other trees of a test have other ids.
        if (message >= KXTN_ITEMEXPANDING && message <= KXTN_ENDLABELEDIT && wParam == kTreeId) {
            const auto item = reinterpret_cast<HTREEITEM>(lParam);
            seen.push_back({message, item});
            return answer(message, item);
        }
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TVN_KEYDOWN))
            keyDowns.push_back(reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey);
        return TestWindow::WindowProc(message, wParam, lParam);
    }
};

/// Shows what the tests look at.
class Tree : public KXTreeCtrl
{
public:
    using KXTreeCtrl::DeleteItem;
    INT_PTR colorEntries() const { return m_colors.GetCount(); }
    void showCannotChangeSel() override { ++refusals; }
    int refusals = 0;
};

struct TreeFixture : ::testing::Test
{
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(
            tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                        CRect(10, 10, 300, 220), &owner, kTreeId, multiSelect));
        reports = tree.addRoot(L"Reports", -1, TRUE);
        figures = tree.addRoot(L"Figures");
        notes = tree.addRoot(L"Notes");
        tree.SetFocus();
        kxtest::pumpMessages();
        owner.seen.clear();
    }

    /// A point on an item's label, near its left end and at its centre by turns, so that two clicks never make a double
    /// click.
    CPoint pointOn(HTREEITEM item)
    {
        CRect text;
        EXPECT_TRUE(tree.GetItemRect(item, &text, TRUE));
        leftEnd = !leftEnd;
        return CPoint(leftEnd ? text.left + 2 : text.CenterPoint().x, text.CenterPoint().y);
    }
    /// A click at an item's label.
    void clickItem(HTREEITEM item, kxtest::Button button = kxtest::Button::left)
    {
        CPoint point = pointOn(item);
        tree.ClientToScreen(&point);
        owner.ScreenToClient(&point);
        kxtest::click(owner.m_hWnd, point, button);
    }
    /// A left click with the modifier keys held.
    void clickWith(HTREEITEM item, std::initializer_list<WORD> modifiers)
    {
        for (const WORD key : modifiers)
            kxtest::pressKey(key);
        clickItem(item);
        for (const WORD key : modifiers)
            kxtest::releaseKey(key);
        kxtest::pumpMessages();
    }
    /// The selected items in visible order.
    std::vector<HTREEITEM> selection() const
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM item = tree.getFirstSelectedNode(); item; item = tree.getNextSelectedNode(item))
            items.push_back(item);
        return items;
    }

    Owner owner;
    Tree tree;
    HTREEITEM reports = nullptr, figures = nullptr, notes = nullptr;
    bool leftEnd = false;
    short multiSelect = 0;
};

} // namespace kxtest::tree
