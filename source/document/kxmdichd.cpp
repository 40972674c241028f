// The document frame: its title with the frame's number, and telling its view of a resize.
#include <kxlib/kxmdichd.h>
#include <kxlib/kxscrlvw.h>

#include <kxframe/document.h>
#include <kxframe/view.h>

#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNCREATE(KXMDIChildWnd, CMDIChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(KXMDIChildWnd, CMDIChildWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

void KXMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // The framework's document frame already makes this title (the main frame's first, then the document's with
    // the frame's number); the override stays a member that hosts may call and override in their turn.
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
}

KXBool KXMDIChildWnd::canClose()
{
    return TRUE;
}

void KXMDIChildWnd::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    KX_ASSERT(type == SIZE_RESTORED || type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED);
    if (CView* view = GetActiveView(); view && view->m_hWnd)
        view->SendMessage(KXMsgFrameSized, 0, static_cast<LPARAM>(type));
}

} // namespace KXLib300
