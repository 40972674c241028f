// Frame windows: a top-level window that holds a view, its menu, its accelerators and its title.
#pragma once

#include <kxframe/resource_ids.h>
#include <kxframe/window.h>

class CDocument;
class CView;
struct CCreateContext;

/// Frame styles, kept in the frame's own style bits (never given to Windows).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;  ///< The title shows the active document's name, first.
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000; ///< The document's name comes before the frame's title.

/// Asks a window for the help context at a client point (LPARAM: x and y); 0 when it has none to give.
inline constexpr UINT WM_HELPHITTEST = 0x0366;
/// Help contexts of resources: this plus the resource id.
inline constexpr DWORD_PTR HID_BASE_RESOURCE = 0x20000;

/// The frame of a single-document application, and the base of other frames. The object deletes itself when its
/// window is destroyed. The frame routes commands to its active view (and so to the view's document) first, then
/// to itself, then to the application object.
class KXFRAME_API CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    /// Where Windows chooses the place and size.
    static const RECT rectDefault;

    /// Creates the frame with the resources of `resourceId`: its title (the first line of the string, up to "\n"),
    /// its menu, its accelerators and its icon, any of which may be missing. FALSE when the window cannot be made;
    /// the object is then gone.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    using CWnd::Create;
    /// Creates the frame with a menu resource of that name (or none) and, with `context`, its view.
    virtual BOOL Create(const wchar_t* className, const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* parent = nullptr, const wchar_t* menuName = nullptr,
                        DWORD exStyle = 0, CCreateContext* context = nullptr);

    /// Gives the frame's views their initial update, makes its first view active and, with `makeVisible`, shows it.
    virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    /// Shows the frame (`show` -1: normal, or minimised when it was) and brings it to the top.
    virtual void ActivateFrame(int show = -1);
    /// Sets the window text from the title and, with FWS_ADDTOTITLE and `addToTitle`, the active document's title.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    /// The document of the active view, else null.
    virtual CDocument* GetActiveDocument();
    /// The frame whose view is active; a frame with child frames overrides it. The base is the frame itself.
    virtual CFrameWnd* GetActiveFrame();
    /// The bar that shows the frame's messages: its descendant with the status bar's id, or null. A frame that keeps
    /// its messages elsewhere overrides it.
    virtual CWnd* GetMessageBar();
    CView* GetActiveView() const { return m_pViewActive; }
    /// Tells the old and the new view (`notify`) and gives the new one the focus. Null leaves no view active.
    void SetActiveView(CView* view, BOOL notify = TRUE);
    /// Places the bars, if any, and gives the view the rest of the client area.
    virtual void RecalcLayout(BOOL notify = TRUE);
    /// Makes the context's view as the child `id`; null when it cannot be made.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }

    BOOL IsFrameWnd() const override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    /// Runs the frame's accelerators; Shift+F1 sends ID_CONTEXT_HELP to the outermost frame.
    BOOL PreTranslateMessage(MSG* message) override;

    /// Leaves the context-help mode, when the frame is in it: the capture goes and the mode's loop ends without
    /// asking for help.
    void ExitHelpMode();
    /// TRUE while the frame is in its context-help mode.
    BOOL m_bHelpMode = FALSE;

    /// The frame's number among the frames of its document: 0 when it is alone, else 1, 2...
    int m_nWindow = 0;
    /// The frame's own style bits (FWS_...).
    DWORD m_dwFrameStyle = 0;
    HACCEL m_hAccelTable = nullptr;
    /// The resources it was loaded from.
    UINT m_nIDHelp = 0;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override;
    void PostNcDestroy() override;
    /// Makes the context's view; FALSE fails the creation.
    virtual BOOL OnCreateClient(CREATESTRUCTW* creation, CCreateContext* context);

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    /// Asks the document when this is its last frame (SaveModified), the application when this is its main window
    /// (SaveAllModified); then closes the document or destroys the frame.
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    /// Opens each dropped file as a document.
    afx_msg void OnDropFiles(HDROP drop);
    /// Runs the update handlers of the popup's items.
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    /// The context-help mode of the outermost frame: the help pointer, the mouse captured, until a click or a key. A
    /// left click on this frame or a window inside it asks WinHelp for the context of the window under the pointer
    /// (HELP_CONTEXT): the first nonzero answer to WM_HELPHITTEST from that window up to the frame, else the resource
    /// context of the nearest frame on that way. Escape, any other click, a click elsewhere, losing the capture or
    /// ExitHelpMode leave it without help; a quit message ends it and is posted again.
    afx_msg void OnContextHelp();
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL ending);
    // Shell DDE: the frame answers for the application (see CWinApp::EnableShellOpen).
    afx_msg LRESULT OnDDEInitiate(WPARAM client, LPARAM atoms);
    afx_msg LRESULT OnDDEExecute(WPARAM client, LPARAM data);
    afx_msg LRESULT OnDDETerminate(WPARAM client, LPARAM);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CView* m_pViewActive = nullptr;
    HMENU m_hMenuDefault = nullptr;

private:
    friend class CView;
    CView* firstView() const;
    void enterHelpMode();
    /// The help mode's loop; TRUE with `context` set when a window was chosen.
    BOOL runHelpLoop(HCURSOR cursor, DWORD_PTR& context);
    DWORD_PTR helpContextAt(POINT onScreen) const;
};
