// The question asked before a link that is no web or mail address is opened.
#include <kxlib/ids/dialogs.h>
#include <kxlib/kxhyperlinkapproval.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(KXHyperlinkApprovalDialog, CDialog)

// clang-format off
BEGIN_MESSAGE_MAP(KXHyperlinkApprovalDialog, CDialog)
    ON_COMMAND(IDYES, &KXHyperlinkApprovalDialog::OnYes)
    ON_COMMAND(IDABORT, &KXHyperlinkApprovalDialog::OnAbort)
    ON_COMMAND(IDNO, &KXHyperlinkApprovalDialog::OnNo)
END_MESSAGE_MAP()
// clang-format on

KXHyperlinkApprovalDialog::KXHyperlinkApprovalDialog(KXLib300::KXString target, CWnd* parent)
    : CDialog(IDD_HYPERLINK_APPROVAL, parent), m_target(std::move(target))
{}

KXHyperlinkApprovalDialog::~KXHyperlinkApprovalDialog() = default;

// Attaches the controls in both directions but writes the question only when loading, so a save
// leaves the text alone.
void KXHyperlinkApprovalDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_HYPERLINK_APPROVAL_TEXT, m_message);
    DDX_Control(exchange, IDC_HYPERLINK_APPROVAL_ICON, m_icon);
    if (exchange->m_bSaveAndValidate)
        return;
    KXLib300::KXString question;
    question.loadMessage(IDS_HYPERLINK_APPROVAL, m_target.GetString());
    m_message.SetWindowText(question);
    // A system icon loaded with a null instance is shared and must not be destroyed.
    m_icon.SetIcon(::LoadIconW(nullptr, IDI_QUESTION));
}

BOOL KXHyperlinkApprovalDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which puts the question into the control. The fitting
    // measures that text, so it has to come afterwards.
    const BOOL result = CDialog::OnInitDialog();
    fitTextToTarget();
    return result;
}

// Measures the question at the control's present width, then grows the text, moves the buttons and
// grows the dialog, all by the same amount.
void KXHyperlinkApprovalDialog::fitTextToTarget()
{
    // The user approves what is shown, so a long path or command must not lose its tail below the text's edge.
    CRect text;
    m_message.GetWindowRect(&text);
    ScreenToClient(&text);
    // The width is fixed and the height starts at 0; DT_CALCRECT with word breaking then extends
    // the bottom edge to the height needed, without drawing.
    CRect needed(0, 0, text.Width(), 0);
    {
        const CString shown = afx::windowText(m_message.m_hWnd);
        const HDC dc = ::GetDC(m_message.m_hWnd);
        // WM_GETFONT returns null for a control that uses the system font. In that case the DC
        // keeps its default font and there is nothing to restore.
        const auto font = reinterpret_cast<HFONT>(m_message.SendMessage(WM_GETFONT));
        const HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
        ::DrawTextW(dc, shown, shown.GetLength(), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        if (previous)
            ::SelectObject(dc, previous);
        ::ReleaseDC(m_message.m_hWnd, dc);
    }
    // No taller than the screen's work area allows.
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    CRect box;
    GetWindowRect(&box);
    const int room = (monitor.rcWork.bottom - monitor.rcWork.top) - box.Height();
    // With 180 needed, 60 present and a room of 740, extra is 120; with a room of 100 it would be
    // 100. Zero or less changes nothing, so the box never shrinks.
    const int extra = std::min(needed.Height() - text.Height(), room);
    if (extra <= 0)
        return;
    m_message.SetWindowPos(nullptr, 0, 0, text.Width(), text.Height() + extra,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const int button : {IDYES, IDABORT, IDNO}) {
        const HWND control = ::GetDlgItem(m_hWnd, button);
        CRect place;
        ::GetWindowRect(control, &place);
        // SetWindowPos takes a child's position in its parent's client coordinates, while
        // GetWindowRect gives screen coordinates.
        ScreenToClient(&place);
        ::SetWindowPos(control, nullptr, place.left, place.top + extra, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(nullptr, 0, 0, box.Width(), box.Height() + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The box grew downwards from a fixed top, so its lower edge may have left the screen; this
    // message has the system move it back into view.
    SendMessage(DM_REPOSITION);
}

void KXHyperlinkApprovalDialog::OnYes()
{
    // Each answer closes the dialog with its own id, which DoModal returns, so the caller can tell
    // the three apart.
    EndDialog(IDYES);
}

void KXHyperlinkApprovalDialog::OnAbort()
{
    EndDialog(IDABORT);
}

void KXHyperlinkApprovalDialog::OnNo()
{
    EndDialog(IDNO);
}
