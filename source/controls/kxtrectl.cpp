// The tree control's owner messages, nodes, images, selection and focus rules.
#include <kxlib/kxstock.h>
#include <kxlib/kxtrectl.h>

#include "core/kxassert.h"

#include <kxframe/frame.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXTreeCtrl, CTreeCtrlEx)
    ON_WM_SETFOCUS()
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_INITMENUPOPUP()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDINGW, &KXTreeCtrl::OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDEDW, &KXTreeCtrl::OnItemExpanded)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGINGW, &KXTreeCtrl::OnSelChanging)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &KXTreeCtrl::OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, &KXTreeCtrl::OnBeginDrag)
    ON_NOTIFY_REFLECT(NM_CLICK, &KXTreeCtrl::OnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, &KXTreeCtrl::OnRClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &KXTreeCtrl::OnDblClick)
    ON_NOTIFY_REFLECT_EX(TVN_BEGINLABELEDITW, &KXTreeCtrl::OnLabelEditing)
    ON_NOTIFY_REFLECT_EX(TVN_ENDLABELEDITW, &KXTreeCtrl::OnLabelEdited)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The state-image bits of an item's state.
constexpr UINT kStateImageShift = 12;
constexpr int kImageSize = 16;
/// The part of a notification's action that says expand, collapse or toggle.
constexpr UINT kExpandActions = 0x0003;

// Fits only the TVN_ notices that carry an NMTREEVIEWW; the click handlers get no item this way,
// which is why they hit-test for it.
const NMTREEVIEWW& treeNotice(const NMHDR* header)
{
    return *reinterpret_cast<const NMTREEVIEWW*>(header);
}

const TVITEMW& editedItem(const NMHDR* header)
{
    return reinterpret_cast<const NMTVDISPINFOW*>(header)->item;
}

} // namespace

KXTreeCtrl::KXTreeCtrl()
{
    m_colors.InitHashTable(17);
}

BOOL KXTreeCtrl::Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, short multiSelect)
{
    m_multiSelect = multiSelect;
    if (multiSelect)
        EnableMultiSelect();
    return CTreeCtrlEx::Create(style, exStyle, rect, parent, id);
}

BOOL KXTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, short multiSelect)
{
    return Create(style, 0, rect, parent, id, multiSelect);
}

void KXTreeCtrl::enableMultiSelect()
{
    m_multiSelect = 1;
    EnableMultiSelect();
}

// Has to come before the first addBitmap, which picks the kind of image list from this mode;
// addNode, getImageIndex and setImageIndex then use normal images in place of state images.
void KXTreeCtrl::enableEnhancedDrag()
{
    KX_ASSERT(!imageList.GetSafeHandle() || imageList.GetImageCount() == 0);
    m_enhancedDrag = 1;
}

// The caller owns the returned list, and with it the image list handle; null means that no image
// was made.
CImageList* KXTreeCtrl::createDragImage(HTREEITEM item)
{
    KX_ASSERT(m_enhancedDrag);
    const HIMAGELIST images = CreateDragImage(item);
    if (!images)
        return nullptr;
    auto* list = new CImageList;
    list->Attach(images);
    return list;
}

short KXTreeCtrl::setNodeSorted(HTREEITEM, short)
{
    KX_ASSERT(!"sorted nodes are not supported");
    return FALSE;
}

short KXTreeCtrl::sortChildren(HTREEITEM item)
{
    return SortChildren(item) ? 1 : 0;
}

