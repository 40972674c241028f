// Message maps: tables that send a class's messages, commands and notifications to its member functions.
//
//     BEGIN_MESSAGE_MAP(Ruler, CWnd)
//         ON_WM_PAINT()
//         ON_COMMAND(ID_RULER_RESET, &Ruler::OnReset)
//     END_MESSAGE_MAP()
//
// Every entry is a small function that makes an ordinary call, so the compiler checks each handler's signature.
#pragma once

#include <kxframe/command.h>
#include <kxframe/geometry.h>

class CDC;
class CScrollBar;

/// The one entry of the six WM_CTLCOLORxxx messages, whose handler is told the kind of control (CTLCOLOR_BTN...).
inline constexpr UINT WM_CTLCOLOR = 0x0019;

namespace afx {

// The wrappers of the handles in message parameters; null for a null handle.
KXFRAME_API CWnd* windowOf(UINT_PTR handle);
KXFRAME_API CScrollBar* scrollBarOf(UINT_PTR handle);
KXFRAME_API CDC* dcOf(UINT_PTR handle);
KXFRAME_API CMenu* menuOf(UINT_PTR handle);

} // namespace afx

// clang-format off
#define BEGIN_MESSAGE_MAP(Class, Base) \
    const AFX_MSGMAP* Class::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* Class::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = Class; \
        using BaseClass = Base; \
        static const AFX_MSGMAP_ENTRY entries[] = {

// The closing entry only keeps an empty map from being an empty array.
#define END_MESSAGE_MAP() \
            {}}; \
        static const AFX_MSGMAP map{[] { return BaseClass::GetThisMessageMap(); }, {entries, std::size(entries) - 1}}; \
        return &map; \
    }

/// An entry whose body sees the object as `self` and the message as `call`.
#define AFX_ENTRY(message, code, firstId, lastId, registered, ...) \
    {message, static_cast<UINT>(code), static_cast<UINT>(firstId), static_cast<UINT>(lastId), registered, \
     [](CCmdTarget& target, [[maybe_unused]] afx::Call& call) -> bool { \
         auto& self = static_cast<ThisClass&>(target); \
         __VA_ARGS__; \
     }},

/// `handler` as a member of this class with that signature, bound to `self`.
#define AFX_HANDLER(Result, handler, ...) (self.*static_cast<Result (ThisClass::*)(__VA_ARGS__)>(handler))

#define AFX_ON(message, ...) AFX_ENTRY(message, 0, 0, 0, nullptr, __VA_ARGS__; return true)

// Any message. LRESULT handler(WPARAM, LPARAM); for a thread's messages, void handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, handler) \
    AFX_ON(message, call.result = AFX_HANDLER(LRESULT, handler, WPARAM, LPARAM)(call.wParam, call.lParam))
#define ON_REGISTERED_MESSAGE(variable, handler) \
    AFX_ENTRY(0, 0, 0, 0, &(variable), \
              call.result = AFX_HANDLER(LRESULT, handler, WPARAM, LPARAM)(call.wParam, call.lParam); return true)
#define ON_THREAD_MESSAGE(message, handler) \
    AFX_ON(message, AFX_HANDLER(void, handler, WPARAM, LPARAM)(call.wParam, call.lParam))

// Commands and control notifications. void handler(); for a range, void handler(UINT id); the _EX form is
// BOOL handler(UINT id), where FALSE lets the command go on.
#define ON_CONTROL(code, id, handler) \
    AFX_ENTRY(WM_COMMAND, LOWORD(code), id, id, nullptr, AFX_HANDLER(void, handler)(); return true)
#define ON_CONTROL_RANGE(code, first, last, handler) \
    AFX_ENTRY(WM_COMMAND, LOWORD(code), first, last, nullptr, AFX_HANDLER(void, handler, UINT)(call.id); return true)
#define ON_COMMAND(id, handler) ON_CONTROL(CN_COMMAND, id, handler)
#define ON_COMMAND_RANGE(first, last, handler) ON_CONTROL_RANGE(CN_COMMAND, first, last, handler)
#define ON_COMMAND_EX_RANGE(first, last, handler) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, first, last, nullptr, return AFX_HANDLER(BOOL, handler, UINT)(call.id))
#define ON_COMMAND_EX(command, handler) ON_COMMAND_EX_RANGE(command, command, handler)
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_LBN_SELCHANGE(id, handler) ON_CONTROL(LBN_SELCHANGE, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_CBN_EDITCHANGE(id, handler) ON_CONTROL(CBN_EDITCHANGE, id, handler)
#define ON_CBN_DROPDOWN(id, handler) ON_CONTROL(CBN_DROPDOWN, id, handler)

// void handler(CCmdUI*).
#define AFX_UPDATE_ENTRY(message, first, last, handler) \
    AFX_ENTRY(message, CN_UPDATE_COMMAND_UI, first, last, nullptr, \
              auto* ui = static_cast<CCmdUI*>(call.extra); \
              AFX_HANDLER(void, handler, CCmdUI*)(ui); \
              return !std::exchange(ui->m_bContinueRouting, FALSE))
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, handler) AFX_UPDATE_ENTRY(WM_COMMAND, first, last, handler)
#define ON_UPDATE_COMMAND_UI(id, handler) ON_UPDATE_COMMAND_UI_RANGE(id, id, handler)

