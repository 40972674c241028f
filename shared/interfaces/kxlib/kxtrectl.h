// The tree control of the family's windows and dialogs: owner messages, a node vocabulary, lazy children, per-item
// colour and underline, node paths, searches and the saving of which nodes are expanded.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>
#include <kxlib/ordcltn.h>
#include <kxlib/treectrlex.h>

#include <kxframe/imagelist.h>
#include <kxframe/map.h>
#include <kxframe/menu.h>

namespace KXLib300 {

// Owner messages: wParam is the control id, lParam the item. Sent ones return the owner's answer; non-zero forbids
// an expansion, collapse or selection change, cancels a label edit that is starting, or accepts an edited label.
inline constexpr UINT KXTN_ITEMEXPANDING = 0x520;  ///< sent
inline constexpr UINT KXTN_ITEMCOLLAPSING = 0x521; ///< sent
inline constexpr UINT KXTN_ITEMEXPANDED = 0x522;   ///< posted
inline constexpr UINT KXTN_ITEMCOLLAPSED = 0x523;  ///< posted
inline constexpr UINT KXTN_SELCHANGING = 0x524;    ///< sent, with the new item
// KXTN_SELCHANGED (0x525, posted, with the new item) comes with the multi-select tree.
inline constexpr UINT KXTN_RCLICK = 0x526;         ///< sent, with the item under the cursor or null
inline constexpr UINT KXTN_DBLCLK = 0x527;         ///< sent
inline constexpr UINT KXTN_BEGINDRAG = 0x528;      ///< sent
inline constexpr UINT KXTN_BEGINLABELEDIT = 0x529; ///< sent
inline constexpr UINT KXTN_CONTEXTMENU = 0x52A;    ///< sent, with the first selected item
inline constexpr UINT KXTN_ENDLABELEDIT = 0x530;   ///< sent

/// Node images are state images (bits 12 to 15 of the item state, 0 meaning none, so index 0 of the image list is a
/// blank dummy) unless enhanced drag is on; then they are normal images, which the tree needs for drag images.
/// Owner messages go to the owner window, else the parent, and only while the notification switch is on.
class KXLIB_API KXTreeCtrl : public CTreeCtrlEx
{
public:
    /// What an item with its own appearance keeps. A colour of kDefaultColor paints in the window text colour.
    struct CTreeColorFont
    {
        static constexpr COLORREF kDefaultColor = 0xFFFFFFFF;
        COLORREF color = kDefaultColor;
        BYTE underline = 0;
        BYTE dottedUnderline = 0;
    };

    KXTreeCtrl();

