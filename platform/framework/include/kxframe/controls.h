// Wrappers of the standard and common controls. Each call is the control's own message, sent to its window; the
// wrappers keep no state of their own. Create adds WS_CHILD, so a control is always a child of its parent.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/string.h>
#include <kxframe/window.h>

#include <commctrl.h>

class CImageList;

namespace afx {
/// Registers the common control classes once per process; every wrapper of a common control calls it first.
KXFRAME_API void initCommonControls();
} // namespace afx

/// A static text, picture or frame.
class KXFRAME_API CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

public:
    using CWnd::Create;
    // Several statics can share the default id, so one that has to be looked up by its id needs
    // one of its own.
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    // Returns the icon that was shown before, or null. The control does not take over the new one:
    // the caller keeps it alive while it is shown and destroys it afterwards.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, (WPARAM)icon)); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    // Returns the bitmap that was shown before. The themed control may show its own copy of a
    // 32-bit bitmap with alpha, so the handle returned can differ from the one set earlier, and
    // that copy is then the caller's to delete.
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

/// A push button, check box, radio button or group box.
class KXFRAME_API CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)

public:
    using CWnd::Create;
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Combines the check state with the pushed and focus bits, so test it with a mask. A checked
    // box with the focus gives BST_CHECKED | BST_FOCUS, which is 9, where GetCheck gives 1.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes the pressed look alone; the parent gets no click notification.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    // Does not clear the other radio buttons of the group and sends the parent no click, so the
    // caller has to do both where they matter.
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
    // The button's own styles lie in the low word and the window styles in the high one:
    // 0x50000003 gives 3, BS_AUTOCHECKBOX. Flags such as BS_LEFTTEXT stay in the result, so mask
    // with BS_TYPEMASK before comparing kinds.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap));
    }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon)); }

    /// Draws an owner-drawn button; the default draws nothing.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    DECLARE_MESSAGE_MAP()
};

/// An edit control.
class KXFRAME_API CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // `end` is the position after the last selected character, so characters 2 to 4 give 2 and 5.
    // The positions arrive as full 32-bit values, which suits long texts.
    void GetSel(int& start, int& end) const { SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end); }
    // Packs the start into the low word and the end into the high one: 2 and 5 give 0x00050002. A
    // position above 65535 does not fit and makes the result -1; use the other overload for long
    // texts.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        SendMessage(EM_SETSEL, start, end);
        // EM_SETSEL leaves the view where it was, so without this step the new selection could lie
        // out of sight.
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // Without a selection the text goes in at the caret. With `canUndo` FALSE, Undo cannot take
    // the replacement back.
    void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    // Deletes the selection, not the whole text, and leaves the clipboard alone; Cut is the one
    // that also copies.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    // An undo can itself be undone, so a second call brings the change back unless EmptyUndoBuffer
    // is called in between.
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Limits what the user can enter. Text already in the control, or set by the program, is not
    // cut to the limit.
    void SetLimitText(UINT limit) { SendMessage(EM_SETLIMITTEXT, limit); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // -1 means the line with the caret. The result is the position of the line's first character,
    // or -1 when there is no such line.
    int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, line)); }
    int LineLength(int index = -1) const { return static_cast<int>(SendMessage(EM_LINELENGTH, index)); }
    int LineFromChar(int index = -1) const { return static_cast<int>(SendMessage(EM_LINEFROMCHAR, index)); }
    void SetPasswordChar(wchar_t ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    void SetMargins(UINT left, UINT right)
    {
        // Both flags are set, so both margins change together; to alter one, pass the present
        // width of the other. Margins of 4 and 8 travel as 0x00080004.
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
    }
    void GetRect(RECT* rect) const { SendMessage(EM_GETRECT, 0, (LPARAM)rect); }
    CPoint PosFromChar(UINT index) const
    {
        const auto place = static_cast<DWORD>(SendMessage(EM_POSFROMCHAR, index));
        // The words are signed, because a character scrolled out to the left or above has negative
        // coordinates: 0xFFF6 means -10. Without the cast to short it would become 65526.
        return CPoint(static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place)));
    }
    int CharFromPos(CPoint point) const
    {
        return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
    }
};