// WM_NOTIFY. void handler(NMHDR*, LRESULT*); for a range the id comes first; the _EX forms return a BOOL too.
#define AFX_NOTIFY_ENTRY(message, code, first, last, ...) \
    AFX_ENTRY(message, LOWORD(code), first, last, nullptr, \
              const auto [result, header] = *static_cast<AFX_NOTIFY*>(call.extra); __VA_ARGS__)
#define ON_NOTIFY(code, id, handler) \
    AFX_NOTIFY_ENTRY(WM_NOTIFY, code, id, id, AFX_HANDLER(void, handler, NMHDR*, LRESULT*)(header, result); return true)
#define ON_NOTIFY_RANGE(code, first, last, handler) \
    AFX_NOTIFY_ENTRY(WM_NOTIFY, code, first, last, \
                     AFX_HANDLER(void, handler, UINT, NMHDR*, LRESULT*)(call.id, header, result); return true)
#define ON_NOTIFY_EX_RANGE(code, first, last, handler) \
    AFX_NOTIFY_ENTRY(WM_NOTIFY, code, first, last, \
                     return AFX_HANDLER(BOOL, handler, UINT, NMHDR*, LRESULT*)(call.id, header, result))
#define ON_NOTIFY_EX(code, control, handler) ON_NOTIFY_EX_RANGE(code, control, control, handler)

// What a control tells its parent is offered to the control first. The plain forms consume the message; the _EX
// forms return a BOOL, and FALSE lets the parent have it too.
#define ON_CONTROL_REFLECT(code, handler) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, LOWORD(code), 0, 0, nullptr, AFX_HANDLER(void, handler)(); return true)
#define ON_CONTROL_REFLECT_EX(code, handler) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, LOWORD(code), 0, 0, nullptr, return AFX_HANDLER(BOOL, handler)())
#define ON_UPDATE_COMMAND_UI_REFLECT(handler) AFX_UPDATE_ENTRY(WM_REFLECT_BASE + WM_COMMAND, 0, 0, handler)
#define ON_NOTIFY_REFLECT(code, handler) \
    AFX_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                     AFX_HANDLER(void, handler, NMHDR*, LRESULT*)(header, result); return true)
#define ON_NOTIFY_REFLECT_EX(code, handler) \
    AFX_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                     return AFX_HANDLER(BOOL, handler, NMHDR*, LRESULT*)(header, result))
// HBRUSH CtlColor(CDC*, UINT kind); a null brush lets the parent choose.
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr, \
              call.result = reinterpret_cast<LRESULT>(self.CtlColor(afx::dcOf(call.wParam), call.id)); \
              return call.result != 0)
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_ON(WM_REFLECT_BASE + WM_DRAWITEM, self.DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(call.lParam)))
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_ON(WM_REFLECT_BASE + WM_MEASUREITEM, self.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(call.lParam)))
#define ON_WM_COMPAREITEM_REFLECT() \
    AFX_ON(WM_REFLECT_BASE + WM_COMPAREITEM, \
           call.result = self.CompareItem(reinterpret_cast<COMPAREITEMSTRUCT*>(call.lParam)))
#define ON_WM_DELETEITEM_REFLECT() \
    AFX_ON(WM_REFLECT_BASE + WM_DELETEITEM, self.DeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(call.lParam)))

// The standard messages. Their handlers have the signatures of CWnd's.

// Life cycle and state.
#define ON_WM_CREATE() AFX_ON(WM_CREATE, call.result = self.OnCreate(reinterpret_cast<CREATESTRUCTW*>(call.lParam)))
#define ON_WM_NCCREATE() \
    AFX_ON(WM_NCCREATE, call.result = self.OnNcCreate(reinterpret_cast<CREATESTRUCTW*>(call.lParam)))
#define ON_WM_CLOSE() AFX_ON(WM_CLOSE, self.OnClose())
#define ON_WM_DESTROY() AFX_ON(WM_DESTROY, self.OnDestroy())
#define ON_WM_NCDESTROY() AFX_ON(WM_NCDESTROY, self.OnNcDestroy())
#define ON_WM_ENABLE() AFX_ON(WM_ENABLE, self.OnEnable(static_cast<BOOL>(call.wParam)))
#define ON_WM_SHOWWINDOW() \
    AFX_ON(WM_SHOWWINDOW, self.OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)))
