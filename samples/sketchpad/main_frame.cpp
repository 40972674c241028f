// The sample's main window.
#include "main_frame.h"

#include "gallery.h"
#include "resource.h"
#include "sketch_view.h"

#include <kxlib/kxstrutil.h>
#include <kxlib/kxundoredo.h>

#include <iterator>

using namespace KXLib300;

namespace {

/// The toolbar's buttons; each button has the next image of IDB_TOOLBAR.
unsigned int kToolBarButtons[] = {
    ID_FILE_NEW,      ID_FILE_OPEN,     ID_FILE_SAVE,    ID_FILE_PRINT,      ID_SEPARATOR,    ID_EDIT_UNDO,
    ID_EDIT_REDO,     ID_SEPARATOR,     ID_EDIT_ADD_BOX, ID_FORMAT_COLOUR,   ID_SEPARATOR,    ID_VIEW_ZOOM_IN,
    ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_FIT, ID_SEPARATOR,    ID_FILE_PROPERTIES, ID_VIEW_GALLERY,
};

/// The zoom bar: the combo on item 0, then the zoom buttons with the bar's images in order.
unsigned int kZoomItems[] = {ID_SEPARATOR, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_FIT};

/// The status bar's panes: the messages, then the zoom.
unsigned int kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_ZOOM};

} // namespace

// The four bar commands share the inherited OnBarCheck, which finds a bar by its child id. This
// works because each bar is created with its command's id.
BEGIN_MESSAGE_MAP(MainFrame, KXMDIFrameWnd)
    ON_NOTIFY(TBN_DROPDOWN, ID_VIEW_TOOLBAR, &MainFrame::OnToolDropDown)
    ON_COMMAND(ID_VIEW_GALLERY, &MainFrame::OnViewGallery)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GALLERY, &MainFrame::OnUpdateViewGallery)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &MainFrame::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &MainFrame::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_FORMAT_BAR, &MainFrame::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_ZOOM_BAR, &MainFrame::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &MainFrame::OnUpdateBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FORMAT_BAR, &MainFrame::OnUpdateBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_BAR, &MainFrame::OnUpdateBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &MainFrame::OnUpdateBar)
    ON_COMMAND(ID_WINDOW_CASCADE, &MainFrame::OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, &MainFrame::OnWindowTile)
    ON_MESSAGE(KXWM_OWNED_WINDOW_CLOSED, &MainFrame::OnGalleryClosing)
END_MESSAGE_MAP()

MainFrame* MainFrame::create()
{
    // The frame lives on the heap and is deleted with its window, so callers must not delete it.
    auto* frame = new MainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME))
        return nullptr; // the frame deleted itself
    return frame;
}

// Gives null when no child window is open, and also when the active view is of another class;
// callers must test for both.
SketchView* MainFrame::activeSketchView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<SketchView*>(child->GetActiveView()) : nullptr;
}

// Makes the bars in a fixed order, since each takes its place after the one before, and gives
// FALSE at the first that fails. The ids come from the two virtual getters below.
KXBool MainFrame::createControlBars()
{
    unsigned int* buttons = nullptr;
    unsigned int buttonCount = 0, unused = 0;
    unsigned int* panes = nullptr;
    unsigned int paneCount = 0;
    // One variable serves for both last arguments, as getToolBarIDs leaves them untouched.
    getToolBarIDs(buttons, buttonCount, unused, unused);
    getStatusBarIDs(panes, paneCount);
    // Further bars take their places in the row after this one.
    if (!m_toolBar.Create(this, ID_VIEW_TOOLBAR) || !m_toolBar.SetButtons(buttons, static_cast<int>(buttonCount)) ||
        !m_toolBar.loadBitmaps(IDB_TOOLBAR, 0))
        return FALSE;
    m_toolBar.setLargeButtons(FALSE);
    // The arrows beside undo and redo send TBN_DROPDOWN, which OnToolDropDown answers.
    m_toolBar.enableDropDownArrows(ID_EDIT_UNDO);
    m_toolBar.enableDropDownArrows(ID_EDIT_REDO);
    // Each bar takes the row after the one made before it.
    if (!m_formatBar.create(*this) || !createZoomBar())
        return FALSE;
    if (!statusBar.Create(this) || !statusBar.SetIndicators(panes, static_cast<int>(paneCount)))
        return FALSE;
    CString idle;
    idle.LoadString(AFX_IDS_IDLEMESSAGE);
    // Pane 0 is the message pane, the ID_SEPARATOR entry of kIndicators.
    statusBar.SetPaneText(0, idle);
    return TRUE;
}