// The insertion that addRoot and addChild share. A null parent or insertAfter means the root or
// the end, and a null label an empty text.
HTREEITEM KXTreeCtrl::addNode(const wchar_t* label, HTREEITEM parent, HTREEITEM insertAfter, int imageIndex,
                              short hasChildren, DWORD data)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = insertAfter ? insertAfter : TVI_LAST;
    TVITEMW& item = insert.item;
    item.mask = TVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(label ? label : L"");
    if (m_enhancedDrag) {
        item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.iImage = item.iSelectedImage = imageIndex;
    } else if (imageIndex != -1) {
        // State image 0 means none; the image list's first entry is a blank stand-in for it.
        KX_ASSERT(imageIndex != 0);
        item.mask |= TVIF_STATE;
        // The state-image index goes into bits 12 to 15: index 2 becomes 0x2000.
        item.state = INDEXTOSTATEIMAGEMASK(imageIndex);
        item.stateMask = TVIS_STATEIMAGEMASK;
    }
    // Shows the expand button before any child exists, so that children can be added when the node
    // is first opened; childNodeNotAdded tells that state.
    if (hasChildren) {
        item.mask |= TVIF_CHILDREN;
        item.cChildren = 1;
    }
    if (data) {
        item.mask |= TVIF_PARAM;
        item.lParam = static_cast<LPARAM>(data);
    }
    return InsertItem(&insert);
}

HTREEITEM KXTreeCtrl::addRoot(const CString& label, int imageIndex, int hasChildren, UINT data)
{
    return addNode(label, TVI_ROOT, TVI_LAST, imageIndex, static_cast<short>(hasChildren != 0), data);
}

HTREEITEM KXTreeCtrl::addChild(HTREEITEM parent, const CString& label, int imageIndex, int hasChildren, UINT data)
{
    KX_ASSERT(parent != nullptr);
    // addNode would read a null parent as the root, so a missing parent is refused here and the
    // child doesn't end up at the top level.
    if (!parent)
        return nullptr;
    return addNode(label, parent, TVI_LAST, imageIndex, static_cast<short>(hasChildren != 0), data);
}

// The control treats the value as a flag for the expand button, not as a count to check against
// the real children.
void KXTreeCtrl::setNodeChildStatus(HTREEITEM item, WORD count)
{
    TVITEMW data{};
    data.mask = TVIF_HANDLE | TVIF_CHILDREN;
    data.hItem = item;
    data.cChildren = count;
    SetItem(&data);
}

short KXTreeCtrl::removeNode(HTREEITEM item)
{
    return DeleteItem(item) ? 1 : 0;
}

void KXTreeCtrl::removeAllNodes()
{
    if (!m_hWnd)
        return;
    // Deleting can move the selection, which the control reports; with m_notify at 0 the owner
    // hears none of it. The earlier value returns afterwards, so a tree that was already silent
    // stays so.
    const short notify = std::exchange(m_notify, short{0});
    DeleteAllItems();
    m_notify = notify;
}

BOOL KXTreeCtrl::DeleteItem(HTREEITEM item)
{
    // The whole subtree's entries go: the control reuses handles, and a new item must not inherit a colour.
    forgetColors(item);
    // The order matters: forgetColors walks the children through the control, which must still
    // have them.
    return CTreeCtrlEx::DeleteItem(item);
}

BOOL KXTreeCtrl::DeleteAllItems()
{
    m_colors.RemoveAll();
    return CTreeCtrlEx::DeleteAllItems();
}

void KXTreeCtrl::forgetColors(HTREEITEM item)
{
    if (!item || m_colors.IsEmpty())
        return;
    // TVI_ROOT is no real item but stands for the whole tree when it is deleted.
    if (item == TVI_ROOT) {
        m_colors.RemoveAll();
        return;
    }
    m_colors.RemoveKey(item);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        forgetColors(child);
}

ULONG_PTR KXTreeCtrl::getData(HTREEITEM item) const
{
    // Item data is 32-bit by contract; the upper half of the parameter is never set here.
    return static_cast<ULONG_PTR>(static_cast<DWORD>(GetItemData(item)));
}

short KXTreeCtrl::getNodeRect(HTREEITEM item, RECT* rect, short textOnly) const
{
    return GetItemRect(item, rect, textOnly) ? 1 : 0;
}

short KXTreeCtrl::isNodeVisible(HTREEITEM item) const
{
    RECT rect;
    return GetItemRect(item, &rect, TRUE) ? 1 : 0;
}

