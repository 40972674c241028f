// The system's message box with a check box: the box's window is taken over as it is created, and widened and
// lengthened for the check box once the system has laid it out.
#include <kxlib/kxmsgboxcheck.h>

#include <kxframe/app.h>
#include <kxframe/dc.h>

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(MessageBoxWithCheckBox, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_INITDIALOG, &MessageBoxWithCheckBox::OnInitDialog)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The system's dialog class, "#32770", which message boxes are made of.
constexpr ATOM kDialogClassAtom = 0x8002;
/// The message text of a message box.
constexpr int kMessageTextId = 0xFFFF;
constexpr UINT kCheckBoxId = 1;
constexpr int kCheckBoxLeft = 7;
/// The check box's square and the space before its label.
constexpr int kCheckBoxExtra = 14;
constexpr int kMostCheckBoxHeight = 13;
constexpr int kSpaceBelowCheckBox = 7;

/// Read once for the process, on the first showing.
struct Metrics
{
    int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    int edgeHeight = GetSystemMetrics(SM_CYEDGE);
    int edgeWidth = GetSystemMetrics(SM_CXEDGE);
};

const Metrics& metrics()
{
    static const Metrics read;
    return read;
}

/// Moves every button of the box right by `shift`, keeping their sizes and order.
void shiftButtons(HWND box, int shift)
{
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!afx::hasWindowClass(child, L"Button"))
            continue;
        CRect place;
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
        ::SetWindowPos(child, nullptr, place.left + shift, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

MessageBoxWithCheckBox::MessageBoxWithCheckBox(CWnd* parent, const wchar_t* title)
    : m_parent(parent), m_title(title ? title : L"")
{}

void MessageBoxWithCheckBox::SetCheckBoxLabel(const wchar_t* label)
{
    m_label = label ? label : L"";
}

void MessageBoxWithCheckBox::SetCheckBoxLabel(UINT labelId)
{
    if (!m_label.loadString(labelId))
        m_label.Empty();
}

int MessageBoxWithCheckBox::Show(const wchar_t* text, UINT type, UINT helpId)
{
    AfxHookWindowCreate(this, kDialogClassAtom);
    const int answer = m_title.IsEmpty()
                           ? AfxMessageBox(text, type, helpId)
                           : ::MessageBoxW(m_parent ? m_parent->m_hWnd : ::GetActiveWindow(), text, m_title, type);
    // The box's WM_CREATE has ended the hook, unless no box came.
    AfxUnhookWindowCreate();
    return answer;
}

int MessageBoxWithCheckBox::Show(UINT textId, UINT type, UINT helpId)
{
    KXString text;
    text.loadString(textId);
    return Show(text, type, helpId);
}

int MessageBoxWithCheckBox::OnCreate(CREATESTRUCTW* creation)
{
    AfxUnhookWindowCreate();
    return CWnd::OnCreate(creation);
}

LRESULT MessageBoxWithCheckBox::OnInitDialog(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    addCheckBox();
    return result;
}

void MessageBoxWithCheckBox::addCheckBox()
{
    const Metrics& system = metrics();
    // The message's font, else the box's own where the text has another id.
    auto font = reinterpret_cast<HFONT>(SendDlgItemMessage(kMessageTextId, WM_GETFONT));
    if (!font)
        font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    CSize label;
    {
        CClientDC dc(this);
        const HGDIOBJ previous = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
        label = dc.GetTextExtent(m_label.IsEmpty() ? CString(L" ") : CString(m_label));
        if (previous)
            ::SelectObject(dc.m_hDC, previous);
    }
    const int checkHeight = std::min<int>(label.cy, kMostCheckBoxHeight);

    CRect box;
    GetWindowRect(&box);
    const int needed = label.cx + 2 * system.edgeWidth + kCheckBoxExtra;
    int extra = 0;
    if (box.Width() < needed) {
        extra = needed - box.Width();
        shiftButtons(m_hWnd, extra / 2);
    }
    SetWindowPos(nullptr, 0, 0, box.Width() + extra, box.Height() + checkHeight + kSpaceBelowCheckBox,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    CenterWindow(m_parent);

    const int top = (box.bottom - system.edgeHeight - system.captionHeight) - box.top;
    const CRect place(kCheckBoxLeft, top, box.Width(), top + checkHeight);
    if (m_checkBox.Create(m_label, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, place, this, kCheckBoxId)) {
        m_checkBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        m_checkBox.SetCheck(m_checked);
    }
}

BOOL MessageBoxWithCheckBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The check box shares id 1 with the OK button; only a click that comes from the check box toggles it, so that
    // OK still ends the box.
    if (LOWORD(wParam) == kCheckBoxId && HIWORD(wParam) == BN_CLICKED && m_checkBox.m_hWnd &&
        reinterpret_cast<HWND>(lParam) == m_checkBox.m_hWnd) {
        OnChecked();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void MessageBoxWithCheckBox::OnChecked()
{
    m_checked = !m_checked;
    m_checkBox.SetCheck(m_checked);
}

} // namespace KXLib300
