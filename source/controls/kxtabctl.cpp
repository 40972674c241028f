// The tab control's helpers.
#include <kxlib/kxtabctl.h>

#include "core/kxassert.h"

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXTabCtrl, CTabCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The band of a control without tabs, as tall as one row of the usual tabs.
constexpr int kEmptyBandHeight = 21;

} // namespace

int KXTabCtrl::OnCreate(CREATESTRUCTW* creation)
{
    return CTabCtrl::OnCreate(creation) == -1 ? -1 : 0;
}

long KXTabCtrl::insertTextItem(int index, const wchar_t* text, __int64)
{
    // Whether the third argument should become the tab's item data is not settled; it is not used.
    KX_ASSERT(text != nullptr);
    if (!text)
        return -1;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text);
    return InsertItem(index, &item);
}

KXString KXTabCtrl::GetItemCaption(int index)
{
    wchar_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    GetItem(index, &item);
    return KXString(item.pszText ? item.pszText : buffer);
}

short KXTabCtrl::RemoveTab(int index)
{
    return DeleteItem(index) ? 1 : 0;
}

int KXTabCtrl::GetHeight()
{
    if (GetItemCount() == 0) {
        KX_ASSERT(0);
        return kEmptyBandHeight;
    }
    CRect tab;
    GetItemRect(0, &tab);
    const int rows = GetRowCount();
    KX_ASSERT(rows);
    KX_ASSERT(tab.Height());
    return tab.Height() * rows + 3;
}

CSize KXTabCtrl::getMinSize()
{
    return CSize(100, GetHeight());
}

void KXTabCtrl::getMaxClientRect(CRect* rect)
{
    GetWindowRect(rect);
    rect->left += 2;
    rect->right -= 4;
    rect->bottom -= 4;
    rect->top += GetHeight() + 1;
}

} // namespace KXLib300
