// A progress bar in a pane of the main window's status bar, for the length of a long operation.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>
#include <kxframe/status_bar.h>

namespace KXLib300 {

/// Shows a message at the left of a status-bar pane and the bar after it, over a share of the rest; Clear gives the
/// pane its text back. Without a window every operation returns 0 or FALSE and does nothing.
class KXLIB_API KXProgressBar : public CProgressCtrl
{
    DECLARE_DYNCREATE(KXProgressBar)

public:
    KXProgressBar();
    KXProgressBar(int size, int maximum, BOOL smooth = FALSE, int pane = 0);
    ~KXProgressBar() override;

    using CProgressCtrl::Create;
    /// Puts the bar into `pane` of the main window's status bar, over `size` percent of what the message leaves.
    /// FALSE when there is no status bar or the bar cannot be made.
    BOOL Create(int size, int maximum, BOOL smooth = FALSE, int pane = 0);

    BOOL SetRange(int lower, int upper, int step = 1);
    // These show the bar and return the control's answer.
    int SetPos(int position);
    int OffsetPos(int offset);
    int SetStep(int step);
    int StepIt();

    BOOL SetText(LPCWSTR text);
    /// The message becomes the percentage format applied to `percent`; nothing without a format.
    void SetPercentage(int percent);
    BOOL SetSize(int percent);
    /// Hides the bar and gives the pane its previous text back (pane 0: the idle message).
    void Clear();
    /// Handles every waiting message. FALSE when the user typed Escape (the messages after it stay queued) or the
    /// application is quitting (the quit message is posted again).
    BOOL PeekAndPump();

    CString m_strMessage;
    CString m_strFormat;

protected:
    CStatusBar* GetStatusBar();
    BOOL Resize();

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    int m_size = 100;
    int m_pane = 0;
    CString m_previousText;
    CRect m_lastRect;
};

} // namespace KXLib300
