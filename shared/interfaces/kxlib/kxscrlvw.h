// The base view of the library's document windows: it measures its document in twips, zooms (as a ratio or to fit
// the window), scrolls with the wheel and with 32-bit thumb positions, pans with the middle button, and shows the
// tool windows it owns while it is the active view.
//
// A view belongs to the user-interface thread that made its window. It always scrolls in pixels (MM_TEXT); its
// subclass draws through a KXPort at the view's magnification.
#pragma once

#include <kxframe/gdi.h>
#include <kxframe/map.h>
#include <kxframe/scroll_view.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxownedwindows.h>
#include <kxlib/kxtwips.h>

class COleClientItem;
class COleDataObject;
class COlePasteSpecialDialog;

namespace KXLib300 {

class KXOleItem;
class KXPanningBmpWnd;

/// The command that ends in-place editing of the active OLE item; a host binds it to its Escape key.
inline constexpr UINT KXCmdCancelInPlaceEdit = 32768;

/// The timer that drives panning, every kPanningPeriod milliseconds.
inline constexpr UINT_PTR KXPanningTimer = 0xE003;
inline constexpr UINT KXPanningPeriod = 30;

/// One of a subclass's private clipboard formats, for paste special.
struct KXClipboardFormat
{
    unsigned short format;
    unsigned long tymed;
    unsigned short descriptionId;
    KXBool enableIcon;
    KXBool link;
};

/// Made by a document template and deleted by the framework with its window; the document is not its own.
class KXLIB_API KXScrollView : public CScrollView
{
    DECLARE_DYNAMIC(KXScrollView)

public:
    /// How the magnification is chosen: the stored ratio, or the larger or the smaller of the two factors that fit
    /// the document's width and height into the window (never above 100%).
    enum MagnificationStyle : long
    {
        explicitRatio = 0,
        fitLarger = 1,
        fitSmaller = 2,
    };
    /// Interactive zooming stays within these percentages.
    static constexpr unsigned short kMinZoom = 25;
    static constexpr unsigned short kMaxZoom = 400;

    ~KXScrollView() override;

    void getMagnification(unsigned short& numerator, unsigned short& denominator) const;
    MagnificationStyle getMagnificationStyle() const { return magnificationStyle; }
    void setMagnification(MagnificationStyle style);
    void setMagnification(unsigned short numerator, unsigned short denominator);
    /// Converts `total`, `page` and `line` (twips) to pixels at the current magnification and sets them as the
    /// scroll sizes. A zero page or line extent lets the framework choose.
    void setScrollSizes(TwipSize total, TwipSize page, TwipSize line);
    KXBool isActiveView() const { return active; }
    KXBool isPanning() const { return panning; }

    /// Waits while the left button is down, at most a double-click time, dispatching what arrives, so that the
    /// button's release after a dialog closed by a double click does not reach the view.
    static void FlushMouseMessages();

    // Added operations, in slot order.
    /// Percent 1 and 2 select the fit styles; any other value is a ratio of percent/100. Repaints the view.
    virtual void setZoomFactor(unsigned short percent);
    virtual KXBool canActivateOleObject();
    virtual KXBool canPaste();
    virtual KXBool canZoom();
    /// Destroys the view's window; TRUE when it did.
    virtual KXBool closeView();
    /// Closes the in-place active item and forgets the document.
    virtual void disconnectDocument();
    /// The frame was sized (its WM_SIZE type); the active view shows or hides its tool windows.
    virtual void onSizeFrame(UINT sizeType);
    virtual KXOleItem* createOleItem();
    virtual KXBool insertOleItem(KXOleItem* item);
    virtual KXBool isEditable() = 0;
    virtual COleClientItem* getInPlaceActiveItem();
    /// The document's total size and the page and line steps, in twips. FALSE: nothing to show.
    virtual KXBool getScrollSizes(TwipSize& total, TwipSize& page, TwipSize& line) = 0;
    virtual void onActivatingView(BOOL activate, CView* activated, CView* deactivated);
    virtual KXBool isPrivateFormatAvailable(COleDataObject& data);
    virtual void addPrivateFormats(COlePasteSpecialDialog& dialog);
    virtual KXBool isPrivateFormat(unsigned short format);
    virtual KXBool doPasteSpecial(IDataObject* data, unsigned short format);
    virtual void pasteObject(COleDataObject& data, unsigned short format);
    /// TRUE enables the wheel and middle-button panning.
    virtual KXBool canActivateIntelliMouse();
    /// Shift and the wheel at `clientPoint`; the base does nothing.
    virtual KXReturn doDataZooming(CPoint clientPoint);
    /// A picture of the visible page, in content pixels, for the panning mark to be shown over. FALSE: none.
    virtual KXBool getPageBitmap(CBitmap& bitmap);
    /// TRUE with the window of an OLE object that should receive the wheel instead of the view.
    virtual KXBool isOleObjectActive(HWND& window);