/// A list box. Item data is pointer-sized, as the control keeps it.
class KXFRAME_API CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // Returns the index at which the text landed, which in a sorted box need not be the last, or a
    // negative error code. An owner-drawn box without LBS_HASSTRINGS keeps the pointer itself as
    // the item's data.
    int AddString(const wchar_t* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, (LPARAM)text)); }
    // An index of -1 appends. The text goes where it is told even in a box with LBS_SORT, so the
    // order can be lost.
    int InsertString(int index, const wchar_t* text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, index, (LPARAM)text));
    }
    // Returns how many items are left, not an index. The later items move up by one, so delete
    // several from the highest index down.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The control cannot see the buffer's size; it must hold GetTextLen(index) + 1 characters.
    int GetText(int index, wchar_t* buffer) const
    {
        return static_cast<int>(SendMessage(LB_GETTEXT, index, (LPARAM)buffer));
    }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, index)); }
    // Matches the beginning of an item regardless of case; FindStringExact compares the whole
    // text. The search starts after `after` and wraps round to the top, and -1 searches from the
    // first item.
    int FindString(int after, const wchar_t* text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRING, after, (LPARAM)text));
    }
    int FindStringExact(int after, const wchar_t* text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, after, (LPARAM)text));
    }
    int SelectString(int after, const wchar_t* text)
    {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, after, (LPARAM)text));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection and is answered with LB_ERR although nothing failed. This is for
    // single-selection boxes; the others use SetSel.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, index)); }
    // The message takes the state first and the index second, the reverse of this method. It
    // serves multiple-selection boxes, where an index of -1 applies to the whole list.
    int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // Returns how many indexes were written, at most `capacity`; GetSelCount tells how large the
    // array should be. A single-selection box answers LB_ERR.
    int GetSelItems(int capacity, int* items) const
    {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, capacity, (LPARAM)items));
    }
    int SelItemRange(BOOL select, int first, int last)
    {
        // The message has no flag: an ascending pair selects and a descending one deselects.
        // Selecting 2 to 5 sends 2, 5; deselecting the same items sends 5, 2. `first` must
        // therefore be the lower index.
        return static_cast<int>(SendMessage(LB_SELITEMRANGEEX, select ? first : last, select ? last : first));
    }
    int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
    // TRUE is content when the item is partly visible, while FALSE scrolls until it is wholly
    // visible.
    int SetCaretIndex(int index, BOOL scroll = TRUE)
    {
        return static_cast<int>(SendMessage(LB_SETCARETINDEX, index, scroll));
    }
    int GetAnchorIndex() const { return static_cast<int>(SendMessage(LB_GETANCHORINDEX)); }
    void SetAnchorIndex(int index) { SendMessage(LB_SETANCHORINDEX, index); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, index)); }
    // A failure gives -1, which cannot be told from a stored value of -1.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, index, (LPARAM)data));
    }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // The box stores the bare pointer and does not free what it points to; that is up to the
    // caller, for example in DeleteItem.
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetItemRect(int index, RECT* rect) const
    {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, index, (LPARAM)rect));
    }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, index)); }
    // A box with LBS_OWNERDRAWVARIABLE has a height for each item; otherwise the index must be 0
    // and the height applies to the whole list.
    int SetItemHeight(int index, UINT height)
    {
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, index, MAKELPARAM(height, 0)));
    }
    /// The item nearest to a client point; `outside` is set when the point lies outside every item.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;
    // The box does not measure its texts. With WS_HSCROLL, the scroll bar appears once this width
    // in pixels exceeds the client area, so the caller has to supply the widest item's width.
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, extent); }
    int GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }

    // Owner drawing, reflected from the parent; the defaults do nothing and compare equal.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item);
    // Asked for by a sorted owner-drawn box that keeps no strings. Override it there with a
    // negative, zero or positive answer, as a result of equal gives no useful order.
    virtual int CompareItem(COMPAREITEMSTRUCT* items);
    virtual void DeleteItem(DELETEITEMSTRUCT* item);

protected:
    DECLARE_MESSAGE_MAP()
};

