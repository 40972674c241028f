// The undo and redo drop-down.
#include <kxlib/ids/sheets.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxundoredo.h>

#include <kxframe/dc.h>

#include <algorithm>
#include <memory>

namespace KXLib300 {

namespace {

/// The framework's Undo and Redo commands.
constexpr UINT kUndoCommand = 57643;
constexpr UINT kRedoCommand = 57644;
/// The count that the captions are measured with: any two-digit count fits.
constexpr long kWidestCount = 99;

KXString loadedMessage(UINT id, long count)
{
    const std::unique_ptr<wchar_t[]> filled(LoadMessage(id, count));
    return filled ? KXString(filled.get()) : KXString();
}

KXString loadedMessage(UINT id)
{
    const std::unique_ptr<wchar_t[]> filled(LoadMessage(id));
    return filled ? KXString(filled.get()) : KXString();
}

} // namespace

// ---- the lists ----

IMPLEMENT_DYNAMIC(KXListbox, CListBox)

// clang-format off
BEGIN_MESSAGE_MAP(KXListbox, CListBox)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(KXUndoRedoListbox, KXListbox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

void KXUndoRedoListbox::beginTracking()
{
    SetCapture();
    m_ignoreNextRelease = 1;
}

void KXUndoRedoListbox::notifyOwner(bool wait)
{
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE);
    const LPARAM from = reinterpret_cast<LPARAM>(m_hWnd);
    if (wait)
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, command, from);
    else
        ::PostMessageW(::GetParent(m_hWnd), WM_COMMAND, command, from);
}

void KXUndoRedoListbox::selectTopTo(int item, bool aboveList)
{
    const int count = GetSelCount();
    if (count > 0 && item < count - 1)
        SendMessage(LB_SELITEMRANGEEX, count - 1, item);
    if (item > 0) {
        SendMessage(LB_SELITEMRANGEEX, 0, item);
        return;
    }
    if (GetSelCount() == 1)
        SendMessage(LB_SETSEL, FALSE, 0);
    if (!aboveList)
        SendMessage(LB_SETSEL, TRUE, 0);
}

void KXUndoRedoListbox::OnMouseMove(UINT, CPoint point)
{
    const bool aboveList = point.y < 0;
    if (aboveList) {
        SendMessage(WM_VSCROLL, SB_LINEUP);
    } else {
        // The point stays in the list's coordinates: only the dialog's size matters, and the list lies near its
        // top left.
        CRect dialogArea;
        ::GetClientRect(::GetParent(m_hWnd), &dialogArea);
        if (!dialogArea.PtInRect(point)) {
            // LB_SELITEMRANGEEX(0, 0) would select item 0, so an empty selection is left alone.
            if (const int count = GetSelCount(); count > 0)
                SendMessage(LB_SELITEMRANGEEX, count, 0);
            notifyOwner(false);
            return;
        }
        CRect client;
        GetClientRect(&client);
        if (point.y >= client.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN);
    }
    BOOL outside = FALSE;
    const UINT item = ItemFromPoint(point, outside);
    // Above the list the nearest entry is the top one, which is what the pointer means there.
    if ((outside && !aboveList) || GetCount() == 0)
        return;
    m_lastItem = static_cast<int>(item);
    selectTopTo(m_lastItem, aboveList);
    notifyOwner(false);
}

void KXUndoRedoListbox::OnLButtonDown(UINT, CPoint)
{
    // A press never changes the selection; only the pointer's place does.
}

void KXUndoRedoListbox::OnLButtonUp(UINT, CPoint)
{
    if (m_ignoreNextRelease) {
        m_ignoreNextRelease = 0;
        return;
    }
    ReleaseCapture();
    // The dialog's count must be current before it ends, whatever notifications are still queued.
    notifyOwner(true);
    if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
        dialog->EndDialog(GetSelCount() > 0 ? IDOK : IDCANCEL);
}

// ---- the dialog ----

