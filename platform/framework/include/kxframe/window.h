// The window class.
#pragma once

#include <kxframe/geometry.h>
#include <kxframe/menu.h>
#include <kxframe/message_map.h>
#include <kxframe/thread.h>

class CDataExchange;
class CFile;
class CFont;
class COleControlSite;
struct CCreateContext;

/// Flags of CWnd::RunModalLoop.
inline constexpr DWORD MLF_NOIDLEMSG = 1;  ///< Send no WM_ENTERIDLE to the parent.
inline constexpr DWORD MLF_NOKICKIDLE = 2; ///< Send no WM_KICKIDLE to the window.
inline constexpr DWORD MLF_SHOWONIDLE = 4; ///< Show the window once the posted messages are handled.

/// A window, used on the thread that created it. An object that created, subclassed or attached its window is
/// permanent: it is found from the handle, and destroys the window when it dies first. Any other handle gets a
/// temporary wrapper, which lives until the thread is next idle and must not be stored.
/// An object may delete itself in PostNcDestroy, also when a handler of its own destroys the window.
class KXFRAME_API CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)

    CWnd() = default;
    ~CWnd() override;

    /// Both give null for a null handle.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);

    /// Attaching alone brings no messages; creating and subclassing do.
    BOOL Attach(HWND window);
    HWND Detach();
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    /// Needs an object; for a pointer that may be null use afx::handleOf.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    /// Creates a child window. A null class name gives a plain class. On failure PostNcDestroy has run.
    virtual BOOL Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* parameter = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId, void* parameter = nullptr);
    virtual BOOL DestroyWindow();

    /// Creates an ActiveX control as this child window, in-place active, initialised new or from the state in
    /// `persist` (a structured storage when `storage` is TRUE), with a licence key when one is given. FALSE when the
    /// class is not registered or the control cannot be created or activated; nothing is then left behind. The
    /// control goes with the window.
    BOOL CreateControl(REFCLSID clsid, const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CFile* persist = nullptr, BOOL storage = FALSE, BSTR licenceKey = nullptr);
    /// The hosted control, borrowed; null when there is none.
    IUnknown* GetControlUnknown() const;
    /// The hosted control's dispatch calls, as COleDispatchDriver's; without a control they return at once.
    void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters, ...);
    void GetProperty(DISPID id, VARTYPE type, void* value) const;
    template <class Value>
    void SetProperty(DISPID id, VARTYPE type, Value value)
    {
        const BYTE code[2] = {static_cast<BYTE>(type), 0};
        InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, code, value);
    }

    /// The site of a hosted control, owned by the window object.
    COleControlSite* m_pCtrlSite = nullptr;

    /// May change how the window is created; FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& creation);
    /// Runs once the handle is attached and before the first message, on creation and on subclassing alike.
    virtual void PreSubclassWindow();
    /// Sees a posted message for this window or a descendant; TRUE keeps it from being dispatched.
    virtual BOOL PreTranslateMessage(MSG* message);
    /// Offers a message to its window and that window's parents, up to and including `stop`.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* message);
    /// The tool under a client point, for a tooltip that the window drives itself: its id, with `info` filled in for
    /// registering it; -1 for none. The default has no tools.
    virtual INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* info) const;
    virtual BOOL IsFrameWnd() const;
    /// Asks for help with that command and data (a help context for HELP_CONTEXT). The framework has no help file of
    /// its own: the default passes the request to the outermost frame above the window, and does nothing for that
    /// frame itself. A frame that knows its application's help overrides it.
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // Relatives.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    /// The window that a control reports to: the one given to SetOwner, else the parent.
    CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
    void SetOwner(CWnd* owner);
    /// The last window up the line of parents and owners.
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

    /// The window that should own a modal window: `parent` or its top-level ancestor, else the main window's last
    /// active popup; null when there is none. With `disabledTop`, the top-level window above that owner is disabled
    /// and handed back for the caller to enable again (null when there was nothing to disable).
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* disabledTop = nullptr);
    /// The same without wrappers, so that it works when memory is short.
    static HWND GetSafeOwnerHandle(HWND parent, HWND* disabledTop);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL onlyPermanent = FALSE);
    BOOL IsDialogMessage(MSG* message) { return ::IsDialogMessageW(m_hWnd, message); }
    /// IsDialogMessage for keyboard and mouse messages.
    BOOL PreTranslateInput(MSG* message);
    /// Offers the message being handled to this window as a reflected one; TRUE when it consumed it.
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    UINT_PTR SetTimer(UINT_PTR id, UINT period, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, period, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // Text and style.
    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    int GetWindowText(wchar_t* buffer, int capacity) const { return ::GetWindowTextW(m_hWnd, buffer, capacity); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetDlgItemText(int id, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    CFont* GetFont() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    DWORD GetStyle() const { return ::GetWindowLongW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return ::GetWindowLongW(m_hWnd, GWL_EXSTYLE); }
    /// FALSE when nothing changed. Non-zero `positionFlags` go to SetWindowPos afterwards.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT positionFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT positionFlags = 0);
    CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    CMenu* GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

    // State.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void DragAcceptFiles(BOOL accept = TRUE) { ::DragAcceptFiles(m_hWnd, accept); }

    // Size and place.
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2); }
    void ScreenToClient(RECT* rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* after, int x, int y, int width, int height, UINT flags);
    /// Centres on `other`, else on the parent or owner, staying inside the work area or the parent.
    void CenterWindow(CWnd* other = nullptr);
    /// Turns a client rectangle into the window rectangle around it.
    virtual void CalcWindowRect(RECT* rect, UINT adjustType = adjustBorder);
    enum AdjustType
    {
        adjustBorder,
        adjustOutside
    };

    /// A stand-in for SetWindowPos's top place.
    static const CWnd wndTop;

    // Drawing.
    void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw); }

    // The window's own scroll bars.
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE)
    {
        return ::SetScrollPos(m_hWnd, bar, position, redraw);
    }
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    void SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
    /// The highest position that the thumb can take.
    int GetScrollLimit(int bar) const;

    /// A null caption stands for the application's name.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT style = MB_OK);

    /// Runs the update handlers of `target` for each child control. With `disableIfNoHandler`, a push button whose
    /// command nobody carries out is disabled.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    /// Moves values between the object's members and its controls through DoDataExchange: from the controls, with
    /// validation, when `saveAndValidate`. FALSE when the exchange failed; the user has then been told, the focus is
    /// on the control concerned, and the members read so far hold their new values.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    /// A frame's modal state, while a window that it owns is modal: the window and the enabled top-level windows
    /// that it owns are disabled. States nest; the outermost EndModalState enables exactly the windows that its
    /// BeginModalState disabled, and an EndModalState without a BeginModalState does nothing.
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const;
    /// The outermost frame window among this one and those above it (parents, then owners); null when none is one.
    CWnd* GetTopLevelFrame() const;

    /// Pumps messages until EndModalLoop, and returns the value given there. The quit message is posted again and
    /// gives -1, as does the window's destruction. The object must outlive the loop.
    int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    HWND m_hWnd = nullptr;

