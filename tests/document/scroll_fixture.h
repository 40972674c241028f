// A scroll view of a page of coloured squares, in a document frame of a main frame, for the tests of frames, the
// scroll view and panning.
#pragma once

#include "support/host.h"
#include "support/ui.h"

#include <kxlib/kxmdichd.h>
#include <kxlib/kxmdifrm.h>
#include <kxlib/kxoleitm.h>
#include <kxlib/kxscrlvw.h>

#include <kxframe/document.h>

namespace kxtest {

using KXLib300::TwipRect;
using KXLib300::TwipSize;

/// One inch in twips.
inline constexpr long kInch = 1440;

class PageDocument : public CDocument
{
    DECLARE_DYNCREATE(PageDocument)
};

/// Draws a grid of coloured squares, an inch apiece, over a page of the given size.
class PageView : public KXLib300::KXScrollView
{
    DECLARE_DYNCREATE(PageView)

public:
    KXLib300::KXBool isEditable() override { return TRUE; }
    KXLib300::KXBool getScrollSizes(TwipSize& total, TwipSize& page, TwipSize& line) override;
    KXLib300::KXBool canActivateIntelliMouse() override { return intelliMouse; }
    KXLib300::KXBool canZoom() override { return zoomable; }
    KXLib300::KXBool getPageBitmap(CBitmap& bitmap) override;
    KXLib300::KXReturn doDataZooming(CPoint point) override
    {
        dataZooms.push_back(point);
        return 0;
    }
    void OnDraw(CDC* dc) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        printedPages.push_back(info->m_nCurPage);
        printOrigin = dc->GetViewportOrg();
        KXScrollView::OnPrint(dc, info);
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        if (hint == 1)
            ++magnificationUpdates;
        KXScrollView::OnUpdate(sender, hint, object);
    }

    unsigned short percent() const
    {
        unsigned short numerator = 0, denominator = 0;
        getMagnification(numerator, denominator);
        return static_cast<unsigned short>(::MulDiv(numerator, 100, denominator));
    }

    using KXScrollView::lookupOwnedWindow;
    using KXScrollView::registerOwnedWindow;

    // The container: items of a KXDoc document, kept by the test.
    KXLib300::KXOleItem* createOleItem() override;
    KXLib300::KXBool insertOleItem(KXLib300::KXOleItem* item) override
    {
        inserted.push_back(item);
        return acceptItems;
    }
    COleClientItem* getInPlaceActiveItem() override;
    BOOL IsSelected(const CObject* object) const override { return object && object == selected; }
    KXLib300::KXBool isPrivateFormat(unsigned short format) override
    {
        return KXScrollView::isPrivateFormat(format, &privateFormat, 1);
    }
    void addPrivateFormats(COlePasteSpecialDialog& dialog) override
    {
        KXScrollView::addPrivateFormats(dialog, &privateFormat, 1);
    }
    void pasteObject(COleDataObject&, unsigned short format) override { pasted.push_back(format); }
    using KXScrollView::OnCancelEditCntr;
    using KXScrollView::OnEditPasteSpecial;
    using KXScrollView::OnInsertObject;

    std::vector<KXLib300::KXOleItem*> inserted;
    KXLib300::KXBool acceptItems = TRUE;
    const CObject* selected = nullptr;
    KXLib300::KXClipboardFormat privateFormat{0, TYMED_HGLOBAL, 0, FALSE, FALSE};
    std::vector<unsigned short> pasted;

    TwipSize pageSize{8 * kInch, 11 * kInch};
    KXLib300::KXBool intelliMouse = TRUE;
    KXLib300::KXBool zoomable = TRUE;
    bool offerPageBitmap = false;
    int magnificationUpdates = 0;
    std::vector<CPoint> dataZooms;
    std::vector<LPARAM> frameSizes;
    std::vector<UINT> printedPages;
    CPoint printOrigin{-1, -1};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == KXLib300::KXMsgFrameSized)
            frameSizes.push_back(lParam);
        return KXScrollView::WindowProc(message, wParam, lParam);
    }
};

/// A document frame that can refuse to close.
class VetoChild : public KXLib300::KXMDIChildWnd
{
    DECLARE_DYNCREATE(VetoChild)

public:
    KXLib300::KXBool canClose() override
    {
        ++questions;
        return allow;
    }

    KXLib300::KXBool allow = TRUE;
    int questions = 0;
};

/// The main frame with its walk over the document frames opened up.
class MainFrame : public KXLib300::KXMDIFrameWnd
{
public:
    using KXMDIFrameWnd::getCountCMDIChildWnds;
    using KXMDIFrameWnd::getNextMDIChildWnd;

    KXLib300::KXBool createControlBars() override { return allowBars; }

    static inline KXLib300::KXBool allowBars = TRUE;
};

/// A main frame of that client size, shown and active, that the host's module treats as its main window while it
/// lives. Null when it cannot be made.
MainFrame* makeMainFrame(int width = 900, int height = 700);
/// A document frame of `childClass` inside `main` with a PageView of `document`, initially updated and active.
template <class Child = KXLib300::KXMDIChildWnd>
Child* makeChild(MainFrame& main, CDocument* document, CRect place = CRect(0, 0, 600, 500));
CFrameWnd* makeChildOfClass(MainFrame& main, CDocument* document, CRuntimeClass* childClass, CRect place);

template <class Child>
Child* makeChild(MainFrame& main, CDocument* document, CRect place)
{
    return dynamic_cast<Child*>(makeChildOfClass(main, document, RUNTIME_CLASS(Child), place));
}

PageView* viewOf(CFrameWnd* frame);
/// Destroys the main frame and gives the module its main window back.
void closeMainFrame(MainFrame* frame);

/// Turns the wheel over the window under the pointer, as a mouse does.
void turnWheel(int delta);

} // namespace kxtest
