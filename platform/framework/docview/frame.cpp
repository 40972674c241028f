// Frame windows: creation from resources, the view inside, titles, activation, closing and command routing.
#include "docview/docview_internal.h"

#include <kxframe/app.h>
#include <kxframe/status_bar.h>
#include <kxframe/toolbar.h>

#include <dde.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_DROPFILES()
    ON_WM_INITMENUPOPUP()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_COMMAND(ID_CONTEXT_HELP, &CFrameWnd::OnContextHelp)
    ON_MESSAGE(WM_DDE_INITIATE, &CFrameWnd::OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, &CFrameWnd::OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, &CFrameWnd::OnDDETerminate)
END_MESSAGE_MAP()
// clang-format on

namespace afx::docview {

std::vector<CFrameWnd*> framesOf(const CDocument& document)
{
    std::vector<CFrameWnd*> frames;
    for (POSITION position = document.GetFirstViewPosition(); position;) {
        CFrameWnd* frame = document.GetNextView(position)->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}

void closeDocument(CDocument* document)
{
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    for (CFrameWnd* frame : framesOf(*document)) {
        document->PreCloseFrame(frame);
        frame->DestroyWindow();
    }
    document->m_bAutoDelete = autoDelete;
    document->OnCloseDocument();
}

void numberFrames(const CDocument& document)
{
    const std::vector<CFrameWnd*> frames = framesOf(document);
    int number = frames.size() > 1 ? 1 : 0;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = number ? number++ : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

} // namespace afx::docview

using afx::docview::framesOf;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    CString strings;
    strings.LoadString(resourceId);
    CString title;
    AfxExtractSubString(title, strings, 0);
    const wchar_t* name = MAKEINTRESOURCEW(resourceId);
    const HINSTANCE menuModule = AfxFindResourceHandle(name, RT_MENU);
    const bool hasMenu = menuModule && ::FindResourceW(menuModule, name, RT_MENU);
    if (!Create(nullptr, title, style, rectDefault, parent, hasMenu ? name : nullptr, 0, context))
        return FALSE;
    if (const HINSTANCE module = AfxFindResourceHandle(name, RT_ACCELERATOR))
        m_hAccelTable = ::LoadAcceleratorsW(module, name);
    return TRUE;
}

BOOL CFrameWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                       const wchar_t* menuName, DWORD exStyle, CCreateContext* context)
{
    // A frame that shows its document's name puts it first, as windows of documents do.
    m_dwFrameStyle = style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    if (m_dwFrameStyle & FWS_ADDTOTITLE)
        m_dwFrameStyle |= FWS_PREFIXTITLE;
    style &= ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    m_strTitle = title ? title : L"";
    HMENU menu = nullptr;
    if (menuName) {
        menu = ::LoadMenuW(AfxFindResourceHandle(menuName, RT_MENU), menuName);
        if (!menu) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_hMenuDefault = menu;
    const bool placed = rect.left != CW_USEDEFAULT;
    const BOOL created =
        CreateEx(exStyle, className, m_strTitle, style, rect.left, placed ? rect.top : CW_USEDEFAULT,
                 placed ? rect.right - rect.left : CW_USEDEFAULT, placed ? rect.bottom - rect.top : CW_USEDEFAULT,
                 afx::handleOf(parent), menu, context);
    // A window that was never made took no menu with it.
    if (!created && menu)
        ::DestroyMenu(menu);
    return created;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& creation)
{
    if (!creation.lpszClass) {
        HICON icon = nullptr;
        if (m_nIDHelp) {
            const wchar_t* name = MAKEINTRESOURCEW(m_nIDHelp);
            if (const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON))
                icon = ::LoadIconW(module, name);
        }
        creation.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1), icon);
    }
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCTW* creation)
{
    if (CWnd::OnCreate(creation) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(creation->lpCreateParams);
    return OnCreateClient(creation, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTW*, CCreateContext* context)
{
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* object = context && context->m_pNewViewClass ? context->m_pNewViewClass->CreateObject() : nullptr;
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    // On failure the view is gone already: a window object deletes itself in PostNcDestroy.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context))
        return nullptr;
    return view;
}

CView* CFrameWnd::firstView() const
{
    return dynamic_cast<CView*>(FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)));
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    CView* view = m_pViewActive ? m_pViewActive : firstView();
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (view && !m_pViewActive)
        SetActiveView(view, makeVisible);
    if (document)
        afx::docview::numberFrames(*document);
    else
        OnUpdateFrameTitle(TRUE);
    if (!makeVisible)
        return;
    // The main window shows itself the way the program was started, once.
    int show = -1;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this && app->m_nCmdShow != -1)
        show = std::exchange(app->m_nCmdShow, -1);
    ActivateFrame(show);
    if (m_pViewActive)
        m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
}