protected:
    friend KXFRAME_API LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    friend class CreationHook;
    friend class MessageDispatch;

    /// Every message starts here: OnWndMsg, and DefWindowProc when that has no handler.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    /// Receives a message that this window sent to its parent; the default looks for a _REFLECT entry.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    /// The procedure that the window had before this object's.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// The last call that an object gets for its window; the handle is already detached.
    virtual void PostNcDestroy();
    /// Exchanges the members with the controls (see dialog.h); the default exchanges nothing.
    virtual void DoDataExchange(CDataExchange* exchange);

    /// DefWindowProc for the message being handled, with its original parameters.
    LRESULT Default();
    /// SendChildNotifyLastMsg of the permanent object of `child`, if it has one.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    // The handlers that a subclass calls for the default behaviour. They ignore their arguments and replay the message.
    afx_msg int OnCreate(CREATESTRUCTW*) { return static_cast<int>(Default()); }
    afx_msg BOOL OnNcCreate(CREATESTRUCTW*) { return Default() != 0; }
    afx_msg void OnClose() { Default(); }
    afx_msg void OnDestroy() { Default(); }
    afx_msg void OnEnable(BOOL /*enabled*/) { Default(); }
    afx_msg void OnShowWindow(BOOL /*shown*/, UINT /*reason*/) { Default(); }
    afx_msg void OnActivate(UINT /*state*/, CWnd* /*other*/, BOOL /*minimized*/) { Default(); }
    afx_msg void OnActivateApp(BOOL /*active*/, DWORD /*otherThread*/) { Default(); }
    afx_msg BOOL OnNcActivate(BOOL /*active*/) { return Default() != 0; }
    afx_msg void OnSetFocus(CWnd* /*previous*/) { Default(); }
    afx_msg void OnKillFocus(CWnd* /*next*/) { Default(); }
    afx_msg void OnCancelMode() { Default(); }
    afx_msg void OnTimer(UINT_PTR /*id*/) { Default(); }
    afx_msg void OnParentNotify(UINT /*event*/, LPARAM) { Default(); }
    afx_msg void OnMove(int /*x*/, int /*y*/) { Default(); }
    afx_msg void OnSize(UINT /*type*/, int /*width*/, int /*height*/) { Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    afx_msg void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    afx_msg void OnNcCalcSize(BOOL /*validRects*/, NCCALCSIZE_PARAMS*) { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnNcPaint() { Default(); }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return Default() != 0; }
    afx_msg void OnChar(UINT /*ch*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg void OnKeyDown(UINT /*key*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg void OnKeyUp(UINT /*key*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg void OnSysChar(UINT /*ch*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg void OnSysKeyDown(UINT /*key*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg void OnSysKeyUp(UINT /*key*/, UINT /*repeats*/, UINT /*flags*/) { Default(); }
    afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    afx_msg void OnMouseMove(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnLButtonDown(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnLButtonUp(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnLButtonDblClk(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnMButtonDown(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnMButtonUp(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnMButtonDblClk(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnRButtonDown(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnRButtonUp(UINT /*keys*/, CPoint) { Default(); }
    afx_msg void OnRButtonDblClk(UINT /*keys*/, CPoint) { Default(); }
    afx_msg BOOL OnMouseWheel(UINT /*keys*/, short /*delta*/, CPoint /*onScreen*/) { return Default() != 0; }
    afx_msg int OnMouseActivate(CWnd* /*top*/, UINT /*hit*/, UINT /*message*/) { return static_cast<int>(Default()); }
    afx_msg BOOL OnSetCursor(CWnd* /*under*/, UINT /*hit*/, UINT /*message*/) { return Default() != 0; }
    afx_msg LRESULT OnNcHitTest(CPoint /*onScreen*/) { return Default(); }
    afx_msg void OnCaptureChanged(CWnd* /*next*/) { Default(); }
    afx_msg void OnContextMenu(CWnd* /*clicked*/, CPoint /*onScreen*/) { Default(); }
    afx_msg void OnDropFiles(HDROP) { Default(); }
    afx_msg void OnHScroll(UINT /*code*/, UINT /*position*/, CScrollBar*) { Default(); }
    afx_msg void OnVScroll(UINT /*code*/, UINT /*position*/, CScrollBar*) { Default(); }
    afx_msg void OnSysCommand(UINT /*command*/, LPARAM) { Default(); }
    afx_msg void OnInitMenuPopup(CMenu*, UINT /*index*/, BOOL /*systemMenu*/) { Default(); }
    afx_msg void OnMenuSelect(UINT /*item*/, UINT /*flags*/, HMENU) { Default(); }
    afx_msg void OnEnterIdle(UINT /*why*/, CWnd* /*who*/) { Default(); }
    afx_msg BOOL OnHelpInfo(HELPINFO*) { return Default() != 0; }
    afx_msg void OnFontChange() { Default(); }
    afx_msg BOOL OnQueryEndSession() { return Default() != 0; }
    afx_msg void OnEndSession(BOOL /*ending*/) { Default(); }

    // These offer the message to the child that it concerns before they replay it.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT kind);
    afx_msg void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    afx_msg void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    afx_msg int OnCompareItem(int id, COMPAREITEMSTRUCT* items);
    afx_msg void OnDeleteItem(int id, DELETEITEMSTRUCT* item);

    // Windows tells only top-level windows of these changes; they pass the news to their descendants.
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, const wchar_t* section);
    afx_msg void OnDevModeChange(wchar_t* device);

    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

    WNDPROC m_pfnSuper = nullptr;
    HWND m_hWndOwner = nullptr;
    int m_nModalResult = 0;
    /// Set by RunModalLoop. A dialog sets it earlier, so that EndModalLoop counts during its initialisation.
    bool m_continueModal = false;

private:
    explicit CWnd(HWND place) : m_hWnd(place) {}

    void takeOverMessages();
    void passToDescendants();
    /// Deactivates, closes and releases a hosted control; nothing without one.
    void destroyControlSite();
};

/// A scroll-bar control.
class KXFRAME_API CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
};

/// The window procedure of every window that an object created or subclassed.
KXFRAME_API LRESULT CALLBACK AfxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
/// Runs the object's WindowProc in its module state, with the message recorded for Default. No exception leaves it.
KXFRAME_API LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

/// Makes `window` the object of the next window that this thread creates, from that window's first message on. With
/// a class atom, only a window of that class counts, so that windows the system makes first on the way are passed by.
KXFRAME_API void AfxHookWindowCreate(CWnd* window, ATOM windowClass = 0);
/// Ends that; FALSE when no window was created.
KXFRAME_API BOOL AfxUnhookWindowCreate();

/// The name of a window class with these properties, registered on first use. It stays valid for the process's life.
KXFRAME_API const wchar_t* AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                               HICON icon = nullptr);
/// Registers a class unless it exists.
KXFRAME_API BOOL AfxRegisterClass(WNDCLASSW* windowClass);

namespace afx {

inline HWND handleOf(const CWnd* window)
{
    return window ? window->m_hWnd : nullptr;
}

KXFRAME_API CString windowText(HWND window);
KXFRAME_API bool hasWindowClass(HWND window, const wchar_t* className);

} // namespace afx
