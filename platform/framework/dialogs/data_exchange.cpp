// The exchange of values between an object's members and the controls of its window.
#include <kxframe/app.h>
#include <kxframe/dialog.h>

#include <charconv>
#include <limits>

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    // The exchange's wrappers of controls must live until it ends, even if a message box idles the thread.
    AfxLockTempMaps();
    const afx::ScopeExit unlock([] { AfxUnlockTempMaps(); });
    try {
        DoDataExchange(&exchange);
        return TRUE;
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        // A user exception means the user has been told already; anything else is told now.
        if (!dynamic_cast<CUserException*>(thrown))
            thrown->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        return FALSE;
    }
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{}

HWND CDataExchange::PrepareCtrl(int id)
{
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    if (!control)
        Fail();
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    const HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Only a reading from the controls puts the user back at the control; the other way round there is nothing to fix.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        if (afx::hasWindowClass(m_pDlgWnd->m_hWnd, L"#32770"))
            m_pDlgWnd->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
        else
            ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

/// The control's text; the window is a wrapper-free handle.
CString textOf(HWND control)
{
    return afx::windowText(control);
}

/// Sets a control's text only when it differs, so that an unchanged control neither flickers nor sends EN_CHANGE.
void setText(HWND control, const wchar_t* text)
{
    if (textOf(control) != text)
        ::SetWindowTextW(control, text);
}

/// The whole number in `text`, blanks around it allowed; nothing when it is none or lies outside [lowest, highest].
std::optional<long long> parseWhole(const CString& text, long long lowest, long long highest)
{
    const std::string narrow = afx::narrow(text.View(), CP_ACP);
    const size_t first = narrow.find_first_not_of(" \t");
    const size_t last = narrow.find_last_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = narrow.data() + first;
    const char* end = narrow.data() + last + 1;
    if (*begin == '+' && end - begin > 1 && begin[1] >= '0' && begin[1] <= '9')
        ++begin;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

/// The exchange of a whole number of type T.
template <class T>
void exchangeWhole(CDataExchange* exchange, int id, T& value)
{
    const HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        setText(control, CString::Formatted(std::is_signed_v<T> ? L"%lld" : L"%llu", static_cast<long long>(value)));
        return;
    }
    const auto parsed = parseWhole(textOf(control), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!parsed) {
        AfxMessageBox(std::is_signed_v<T> ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT);
        exchange->Fail();
    }
    value = static_cast<T>(*parsed);
}

} // namespace

void DDX_Text(CDataExchange* exchange, int id, CString& value)
{
    const HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = textOf(control);
    else
        setText(control, value);
}

void DDX_Text(CDataExchange* exchange, int id, int& value)
{
    exchangeWhole(exchange, id, value);
}

void DDX_Check(CDataExchange* exchange, int id, int& value)
{
    const HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    // A control that another object holds already cannot be bound twice.
    if (!control.SubclassWindow(exchange->PrepareCtrl(id)))
        AfxThrowNotSupportedException();
}