void CFrameWnd::ActivateFrame(int show)
{
    if (show == -1)
        show = !IsWindowVisible() ? SW_SHOWNORMAL : IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(show);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString title = m_strTitle;
    CDocument* document = GetActiveDocument();
    if ((m_dwFrameStyle & FWS_ADDTOTITLE) && addToTitle && document && !document->GetTitle().IsEmpty()) {
        CString name = document->GetTitle();
        if (m_nWindow > 0)
            name += CString::Formatted(L":%d", m_nWindow);
        if (m_strTitle.IsEmpty())
            title = name;
        else if (m_dwFrameStyle & FWS_PREFIXTITLE)
            title = name + L" - " + m_strTitle;
        else
            title = m_strTitle + L" - " + name;
    }
    if (afx::windowText(m_hWnd) != title)
        SetWindowText(title);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = m_pViewActive;
    if (view == previous)
        return;
    m_pViewActive = view;
    if (notify && previous)
        previous->OnActivateView(FALSE, view, previous);
    if (notify && view)
        view->OnActivateView(TRUE, view, previous);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Control bars take their room first; the view gets what is left.
    if (const HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR); bar && ::IsWindowVisible(bar)) {
        // The status control places itself along the bottom when it is told of a size.
        ::SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        CRect placed;
        ::GetWindowRect(bar, &placed);
        client.bottom = std::max(client.top, client.bottom - placed.Height());
    }
    afx::docview::placeControlBars(*this, client);
    if (const HWND view = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(view, client.left, client.top, client.Width(), client.Height(), TRUE);
}

void CFrameWnd::OnSize(UINT type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* previous)
{
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(previous);
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (m_pViewActive)
        m_pViewActive->OnActivateFrame(state, this);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc)
{
    // The view covers the client area; painting under it would only flicker.
    if (m_pViewActive && m_pViewActive->m_hWnd && ::IsWindowVisible(m_pViewActive->m_hWnd))
        return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    const HWND self = m_hWnd;
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        // Closing the documents may destroy this frame, and delete this object with it.
        app->CloseAllDocuments(FALSE);
        if (::IsWindow(self) && FromHandlePermanent(self) == this)
            DestroyWindow();
        return;
    }
    if (CDocument* document = GetActiveDocument()) {
        const std::vector<CFrameWnd*> frames = framesOf(*document);
        if (frames.size() <= 1) {
            if (!document->SaveModified())
                return;
            afx::docview::closeDocument(document);
            if (::IsWindow(self) && FromHandlePermanent(self) == this)
                DestroyWindow();
            return;
        }
        document->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    ::SetActiveWindow(m_hWnd);
    constexpr UINT kCountFiles = 0xFFFFFFFF; // the index that asks for the number of files
    const UINT count = ::DragQueryFileW(drop, kCountFiles, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT index = 0; app && index < count; ++index) {
        const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
        CString path;
        const UINT copied = ::DragQueryFileW(drop, index, path.GetBuffer(static_cast<int>(length)), length + 1);
        path.ReleaseBuffer(static_cast<int>(copied));
        if (!path.IsEmpty())
            app->OpenDocumentFile(path);
    }
    ::DragFinish(drop);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    if (systemMenu || !popup)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    int count = popup->GetMenuItemCount();
    for (int item = 0; item < count; ++item) {
        const UINT id = popup->GetMenuItemID(item);
        if (id == 0)
            continue; // A separator.
        state.m_nIndex = static_cast<UINT>(item);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_nID = id;
        state.m_pSubMenu = id == static_cast<UINT>(-1) ? popup->GetSubMenu(item) : nullptr;
        if (state.m_pSubMenu)
            continue;
        state.DoUpdate(this, TRUE);
        // An update may put several items in the place of one, as the recent-file list does.
        const int now = popup->GetMenuItemCount();
        item += now - count;
        count = now;
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    OnUpdateFrameTitle(TRUE);
    if (auto* bar = dynamic_cast<CStatusBar*>(FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR))))
        bar->OnUpdateCmdUI(this, FALSE);
    return 0;
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* app = AfxGetApp();
    return !app || app->m_pMainWnd != this || app->SaveAllModified();
}

void CFrameWnd::OnEndSession(BOOL ending)
{
    if (CWinApp* app = AfxGetApp(); ending && app && app->m_pMainWnd == this)
        app->CloseAllDocuments(TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* message)
{
    const bool key = message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST;
    if (key && m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, message))
        return TRUE;
    if (afx::docview::isContextHelpKey(*message)) {
        CWnd* top = GetTopLevelFrame();
        (top ? top : this)->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(message);
}