    // Framework overrides.
    BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE) override;
    BOOL OnScrollBy(CSize size, BOOL doScroll = TRUE) override;
    BOOL IsSelected(const CObject* object) const override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

protected:
    KXScrollView();

    void updateScrollSizes();
    void calcMagnification(TwipSize total);
    void updateInPlaceActiveItem();

    // A subclass's table of private clipboard formats.

    /// Whether the data hold any of the table's formats, tried in table order.
    KXBool isPrivateFormatAvailable(COleDataObject& data, const KXClipboardFormat* table, unsigned short count);
    /// Offers the table's formats in the paste-special dialog, in table order.
    void addPrivateFormats(COlePasteSpecialDialog& dialog, const KXClipboardFormat* table, unsigned short count);
    /// Whether `format` is one of a subclass's table of private formats.
    KXBool isPrivateFormat(unsigned short format, const KXClipboardFormat* table, unsigned short count);

    // The container commands; a subclass connects them to its own commands.

    afx_msg void OnUpdateEditPaste(CCmdUI* commandUI);
    /// Hands the clipboard's data to pasteObject with format 0.
    afx_msg void OnEditPaste();
    /// The paste-special dialog, with the subclass's formats first; a private format goes to pasteObject, any other
    /// choice becomes a new client item.
    afx_msg void OnEditPasteSpecial();
    /// The insert-object dialog; a new object is shown at once when the view is editable.
    afx_msg void OnInsertObject();

    // Owned tool windows: the view does not own the objects, but destroys their windows with its own.
    KXBool registerOwnedWindow(UINT id, CWnd* window);
    CWnd* lookupOwnedWindow(UINT id);
    void showOwnedWindows(short show, short notifyOthers);

    // Panning.
    void startPanning(CPoint point);
    void panningView();
    void stopPanning();
    void drawTransparentBitmap();

    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnCancelEditCntr();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDestroyOwnedWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHideAllOwnedWindows(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSizeFrame(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStopPanning(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void zoomByWheel(short delta);
    void eraseOrDrawMark();
    HCURSOR neutralCursor() const;

    MagnificationStyle magnificationStyle = explicitRatio;
    unsigned short magNumerator = 1;
    unsigned short magDenominator = 1;
    KXBool active = FALSE;
    CMapWordToOb ownedWindows;
    long wheelDelta = 0;

    CPoint panOrigin;
    KXBool panMoved = FALSE;
    KXBool panning = FALSE;
    KXBool panVertical = FALSE;
    KXBool panHorizontal = FALSE;
    double panDelayX = 0;
    double panDelayY = 0;
    KXPanningBmpWnd* bmpWin = nullptr;
    CBitmap pageBitmap;
    CSize panTotal;
    CSize panPage;
    long clipTop = 0;
    long clipBottom = 0;
    long clipLeft = 0;
    long clipRight = 0;
    KXBool useWindow = FALSE;
};

} // namespace KXLib300