    BOOL Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, short multiSelect);
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, short multiSelect);
    void enableMultiSelect();
    short canMultiSelect() const { return m_multiSelect; }
    void setCanAcceptFocus(short on) { m_canAcceptFocus = on; }
    void setCanChangeSelection(short on) { m_canChangeSelection = on; }
    void setNotificationEnabled(short on) { m_notify = on; }
    /// Only while the image list holds no image.
    void enableEnhancedDrag();
    /// The caller owns the list. Requires enhanced drag.
    CImageList* createDragImage(HTREEITEM item);
    short canSortChildren() const { return TRUE; }
    short canSetNodeSorted() const { return FALSE; }
    /// Not supported: FALSE.
    short setNodeSorted(HTREEITEM item, short sorted);
    /// Alphabetically, the direct children only.
    short sortChildren(HTREEITEM item);

    /// Null parent: the top level; null `insertAfter`: the end. An image index of -1 sets none; `hasChildren` shows an
    /// expand button before any child exists; a `data` of 0 leaves the item parameter unset. Null on failure.
    HTREEITEM addNode(const wchar_t* label, HTREEITEM parent, HTREEITEM insertAfter, int imageIndex, short hasChildren,
                      DWORD data);
    HTREEITEM addRoot(const CString& label, int imageIndex = -1, int hasChildren = 0, UINT data = 0);
    HTREEITEM addChild(HTREEITEM parent, const CString& label, int imageIndex = -1, int hasChildren = 0, UINT data = 0);
    void setNodeChildStatus(HTREEITEM item, WORD count);
    short removeNode(HTREEITEM item);
    /// Raises no owner message.
    void removeAllNodes();

    DWORD getNodeCount() const { return GetCount(); }
    HTREEITEM getRoot() const { return GetRootItem(); }
    HTREEITEM getParent(HTREEITEM item) const { return GetParentItem(item); }
    HTREEITEM getChild(HTREEITEM item) const { return GetChildItem(item); }
    HTREEITEM getNextSibling(HTREEITEM item) const { return GetNextSiblingItem(item); }
    HTREEITEM getPrevSibling(HTREEITEM item) const { return GetPrevSiblingItem(item); }
    HTREEITEM getSelectedNode() const { return GetSelectedItem(); }
    KXString getLabel(HTREEITEM item) const { return KXString(GetItemText(item)); }
    void setLabel(HTREEITEM item, const KXString& label) { SetItemText(item, label); }
    ULONG_PTR getData(HTREEITEM item) const;
    void setData(HTREEITEM item, UINT data) { SetItemData(item, data); }
    short getNodeRect(HTREEITEM item, RECT* rect, short textOnly) const;
    short isNodeVisible(HTREEITEM item) const;
    void ensureVisible(HTREEITEM item) { EnsureVisible(item); }
    short isExpanded(HTREEITEM item) const;
    void expandNode(HTREEITEM item, short expand) { Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE); }
    /// A child exists.
    short hasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    /// The children count promises children that do not exist yet.
    short childNodeNotAdded(HTREEITEM item) const;
    WORD getNChildren(HTREEITEM item) const;
    short isSelected(HTREEITEM item) const { return IsItemHighlighted(item) ? 1 : 0; }

    UINT getSelectedCount() const { return GetSelectedCount(); }
    HTREEITEM getFirstSelectedNode() const { return GetFirstSelectedItem(); }
    HTREEITEM getLastSelectedNode() const { return GetLastSelectedItem(); }
    HTREEITEM getNextSelectedNode(HTREEITEM item) const { return GetNextSelectedItem(item); }
    HTREEITEM getPrevSelectedNode(HTREEITEM item) const { return GetPrevSelectedItem(item); }
    /// Appends the selected items in visible order; how many.
    int getSelectedNodes(KXPtrArray& nodes) const;
    /// With `select` 0 the item counts as null; null clears the selection and the caret.
    void setSelect(HTREEITEM item, short select);
    /// The next sibling, else the first child of the parent's next sibling.
    void setSelectNext(HTREEITEM item);

    /// The index of the added image; -1 on failure. White is transparent.
    int addBitmap(CBitmap& bitmap);
    BOOL SetStateImageList(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL SetStateImage(HTREEITEM item, short index);
    int getImageIndex(HTREEITEM item) const;
    void setImageIndex(HTREEITEM item, int index);

    void setItemBold(HTREEITEM item, short bold) { SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD); }
    short getItemBold(HTREEITEM item) const { return (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) ? 1 : 0; }
    void setItemColor(HTREEITEM item, COLORREF color);
    /// Underline and dotted underline exclude each other.
    void setItemUnderline(HTREEITEM item, short on);
    void setItemDottedUnderline(HTREEITEM item, short on);

    // The whole tree. A node's index is its place in a pre-order walk of every node, collapsed ones included, from 0
    // at the first root. Its path is its label, then "." and each ancestor's label up to the root:
    // Sales.Regions.Report.
    int getIndex(HTREEITEM node) const;
    /// Null for -1 or an index past the end.
    HTREEITEM getNodeByIndex(int index) const;
    KXString getNodePath(HTREEITEM node) const;
    /// Exact labels; one that contains "." cannot be found.
    HTREEITEM getNodeByPath(const KXString& path) const;
    /// The paths of the expanded nodes, each once.
    void getExpandState(KXStringArray& paths) const;
    /// Expands the listed nodes and collapses the others, lazily filled ones too; an empty list changes nothing.
    void setExpandState(const KXStringArray& paths);
    /// Among the direct children of `parent` (TVI_ROOT for the top level), whole and ignoring case in `lcid`.
    HTREEITEM searchChildNode(const KXString& name, DWORD lcid, HTREEITEM parent, short mustHaveChildren);
    /// Pre-order. With `partial` the label need only contain the name; with `loadChildren` lazy nodes are filled first.
    HTREEITEM searchTree(const KXString& name, short partial, short loadChildren);
    /// The start node, its subtree, then what follows it; never what comes before.
    HTREEITEM searchTreeFromNode(const KXString& name, HTREEITEM start, short partial, short loadChildren);
    HTREEITEM searchSubTree(const KXString& name, HTREEITEM node, short partial, short loadChildren);
    /// Expands (or collapses) the item; when recursive, every descendant with children is then expanded.
    void showChildren(HTREEITEM item, int recursive, int expand);

    BOOL PreTranslateMessage(MSG* message) override;

    // Steps for a host to override; the defaults talk to the owner.
    /// Always writes the hit flags.
    virtual HTREEITEM hitTest(CPoint point, DWORD* flags);
    virtual short onItemExpanding(HTREEITEM item, short expanding);
    virtual void onItemExpanded(HTREEITEM item, short expanded);
    virtual short onSelChanging(HTREEITEM oldItem, HTREEITEM newItem);
    virtual void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem);
    virtual short onLabelEditing(HTREEITEM item);
    virtual short onLabelEdited(HTREEITEM item, KXString newText);
    virtual void onClick(HTREEITEM item, UINT hitFlags);
    virtual void onRClick(HTREEITEM item);
    virtual void onDblClick(HTREEITEM item);
    virtual void onBeginDrag(HTREEITEM item);
    virtual void showCannotChangeSel();

