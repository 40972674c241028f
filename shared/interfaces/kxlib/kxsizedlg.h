// Dialogs, modeless dialogs, property pages and property sheets that the user can resize: their controls follow by
// fixed shares of the growth, and the window's rectangle is remembered between runs in the application's profile.
//
//     BOOL OptionsDialog::OnInitDialog()
//     {
//         KXResizeDialog::OnInitDialog();
//         AddControl(IDC_LIST, 1, 1, 0, 0);   // grows both ways
//         AddControl(IDOK, 0, 0, 1, 1);       // keeps to the bottom-right corner
//         return TRUE;
//     }
#pragma once

#include <kxlib/kxdialog.h>
#include <kxlib/kxmlsdlg.h>
#include <kxlib/kxpropsheetex.h>

#include <kxframe/controls.h>

#include <memory>
#include <vector>

namespace KXLib300 {

/// The profile section of remembered positions when a dialog names none.
inline constexpr wchar_t kResizableDialogsSection[] = L"ResizableDialogs";
/// The wParam of the WM_SIZE that a remembering dialog or sheet posts to itself: apply the stored rectangle now that
/// the window is initialised, and show it.
inline constexpr WPARAM kApplyStoredPosition = 42;
/// The id of a resizable dialog's size grip.
inline constexpr UINT kSizeGripId = 58777;

/// One registered control and how it follows its owner. For a growth (dx, dy) of the owner since its initial size,
/// the control's rectangle is its initial rectangle with left + dx * xMove, top + dy * yMove,
/// right + (dx * xSize + dx * xMove) and bottom + (dy * ySize + dy * yMove), each amount cut toward zero.
class KXLIB_API KXCtrlItemState : public CObject
{
public:
    KXCtrlItemState(HWND window, UINT controlId, const CRect& initialRect, double xSize, double ySize, double xMove,
                    double yMove, KXBool exclude);

    /// The rectangle that a growth of the owner gives the control.
    CRect movedRect(CSize growth) const;

    HWND window;       ///< The control registered by window; null for one registered by id.
    UINT controlId;    ///< The id in the owner of one registered by id; 0 for one registered by window.
    CRect initialRect; ///< In the owner's client coordinates: where every move starts from.
    CRect currentRect; ///< The rectangle that the control was last given.
    double xSize;
    double ySize;
    double xMove;
    double yMove;
    KXBool exclude; ///< The current rectangle is left out of the owner's background while the control is visible.
};

/// The controls of one owner window (a dialog, page or sheet) and their moves. Rectangles are in the owner's client
/// coordinates. The owner must be set before anything is registered or moved; without one these report a failed
/// check and do nothing. Controls are kept by window handle: one destroyed since is skipped. User-interface thread.
class KXLIB_API KXDialogResizeInfo
{
public:
    KXDialogResizeInfo();
    KXDialogResizeInfo(const KXDialogResizeInfo&) = delete;
    KXDialogResizeInfo& operator=(const KXDialogResizeInfo&) = delete;
    ~KXDialogResizeInfo();

    /// The owner of every rectangle. Set again for a new window of the same object, it drops the earlier
    /// window's registrations.
    void SetOwnerWindow(CWnd* window);
    CWnd* GetOwnerWindow() const { return pOwnerWindow; }

    /// Registers the owner's control of that id where it is now; a missing control registers nothing.
    void AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE);
    /// Registers a window (null registers nothing) where it is now; its moves start from `initialRect` when given.
    void AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE,
                    const CRect* initialRect = nullptr);
    /// Forgets the first item that is this window (an id item by its control's window).
    void RemoveControl(CWnd* window);
    /// For a control registered by this id: new start, shares and exclusion, and its current rectangle where it is.
    void ModifyControl(UINT id, const CRect& initialRect, double xSize, double ySize, double xMove, double yMove,
                       KXBool exclude);
    /// The initial rectangle of the item registered by this id; FALSE when there is none.
    KXBool GetControlInitRect(UINT id, CRect& rect);
    /// An id item's control in the owner, else the item's window; null when it is gone.
    CWnd* GetItemWindow(const KXCtrlItemState* item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    /// The present rectangle of every control that still exists becomes its initial and current rectangle.
    void UpdateResizeInfo();
    /// Moves every control by the owner's growth since its initial size, all at once. With `rebase` the new
    /// rectangles become the initial ones. When the moves cannot be deferred, only the rectangles change.
    void Resize(CSize growth, KXBool rebase);
    /// Leaves the rectangles of the visible, excluded controls out of the context's clip region.
    void ExcludeItemRects(CDC* dc);

    /// The rectangle stored in the application's profile as "left,top,right,bottom" in screen coordinates, shifted
    /// into the work area of the nearest monitor with its size kept (left and top win for one that is too large).
    /// Fields that do not parse keep `rect`'s values. FALSE without a section or entry, or when the result is all 0.
    static KXBool LoadDialogPosition(const KXString& section, const KXString& entry, CRect& rect);
    /// FALSE without a section or entry; else the profile's answer.
    static KXBool StoreDialogPosition(const KXString& section, const KXString& entry, const CRect& rect);

protected:
    /// The first item registered by this id, or null.
    KXCtrlItemState* searchItem(UINT id);

private:
    /// Reports a missing owner window.
    bool hasOwner() const;
    /// The item's control; null when it is gone.
    HWND handleOf(const KXCtrlItemState& item) const;

    CWnd* pOwnerWindow = nullptr;
    std::vector<std::unique_ptr<KXCtrlItemState>> m_items;
    HWND m_ownerHandle = nullptr; ///< The owner's window when it was set.
};

