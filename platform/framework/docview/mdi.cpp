// Frames of a multiple-document application: the client window, activation, titles and command routing.
#include "docview/docview_internal.h"

#include <kxframe/app.h>
#include <kxframe/mdi.h>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivate)
END_MESSAGE_MAP()
// clang-format on

BOOL CMDIFrameWnd::OnCreateClient(CREATESTRUCTW*, CCreateContext*)
{
    CLIENTCREATESTRUCT client{};
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        const int count = ::GetMenuItemCount(menu);
        client.hWindowMenu = count >= 2 ? ::GetSubMenu(menu, count - 2) : nullptr;
    }
    client.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    m_hWndMDIClient = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(), &client);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
    // The client and the document frames in it are destroyed after the frame hears WM_DESTROY. The frames retitle
    // the main frame as they go, which must not hand the system a client whose data it is freeing.
    if (message == WM_DESTROY)
        m_hWndMDIClient = nullptr;
    return result;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    BOOL zoomed = FALSE;
    const auto active =
        reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed)));
    if (maximized)
        *maximized = active && zoomed;
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(active));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString title = m_strTitle;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // A maximised document frame's title is appended by the client window itself.
    CDocument* document = child && !maximized ? child->GetActiveDocument() : nullptr;
    if ((m_dwFrameStyle & FWS_ADDTOTITLE) && addToTitle && document && !document->GetTitle().IsEmpty())
        title = m_strTitle.IsEmpty() ? document->GetTitle() : document->GetTitle() + L" - " + m_strTitle;
    if (afx::windowText(m_hWnd) != title)
        SetWindowText(title);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* message)
{
    const bool key = message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST;
    if (key && m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, message))
        return TRUE;
    if (CMDIChildWnd* child = MDIGetActive();
        key && child && child->m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, child->m_hAccelTable, message))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(message);
}

void CMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    CString strings;
    strings.LoadString(resourceId);
    CString title;
    AfxExtractSubString(title, strings, 0);
    return Create(nullptr, title, style, rectDefault, parent, nullptr, 0, context);
}

BOOL CMDIChildWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                          const wchar_t* menuName, DWORD exStyle, CCreateContext* context)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    if (!frame || !frame->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    // A document frame has no menu of its own: it is never given one while it is a child window.
    (void)menuName;
    m_dwFrameStyle = style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    style = (style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE)) | WS_CHILD;
    m_strTitle = title ? title : L"";
    const bool placed = rect.left != CW_USEDEFAULT;
    return CreateEx(exStyle | WS_EX_MDICHILD, className, m_strTitle, style, rect.left,
                    placed ? rect.top : CW_USEDEFAULT, placed ? rect.right - rect.left : CW_USEDEFAULT,
                    placed ? rect.bottom - rect.top : CW_USEDEFAULT, frame->m_hWndMDIClient, nullptr, context);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTW& creation)
{
    if (!creation.lpszClass) {
        HICON icon = nullptr;
        if (m_nIDHelp) {
            const wchar_t* name = MAKEINTRESOURCEW(m_nIDHelp);
            if (const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON))
                icon = ::LoadIconW(module, name);
        }
        creation.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                                 icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION));
    }
    return TRUE;
}

int CMDIChildWnd::OnCreate(CREATESTRUCTW* creation)
{
    // Made with WS_EX_MDICHILD, the window receives its parameters wrapped in the client window's structure.
    CREATESTRUCTW unwrapped = *creation;
    if ((creation->dwExStyle & WS_EX_MDICHILD) && creation->lpCreateParams)
        unwrapped.lpCreateParams =
            reinterpret_cast<void*>(static_cast<const MDICREATESTRUCTW*>(creation->lpCreateParams)->lParam);
    return CFrameWnd::OnCreate(&unwrapped);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The client window takes the frame off its list and activates the next one.
    const HWND client = ::GetParent(m_hWnd);
    ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(::GetParent(::GetParent(m_hWnd))));
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::ActivateFrame(int show)
{
    if (show == -1)
        show = !IsWindowVisible() ? SW_SHOWNORMAL : IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(show);
    MDIActivate();
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(addToTitle);
    if (!(m_dwFrameStyle & FWS_ADDTOTITLE) || !addToTitle)
        return;
    CDocument* document = GetActiveDocument();
    CString title = document ? document->GetTitle() : m_strTitle;
    if (m_nWindow > 0)
        title += CString::Formatted(L":%d", m_nWindow);
    if (afx::windowText(m_hWnd) != title)
        SetWindowText(title);
}

LRESULT CMDIChildWnd::OnMDIActivate(WPARAM deactivated, LPARAM activated)
{
    const LRESULT result = Default();
    const bool active = reinterpret_cast<HWND>(activated) == m_hWnd;
    if (CView* view = GetActiveView(); view && (active || reinterpret_cast<HWND>(deactivated) == m_hWnd))
        view->OnActivateView(active, view, view);
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && active)
        frame->OnUpdateFrameTitle(TRUE);
    return result;
}
