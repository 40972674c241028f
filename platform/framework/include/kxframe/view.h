// Views: the windows that show a document, or nothing, inside a frame.
#pragma once

#include <kxframe/window.h>

class CDocTemplate;
class CDocument;
class CFrameWnd;

namespace afx::docview {
struct ViewAccess;
}

/// What a frame is given while a template creates it: the view to make inside it and the document that view shows.
struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr; ///< Null makes no view.
    CDocument* m_pCurrentDoc = nullptr;       ///< Null makes a view without a document.
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CWnd* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

/// A child window of a frame that shows a document. A view may have no document. It joins its document's list when
/// its window is created (from the creation context) and leaves it when the window is destroyed, before the object
/// deletes itself; leaving may close and delete an auto-deleting document that has no view left.
class KXFRAME_API CView : public CWnd
{
    DECLARE_DYNAMIC(CView)

public:
    /// Leaves the document's list when it is still on it.
    ~CView() override;

    /// Null for a view without a document, and once the view has left it.
    CDocument* GetDocument() const { return m_pDocument; }
    /// The nearest frame among the window's ancestors; null when there is none.
    CFrameWnd* GetParentFrame() const;

    /// Called once the frame is complete, before it is first shown. The base calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    /// The document changed; the base repaints the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    /// Draws the view on `dc`: the screen in WM_PAINT, prepared by OnPrepareDC.
    virtual void OnDraw(CDC* dc) = 0;
    /// Sets up `dc` before OnDraw. The base does nothing.
    virtual void OnPrepareDC(CDC* dc);
    /// The frame made this view its active one (`activate`), or another. The base takes the focus when activated.
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
    /// The frame that holds the active view was activated (WA_ACTIVE...) or deactivated (WA_INACTIVE).
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

    /// The view first, then its document.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    CView() = default;

    /// A child window with a border drawn by the client edge, of a class that redraws on resizing.
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override;
    /// Views are made with new and go with their windows.
    void PostNcDestroy() override;

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

private:
    friend struct afx::docview::ViewAccess;
};
