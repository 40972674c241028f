// The main window's format bar: the font of the selected text box, its face and size in the bar's combos and its
// style in the buttons after them.
#pragma once

#include "sketch_document.h"

#include <kxlib/kxfmtbar.h>

#include <kxframe/dc.h>

class MainFrame;
class SketchView;

class FormatBar : public KXLib300::KXFormatBar
{
public:
    /// Makes the bar with its combos and buttons on `frame`; FALSE when it cannot be made.
    BOOL create(MainFrame& frame);

    /// Shows the active view's font in the combos, unless the user is typing in one.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    void refreshCombos(CDC* dc) override;
    void onSizeComboLostFocus() override;
    void onFaceComboLostFocus() override;
    void onSizeListDropDown() override;
    void onListClosed() override;
    CDC* getFontDC() override;
    CWnd* getFocusWindow() override;

private:
    SketchView* activeView() const;
    /// Gives the selected box the face and the size that the combos show, where they are valid.
    void applyCombos();

    MainFrame* m_frame = nullptr;
    /// The context whose fonts the bar lists.
    CDC m_fontDC;
    /// The font last shown, so that idle updates touch the combos only when it changes.
    BoxFont m_shown;
    bool m_showing = false;
};