#define ON_WM_ACTIVATE() \
    AFX_ON(WM_ACTIVATE, self.OnActivate(LOWORD(call.wParam), afx::windowOf(call.lParam), HIWORD(call.wParam)))
#define ON_WM_ACTIVATEAPP() \
    AFX_ON(WM_ACTIVATEAPP, self.OnActivateApp(static_cast<BOOL>(call.wParam), static_cast<DWORD>(call.lParam)))
#define ON_WM_NCACTIVATE() AFX_ON(WM_NCACTIVATE, call.result = self.OnNcActivate(static_cast<BOOL>(call.wParam)))
#define ON_WM_SETFOCUS() AFX_ON(WM_SETFOCUS, self.OnSetFocus(afx::windowOf(call.wParam)))
#define ON_WM_KILLFOCUS() AFX_ON(WM_KILLFOCUS, self.OnKillFocus(afx::windowOf(call.wParam)))
#define ON_WM_CANCELMODE() AFX_ON(WM_CANCELMODE, self.OnCancelMode())
#define ON_WM_TIMER() AFX_ON(WM_TIMER, self.OnTimer(call.wParam))
#define ON_WM_PARENTNOTIFY() AFX_ON(WM_PARENTNOTIFY, self.OnParentNotify(static_cast<UINT>(call.wParam), call.lParam))

