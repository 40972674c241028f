// The standard and common controls: creation and the calls that take more than one message.
#include <kxframe/controls.h>

// Creates the standard and common controls as child windows and wraps the calls that need a
// structure, a buffer or an unpacked result. The Create methods lead to createChild; those for
// common controls pass through createCommon, which registers the window classes first. Owner-draw
// messages reflected to buttons, list boxes and combo boxes end in handlers that do nothing until
// a derived class overrides them.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CListBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_COMPAREITEM_REFLECT()
    ON_WM_DELETEITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_COMPAREITEM_REFLECT()
    ON_WM_DELETEITEM_REFLECT()
END_MESSAGE_MAP()
// clang-format on

namespace afx {

void initCommonControls()
{
    // The static initialiser runs once, even with several threads calling, so each creation can
    // call this freely.
    static const bool registered = [] {
        // A common control can be created only if its class is registered, so a new kind of
        // control here may need its flag added; the progress bar relies on ICC_PROGRESS_CLASS.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                            ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES |
                                                            ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
}

} // namespace afx

namespace {

BOOL createChild(CWnd& control, const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
                 CWnd* parent, UINT id)
{
    // The qualified call goes to CWnd's own Create without virtual dispatch. WS_CHILD is added
    // here, so callers need not pass it.
    return control.CWnd::Create(className, text, style | WS_CHILD, rect, parent, id);
}

BOOL createCommon(CWnd& control, const wchar_t* className, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    afx::initCommonControls();
    return createChild(control, className, nullptr, style, rect, parent, id);
}

/// Reads a text whose length the control tells first.
template <class Length, class Read>
CString readText(Length length, Read read)
{
    const int size = length();
    // The controls answer a bad index with -1, which becomes an empty string rather than a huge
    // buffer size.
    if (size < 0)
        return {};
    // The reported length leaves out the terminator: a text of 5 characters needs 6.
    std::wstring buffer(static_cast<size_t>(size) + 1, L'\0');
    read(buffer.data());
    // Building from the pointer stops at the first null, so an overestimated length leaves no
    // trailing nulls in the result.
    return CString(buffer.c_str());
}

} // namespace

BOOL CStatic::Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createChild(*this, L"STATIC", text, style, rect, parent, id);
}

BOOL CButton::Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createChild(*this, L"BUTTON", text, style, rect, parent, id);
}

// Reached through message reflection; CBitmapButton supplies a drawing of its own.
void CButton::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createChild(*this, L"EDIT", nullptr, style, rect, parent, id);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createChild(*this, L"LISTBOX", nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    // The inner GetText is the overload that fills a buffer, so this does not call itself.
    text = readText([&] { return GetTextLen(index); }, [&](wchar_t* buffer) { GetText(index, buffer); });
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    // The answer packs two values: the nearest item in the low word and a flag in the high word.
    // For example, 0x00010003 means item 3 with the point outside the client area.
    const auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    outside = HIWORD(answer) != 0;
    return LOWORD(answer);
}

void CListBox::DrawItem(DRAWITEMSTRUCT*) {}
void CListBox::MeasureItem(MEASUREITEMSTRUCT*) {}
int CListBox::CompareItem(COMPAREITEMSTRUCT*)
{
    // Zero means equal, so a sorted owner-drawn list without strings gets no order until this is
    // overridden.
    return 0;
}
void CListBox::DeleteItem(DELETEITEMSTRUCT*) {}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createChild(*this, L"COMBOBOX", nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    text = readText([&] { return GetLBTextLen(index); }, [&](wchar_t* buffer) { GetLBText(index, buffer); });
}

BOOL CComboBox::GetComboBoxInfo(COMBOBOXINFO* info) const
{
    // The API rejects the structure unless its size is filled in, so the caller need not set it.
    info->cbSize = sizeof(*info);
    return ::GetComboBoxInfo(m_hWnd, info);
}

void CComboBox::DrawItem(DRAWITEMSTRUCT*) {}
void CComboBox::MeasureItem(MEASUREITEMSTRUCT*) {}
int CComboBox::CompareItem(COMPAREITEMSTRUCT*)
{
    return 0;
}
void CComboBox::DeleteItem(DELETEITEMSTRUCT*) {}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createCommon(*this, WC_TABCONTROLW, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, const wchar_t* text)
{
    TCITEMW item{};
    // Only the text is marked valid, so the tab gets no image or item data.
    item.mask = TCIF_TEXT;
    // The structure is shared with calls that write text, hence the non-const pointer; inserting
    // only reads it.
    item.pszText = const_cast<wchar_t*>(text);
    return InsertItem(index, &item);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return createCommon(*this, PROGRESS_CLASSW, style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range{};
    // Both limits come back through the structure; the returned value would carry only one of
    // them.
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

void CRichEditCtrl::SetSel(long start, long end)
{
    // The range form is used, in which 0 and -1 select the whole text.
    CHARRANGE range{start, end};
    SetSel(range);
}
