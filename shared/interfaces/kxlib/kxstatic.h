// A static text with its own font, text colour and background colour.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/controls.h>

namespace KXLib300 {

/// Draws through the colour message its parent reflects; its font is used there, not set on the window.
class KXLIB_API KXStatic : public CStatic
{
public:
    KXStatic();

    /// With `heightInTwips` non-zero, the font's lfHeight is a height in twips, made a pixel height on the display.
    /// A null font reports the check and keeps the font in use.
    void SetTextFont(LOGFONTW* font, short heightInTwips);
    void SetBkColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    const CFont& getTextFont() const { return m_textFont; }

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
    DECLARE_MESSAGE_MAP()

    COLORREF m_backColour;
    COLORREF m_textColour = RGB(0, 0, 0);
    CBrush m_backBrush;
    CFont m_textFont;

private:
    void redraw();
};

} // namespace KXLib300
