// Frames of a multiple-document application: the main frame with its MDI client window, and the document frames
// inside that client.
#pragma once

#include <kxframe/frame.h>

class CMDIChildWnd;

/// The first command id that the client window gives its document frames on the window menu.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

/// The main frame of a multiple-document application. Its client area is the MDI client window, whose children are
/// the document frames. Commands go to the active document frame first, then to this frame and the application.
class KXFRAME_API CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    /// The active document frame, null when there is none; `maximized` tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDICascade() { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
    void MDITile(UINT how = MDITILE_VERTICAL) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, how, 0); }

    /// The active document frame, else this frame.
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    /// The frame's title, after the active document's title (with FWS_ADDTOTITLE and `addToTitle`).
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    /// The client window's keys (Ctrl+F6...), then the active document frame's accelerators, then this frame's.
    BOOL PreTranslateMessage(MSG* message) override;
    void RecalcLayout(BOOL notify = TRUE) override;

    /// The MDI client window, made with the frame.
    HWND m_hWndMDIClient = nullptr;

protected:
    /// Makes the client window; its window menu is the popup before the last of the frame's menu, if any.
    BOOL OnCreateClient(CREATESTRUCTW* creation, CCreateContext* context) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

/// A document frame: a child of the main frame's client window that holds a view of one document.
class KXFRAME_API CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd() = default;

    /// Creates the frame inside the client window of `parent`, else of the application's main window, which must
    /// be a CMDIFrameWnd. FALSE when there is none or the window cannot be made; the object is then gone.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL Create(const wchar_t* className, const wchar_t* title,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, const wchar_t* menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;

    /// The main frame whose client window holds this frame.
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIMaximize() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
    void MDIRestore() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

    /// Shows the frame and makes it the active one.
    void ActivateFrame(int show = -1) override;
    /// With FWS_ADDTOTITLE and `addToTitle`: the document's title, with ":n" for the frame's number when above 0.
    void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// The client window hands the creation parameters over inside its own structure.
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    /// Tells the view that it is active or no longer, and lets the main frame show the active document's title.
    afx_msg LRESULT OnMDIActivate(WPARAM deactivated, LPARAM activated);
    DECLARE_MESSAGE_MAP()
};