// Size and place.
#define ON_WM_MOVE() AFX_ON(WM_MOVE, self.OnMove(CPoint(call.lParam).x, CPoint(call.lParam).y))
#define ON_WM_SIZE() \
    AFX_ON(WM_SIZE, self.OnSize(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_GETMINMAXINFO() AFX_ON(WM_GETMINMAXINFO, self.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_ON(WM_WINDOWPOSCHANGING, self.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ON(WM_WINDOWPOSCHANGED, self.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_NCCALCSIZE() \
    AFX_ON(WM_NCCALCSIZE, \
           self.OnNcCalcSize(static_cast<BOOL>(call.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam)))

// Drawing.
#define ON_WM_PAINT() AFX_ON(WM_PAINT, self.OnPaint())
#define ON_WM_NCPAINT() AFX_ON(WM_NCPAINT, self.OnNcPaint())
#define ON_WM_ERASEBKGND() AFX_ON(WM_ERASEBKGND, call.result = self.OnEraseBkgnd(afx::dcOf(call.wParam)))
#define ON_WM_CTLCOLOR() \
    AFX_ON(WM_CTLCOLOR, \
           call.result = reinterpret_cast<LRESULT>(self.OnCtlColor(afx::dcOf(call.wParam), afx::windowOf(call.lParam), call.id)))
#define ON_WM_DRAWITEM() \
    AFX_ON(WM_DRAWITEM, \
           self.OnDrawItem(static_cast<int>(call.wParam), reinterpret_cast<DRAWITEMSTRUCT*>(call.lParam)); \
           call.result = TRUE)
#define ON_WM_MEASUREITEM() \
    AFX_ON(WM_MEASUREITEM, \
           self.OnMeasureItem(static_cast<int>(call.wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(call.lParam)); \
           call.result = TRUE)
#define ON_WM_COMPAREITEM() \
    AFX_ON(WM_COMPAREITEM, \
           call.result = self.OnCompareItem(static_cast<int>(call.wParam), reinterpret_cast<COMPAREITEMSTRUCT*>(call.lParam)))
#define ON_WM_DELETEITEM() \
    AFX_ON(WM_DELETEITEM, \
           self.OnDeleteItem(static_cast<int>(call.wParam), reinterpret_cast<DELETEITEMSTRUCT*>(call.lParam)); \
           call.result = TRUE)

// Keyboard.
#define ON_WM_CHAR() \
    AFX_ON(WM_CHAR, self.OnChar(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYDOWN() \
    AFX_ON(WM_KEYDOWN, self.OnKeyDown(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYUP() \
    AFX_ON(WM_KEYUP, self.OnKeyUp(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_SYSCHAR() \
    AFX_ON(WM_SYSCHAR, self.OnSysChar(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_SYSKEYDOWN() \
    AFX_ON(WM_SYSKEYDOWN, self.OnSysKeyDown(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_SYSKEYUP() \
    AFX_ON(WM_SYSKEYUP, self.OnSysKeyUp(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_GETDLGCODE() AFX_ON(WM_GETDLGCODE, call.result = self.OnGetDlgCode())

// Mouse.
#define ON_WM_MOUSEMOVE() AFX_ON(WM_MOUSEMOVE, self.OnMouseMove(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_LBUTTONDOWN() \
    AFX_ON(WM_LBUTTONDOWN, self.OnLButtonDown(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_LBUTTONUP() AFX_ON(WM_LBUTTONUP, self.OnLButtonUp(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_LBUTTONDBLCLK() \
    AFX_ON(WM_LBUTTONDBLCLK, self.OnLButtonDblClk(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_MBUTTONDOWN() \
    AFX_ON(WM_MBUTTONDOWN, self.OnMButtonDown(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_MBUTTONUP() AFX_ON(WM_MBUTTONUP, self.OnMButtonUp(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_MBUTTONDBLCLK() \
    AFX_ON(WM_MBUTTONDBLCLK, self.OnMButtonDblClk(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_RBUTTONDOWN() \
    AFX_ON(WM_RBUTTONDOWN, self.OnRButtonDown(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_RBUTTONUP() AFX_ON(WM_RBUTTONUP, self.OnRButtonUp(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_RBUTTONDBLCLK() \
    AFX_ON(WM_RBUTTONDBLCLK, self.OnRButtonDblClk(static_cast<UINT>(call.wParam), CPoint(call.lParam)))
#define ON_WM_MOUSEWHEEL() \
    AFX_ON(WM_MOUSEWHEEL, \
           call.result = self.OnMouseWheel(LOWORD(call.wParam), GET_WHEEL_DELTA_WPARAM(call.wParam), CPoint(call.lParam)))
#define ON_WM_MOUSEACTIVATE() \
    AFX_ON(WM_MOUSEACTIVATE, \
           call.result = self.OnMouseActivate(afx::windowOf(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_SETCURSOR() \
    AFX_ON(WM_SETCURSOR, \
           call.result = self.OnSetCursor(afx::windowOf(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_NCHITTEST() AFX_ON(WM_NCHITTEST, call.result = self.OnNcHitTest(CPoint(call.lParam)))
#define ON_WM_CAPTURECHANGED() AFX_ON(WM_CAPTURECHANGED, self.OnCaptureChanged(afx::windowOf(call.lParam)))
#define ON_WM_CONTEXTMENU() AFX_ON(WM_CONTEXTMENU, self.OnContextMenu(afx::windowOf(call.wParam), CPoint(call.lParam)))
#define ON_WM_DROPFILES() AFX_ON(WM_DROPFILES, self.OnDropFiles(reinterpret_cast<HDROP>(call.wParam)))

// Scrolling. The last argument is the scroll-bar control, null for the window's own bar.
#define ON_WM_HSCROLL() \
    AFX_ON(WM_HSCROLL, \
           self.OnHScroll(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)), afx::scrollBarOf(call.lParam)))
#define ON_WM_VSCROLL() \
    AFX_ON(WM_VSCROLL, \
           self.OnVScroll(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)), afx::scrollBarOf(call.lParam)))

// Menus and help.
#define ON_WM_SYSCOMMAND() AFX_ON(WM_SYSCOMMAND, self.OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))
#define ON_WM_INITMENUPOPUP() \
    AFX_ON(WM_INITMENUPOPUP, self.OnInitMenuPopup(afx::menuOf(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_MENUSELECT() \
    AFX_ON(WM_MENUSELECT, \
           self.OnMenuSelect(LOWORD(call.wParam), HIWORD(call.wParam), reinterpret_cast<HMENU>(call.lParam)))
#define ON_WM_ENTERIDLE() \
    AFX_ON(WM_ENTERIDLE, self.OnEnterIdle(static_cast<UINT>(call.wParam), afx::windowOf(call.lParam)))
#define ON_WM_HELPINFO() AFX_ON(WM_HELP, call.result = self.OnHelpInfo(reinterpret_cast<HELPINFO*>(call.lParam)))

// The system.
#define ON_WM_SYSCOLORCHANGE() AFX_ON(WM_SYSCOLORCHANGE, self.OnSysColorChange())
#define ON_WM_SETTINGCHANGE() \
    AFX_ON(WM_SETTINGCHANGE, \
           self.OnSettingChange(static_cast<UINT>(call.wParam), reinterpret_cast<const wchar_t*>(call.lParam)))
#define ON_WM_DEVMODECHANGE() AFX_ON(WM_DEVMODECHANGE, self.OnDevModeChange(reinterpret_cast<wchar_t*>(call.lParam)))
#define ON_WM_FONTCHANGE() AFX_ON(WM_FONTCHANGE, self.OnFontChange())
#define ON_WM_QUERYENDSESSION() AFX_ON(WM_QUERYENDSESSION, call.result = self.OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_ON(WM_ENDSESSION, self.OnEndSession(static_cast<BOOL>(call.wParam)))
// clang-format on