/// A dialog that the user can resize, with a size grip in its corner, and that can remember where it was. Created
/// hidden when it remembers, it is shown once, already in its stored place and size. Registered controls follow
/// every later change of size. The window rectangle is stored when the window is destroyed, unless it is still the
/// one the dialog started with.
class KXLIB_API KXResizeDialog : public KXDialog
{
    DECLARE_DYNAMIC(KXResizeDialog)

    /// An empty section stands for "ResizableDialogs", an empty entry for the window's title.
    KXResizeDialog(UINT templateId, CWnd* parent = nullptr, KXBool sizable = TRUE, KXBool rememberPosition = TRUE,
                   KXString section = KXString(), KXString entry = KXString());
    /// A window that still exists is destroyed here, so that its position is stored.
    ~KXResizeDialog() override;

    /// Modeless, from the template and parent given at construction, as the template stands (no dialog font).
    BOOL Create();
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL Create(const wchar_t* templateName, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;
    /// A sizable dialog gets a sizing frame and a system menu.
    BOOL PreCreateWindow(CREATESTRUCTW& creation) override;

    /// Which ways the user may resize; neither turns resizing off.
    void AllowSizing(KXBool allowX, KXBool allowY);
    void HideSizeIcon();
    void AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE);
    void AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE,
                    const CRect* initialRect = nullptr);
    void RemoveControl(CWnd* window);
    /// Moves the controls to the window's present size.
    void resizeControls();

protected:
    KXDialogResizeInfo& resizeInfo() { return m_resizeInfo; }

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* limits);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void createSizeGrip();

    KXBool m_resizeEnabled = 1;
    KXDialogResizeInfo m_resizeInfo;
    CRect m_initialRect;
    CRect m_currentRect;
    CSize m_minimumSize;
    CBitmap m_sizeGripBitmap;
    CStatic m_sizeGrip;
    KXBool m_allowX = 1;
    KXBool m_allowY = 1;
    KXBool m_initialised = 0;
    KXBool m_sizable;
    KXBool m_rememberPosition;
    KXString m_section;
    KXString m_entry;
    UINT m_templateId; ///< Create() makes the window from it, whatever the dialog font did to the template's name.
};

/// A resizable dialog that lives beside its owner, remembering its place: it tells its owner when it closes
/// (WM_USER + 0x102 from WM_CLOSE and from WM_DESTROY, so a close by the caption's box is told twice), can be shown
/// and hidden by the owner (WM_USER + 0x103), can keep its parent disabled while it is open, and can delete itself
/// once its window is gone.
class KXLIB_API KXResizeModelessDialog : public KXResizeDialog
{
    DECLARE_DYNAMIC(KXResizeModelessDialog)

    /// A given parent is also the owner that is told of the closing. `disableParent` turns `autoHide` off.
    KXResizeModelessDialog(UINT resourceId, CWnd* parent, KXBool autoHide, KXBool autoDelete, KXBool disableParent);
    ~KXResizeModelessDialog() override;

    /// The window, with the dialog font. Without a parent it lies on the desktop and disables nothing. On failure
    /// the parent is as before, and an autoDelete object has deleted itself.
    BOOL Create();
    /// Enables the parent again, if this dialog disabled it, before the window goes.
    BOOL DestroyWindow() override;

    UINT GetResourceID() const { return m_resourceID; }
    KXBool IsAutoHide() const { return m_autoHide; }

    /// FALSE disables `window` (else the parent) and remembers it; TRUE enables the window that this dialog disabled,
    /// found from `window`, else the remembered one, else the parent, and nothing else. FALSE when there is no window.
    KXBool EnableParent(BOOL enable, CWnd* window);
    /// Sends the message to the owner, else the parent.
    void NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    /// Takes the values and closes; a value that is refused keeps the dialog open with the user's input.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg LRESULT OnShowOwnedWindow(WPARAM show, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_resourceID;
    KXBool m_autoDelete;
    KXBool m_autoHide;
    KXBool m_disableParent;
    HWND m_savedParent = nullptr; ///< The window that this dialog disabled, while it is disabled.
    bool m_creating = false;      ///< Inside Create, which then enables the parent itself should the window go.

