// Scroll views: a view whose content is larger than its window, moved under it with the window's own scroll bars.
#pragma once

#include <kxframe/view.h>

/// A view that scrolls a content of a given size in device units. The content's origin is moved by OnPrepareDC, so
/// that OnDraw draws in content coordinates. Only the MM_TEXT mapping is kept: sizes are pixels.
class KXFRAME_API CScrollView : public CView
{
    DECLARE_DYNAMIC(CScrollView)

public:
    /// Stands for "choose for me": a page is a tenth of the total, a line a tenth of a page.
    static const SIZE sizeDefault;

    /// Sets the content's size, the amount a page and a line scroll by, and updates the bars when the window exists.
    /// A mapping mode other than MM_TEXT is refused (assertion) and taken as MM_TEXT.
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CPoint GetScrollPosition() const;
    /// Moves the content so that `position` is at the window's top left, within the scroll range.
    void ScrollToPosition(POINT position);
    CSize GetTotalSize() const { return m_totalLog; }

    void OnPrepareDC(CDC* dc) override;

    /// Scrolls for a bar's code: the low byte for the horizontal bar, the high byte for the vertical one (0xFF:
    /// none). `position` is the thumb's place for SB_THUMBTRACK and SB_THUMBPOSITION. TRUE when the content moved;
    /// with `doScroll` FALSE it only tells whether it would.
    virtual BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE);
    /// Moves the content by `size` within the scroll range; TRUE when it moved (or, without `doScroll`, would).
    virtual BOOL OnScrollBy(CSize size, BOOL doScroll = TRUE);

protected:
    CScrollView() = default;

    /// Shows or hides the bars for the content's size and sets their ranges. It does nothing when it is called again
    /// while it runs (showing a bar resizes the window, and the resize calls it).
    void UpdateBars();
    /// The client size as it would be without the bars that are shown, and the bars' own sizes. FALSE when the
    /// client area is not larger than the bars.
    BOOL GetTrueClientSize(CSize& size, CSize& barSize);

    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    bool m_insideUpdate = false;
};