bool MainFrame::createZoomBar()
{
    if (!m_zoomBar.Create(this, ID_VIEW_ZOOM_BAR) ||
        !m_zoomBar.SetButtons(kZoomItems, static_cast<int>(std::size(kZoomItems))) ||
        !m_zoomBar.loadBitmaps(IDB_ZOOM_BAR, 0))
        return false;
    m_zoomBar.setLargeButtons(FALSE);
    // Item 0 is a separator in kZoomItems, kept there as the room for the combo.
    return m_zoomBar.createZoomCombo(0, ID_VIEW_ZOOM_COMBO) != FALSE;
}

// Hands out the static array itself, so the caller must not free it. The count is 17 with the four
// separators, which leaves 13 buttons that need an image.
unsigned long MainFrame::getToolBarIDs(unsigned int*& ids, unsigned int& count, unsigned int&, unsigned int&)
{
    ids = kToolBarButtons;
    count = static_cast<unsigned int>(std::size(kToolBarButtons));
    return count;
}

KXBool MainFrame::getStatusBarIDs(unsigned int*& ids, unsigned int& count)
{
    ids = kIndicators;
    count = static_cast<unsigned int>(std::size(kIndicators));
    return TRUE;
}

void MainFrame::OnToolDropDown(NMHDR* header, LRESULT* result)
{
    // In this notification iItem is the button's command id, not its index.
    const auto* dropDown = reinterpret_cast<const NMTOOLBARW*>(header);
    *result = TBDDRET_DEFAULT;
    if (dropDown->iItem == ID_EDIT_UNDO || dropDown->iItem == ID_EDIT_REDO)
        dropDownHistory(static_cast<UINT>(dropDown->iItem));
}

// Does nothing without an active sketch or when there is nothing to undo or redo, so an empty list
// never opens.
void MainFrame::dropDownHistory(UINT command)
{
    SketchView* view = activeSketchView();
    if (!view)
        return;
    SketchDocument& sketch = *view->sketch();
    KXStringArray descriptions;
    const unsigned short available = command == ID_EDIT_UNDO ? sketch.getallUndoDescriptions(descriptions)
                                                             : sketch.getallRedoDescriptions(descriptions);
    if (available == 0)
        return;
    // The button's rectangle is in toolbar coordinates and is converted to screen ones, so that
    // the list's corner meets the button's lower left corner.
    CRect button;
    m_toolBar.GetItemRect(m_toolBar.CommandToIndex(command), &button);
    m_toolBar.ClientToScreen(&button);
    KXUndoRedoDlg dialog(CPoint(button.left, button.bottom), descriptions, command, this);
    if (dialog.DoModal() != IDOK)
        return;
    // With three items chosen, the command runs up to three times, one action each. The first
    // failure stops the loop, and the steps already taken stay.
    for (short step = 0; step < dialog.getSelectedItemCount(); ++step)
        if ((command == ID_EDIT_UNDO ? sketch.performUndo() : sketch.performRedo()) != KXRNoError)
            break;
}

void MainFrame::OnViewGallery()
{
    // There is at most one gallery; a second command brings the open one to the front.
    if (m_gallery) {
        m_gallery->SetActiveWindow();
        return;
    }
    // The gallery deletes itself when it closes, also when its window cannot be made.
    auto* gallery = new GalleryDialog(this);
    // The pointer is kept only after Create succeeds, so m_gallery never names a gallery that
    // deleted itself on failure.
    if (gallery->Create())
        m_gallery = gallery;
}

void MainFrame::OnUpdateViewGallery(CCmdUI* item)
{
    item->SetCheck(m_gallery != nullptr);
}

// The command's id is also the bar's child id, so one handler serves all four bars; a bar that is
// not there shows as unchecked.
void MainFrame::OnUpdateBar(CCmdUI* item)
{
    CWnd* bar = GetDlgItem(static_cast<int>(item->m_nID));
    item->SetCheck(bar && bar->IsWindowVisible());
}

void MainFrame::OnWindowCascade()
{
    MDICascade();
}

void MainFrame::OnWindowTile()
{
    MDITile(MDITILE_HORIZONTAL);
}

// The gallery deletes itself, so the pointer must be cleared here, or the next OnViewGallery would
// use a dead window. Other owned windows may send the same message, hence the test of the id.
LRESULT MainFrame::OnGalleryClosing(WPARAM id, LPARAM)
{
    if (id == IDD_GALLERY)
        m_gallery = nullptr;
    return 0;
}
