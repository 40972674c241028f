// The sketch's view: its page of squared paper with the text boxes, drawn through a KXPort at the view's zoom, a
// tracker on the selected box, and the commands that act on the page.
#pragma once

#include "sketch_document.h"

#include <kxlib/kxscrlvw.h>
#include <kxlib/kxtrackr.h>

#include <optional>

/// The paper the page is drawn on. It belongs to the view, not to the sketch: every window of a sketch may show it
/// differently.
struct Paper
{
    long width = 11906; ///< A4, in twips.
    long height = 16838;
    bool ruled = true;
    long square = 567; ///< One centimetre.

    friend bool operator==(const Paper&, const Paper&) = default;
};

/// Opens the context whose fonts the sketch offers: the default printer's, else the screen's.
void openFontDevice(CDC& device);

class SketchView : public KXLib300::KXScrollView
{
    DECLARE_DYNCREATE(SketchView)

public:
    SketchDocument* sketch() const { return static_cast<SketchDocument*>(GetDocument()); }

    const Paper& paper() const { return m_paper; }
    void setPaper(const Paper& paper);

    /// The selected box, none when nothing is selected. Selecting puts the tracker on the box.
    std::optional<size_t> selection() const { return m_selection; }
    void select(std::optional<size_t> box);
    /// Where a box lies on the page, in twips; its size follows its text.
    KXLib300::TwipRect boxRect(const TextBox& box) const;
    /// Where the box lies in the window, in client pixels.
    CRect boxPixels(size_t box);
    /// The font of the selected box, else the one a new box gets.
    BoxFont selectedFont() const;
    /// Gives the selected box `font`, as one undoable command; new boxes take it too.
    void setSelectedFont(const BoxFont& font);
    /// The zoom in percent; 0 while the view fits the page to the window.
    unsigned short zoomPercent() const;

    /// The zoom steps of the zoom-in and zoom-out commands, in percent.
    static constexpr unsigned short kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};

    KXLib300::KXBool isEditable() override { return TRUE; }
    KXLib300::KXBool getScrollSizes(KXLib300::TwipSize& total, KXLib300::TwipSize& page,
                                    KXLib300::TwipSize& line) override;
    KXLib300::KXBool canActivateIntelliMouse() override { return TRUE; }
    KXLib300::KXBool canZoom() override { return TRUE; }
    KXLib300::KXBool getPageBitmap(CBitmap& bitmap) override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* item);
    afx_msg void OnUpdateEditRedo(CCmdUI* item);
    afx_msg void OnAddBox();
    afx_msg void OnInsertPicture();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomFit();
    afx_msg void OnUpdateZoomIn(CCmdUI* item);
    afx_msg void OnUpdateZoomOut(CCmdUI* item);
    afx_msg void OnUpdateZoomPane(CCmdUI* item);
    afx_msg void OnProperties();
    afx_msg void OnSettings();
    afx_msg void OnColour();
    afx_msg void OnFont();
    afx_msg BOOL OnFontStyle(UINT command);
    afx_msg void OnUpdateFontStyle(CCmdUI* item);
    DECLARE_MESSAGE_MAP()

private:
    void drawPaper(KXLib300::KXPort& port, CDC& dc);
    void drawBoxes(KXLib300::KXPort& port, CDC& dc);
    void drawPictures(KXLib300::KXPort& port, CDC& dc);
    void placeTracker();
    /// The box under a client point, the topmost when they overlap.
    std::optional<size_t> boxAt(CPoint point);
    /// Moves the selected box along with the tracker's rectangle, as one undoable command.
    void moveSelection(const CRect& from, const CRect& to);

    Paper m_paper;
    std::optional<size_t> m_selection;
    KXLib300::KXTracker m_tracker;
    COLORREF m_ink = RGB(30, 80, 160);
    BoxFont m_newBoxFont;
};
