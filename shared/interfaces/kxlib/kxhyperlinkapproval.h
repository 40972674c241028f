// The question asked before a link that is no web or mail address is opened.
#pragma once

#include <kxframe/controls.h>
#include <kxframe/dialog.h>
#include <kxlib/kxstring.h>

/// A modal question about one target: IDYES opens it, IDABORT opens it and stops the asking, IDNO (the default) and
/// IDCANCEL (Escape, the close box) open nothing. The target is only shown, never run, by the dialog, and shown whole:
/// the dialog grows for a long one, as far as the screen's work area allows.
class KXLIB_API KXHyperlinkApprovalDialog : public CDialog
{
    DECLARE_DYNAMIC(KXHyperlinkApprovalDialog)

    explicit KXHyperlinkApprovalDialog(KXLib300::KXString target, CWnd* parent = nullptr);
    ~KXHyperlinkApprovalDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

    afx_msg void OnYes();
    afx_msg void OnAbort();
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    /// Lengthens the text and the dialog, and moves the buttons down, until the question fits.
    void fitTextToTarget();

    KXLib300::KXString m_target;
    CStatic m_message;
    CStatic m_icon;
};