protected:
    /// Runs the command-update handlers of this control's class for each command of the popup; submenus and
    /// commands without a handler are left as they are.
    virtual void updateMenu(CMenu* menu);

    BOOL DeleteAllItems() override;
    BOOL DeleteItem(HTREEITEM item) override;
    void PreSubclassWindow() override;

    LRESULT sendNotification(UINT message, HTREEITEM item);
    void postNotification(UINT message, HTREEITEM item);

    short getIndex(HTREEITEM node, HTREEITEM target, int& count) const;
    HTREEITEM getNodeByIndex(HTREEITEM node, int index, int& count) const;
    short checkNodeNameHelper(const KXString& name, HTREEITEM node, short partial) const;
    HTREEITEM checkChildrenHelper(const KXString& name, HTREEITEM node, short partial, short loadChildren);
    void getExpandStateHelper(HTREEITEM node, KXStringArray& paths) const;
    void setExpandStateHelper(HTREEITEM node, const KXStringArray& paths);
    void paintItems(CDC& dc);

    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT keys, CPoint point);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    afx_msg BOOL OnItemExpanding(NMHDR* header, LRESULT* result);
    afx_msg void OnItemExpanded(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnSelChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
    afx_msg void OnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnRClick(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClick(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnLabelEditing(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnLabelEdited(NMHDR* header, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* clicked, CPoint onScreen);
    DECLARE_MESSAGE_MAP()

    short m_notify = 1;
    short m_canAcceptFocus = 1;
    short m_multiSelect = 0;
    short m_canChangeSelection = 1;
    short m_enhancedDrag = 0;
    CImageList imageList;
    CImageList m_stateImages;
    COLORREF m_maskColor = RGB(255, 255, 255);
    CMap<HTREEITEM, HTREEITEM, CTreeColorFont, const CTreeColorFont&> m_colors;

private:
    CTreeColorFont& colorEntry(HTREEITEM item);
    void forgetColors(HTREEITEM item);
    /// Whether the user's message would move the selection.
    static bool movesSelection(const MSG& message);
    bool knowsItem(HTREEITEM item) const;
};

} // namespace KXLib300