/// A combo box.
class KXFRAME_API CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int AddString(const wchar_t* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, (LPARAM)text)); }
    int InsertString(int index, const wchar_t* text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, index, (LPARAM)text));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // The buffer must hold GetLBTextLen(index) + 1 characters, since its size is not passed on.
    int GetLBText(int index, wchar_t* buffer) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, index, (LPARAM)buffer));
    }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index)); }
    int FindString(int after, const wchar_t* text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRING, after, (LPARAM)text));
    }
    int FindStringExact(int after, const wchar_t* text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, after, (LPARAM)text));
    }
    int SelectString(int after, const wchar_t* text)
    {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, after, (LPARAM)text));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Also puts the item's text into the edit field; -1 clears both. The parent gets no
    // CBN_SELCHANGE, so the caller must do whatever its handler would have done.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // Both positions share one LPARAM as 16-bit words. 0 and -1 become 0xFFFF0000, which selects
    // the whole text.
    BOOL SetEditSel(int start, int end)
    {
        return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
    }
    BOOL LimitText(int limit) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, limit)); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, index, (LPARAM)data));
    }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, index)); }
    // An index of -1 sets the height of the selection field instead of that of the list items.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, index, height)); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    // The rectangle is in screen coordinates, so convert it before using it with client ones.
    void GetDroppedControlRect(RECT* rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)rect); }
    int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
    // This is a minimum: the list does not become narrower than the combo box itself.
    int SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, index)); }
    BOOL GetComboBoxInfo(COMBOBOXINFO* info) const;
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }

    // Owner drawing, reflected from the parent; the defaults do nothing and compare equal.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // The selection field is measured apart from the list, with an itemID of -1, so do not use the
    // id as an index unchecked.
    virtual void MeasureItem(MEASUREITEMSTRUCT* item);
    virtual int CompareItem(COMPAREITEMSTRUCT* items);
    virtual void DeleteItem(DELETEITEMSTRUCT* item);

protected:
    DECLARE_MESSAGE_MAP()
};

/// A tab control.
class KXFRAME_API CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    // The caller sets `mask` to choose the fields. For TCIF_TEXT it also supplies pszText and
    // cchTextMax, and reads the text through pszText afterwards, because the control may point it
    // at another buffer.
    BOOL GetItem(int index, TCITEMW* item) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMW, index, (LPARAM)item));
    }
    BOOL SetItem(int index, TCITEMW* item) { return static_cast<BOOL>(SendMessage(TCM_SETITEMW, index, (LPARAM)item)); }
    LONG InsertItem(int index, TCITEMW* item)
    {
        return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, index, (LPARAM)item));
    }
    LONG InsertItem(int index, const wchar_t* text);
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    BOOL GetItemRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, index, (LPARAM)rect));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the tab selected before, or -1. No TCN_SELCHANGE is sent, so the caller must switch
    // the page itself.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
    int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
    // With TCS_BUTTONS this moves the focus alone. Without it the tab is selected too, and unlike
    // SetCurSel the parent receives the change notifications.
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, index); }
    int GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }
    /// Turns a window rectangle into the display area (`larger` FALSE) or back.
    void AdjustRect(BOOL larger, RECT* rect) { SendMessage(TCM_ADJUSTRECT, larger, (LPARAM)rect); }
    // Returns the old size. The width counts for tabs with TCS_FIXEDWIDTH; others take theirs from
    // their content.
    CSize SetItemSize(CSize size)
    {
        const auto old = static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
        return CSize(LOWORD(old), HIWORD(old));
    }
    void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    // Returns the previous list. The control does not destroy its image list, so the caller keeps
    // it alive and frees it later.
    HIMAGELIST SetImageList(HIMAGELIST images)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)images));
    }
    // Fill in `info->pt` in client coordinates. The result is the tab's index, or -1 when the
    // point is on none, and `info->flags` tells which part was hit.
    int HitTest(TCHITTESTINFO* info) const { return static_cast<int>(SendMessage(TCM_HITTEST, 0, (LPARAM)info)); }
    HWND GetToolTips() const { return reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS)); }
};

/// A progress bar.
class KXFRAME_API CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The limits travel as 16-bit words; a range such as 0 to 100000 needs SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // Returns the position before the change, as OffsetPos and StepIt do too.
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
    int OffsetPos(int offset) { return static_cast<int>(SendMessage(PBM_DELTAPOS, offset)); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
    // Moves on by the amount from SetStep. Past the upper limit the bar starts again from the
    // lower one, so it suits work of unknown length but not an exact total.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    // A themed bar ignores the colour; it shows in the classic style.
    COLORREF SetBarColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, colour)); }
    COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, colour)); }
};