short KXTreeCtrl::isExpanded(HTREEITEM item) const
{
    return (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
}

short KXTreeCtrl::childNodeNotAdded(HTREEITEM item) const
{
    return ItemHasChildren(item) && !GetChildItem(item) ? 1 : 0;
}

WORD KXTreeCtrl::getNChildren(HTREEITEM item) const
{
    WORD count = 0;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        ++count;
    return count;
}

bool KXTreeCtrl::knowsItem(HTREEITEM item) const
{
    TVITEMW query{};
    query.mask = TVIF_HANDLE;
    query.hItem = item;
    return item && GetItem(&query);
}

// Adds to what nodes already holds; the return value counts the items added here.
int KXTreeCtrl::getSelectedNodes(KXPtrArray& nodes) const
{
    int count = 0;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item), ++count)
        nodes.add(item);
    return count;
}

// Makes item the one selected node. With select 0 or a null item the whole selection goes, not
// just that of item.
void KXTreeCtrl::setSelect(HTREEITEM item, short select)
{
    if (!select)
        item = nullptr;
    if (!m_multiSelect) {
        SelectItem(item);
        return;
    }
    if (!item) {
        SelectItem(nullptr);
        ClearSelection();
        return;
    }
    ClearSelection();
    SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    SelectItem(item);
}

// The next node is the next sibling, else the first child of the parent's next sibling. With
// neither, setSelect gets a null and leaves nothing selected.
void KXTreeCtrl::setSelectNext(HTREEITEM item)
{
    if (!item)
        return;
    HTREEITEM next = GetNextSiblingItem(item);
    if (!next) {
        const HTREEITEM parent = GetParentItem(item);
        const HTREEITEM uncle = parent ? GetNextSiblingItem(parent) : nullptr;
        next = uncle ? GetChildItem(uncle) : nullptr;
    }
    setSelect(item, 0);
    setSelect(next, 1);
}

int KXTreeCtrl::addBitmap(CBitmap& bitmap)
{
    // The first call makes the list and puts a blank image at index 0, so the first bitmap added
    // gets index 1. If the blank can't be added, the list is deleted again and the next call
    // starts over.
    if (!imageList.GetSafeHandle()) {
        if (!imageList.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 2, 2))
            return -1;
        imageList.SetBkColor(CLR_NONE);
        CBitmap blank;
        if (!blank.CreateBitmap(kImageSize, kImageSize, 1, 1, nullptr) || imageList.Add(&blank, m_maskColor) != 0) {
            imageList.DeleteImageList();
            return -1;
        }
        SetImageList(imageList, m_enhancedDrag ? TVSIL_NORMAL : TVSIL_STATE);
    }
    return imageList.Add(&bitmap, m_maskColor);
}

BOOL KXTreeCtrl::SetStateImageList(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    m_stateImages.DeleteImageList();
    if (!m_stateImages.Create(bitmapId, cx, grow, mask))
        return FALSE;
    // The control only refers to the list and does not own it, so the list has to live in
    // m_stateImages for as long as it is in use.
    SetImageList(m_stateImages, TVSIL_STATE);
    return TRUE;
}

BOOL KXTreeCtrl::SetStateImage(HTREEITEM item, short index)
{
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK);
}

int KXTreeCtrl::getImageIndex(HTREEITEM item) const
{
    TVITEMW query{};
    query.mask = TVIF_HANDLE | (m_enhancedDrag ? TVIF_IMAGE : TVIF_STATE);
    query.hItem = item;
    query.stateMask = TVIS_STATEIMAGEMASK;
    KX_VERIFY(GetItem(&query));
    if (m_enhancedDrag)
        return query.iImage;
    // Reverses INDEXTOSTATEIMAGEMASK: state bits of 0x2000 give index 2, and 0 means no image.
    return static_cast<int>((query.state & TVIS_STATEIMAGEMASK) >> kStateImageShift);
}

void KXTreeCtrl::setImageIndex(HTREEITEM item, int index)
{
    const BOOL done = m_enhancedDrag ? SetItemImage(item, index, index)
                                     : SetItemState(item, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK);
    KX_VERIFY(done);
}

