// The tooltip control's tools.
#include <kxframe/controls.h>

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    afx::initCommonControls();
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, afx::handleOf(parent), nullptr);
}

void CToolTipCtrl::FillInToolInfo(TTTOOLINFOW& info, CWnd* window, UINT_PTR id) const
{
    info = TTTOOLINFOW{};
    info.cbSize = sizeof(info);
    info.hwnd = afx::handleOf(window);
    if (id == 0) {
        // A tool without an id is the window itself, found by its handle.
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
        info.hwnd = ::GetParent(info.hwnd) ? ::GetParent(info.hwnd) : info.hwnd;
        info.uFlags = TTF_IDISHWND;
    } else {
        info.uId = id;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* window, const wchar_t* text, const RECT* rect, UINT_PTR id)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, window, id);
    if (!(info.uFlags & TTF_IDISHWND)) {
        if (rect)
            info.rect = *rect;
        else
            window->GetClientRect(&info.rect);
    } else {
        info.uFlags |= TTF_SUBCLASS;
    }
    info.lpszText = const_cast<wchar_t*>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, window, id);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(const wchar_t* text, CWnd* window, UINT_PTR id)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, window, id);
    info.lpszText = const_cast<wchar_t*>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR id) const
{
    // The control copies at most 80 characters unless it is asked with a larger buffer and TTM_GETTEXTW's size.
    wchar_t buffer[1024] = {};
    TTTOOLINFOW info;
    FillInToolInfo(info, window, id);
    info.lpszText = buffer;
    SendMessage(TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&info));
    text = buffer;
}