// clang-format off
BEGIN_MESSAGE_MAP(KXUndoRedoDlg, KXDialog)
    ON_LBN_SELCHANGE(IDC_UNDO_REDO_LIST, &KXUndoRedoDlg::OnSelchangeUndoredoList)
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()
// clang-format on

KXUndoRedoDlg::KXUndoRedoDlg(CPoint position, const KXStringArray& descriptions, UINT commandId, CWnd* parent)
    : KXDialog(IDD_UNDO_REDO, parent),
      m_descriptions(descriptions),
      m_x(position.x),
      m_y(position.y),
      m_commandId(commandId)
{}

KXUndoRedoDlg::~KXUndoRedoDlg() = default;

void KXUndoRedoDlg::DoDataExchange(CDataExchange* exchange)
{
    KXDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDCANCEL, m_actionButton);
    DDX_Control(exchange, IDC_UNDO_REDO_LIST, m_list);
}

BOOL KXUndoRedoDlg::OnInitDialog()
{
    KXDialog::OnInitDialog();
    int longest = 0;
    for (int index = 0; index < static_cast<int>(m_descriptions.size()); ++index) {
        m_list.AddString(m_descriptions[index]);
        if (m_descriptions[index].GetLength() > m_descriptions[longest].GetLength())
            longest = index;
    }
    m_list.beginTracking();
    if (m_commandId == kUndoCommand)
        m_oneActionText = loadedMessage(IDS_UNDO_ONE_ACTION);
    else if (m_commandId == kRedoCommand)
        m_oneActionText = loadedMessage(IDS_REDO_ONE_ACTION);
    setOptimumSizeAndPosition(longest);
    OnSelchangeUndoredoList();
    return TRUE;
}

KXString KXUndoRedoDlg::manyActionsText(long count) const
{
    if (m_commandId == kUndoCommand)
        return loadedMessage(IDS_UNDO_ACTIONS, count);
    if (m_commandId == kRedoCommand)
        return loadedMessage(IDS_REDO_ACTIONS, count);
    return KXString();
}

void KXUndoRedoDlg::setOptimumSizeAndPosition(int index)
{
    CClientDC dc(&m_list);
    // Measured in the list's own font, which a plain client context would not have.
    CFont* previous = dc.SelectObject(m_list.GetFont());
    int width = 0;
    if (index >= 0 && index < static_cast<int>(m_descriptions.size()))
        width = dc.GetTextExtent(m_descriptions[index]).cx;
    for (const UINT id : {IDS_UNDO_ACTIONS, IDS_REDO_ACTIONS}) {
        const std::unique_ptr<wchar_t[]> text(LoadMessage(id, kWidestCount));
        if (text)
            width = std::max<int>(width, dc.GetTextExtent(text.get()).cx);
    }
    if (previous)
        dc.SelectObject(previous);

    CRect list;
    m_list.GetWindowRect(&list);
    const int listScreenLeft = list.left;
    ScreenToClient(&list);
    list.right = list.left + width;
    m_list.MoveWindow(list, TRUE);

    CRect button;
    m_actionButton.GetWindowRect(&button);
    ScreenToClient(&button);
    button.right = list.right - 1;
    m_actionButton.MoveWindow(button, TRUE);

    CRect window;
    GetWindowRect(&window);
    MoveWindow(m_x, m_y, list.right + 2 * (listScreenLeft - window.left), window.Height(), TRUE);
}

void KXUndoRedoDlg::OnSelchangeUndoredoList()
{
    m_selectedCount = static_cast<short>(m_list.GetSelCount());
    KXString caption;
    if (m_selectedCount == 0) {
        if (m_cancelText.IsEmpty())
            m_cancelText.LoadString(IDS_SHEET_CANCEL);
        caption = m_cancelText;
    } else if (m_selectedCount == 1) {
        caption = m_oneActionText;
    } else {
        caption = manyActionsText(m_selectedCount);
    }
    m_actionButton.SetWindowText(caption);
}

void KXUndoRedoDlg::OnCancelMode()
{
    Default();
    ReleaseCapture();
    EndDialog(IDCANCEL);
}

} // namespace KXLib300
