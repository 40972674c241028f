// The static text of its own colours and font.
#include <kxlib/kxstatic.h>

#include <kxlib/kxgdiutil.h>

#include <kxframe/dc.h>

#include "core/kxassert.h"

namespace KXLib300 {

// clang-format off
BEGIN_MESSAGE_MAP(KXStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()
// clang-format on

KXStatic::KXStatic() : m_backColour(::GetSysColor(COLOR_BTNFACE))
{
    m_backBrush.CreateSolidBrush(m_backColour);
}

void KXStatic::redraw()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

HBRUSH KXStatic::CtlColor(CDC* dc, UINT)
{
    if (m_textFont.GetSafeHandle())
        dc->SelectObject(&m_textFont);
    dc->SetBkColor(m_backColour);
    dc->SetTextColor(m_textColour);
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
}

void KXStatic::SetTextFont(LOGFONTW* font, short heightInTwips)
{
    // No font to copy is the caller's mistake; the font in use stays.
    if (!KX_VERIFY(font != nullptr))
        return;
    LOGFONTW copy = *font;
    if (heightInTwips)
        copy.lfHeight = -TwipsToPixels(0, copy.lfHeight).y;
    m_textFont.DeleteObject();
    m_textFont.CreateFontIndirect(&copy);
    redraw();
}

void KXStatic::SetBkColor(COLORREF colour)
{
    m_backColour = colour;
    m_backBrush.DeleteObject();
    m_backBrush.CreateSolidBrush(colour);
    redraw();
}

void KXStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    redraw();
}

} // namespace KXLib300
