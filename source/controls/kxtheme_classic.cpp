// The classic look: GDI raster operations and a diagonal hatch.
#include "controls/kxtheme_impl.h"

#include <kxlib/kxstock.h>

#include <array>

namespace KXLib300 {

namespace {

constexpr COLORREF kDefaultColour = 0xFFFFFFFF;
constexpr COLORREF kDefaultHatchBackground = RGB(0x88, 0x88, 0x88);

/// The diagonal hatch, every fourth pixel of a row set, and the dotted pen, shared by every classic drawer. Made by
/// the first drawer that finds them missing; freed when the library unloads.
struct SharedClassicObjects
{
    CBrush patternBrush;
    CPen dottedPen;

    void make()
    {
        if (!patternBrush.GetSafeHandle()) {
            static constexpr std::array<WORD, 8> rows{0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};
            CBitmap pattern;
            if (pattern.CreateBitmap(8, 8, 1, 1, rows.data()))
                patternBrush.CreatePatternBrush(&pattern);
        }
        if (!dottedPen.GetSafeHandle())
            dottedPen.CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    }
};

SharedClassicObjects& shared()
{
    static SharedClassicObjects objects;
    return objects;
}

/// Puts back the pen, brush and mix that a drawing call changed.
class SavedTools
{
public:
    explicit SavedTools(CDC* dc)
        : m_dc(dc),
          m_pen(GetCurrentObject(*dc, OBJ_PEN)),
          m_brush(GetCurrentObject(*dc, OBJ_BRUSH)),
          m_mix(GetROP2(*dc))
    {}
    SavedTools(const SavedTools&) = delete;
    ~SavedTools()
    {
        m_dc->SetROP2(m_mix);
        m_dc->SelectObject(m_pen);
        m_dc->SelectObject(m_brush);
    }

private:
    CDC* m_dc;
    HGDIOBJ m_pen;
    HGDIOBJ m_brush;
    int m_mix;
};

} // namespace

KXClassicSelect::KXClassicSelect(CDC* dc, COLORREF colour1, COLORREF colour2)
    : m_dc(dc), m_colour1(colour1), m_colour2(colour2)
{
    shared().make();
}

void KXClassicSelect::drawHatchInside(const CRect& rect)
{
    drawExtHatchInside(rect);
}

void KXClassicSelect::drawHatchedBorder(const CRect& trueRect, const CRect& rect)
{
    drawExtHatchedBorder(trueRect, rect);
}

void KXClassicSelect::drawBorder(const CRect& rect, short dotted)
{
    if (!m_dc)
        return;
    const SavedTools saved(m_dc);
    m_dc->SelectObject(dotted ? shared().dottedPen.GetSafeHandle() : GetStockObject(BLACK_PEN));
    m_dc->SelectObject(GetStockObject(NULL_BRUSH));
    m_dc->SetROP2(R2_COPYPEN);
    m_dc->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
}

void KXClassicSelect::drawExtHatchInside(const CRect& rect)
{
    if (!m_dc)
        return;
    // The colours and the background mode stay as set, for what the caller draws next.
    m_dc->SetTextColor(m_colour2 == kDefaultColour ? RGB(0, 0, 0) : m_colour2);
    m_dc->SetBkColor(m_colour1 == kDefaultColour ? kDefaultHatchBackground : m_colour1);
    const SavedTools saved(m_dc);
    m_dc->SelectObject(GetStockObject(NULL_PEN));
    UnrealizeObject(shared().patternBrush.GetSafeHandle());
    m_dc->SelectObject(&shared().patternBrush);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetROP2(R2_MASKNOTPEN);
    m_dc->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
}

void KXClassicSelect::drawExtHatchedBorder(const CRect& trueRect, const CRect& rect)
{
    if (!m_dc)
        return;
    m_dc->SetTextColor(GetSysColor(COLOR_WINDOW));
    m_dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    UnrealizeObject(shared().patternBrush.GetSafeHandle());
    CBrush* const previousBrush = m_dc->SelectObject(&shared().patternBrush);
    const int previousMode = m_dc->SetBkMode(OPAQUE);
    m_dc->PatBlt(trueRect.left, trueRect.top, trueRect.Width(), rect.top - trueRect.top, PATCOPY);
    m_dc->PatBlt(trueRect.left, rect.bottom, trueRect.Width(), trueRect.bottom - rect.bottom, PATCOPY);
    m_dc->PatBlt(trueRect.left, rect.top, rect.left - trueRect.left, rect.Height(), PATCOPY);
    m_dc->PatBlt(rect.right, rect.top, trueRect.right - rect.right, rect.Height(), PATCOPY);
    m_dc->SetBkMode(previousMode);
    m_dc->SelectObject(previousBrush);
}

void KXClassicSelect::drawHandle(const CRect& rect)
{
    if (m_dc)
        m_dc->FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
}

CRect subtracted(const RECT& a, const RECT& b)
{
    CRect result;
    SubtractRect(&result, &a, &b);
    return result;
}

void KXClassicRulerHilite::drawHilite(const RECT* newRect, const RECT* oldRect)
{
    if (!m_owner || !m_owner->GetSafeHwnd())
        return;
    const CRect next = newRect ? CRect(newRect) : CRect();
    const CRect last = oldRect ? CRect(oldRect) : CRect();
    CClientDC dc(m_owner);
    if (!last.IsRectEmpty() && last != next)
        dc.InvertRect(subtracted(last, next));
    if (!next.IsRectEmpty() && next != last)
        dc.InvertRect(subtracted(next, last));
}

} // namespace KXLib300
