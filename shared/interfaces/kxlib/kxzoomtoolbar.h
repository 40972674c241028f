// The zoom toolbar: one editable combo that shows and sets the magnification of the frame's active scroll view.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxfmtbar.h>
#include <kxlib/kxstring.h>
#include <kxlib/kxtoolbr.h>

#include <utility>

namespace KXLib300 {

class KXScrollView;

/// The zoom combo, on a KXZoomToolBar: a percentage typed or picked from the list, or the label of a fit style.
class KXLIB_API KXZoomCombo : public KXToolbarCombo
{
public:
    /// The text that an invalid entry gives way to.
    void saveText(KXString text) { m_savedText = std::move(text); }
    /// 1 or 2 for the labels of the fit styles; a percentage limited to 25 to 400; -1 for no number or zero, when
    /// the saved text comes back.
    short getZoomFactor();

    /// Tab, Escape (the typed text is dropped), Enter, and Up or Down to open the list, while the bar has a view.
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    KXString m_savedText;
};

/// A toolbar with the zoom combo on the separator that the host reserved for it. The frame's idle updates enable the
/// combo for views that can zoom and keep its text in step; the zoom is applied when the combo loses the focus.
class KXLIB_API KXZoomToolBar : public KXToolBar
{
    DECLARE_DYNAMIC(KXZoomToolBar)

public:
    KXZoomToolBar();
    ~KXZoomToolBar() override;

    /// Makes the combo with the command id `id` on item `index`; FALSE when it cannot be made.
    BOOL createZoomCombo(UINT index, UINT id);
    /// Turns item `index` into the combo's separator, fills the list once and puts the combo there.
    void positionZoomCombos(UINT index, UINT id);
    /// The active view of the owning frame's active frame, when it is a KXScrollView.
    KXScrollView* getKXScrollView();
    /// Shows the view's percentage, which also becomes the saved text.
    void syncToView();
    void onZoomComboKillFocus();
    void onZoomComboCloseUp();

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // Added operation.
    /// Gives the selection field a height of 16 and returns the combo's height.
    virtual int getMinHeight();

protected:
    KXZoomCombo m_zoomCombo;
};

} // namespace KXLib300
