// Frame windows of the library's applications: a plain frame, and the main frame of a multiple-document
// application, which creates its control bars through hooks, asks its document frames before it closes, passes
// setting changes on to the application and shows help through the application's help manager.
// User-interface thread only.
#pragma once

#include <kxframe/mdi.h>
#include <kxframe/status_bar.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

class KXMDIChildWnd;

/// A plain frame that document templates can create.
class KXLIB_API KXFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(KXFrameWnd)

public:
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible) override;

protected:
    KXFrameWnd() = default;
    DECLARE_MESSAGE_MAP()
};

/// The main frame of a multiple-document application, made by the host with new and deleted by the framework when its
/// window is destroyed. While the window is created it calls createControlBars, where a host makes its toolbars and
/// the status bar's window; a failure there fails the creation. It closes only when every document frame agrees
/// (canCloseChildren), and it passes setting and printer changes on to the application. A host overrides
/// createControlBars, and may hand out its buttons' and panes' ids through getToolBarIDs and getStatusBarIDs, which
/// give none here and which only the host itself calls. User-interface thread only.
class KXLIB_API KXMDIFrameWnd : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(KXMDIFrameWnd)

public:
    KXMDIFrameWnd() = default;

    void SetTitleField(CString title) { m_strTitle = title; }
    /// Runs the bars' update handlers now and repaints the frame.
    void updateStatusBar();
    /// Shows the control bar with that child id when it is hidden, hides it when it is shown.
    BOOL OnBarCheck(UINT id);
    /// Shows help for the frame's last active popup (or the frame) through the application, after leaving the
    /// context-help mode and ending every tracking mode. Nothing without an application object or a help file.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

    // Added operations, in slot order.
    /// Asks each document frame's canClose in turn; FALSE at the first refusal.
    virtual KXBool canCloseChildren();
    /// Where the host creates its bars and the status bar's window; FALSE fails the frame's creation.
    virtual KXBool createControlBars();
    virtual unsigned long getToolBarIDs(unsigned int*& ids, unsigned int& count, unsigned int&, unsigned int&);
    virtual KXBool getStatusBarIDs(unsigned int*& ids, unsigned int& count);

protected:
    /// The next document frame after the cursor (the first one when the cursor is null), skipping owned windows
    /// and other frames; null at the end, which also clears the cursor. A cursor whose window is gone starts the
    /// walk again.
    KXMDIChildWnd* getNextMDIChildWnd();
    /// How many document frames the walk still gives from the cursor on; the cursor stays.
    unsigned short getCountCMDIChildWnds();

    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, const wchar_t* section);
    afx_msg void OnClose();
    afx_msg void OnDevModeChange(wchar_t* device);
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpUsing();
    afx_msg void OnHelp();
    afx_msg void OnContextHelp();
    DECLARE_MESSAGE_MAP()

    /// Where the last walk over the document frames stopped, kept as a handle so that a frame destroyed since
    /// cannot be reached through it.
    HWND nextChildCursor = nullptr;
    CStatusBar statusBar;
};

} // namespace KXLib300
