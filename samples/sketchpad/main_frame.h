// The sample's main window: the frame of its sketch windows, with the toolbar, the status bar and the gallery.
#pragma once

#include "format_bar.h"

#include <kxlib/kxmdifrm.h>
#include <kxlib/kxtoolbr.h>
#include <kxlib/kxzoomtoolbar.h>

class GalleryDialog;
class SketchView;

class MainFrame : public KXLib300::KXMDIFrameWnd
{
public:
    MainFrame() = default;

    /// The frame with its menu and bars; null when it could not be made.
    static MainFrame* create();

    KXLib300::KXToolBar& toolBar() { return m_toolBar; }
    FormatBar& formatBar() { return m_formatBar; }
    KXLib300::KXZoomToolBar& zoomBar() { return m_zoomBar; }
    CStatusBar& statusBarOfFrame() { return statusBar; }
    /// The gallery window, shown on demand; null while it is closed.
    GalleryDialog* gallery() const { return m_gallery; }
    /// The view of the active sketch window; null when there is none.
    SketchView* activeSketchView() const;

    /// Opens the undo (or redo) drop-down under its toolbar button and undoes (or redoes) as many actions as the
    /// user chooses.
    void dropDownHistory(UINT command);

    KXLib300::KXBool createControlBars() override;
    unsigned long getToolBarIDs(unsigned int*& ids, unsigned int& count, unsigned int&, unsigned int&) override;
    KXLib300::KXBool getStatusBarIDs(unsigned int*& ids, unsigned int& count) override;

protected:
    afx_msg void OnToolDropDown(NMHDR* header, LRESULT* result);
    afx_msg void OnViewGallery();
    afx_msg void OnUpdateViewGallery(CCmdUI* item);
    afx_msg void OnUpdateBar(CCmdUI* item);
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTile();
    afx_msg LRESULT OnGalleryClosing(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool createZoomBar();

    KXLib300::KXToolBar m_toolBar;
    FormatBar m_formatBar;
    KXLib300::KXZoomToolBar m_zoomBar;
    GalleryDialog* m_gallery = nullptr;
};