// Returns the item's entry, after adding a default one if it has none. The reference holds until
// the entry is removed, as forgetColors does.
KXTreeCtrl::CTreeColorFont& KXTreeCtrl::colorEntry(HTREEITEM item)
{
    CTreeColorFont* entry = nullptr;
    if (CTreeColorFont found; !m_colors.Lookup(item, found))
        m_colors.SetAt(item, CTreeColorFont{});
    entry = &m_colors[item];
    return *entry;
}

void KXTreeCtrl::setItemColor(HTREEITEM item, COLORREF color)
{
    colorEntry(item).color = color;
}

// The two kinds of underline exclude each other: setting one clears the other, even when on is 0.
void KXTreeCtrl::setItemUnderline(HTREEITEM item, short on)
{
    CTreeColorFont& entry = colorEntry(item);
    entry.underline = static_cast<BYTE>(on);
    entry.dottedUnderline = 0;
}

void KXTreeCtrl::setItemDottedUnderline(HTREEITEM item, short on)
{
    CTreeColorFont& entry = colorEntry(item);
    entry.dottedUnderline = static_cast<BYTE>(on);
    entry.underline = 0;
}

// Asks the owner and waits for its answer. Switched-off notices and a missing owner give 0, which
// the handlers for expanding and selecting take as consent.
LRESULT KXTreeCtrl::sendNotification(UINT message, HTREEITEM item)
{
    if (!m_notify)
        return 0;
    CWnd* owner = GetOwner();
    KX_VERIFY(owner != nullptr);
    if (!owner)
        return 0;
    return owner->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

// For events that have already happened: the message is queued, so the owner acts later and cannot
// object.
void KXTreeCtrl::postNotification(UINT message, HTREEITEM item)
{
    if (!m_notify)
        return;
    CWnd* owner = GetOwner();
    KX_VERIFY(owner != nullptr);
    if (owner)
        owner->PostMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

HTREEITEM KXTreeCtrl::hitTest(CPoint point, DWORD* flags)
{
    UINT hit = 0;
    const HTREEITEM item = HitTest(point, &hit);
    *flags = hit;
    return item;
}

// A 1 from here forbids the change; OnItemExpanding passes it on to the control.
short KXTreeCtrl::onItemExpanding(HTREEITEM item, short expanding)
{
    return sendNotification(expanding ? KXTN_ITEMEXPANDING : KXTN_ITEMCOLLAPSING, item) ? 1 : 0;
}

void KXTreeCtrl::onItemExpanded(HTREEITEM item, short expanded)
{
    postNotification(expanded ? KXTN_ITEMEXPANDED : KXTN_ITEMCOLLAPSED, item);
}

short KXTreeCtrl::onSelChanging(HTREEITEM, HTREEITEM newItem)
{
    return sendNotification(KXTN_SELCHANGING, newItem) ? 1 : 0;
}

void KXTreeCtrl::onSelChanged(HTREEITEM, HTREEITEM newItem)
{
    postNotification(KXTN_SELCHANGED, newItem);
}

short KXTreeCtrl::onLabelEditing(HTREEITEM item)
{
    return sendNotification(KXTN_BEGINLABELEDIT, item) ? 1 : 0;
}

// The sense is the reverse of the other questions: 1 accepts the new text, and 0, also the answer
// when notices are off, makes the control keep the old one. The text itself is not sent to the
// owner.
short KXTreeCtrl::onLabelEdited(HTREEITEM item, KXString)
{
    return sendNotification(KXTN_ENDLABELEDIT, item) ? 1 : 0;
}

void KXTreeCtrl::onClick(HTREEITEM, UINT) {}

void KXTreeCtrl::onRClick(HTREEITEM item)
{
    sendNotification(KXTN_RCLICK, item);
}

void KXTreeCtrl::onDblClick(HTREEITEM item)
{
    sendNotification(KXTN_DBLCLK, item);
}

void KXTreeCtrl::onBeginDrag(HTREEITEM item)
{
    sendNotification(KXTN_BEGINDRAG, item);
}

void KXTreeCtrl::showCannotChangeSel() {}

BOOL KXTreeCtrl::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    const NMTREEVIEWW& notice = treeNotice(header);
    const HTREEITEM item = notice.itemNew.hItem;
    if (!knowsItem(item))
        return TRUE;
    // The mask drops further flags such as TVE_EXPANDPARTIAL: an action of 0x4002 is still an
    // expansion.
    const short answer = onItemExpanding(item, (notice.action & kExpandActions) == TVE_EXPAND);
    *result = answer;
    if (answer)
        return TRUE;
    return CTreeCtrlEx::OnItemExpanding(header, result);
}

void KXTreeCtrl::OnItemExpanded(NMHDR* header, LRESULT* result)
{
    const NMTREEVIEWW& notice = treeNotice(header);
    onItemExpanded(notice.itemNew.hItem, (notice.action & kExpandActions) == TVE_EXPAND);
    *result = 0;
}

BOOL KXTreeCtrl::OnSelChanging(NMHDR* header, LRESULT* result)
{
    const NMTREEVIEWW& notice = treeNotice(header);
    *result = onSelChanging(notice.itemOld.hItem, notice.itemNew.hItem);
    // TRUE stops the notice here; FALSE lets the parent window handle it as well.
    return *result != 0;
}

void KXTreeCtrl::OnSelChanged(NMHDR* header, LRESULT* result)
{
    const NMTREEVIEWW& notice = treeNotice(header);
    onSelChanged(notice.itemOld.hItem, notice.itemNew.hItem);
    *result = 0;
}

void KXTreeCtrl::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    onBeginDrag(treeNotice(header).itemNew.hItem);
    CTreeCtrlEx::OnBeginDrag(header, result);
    *result = 0;
}

