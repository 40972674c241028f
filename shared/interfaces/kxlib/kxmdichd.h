// The document frame of a multiple-document application: its title shows the document's title and the frame's
// number, and its active view hears of its resizing. User-interface thread only.
#pragma once

#include <kxframe/mdi.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Made by a document template, and deleted by the framework when its window is destroyed.
class KXLIB_API KXMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNCREATE(KXMDIChildWnd)

public:
    /// The document title (or the frame's own title without a document), then ":n" for the frame's number above 0;
    /// never cut. The main frame's title is brought up to date first.
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    /// The main frame asks before it closes; FALSE keeps it open. The base agrees.
    virtual KXBool canClose();

protected:
    KXMDIChildWnd() = default;

    /// Lays the frame out, then tells the active view (message KXMsgFrameSized with the size type).
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

} // namespace KXLib300