    using KXResizeDialog::Create;
};

class KXResizePropSheet;

/// A page of a resizable sheet: its registered controls follow the sheet's growth, and a page smaller than the
/// sheet's largest grows to it when first shown.
class KXLIB_API KXResizePropPage : public KXPropertyPageEx
{
    DECLARE_DYNCREATE(KXResizePropPage)

    KXResizePropPage();
    KXResizePropPage(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);
    KXResizePropPage(const wchar_t* templateName, UINT captionId = 0, UINT headerTitleId = 0,
                     UINT headerSubTitleId = 0);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    /// The sheet's growth that the page has still to follow.
    void SetResize(CSize size) { m_resize = size; }
    CSize getResize() const { return m_resize; }
    const KXString& getTemplateName() const { return m_templateName; }
    int getTemplateID() const { return m_templateId; }
    /// The template's size in pixels; FALSE when the page names no template resource or it cannot be loaded.
    BOOL getTemplateSize(CSize& size);
    void ResizePage(CSize growth, KXBool rebase);

    void AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE);
    void AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE,
                    const CRect* initialRect = nullptr);
    void RemoveControl(CWnd* window);

protected:
    /// Once the page font has been applied, the controls' rectangles are taken again where the font put them.
    void updateResizeInfo() override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void growToLargestPage(const KXResizePropSheet& sheet);

    KXDialogResizeInfo m_resizeInfo;
    CSize m_resize{0, 0};
    WINDOWPLACEMENT m_placement{};
    int m_firstActivation = 1;
    KXString m_templateName;
    int m_templateId = 0;
    int m_resizeInfoUpdated = 0;
};

/// A property sheet that the user can resize and that can remember where it was. Its buttons keep to the
/// bottom-right corner, the tab control (a wizard's dividers and header) stretch, and its pages follow.
class KXLIB_API KXResizePropSheet : public KXPropertySheetEx
{
    DECLARE_DYNAMIC(KXResizePropSheet)

    KXResizePropSheet();
    /// An empty section stands for "ResizableDialogs", an empty entry for the window's title, else its caption.
    KXResizePropSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr, KXBool rememberPosition = TRUE,
                      KXString section = KXString(), KXString entry = KXString(), KXBool hasFinish = FALSE);
    KXResizePropSheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0, HBITMAP watermark = nullptr,
                      HPALETTE palette = nullptr, HBITMAP header = nullptr, KXBool rememberPosition = TRUE,
                      KXString section = KXString(), KXString entry = KXString(), KXBool hasFinish = FALSE);
    /// A window that still exists is destroyed here, so that its position is stored.
    ~KXResizePropSheet() override;

    /// With `measure`, a resizable page's template widens the sheet's largest page size. A page added while the
    /// sheet is open and resized starts with the sheet's growth.
    void AddPage(CPropertyPage* page, KXBool measure = TRUE);
    void AddPage(CPropertyPage& page, KXBool measure = TRUE) { AddPage(&page, measure); }
    int getMaxPageWidth() const { return m_maxPageWidth; }
    int getMaxPageHeight() const { return m_maxPageHeight; }
    BOOL OnInitDialog() override;
    /// Ends the sheet with IDOK.
    void OnOK();

    /// Which ways the user may resize.
    void AllowSizing(KXBool allowX, KXBool allowY);
    /// A sheet has no grip: nothing to hide.
    void HideSizeIcon() {}
    void AddControl(UINT id, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE);
    void AddControl(CWnd* window, double xSize, double ySize, double xMove, double yMove, KXBool exclude = FALSE,
                    const CRect* initialRect = nullptr);
    /// Gives every resizable page the growth, and moves the controls of those that have a window.
    void ResizeAllPages(CSize growth, KXBool rebase);

protected:
    afx_msg int OnCreate(CREATESTRUCTW* creation);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* limits);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void registerControls();
    void applyStoredPosition();
    void followActivePage();

    KXDialogResizeInfo m_resizeInfo;
    CRect m_initialRect;
    CRect m_currentRect;
    CSize m_minimumSize;
    KXBool m_allowX = 1;
    KXBool m_allowY = 1;
    KXBool m_initialised = 0;
    CRect m_previousRect;
    int m_maxPageWidth = 0;
    int m_maxPageHeight = 0;
    KXBool m_rememberPosition = 1;
    KXString m_section;
    KXString m_entry;
};

} // namespace KXLib300