void KXTreeCtrl::OnClick(NMHDR*, LRESULT* result)
{
    CPoint point;
    if (!GetCursorPos(&point))
        return;
    ScreenToClient(&point);
    DWORD flags = 0;
    const HTREEITEM hit = hitTest(point, &flags);
    const HTREEITEM caret = GetSelectedItem();
    // A click on the selected item reports a selection too, once the owner lets it stand.
    if (hit && (flags & TVHT_ONITEM) && hit == caret) {
        // An objection ends the click: neither KXTN_SELCHANGED nor onClick follows.
        if (onSelChanging(caret, caret))
            return;
        postNotification(KXTN_SELCHANGED, caret);
    }
    onClick(hit, flags);
    *result = 0;
}

void KXTreeCtrl::OnRClick(NMHDR*, LRESULT* result)
{
    // Takes the place where the message arose, since the pointer may have moved on. The item is
    // null over empty space, and onRClick gets it all the same.
    CPoint point(static_cast<LPARAM>(GetMessagePos()));
    ScreenToClient(&point);
    DWORD flags = 0;
    onRClick(hitTest(point, &flags));
    *result = 0;
}

void KXTreeCtrl::OnDblClick(NMHDR*, LRESULT* result)
{
    CPoint point(static_cast<LPARAM>(GetMessagePos()));
    ScreenToClient(&point);
    DWORD flags = 0;
    const HTREEITEM hit = hitTest(point, &flags);
    // A hit test also finds the item for its indent, its button and the space to its right; only
    // its icons and its label count as a double click on it.
    if (hit && (flags & TVHT_ONITEM))
        onDblClick(hit);
    *result = 0;
}

BOOL KXTreeCtrl::OnLabelEditing(NMHDR* header, LRESULT* result)
{
    // In a multiple selection the base may refuse first; the owner is then not asked, and the
    // result of 1 stops the edit.
    if (m_multiSelect && CTreeCtrlEx::OnLabelEditing(header, result)) {
        *result = 1;
        return TRUE;
    }
    const HTREEITEM item = editedItem(header).hItem;
    if (!knowsItem(item))
        return TRUE;
    *result = onLabelEditing(item);
    return *result != 0;
}