/// A tooltip control. Its tools belong to windows of its own thread; a text of LPSTR_TEXTCALLBACKW is asked for with
/// TTN_NEEDTEXT, which the tooltip sends to the tool's window.
class KXFRAME_API CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    /// A popup owned by `parent`, with TTS_ALWAYSTIP added to `style`.
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = 0);

    /// Adds a tool over `rect` of `window` (the whole client area when null), or over the window itself when `id` is 0.
    BOOL AddTool(CWnd* window, const wchar_t* text = LPSTR_TEXTCALLBACKW, const RECT* rect = nullptr, UINT_PTR id = 0);
    // A tool is known by its window and id together, so pass the same pair that was given to
    // AddTool.
    void DelTool(CWnd* window, UINT_PTR id = 0);
    void UpdateTipText(const wchar_t* text, CWnd* window, UINT_PTR id = 0);
    void GetText(CString& text, CWnd* window, UINT_PTR id = 0) const;
    // `info` needs its cbSize, and its hwnd and uId must name a tool that has been added.
    void SetToolInfo(TTTOOLINFOW* info) { SendMessage(TTM_SETTOOLINFOW, 0, (LPARAM)info); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    // The tooltip learns of mouse movement through these messages. A tool without TTF_SUBCLASS
    // shows no tip unless its window's mouse messages are passed on here.
    void RelayEvent(MSG* message) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)message); }
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }
    void SetDelayTime(DWORD kind, int milliseconds)
    {
        // The delay is a signed 16-bit word, so 32767 milliseconds is the longest that arrives
        // intact.
        SendMessage(TTM_SETDELAYTIME, kind, MAKELPARAM(milliseconds, 0));
    }
    int GetDelayTime(DWORD kind) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, kind)); }
    // Setting a width also makes the tip break its text into lines; -1 goes back to a single line
    // of free width.
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    void SetMargin(const RECT* rect) { SendMessage(TTM_SETMARGIN, 0, (LPARAM)rect); }
    /// Shows or hides a tracking tool. Its answer says nothing (Wine answers 0 on success), so there is none.
    void TrackActivate(BOOL activate, TTTOOLINFOW* info) { SendMessage(TTM_TRACKACTIVATE, activate, (LPARAM)info); }
    // The point is in screen coordinates and moves a tip that TrackActivate has shown.
    void TrackPosition(int x, int y) { SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(x, y)); }
    void FillInToolInfo(TTTOOLINFOW& info, CWnd* window, UINT_PTR id) const;
};

