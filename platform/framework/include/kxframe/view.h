// Views: the windows that show a document, or nothing, inside a frame.
#pragma once

#include <kxframe/window.h>

class CDocTemplate;
class CDocument;
class CFrameWnd;

/// The commands that print a view: through the print dialog, and straight to the default printer.
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE109;

/// What one print job of a view knows: its pages, the printer's context and where a page is drawn.
struct KXFRAME_API CPrintInfo
{
    /// The last page of a job whose length is not known: it prints one page unless the view sets the last page.
    static constexpr UINT kUnknownLastPage = 0xFFFF;

    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pd.nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) { m_pd.nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }
    /// The pages chosen in the dialog, else all pages.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    /// The print dialog's settings; its device context, once chosen, belongs to this object.
    PRINTDLGW m_pd;
    /// Print on the default printer without asking.
    BOOL m_bDirect = FALSE;
    /// Cleared to end the job before the last page. A job whose last page is not set prints one page.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    /// The printable area of the page, in device units.
    CRect m_rectDraw;
};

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
    /// Whether `object` (an item of the document, say) is selected in this view. The base selects nothing.
    virtual BOOL IsSelected(const CObject* object) const;

    // Printing: OnPreparePrinting chooses the printer (the base through DoPreparePrinting), OnBeginPrinting and
    // OnEndPrinting bracket the job, and OnPrint draws one page (the base through OnDraw).
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    /// The view first, then its document.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    CView() = default;

    /// A child window with a border drawn by the client edge, of a class that redraws on resizing.
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override;
    /// Views are made with new and go with their windows.
    void PostNcDestroy() override;

    /// Asks for the printer: the print dialog, or the default printer with m_bDirect. FALSE when the user cancels
    /// or there is no printer; the info then holds no context.
    BOOL DoPreparePrinting(CPrintInfo* info);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    /// Prints the view's pages as one job named after the document; the print commands run it.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

private:
    friend struct afx::docview::ViewAccess;
    void printJob(CPrintInfo& info);
};
