// A static text that is a link: coloured, underlined, with a hand cursor and a tip, opened by a click.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

#include <kxlib/kxtooltip.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// The id of a hyperlink's one tool, which covers its client area.
inline constexpr UINT kHyperLinkToolId = 4360;
/// The hand cursor of the resources, for systems without one.
inline constexpr UINT kHyperLinkCursorId = 4360;

/// Set up when its window is subclassed. A click opens the target through the library's shell execution, which asks
/// before opening a local file or program; the link then counts as visited, also when the user declined.
class KXLIB_API KXHyperLink : public CStatic
{
public:
    KXHyperLink();
    ~KXHyperLink() override;

    void setURL(KXString target);
    const KXString& getURL() const { return m_strURL; }
    /// -1 for `hover` is the system highlight colour.
    void setColours(COLORREF link, COLORREF visited, COLORREF hover = 0xFFFFFFFF);
    void setVisited(short visited);
    short getVisited() const { return m_visited; }
    /// Null leaves the cursor as it is.
    void setLinkCursor(HICON cursor);
    void setUnderline(int underline);
    void setTTSNoPrefix(int noPrefix);
    /// The colour the text is drawn in now.
    COLORREF currentColour() const;
    short isHovering() const { return m_hover; }

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnClickHyperlink();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
    afx_msg void OnMouseMove(UINT keys, CPoint point);
    DECLARE_MESSAGE_MAP()

    COLORREF m_linkColour;
    COLORREF m_visitedColour;
    COLORREF m_hoverColour;
    short m_hover = 0;
    short m_visited = 0;
    int m_underline = 1;
    KXString m_strURL;
    CFont m_font;
    KXToolTipCtrl m_tooltip;
    HCURSOR m_linkCursor = nullptr;

private:
    void makeFont();
    /// Paints the link again over its parent's background: at once, or at the next painting.
    void redraw(bool now);
};

} // namespace KXLib300
