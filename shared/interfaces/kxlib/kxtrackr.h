// The library's rectangle trackers: drawn in the current look, nudged with the arrow keys, with an aspect lock and
// direction flags; and a tracker that creates a rectangle in two phases.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/tracker.h>

namespace KXLib300 {

class KXPort;

/// A rectangle tracker with a tracking loop of its own. Rectangles are device coordinates of the window tracked in.
/// Tracking holds the mouse capture and a drawing context, and gives both back on every way out. A quit message
/// that arrives meanwhile cancels the tracking and is posted again for the loop outside.
class KXLIB_API KXTracker : public CRectTracker
{
    friend class KXTwoPhaseTracker;

public:
    /// Styles of the library's own, drawn with the look's extended hatching; each implies its framework style.
    static constexpr UINT extHatchInside = 0x40;
    static constexpr UINT extHatchedBorder = 0x80;

    /// Colours are the system's highlight and window colours.
    KXTracker();
    /// -1 for a colour stands for its system colour.
    KXTracker(COLORREF first, COLORREF second);
    /// The colours are kept as given; -1 becomes the look's default when drawn.
    KXTracker(const RECT* rect, UINT style, COLORREF first, COLORREF second);

    // Track and TrackRubberBand are the framework's, which run the loop below.
    /// Moves the rectangle as if its inside were dragged from near its top-left corner; for the keyboard.
    BOOL trackPosition(CWnd* window, BOOL allowInvert, CWnd* clipTo = nullptr);

    void Draw(CDC* dc) const;
    void draw(KXPort& port) const;
    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override;
    /// With `allowResizeCursors` 0 the resize handles show the move cursor.
    BOOL SetCursor(CWnd* window, UINT hitTest, short allowResizeCursors) const;
    UINT GetHandleMask() const override;
    /// Whether a drop at `point` is allowed; always 1 here.
    virtual short canDrop(CPoint point);

    /// The aspect lock applies to corner handles while Shift is held and the resizing flag is 1.
    void setIsResizing(int resizing) { m_resizing = resizing; }
    short isPositionChanged() const { return m_positionChanged; }

protected:
    BOOL TrackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo) override;
    /// Width over height; the width when the height is 0; 1 for an empty rectangle.
    double calcAspectRatio(CRect& rect);
    void handleArrowKey(int handle, CWnd* window, CWnd* clipTo, UINT key, CDC* dc);

    COLORREF m_firstColor;
    COLORREF m_secondColor;
    int m_aspectLock = 0;
    int m_resizing = 0;
    float m_startAspect = 0.0f;
    short m_movedUp = 0;
    short m_movedLeft = 0;
    short m_movedDown = 0;
    short m_movedRight = 0;
    /// When set, the next left-button release during tracking is ignored once.
    short m_skipRelease = 0;
    short m_drawn = 0;
    short m_positionChanged = 0;
    /// The last tracking ended by Escape or the right button.
    short m_cancelled = 0;

private:
    struct Loop;
    /// One mouse step of the loop; FALSE when it ends the loop.
    bool step(Loop& loop, const MSG& message);
    /// Erases the rectangle at `old` and draws it where it is now, as one step of the loop does; FALSE when the
    /// step is the release that ends the loop. `notePosition` records that the rectangle moved.
    bool redrawStep(Loop& loop, const MSG& message, const CRect& old, bool notePosition);
    void cancel(Loop& loop);
};

/// A tracker that follows the mouse without drawing until the left button goes down, and then drags the rectangle
/// out like any tracker. Enter makes a rectangle of the default size at the cursor when none was dragged.
class KXLIB_API KXTwoPhaseTracker : public KXTracker
{
public:
    KXTwoPhaseTracker() = default;
    KXTwoPhaseTracker(COLORREF first, COLORREF second) : KXTracker(first, second) {}
    KXTwoPhaseTracker(const RECT* rect, UINT style, COLORREF first, COLORREF second)
        : KXTracker(rect, style, first, second)
    {}

    BOOL track(CWnd* window, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    BOOL trackRubberBand(CWnd* window, CPoint point, BOOL allowInvert = TRUE);

    void DrawTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window) override;
    /// Phase one draws nothing; phase two draws as every tracker does.
    virtual void drawPhaseOneTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window);
    virtual void drawPhaseTwoTrackerRect(const RECT* rect, CWnd* clipTo, CDC* dc, CWnd* window);
    /// Called when the left button goes down, between the phases; does nothing here.
    virtual void adjustRectOnLButtonDown(int handle, RECT* rect);

    /// Only its width and height count: the size of a rectangle made with Enter.
    int m_defaultLeft = 0, m_defaultTop = 0, m_defaultRight = 0, m_defaultBottom = 0;

protected:
    /// The two-phase loop, which TrackHandle runs.
    BOOL trackHandle(int handle, CWnd* window, CPoint point, CWnd* clipTo); // NOLINT(bugprone-virtual-near-miss)
    /// Moves the cursor for an arrow key; FALSE for any other key.
    BOOL handleArrowKey(UINT key, CPoint& point);

    short m_phaseOne = 0;

private:
    bool phaseStep(Loop& loop, const MSG& message);
    friend struct Loop;
};

} // namespace KXLib300
