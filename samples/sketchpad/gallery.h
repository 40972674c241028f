// The gallery: a window with one of each of the library's controls, working, for a host's programmer to try.
#pragma once

#include <kxlib/FlatButton.h>
#include <kxlib/editcontrols.h>
#include <kxlib/hyperlnk.h>
#include <kxlib/kxbmpbtn.h>
#include <kxlib/kxcombo.h>
#include <kxlib/kxdropbtn.h>
#include <kxlib/kximgbtn.h>
#include <kxlib/kxlistbox.h>
#include <kxlib/kxmlsdlg.h>
#include <kxlib/kxprevwctrl.h>
#include <kxlib/kxricheditctrl.h>
#include <kxlib/kxstatic.h>
#include <kxlib/kxtabctl.h>
#include <kxlib/kxtooltp.h>
#include <kxlib/kxtrectl.h>
#include <kxlib/progressbar.h>

#include <kxframe/controls.h>

#include <memory>

/// Modeless; it deletes itself when closed, and tells its owner so (KXWM_OWNED_WINDOW_CLOSED with IDD_GALLERY).
class GalleryDialog : public KXLib300::KXModelessDialog
{
public:
    explicit GalleryDialog(CWnd* owner);

    /// The preview shows this sketch file, in the mode of the selected tab.
    void preview(const CString& path);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    afx_msg void OnShowProgress();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnDropDown(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void setUpButtons();
    void setUpTexts();
    void setUpLists();
    void setUpShow();
    /// A rectangle of the template, in dialog units, as client pixels.
    CRect placeOf(UINT placeholderId);

    KXLib300::KXImageButton m_image;
    KXLib300::KXBitmapButton m_bitmap;
    KXLib300::KXDropDownButton m_dropDown;
    KXLib300::KXFlatButton m_flat;
    /// Shared with other users of tips; the gallery lets go of it when it closes.
    KXLib300::KXToolTip* m_tip = nullptr;
    HWND m_tipTarget = nullptr;
    KXLib300::KXStatic m_static;
    KXLib300::KXHyperLink m_link;
    KXLib300::KXFilteredEdit m_filtered;
    KXLib300::KXIntegerEdit m_integer;
    KXLib300::KXTwipEdit m_twips;
    KXLib300::KXAutoCompleteCombo m_autoComplete;
    KXLib300::KXTreeCtrl m_tree;
    KXLib300::KXTreeCtrl m_multiTree;
    KXLib300::KXListBox m_list;
    KXLib300::KXHSLBox m_wideList;
    KXLib300::KXComboBox m_combo;
    KXLib300::KXTabCtrl m_tabs;
    KXLib300::KXPreviewCtrl m_preview;
    KXRichEditCtrl m_richEdit;
    /// The progress that the push button shows in the main window's status bar, while it runs.
    std::unique_ptr<KXLib300::KXProgressBar> m_progress;
};