// The text is null when the edit was cancelled; it is passed on as an empty string.
BOOL KXTreeCtrl::OnLabelEdited(NMHDR* header, LRESULT* result)
{
    const TVITEMW& item = editedItem(header);
    *result = onLabelEdited(item.hItem, KXString(item.pszText ? item.pszText : L""));
    return *result != 0;
}

void KXTreeCtrl::OnContextMenu(CWnd*, CPoint)
{
    // The item comes from the selection, not from the pointer, so the keyboard's menu key works
    // the same way.
    sendNotification(KXTN_CONTEXTMENU, GetFirstSelectedItem());
}

int KXTreeCtrl::OnCreate(CREATESTRUCTW* creation)
{
    if (CTreeCtrlEx::OnCreate(creation) == -1)
        return -1;
    CWnd* parent = GetParent();
    CFont* font = parent ? parent->GetFont() : nullptr;
    SetFont(font ? font : KXStock::GetControlFont(), FALSE);
    // Makes the control send its wide notices, the TVN_ codes ending in W that the message map
    // lists.
    SendMessage(CCM_SETUNICODEFORMAT, 1);
    return 0;
}

void KXTreeCtrl::PreSubclassWindow()
{
    CTreeCtrlEx::PreSubclassWindow();
    // A control attached to an existing window gets no OnCreate, so the setting is made here too.
    SendMessage(CCM_SETUNICODEFORMAT, 1);
}

void KXTreeCtrl::OnSetFocus(CWnd* previous)
{
    if (m_canAcceptFocus) {
        CTreeCtrlEx::OnSetFocus(previous);
        return;
    }
    // A tree that may not have the focus hands it to the nearest frame window above it.
    CWnd* frame = GetParent();
    while (frame && !frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        frame = frame->GetParent();
    KX_VERIFY(frame != nullptr);
    if (frame)
        frame->SetFocus();
}

void KXTreeCtrl::OnLButtonUp(UINT keys, CPoint point)
{
    CTreeCtrlEx::OnLButtonUp(keys, point);
}

void KXTreeCtrl::OnInitMenuPopup(CMenu* popup, UINT, BOOL)
{
    updateMenu(popup);
}

// Does for the tree's own menus what a frame does for its menus: each command asks this object's
// update handlers for its state.
void KXTreeCtrl::updateMenu(CMenu* menu)
{
    if (!menu)
        return;
    CCmdUI state;
    state.m_pMenu = menu;
    const int count = menu->GetMenuItemCount();
    for (int item = 0; item < count; ++item) {
        const UINT id = menu->GetMenuItemID(item);
        // Separators have id 0 and submenus -1.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        state.m_nIndex = static_cast<UINT>(item);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_nID = id;
        // FALSE leaves a command enabled when no handler for it is found.
        state.DoUpdate(this, FALSE);
    }
}

bool KXTreeCtrl::movesSelection(const MSG& message)
{
    switch (message.message) {
    case WM_KEYDOWN:
        // VK_PRIOR to VK_DOWN covers the page keys, End, Home and the four arrows; Backspace
        // selects the parent.
        return message.wParam == VK_BACK || (message.wParam >= VK_PRIOR && message.wParam <= VK_DOWN);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

BOOL KXTreeCtrl::PreTranslateMessage(MSG* message)
{
    // The window check lets through messages for the label edit box, a child with a handle of its
    // own.
    if (message->hwnd == m_hWnd && !m_canChangeSelection && movesSelection(*message)) {
        showCannotChangeSel();
        return TRUE;
    }
    // A dialog would take these keys as its default and cancel buttons; the label edit box needs them.
    if (m_canChangeSelection && message->message == WM_KEYDOWN &&
        (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE) && GetEditControl()) {
        TranslateMessage(message);
        DispatchMessage(message);
        return TRUE;
    }
    return CTreeCtrlEx::PreTranslateMessage(message);
}

} // namespace KXLib300
