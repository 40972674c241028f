// Views: their place in their document's list and in their frame, painting and command routing.
#include "docview/docview_internal.h"

#include <kxframe/dc.h>
#include <kxframe/document.h>
#include <kxframe/frame.h>
#include <kxframe/view.h>

IMPLEMENT_DYNAMIC(CView, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// Documents reach their views through these, so that the document module needs nothing of the view's.
const struct ViewCallsInstaller
{
    ViewCallsInstaller()
    {
        afx::ViewCalls& calls = afx::viewCalls();
        calls.update = [](CView* view, CView* sender, LPARAM hint, CObject* hintObject) {
            view->OnUpdate(sender, hint, hintObject);
        };
        calls.initialUpdate = [](CView* view) { view->OnInitialUpdate(); };
        calls.detach = [](CView* view) { afx::docview::ViewAccess::forgetDocument(*view); };
        calls.window = [](CView* view) { return view->m_hWnd; };
    }
} viewCallsInstaller;

} // namespace

CView::~CView()
{
    CDocument* document = std::exchange(m_pDocument, nullptr);
    if (!document)
        return;
    // A document left without views may close and delete itself; one that keeps others numbers its frames anew.
    POSITION position = document->GetFirstViewPosition();
    const bool othersRemain = position && (document->GetNextView(position) != this || position);
    document->RemoveView(this);
    if (othersRemain)
        afx::docview::numberFrames(*document);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (HWND window = ::GetParent(m_hWnd); window; window = ::GetParent(window))
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(window)))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*) {}

BOOL CView::IsSelected(const CObject*) const
{
    return FALSE;
}

void CView::OnActivateView(BOOL activate, CView* activated, CView*)
{
    if (activate && activated == this && m_hWnd)
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CView::PreCreateWindow(CREATESTRUCTW& creation)
{
    if (!creation.lpszClass)
        creation.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    creation.style |= WS_CHILD | WS_CLIPSIBLINGS;
    return TRUE;
}

void CView::PostNcDestroy()
{
    delete this;
}

int CView::OnCreate(CREATESTRUCTW* creation)
{
    if (CWnd::OnCreate(creation) == -1)
        return -1;
    const auto* context = static_cast<const CCreateContext*>(creation->lpCreateParams);
    if (context && context->m_pCurrentDoc) {
        // The document cannot see a view's members, so the view records its document itself.
        m_pDocument = context->m_pCurrentDoc;
        m_pDocument->AddView(this);
    }
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* top, UINT hit, UINT message)
{
    const int result = CWnd::OnMouseActivate(top, hit, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}