/// A tree view. Item data is pointer-sized, as the control keeps it.
class KXFRAME_API CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(TVINSERTSTRUCTW* insert)
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, (LPARAM)insert));
    }
    HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const wchar_t* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM after);
    // The item's children go with it, so handles kept to them are no longer valid afterwards.
    BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, (LPARAM)item)); }
    // TVI_ROOT stands for the invisible parent of the top-level items, and deleting it empties the
    // tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    // Tells how many items fit into the window, not how many there are to show.
    UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }

    // The relatives below are this one message with different codes, and null means that there is
    // none. To walk the children, start with GetChildItem and repeat GetNextSiblingItem until it
    // gives null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, (LPARAM)item));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Visible here means not hidden under a collapsed parent; the item may still be scrolled out
    // of the window.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    BOOL ItemHasChildren(HTREEITEM item) const;

    // The code decides the effect: TVGN_CARET changes the selection, which a TVN_SELCHANGING
    // handler may refuse, TVGN_DROPHILITE merely draws the item as a drop target, and
    // TVGN_FIRSTVISIBLE scrolls. A null item removes the selection or the highlight.
    BOOL Select(HTREEITEM item, UINT code)
    {
        return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, (LPARAM)item));
    }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    // TVN_ITEMEXPANDING is not sent again for an item already expanded once, so children filled in
    // by that handler are asked for a single time. TVE_COLLAPSE with TVE_COLLAPSERESET removes the
    // children and resets this.
    BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, (LPARAM)item)); }
    // Expands the parents where needed. FALSE is not a failure: it also comes back when parents
    // were expanded or nothing had to scroll.
    BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item)); }

    // The caller sets `hItem` and `mask`, and for TVIF_TEXT a buffer and its size as well.
    BOOL GetItem(TVITEMW* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, (LPARAM)item)); }
    BOOL SetItem(TVITEMW* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, (LPARAM)item)); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const wchar_t* text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    // The state image's index lies in bits 12 to 15: with TVIS_STATEIMAGEMASK, a ticked check box
    // gives 0x2000, image 2.
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, (WPARAM)item, mask));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    /// With `textOnly` the rectangle of the label, else of the whole line.
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    // Takes `info->pt` in client coordinates. A hit beside the label can still name the item, so
    // look at `info->flags` when the exact part matters.
    HTREEITEM HitTest(TVHITTESTINFO* info) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, (LPARAM)info));
    }

    // The tree must have the focus and the style TVS_EDITLABELS. The edit control lives as long as
    // the editing does, so do not keep the pointer.
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    // TRUE drops the user's text. With FALSE the TVN_ENDLABELEDIT handler still decides whether it
    // is taken over.
    BOOL EndEditLabelNow(BOOL cancel) { return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, cancel)); }
    // `kind` is TVSIL_NORMAL or TVSIL_STATE. The previous list comes back, and the tree destroys
    // neither of them.
    HIMAGELIST SetImageList(HIMAGELIST images, int kind)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, kind, (LPARAM)images));
    }
    HIMAGELIST GetImageList(int kind) const
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, kind));
    }
    // Makes a new image list, which the caller must destroy. The tree needs an image list of its
    // own for this.
    HIMAGELIST CreateDragImage(HTREEITEM item)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, (LPARAM)item));
    }
    UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    int GetItemHeight() const { return static_cast<int>(SendMessage(TVM_GETITEMHEIGHT)); }
    // Returns the old height; -1 restores the default. An odd height is rounded down to an even
    // one unless the tree has TVS_NONEVENHEIGHT.
    int SetItemHeight(int height) { return static_cast<int>(SendMessage(TVM_SETITEMHEIGHT, height)); }
    COLORREF SetTextColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, colour)); }
    COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, colour)); }
    // Sorts the direct children by their text; deeper levels keep their order and need calls of
    // their own.
    BOOL SortChildren(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)item)); }
    // The callback receives the items' data, not their handles, so that data must be enough to
    // compare them.
    BOOL SortChildrenCB(TVSORTCB* sort) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)sort)); }
    HWND GetToolTips() const { return reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS)); }
};

/// A rich-edit control of version 2, whose library is loaded on the first Create.
class KXFRAME_API CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&range); }
    // 0 and -1 select the whole text. The positions are 32-bit, unlike the packed forms of a plain
    // edit control.
    void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&range); }
    void SetSel(long start, long end);
    void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)text); }
    // Counts a paragraph end as two characters, while selection positions count it as one. Two
    // one-letter paragraphs give length 4, but the second letter ends at position 3, so do not use
    // the length as a position.
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    // The control sends no EN_CHANGE or EN_SELCHANGE until the mask asks for it. The old mask
    // comes back, so a caller can mute the control during its own changes and restore the mask
    // afterwards.
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }
    // Until this is called, the user can enter no more than 32767 characters.
    void LimitText(long limit) { SendMessage(EM_EXLIMITTEXT, 0, limit); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    // With `systemColour` TRUE the window background colour is used and `colour` is ignored.
    COLORREF SetBackgroundColor(BOOL systemColour, COLORREF colour)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, systemColour, colour));
    }
    // Calls the stream's callback until it delivers no more bytes or reports an error, all before
    // returning, so `stream` may be a local variable. Check `stream.dwError` afterwards.
    // SFF_SELECTION in `format` replaces the selection instead of the whole text.
    long StreamIn(int format, EDITSTREAM& stream)
    {
        return static_cast<long>(SendMessage(EM_STREAMIN, format, (LPARAM)&stream));
    }
    // The callback may be handed the text in several pieces and must add each to the last. The
    // result is the number of characters written, and `stream.dwError` tells whether the callback
    // failed.
    long StreamOut(int format, EDITSTREAM& stream)
    {
        return static_cast<long>(SendMessage(EM_STREAMOUT, format, (LPARAM)&stream));
    }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    // Takes the richest clipboard format that the control accepts, so fonts and colours can come
    // along with the text.
    void Paste() { SendMessage(WM_PASTE); }
};
