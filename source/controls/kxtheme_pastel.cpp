// The pastel look: GDI+ in the translucent colours of a fixed palette.
#include "controls/kxtheme_impl.h"

#include <kxlib/kxstock.h>

#include <array>

namespace KXLib300 {

using namespace Gdiplus;

namespace {

// Palette entries.
enum PastelEntry
{
    opaqueBlack = 0,
    opaqueWhite = 1,
    highlightBorder = 4,
    handleColour = 6,
    highlightHatch = 7,
    rulerColour = 8,
    orange = 9,
    grayHatch = 10,
};

constexpr BYTE kFrameEdgeAlpha = 0x0A;
constexpr BYTE kHotPenAlpha = 0x28;
constexpr BYTE kHotFillAlpha = 0x64;
constexpr int kFrameRadius = 4;
constexpr int kHotHighlightWidth = 3;
constexpr int kInvalidatedFrameWidth = 2;

KXARGB withAlpha(KXARGB color, BYTE alpha)
{
    return (color & 0x00FFFFFF) | static_cast<KXARGB>(alpha) << 24;
}

/// An opaque colour of a COLORREF's red, green and blue: -1 becomes opaque white.
KXARGB opaque(COLORREF color)
{
    return 0xFF000000 | static_cast<KXARGB>(GetRValue(color)) << 16 | static_cast<KXARGB>(GetGValue(color)) << 8 |
           GetBValue(color);
}

COLORREF colorRefOf(KXARGB color)
{
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

/// A GDI+ object, deleted when it goes.
template <class Object, auto deleter>
class Owned
{
public:
    explicit Owned(const GdiplusCalls* calls) : m_calls(calls) {}
    Owned(const Owned&) = delete;
    ~Owned()
    {
        if (m_object)
            (m_calls->*deleter)(m_object);
    }
    Object** out() { return &m_object; }
    Object* get() const { return m_object; }

private:
    const GdiplusCalls* m_calls;
    Object* m_object = nullptr;
};

using OwnedPen = Owned<GpPen, &GdiplusCalls::GdipDeletePen>;

/// Brushes are deleted as brushes, whatever their kind.
template <class Brush>
class OwnedBrush
{
public:
    explicit OwnedBrush(const GdiplusCalls* calls) : m_calls(calls) {}
    OwnedBrush(const OwnedBrush&) = delete;
    ~OwnedBrush()
    {
        if (m_brush)
            m_calls->GdipDeleteBrush(m_brush);
    }
    Brush** out() { return &m_brush; }
    Brush* get() const { return m_brush; }

private:
    const GdiplusCalls* m_calls;
    Brush* m_brush = nullptr;
};

} // namespace

// ---- the graphics object

KXGdiplusGraphics::KXGdiplusGraphics(HDC dc)
{
    if (const GdiplusCalls* gdiplus = RunningGdiplus(); gdiplus && dc) {
        note(gdiplus->GdipCreateFromHDC(dc, &m_graphics));
        m_start = GdiplusStartNumber();
    }
}

KXGdiplusGraphics::KXGdiplusGraphics(HWND window)
{
    if (const GdiplusCalls* gdiplus = RunningGdiplus(); gdiplus && window) {
        note(gdiplus->GdipCreateFromHWND(window, &m_graphics));
        m_start = GdiplusStartNumber();
    }
}

KXGdiplusGraphics::~KXGdiplusGraphics()
{
    // After GDI+ has been shut down the object no longer exists, and GDI+ must not be called.
    if (const GdiplusCalls* gdiplus = calls())
        gdiplus->GdipDeleteGraphics(m_graphics);
}

const GdiplusCalls* KXGdiplusGraphics::calls() const
{
    return m_graphics && m_start == GdiplusStartNumber() ? RunningGdiplus() : nullptr;
}

void KXGdiplusGraphics::note(GpStatus status)
{
    if (status != Ok)
        m_status = status;
}

void KXGdiplusGraphics::fillRect(ARGB color, int x, int y, int width, int height)
{
    const GdiplusCalls* gdiplus = calls();
    if (!gdiplus)
        return;
    OwnedBrush<GpSolidFill> brush(gdiplus);
    note(gdiplus->GdipCreateSolidFill(color, brush.out()));
    if (brush.get())
        note(gdiplus->GdipFillRectangleI(m_graphics, brush.get(), x, y, width, height));
}

void KXGdiplusGraphics::outlineRect(ARGB color, int x, int y, int width, int height, bool dashDot)
{
    const GdiplusCalls* gdiplus = calls();
    if (!gdiplus)
        return;
    OwnedPen pen(gdiplus);
    note(gdiplus->GdipCreatePen1(color, 1.0f, UnitWorld, pen.out()));
    if (!pen.get())
        return;
    if (dashDot)
        note(gdiplus->GdipSetPenDashStyle(pen.get(), DashStyleDashDot));
    note(gdiplus->GdipDrawRectangleI(m_graphics, pen.get(), x, y, width, height));
}

// ---- the selection drawer

KXPastelSelect::KXPastelSelect(CDC* dc, COLORREF colour1, COLORREF colour2, const KXColorPalette* palette)
    : m_colour1(opaque(colour1)),
      m_colour2(opaque(colour2)),
      m_palette(palette),
      m_graphics(dc ? dc->GetSafeHdc() : nullptr),
      m_dc(dc),
      m_passed1(colour1),
      m_passed2(colour2)
{}

KXClassicSelect& KXPastelSelect::classic()
{
    if (!m_classic)
        m_classic.emplace(m_dc, m_passed1, m_passed2);
    return *m_classic;
}

void KXPastelSelect::drawHatchInside(const CRect& rect)
{
    if (!gdiplus())
        return classic().drawHatchInside(rect);
    m_graphics.fillRect(adjustToBackground(m_palette->getColor(highlightHatch), m_colour2), rect.left + 1, rect.top + 1,
                        rect.Width() - 1, rect.Height() - 1);
}

void KXPastelSelect::drawBorder(const CRect& rect, short dotted)
{
    if (!gdiplus())
        return classic().drawBorder(rect, dotted);
    m_graphics.outlineRect(m_palette->getColor(opaqueBlack), rect.left - 1, rect.top - 1, rect.Width() + 1,
                           rect.Height() + 1, dotted != 0);
}

void KXPastelSelect::drawHatchedBorder(const CRect& trueRect, const CRect& rect)
{
    if (!gdiplus())
        return classic().drawHatchedBorder(trueRect, rect);
    const CRect outer(trueRect.left, trueRect.top, trueRect.right - 1, trueRect.bottom - 1);
    const CRect inner(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    const KXARGB base = adjustToBackground(m_palette->getColor(highlightBorder), m_colour2);
    KXHueSatValue lighter(base);
    lighter.brighten(0.5);
    lighter.desaturate(0.5);
    const KXARGB light = lighter.getARGB();
    const KXHueSatValue background(m_colour2);
    if (background.isDark() || background.isSaturated())
        drawBand(outer, inner, base, light);
    else
        drawBand(outer, inner, light, base);
}

void KXPastelSelect::drawBand(const CRect& outer, const CRect& inner, KXARGB penColour, KXARGB fillColour)
{
    CRect o = outer;
    o.DeflateRect(1, 1);
    CRect i = inner;
    i.InflateRect(1, 1);
    m_graphics.fillRect(fillColour, o.left, o.top, o.right - o.left + 1, i.top - o.top + 1);
    m_graphics.fillRect(fillColour, o.left, i.bottom, o.right - o.left + 1, o.bottom - i.bottom + 1);
    m_graphics.fillRect(fillColour, o.left, i.top + 1, i.left - o.left + 1, i.bottom - i.top - 1);
    m_graphics.fillRect(fillColour, i.right, i.top + 1, o.right - i.right + 1, i.bottom - i.top - 1);
    for (const CRect& edge : {outer, inner})
        m_graphics.outlineRect(penColour, edge.left, edge.top, edge.Width(), edge.Height());
}

void KXPastelSelect::drawExtHatchInside(const CRect& rect)
{
    // Drawn with GDI, but in the pastel look's colours: once GDI+ has gone, the classic look draws it.
    if (!gdiplus())
        return classic().drawExtHatchInside(rect);
    if (!m_dc)
        return;
    // Plain GDI: a hatch in the grey-text colour, or in the text colour where that grey would not show.
    const KXARGB gray = m_palette->getColor(grayHatch);
    const COLORREF hatch = KXHueSatValue(gray).isSimilar(KXHueSatValue::fromColorRef(m_dc->GetBkColor()))
                               ? m_dc->GetTextColor()
                               : colorRefOf(gray);
    CBrush brush;
    if (!brush.CreateHatchBrush(HS_BDIAGONAL, hatch))
        return;
    const CPoint previousOrigin = m_dc->SetBrushOrg(rect.left % 8, rect.top % 8);
    const HGDIOBJ previousPen = m_dc->SelectObject(GetStockObject(NULL_PEN));
    CBrush* const previousBrush = m_dc->SelectObject(&brush);
    m_dc->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
    m_dc->SelectObject(previousPen);
    m_dc->SelectObject(previousBrush);
    m_dc->SetBrushOrg(previousOrigin.x, previousOrigin.y);
}

void KXPastelSelect::drawExtHatchedBorder(const CRect& trueRect, const CRect& rect)
{
    const GdiplusCalls* calls = gdiplus();
    if (!calls)
        return classic().drawExtHatchedBorder(trueRect, rect);
    GpGraphics* const graphics = m_graphics.get();
    INT originX = 0, originY = 0;
    m_graphics.note(calls->GdipGetRenderingOrigin(graphics, &originX, &originY));
    m_graphics.note(calls->GdipSetRenderingOrigin(graphics, trueRect.left, trueRect.top));
    OwnedBrush<GpHatch> brush(calls);
    m_graphics.note(
        calls->GdipCreateHatchBrush(HatchStyleBackwardDiagonal, m_palette->getColor(grayHatch), 0, brush.out()));
    if (brush.get()) {
        const std::array<CRect, 4> strips{
            CRect(CPoint(trueRect.left, trueRect.top), CSize(trueRect.Width(), rect.top - trueRect.top)),
            CRect(CPoint(trueRect.left, rect.bottom), CSize(trueRect.Width(), trueRect.bottom - rect.bottom)),
            CRect(CPoint(trueRect.left, rect.top), CSize(rect.left - trueRect.left, rect.Height())),
            CRect(CPoint(rect.right, rect.top), CSize(trueRect.right - rect.right, rect.Height())),
        };
        for (const CRect& strip : strips)
            m_graphics.note(
                calls->GdipFillRectangleI(graphics, brush.get(), strip.left, strip.top, strip.Width(), strip.Height()));
    }
    m_graphics.note(calls->GdipSetRenderingOrigin(graphics, originX, originY));
}

void KXPastelSelect::drawFrame(const CRect& rect)
{
    const GdiplusCalls* calls = gdiplus();
    if (!calls)
        return;
    const int midX = rect.left + rect.Width() / 2, midY = rect.top + rect.Height() / 2;
    const std::array<GpPoint, 8> points{{{rect.left, rect.top},
                                         {midX, rect.top},
                                         {rect.right, rect.top},
                                         {rect.right, midY},
                                         {rect.right, rect.bottom},
                                         {midX, rect.bottom},
                                         {rect.left, rect.bottom},
                                         {rect.left, midY}}};
    // Strong at the corners, fading towards the middle of each side.
    const auto drawWith = [&](KXARGB corner, KXARGB middle) {
        OwnedBrush<GpPathGradient> brush(calls);
        m_graphics.note(
            calls->GdipCreatePathGradientI(points.data(), static_cast<INT>(points.size()), WrapModeClamp, brush.out()));
        if (!brush.get())
            return;
        std::array<ARGB, 8> surround{corner, middle, corner, middle, corner, middle, corner, middle};
        INT count = static_cast<INT>(surround.size());
        m_graphics.note(calls->GdipSetPathGradientSurroundColorsWithCount(brush.get(), surround.data(), &count));
        m_graphics.note(calls->GdipSetPathGradientCenterColor(brush.get(), middle));
        OwnedPen pen(calls);
        m_graphics.note(calls->GdipCreatePen2(brush.get(), 1.0f, UnitWorld, pen.out()));
        if (pen.get())
            drawRoundRect(rect, pen.get(), kFrameRadius);
    };
    const KXARGB white = m_palette->getColor(opaqueWhite);
    const KXARGB accent = m_palette->getColor(orange);
    drawWith(white, withAlpha(white, 0));
    drawWith(accent, withAlpha(accent, kFrameEdgeAlpha));
}

void KXPastelSelect::drawRoundRect(const CRect& rect, GpPen* pen, int radius)
{
    const GdiplusCalls* calls = gdiplus();
    if (!calls)
        return;
    GpGraphics* const graphics = m_graphics.get();
    const int r = std::min({rect.Width() / 2, rect.Height() / 2, radius});
    const int d = 2 * r;
    const int right = rect.right - 1, bottom = rect.bottom - 1;
    m_graphics.note(calls->GdipDrawArcI(graphics, pen, rect.left, rect.top, d, d, 180.0f, 90.0f));
    m_graphics.note(calls->GdipDrawArcI(graphics, pen, right - d, rect.top, d, d, -90.0f, 90.0f));
    m_graphics.note(calls->GdipDrawArcI(graphics, pen, right - d, bottom - d, d, d, 0.0f, 90.0f));
    m_graphics.note(calls->GdipDrawArcI(graphics, pen, rect.left, bottom - d, d, d, 90.0f, 90.0f));
    m_graphics.note(calls->GdipDrawLineI(graphics, pen, rect.left + r, rect.top, right - r, rect.top));
    m_graphics.note(calls->GdipDrawLineI(graphics, pen, rect.left + r, bottom, right - r, bottom));
    m_graphics.note(calls->GdipDrawLineI(graphics, pen, rect.left, rect.top + r, rect.left, bottom - r));
    m_graphics.note(calls->GdipDrawLineI(graphics, pen, right, rect.top + r, right, bottom - r));
}

void KXPastelSelect::drawHotHighlight(const CRect& rect)
{
    if (!gdiplus())
        return;
    const CRect outer(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    CRect inner = outer;
    inner.DeflateRect(kHotHighlightWidth, kHotHighlightWidth);
    const KXARGB accent = m_palette->getColor(orange);
    drawBand(outer, inner, withAlpha(accent, kHotPenAlpha), withAlpha(accent, kHotFillAlpha));
}

void KXPastelSelect::invalidateFrame(const CRect& rect, CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return;
    const HWND hwnd = window->GetSafeHwnd();
    const int w = kInvalidatedFrameWidth;
    const CRect top(rect.left, rect.top, rect.right, rect.top + w);
    const CRect bottom(rect.left, rect.bottom - w, rect.right, rect.bottom);
    InvalidateRect(hwnd, &top, TRUE);
    InvalidateRect(hwnd, &bottom, TRUE);
    for (const CRect side : {CRect(rect.left, rect.top + w, rect.left + w, rect.bottom - w),
                             CRect(rect.right - w, rect.top + w, rect.right, rect.bottom - w)})
        if (!side.IsRectEmpty())
            InvalidateRect(hwnd, &side, TRUE);
}

void KXPastelSelect::drawHandle(const CRect& rect)
{
    if (!gdiplus())
        return classic().drawHandle(rect);
    m_graphics.fillRect(m_palette->getColor(handleColour), rect.left, rect.top, rect.Width(), rect.Height());
}

// ---- guidelines and rulers

COLORREF KXPastelGuideline::colorOf(int index) const
{
    return colorRefOf(m_palette->getColor(index));
}

bool KXPastelGuideline::live() const
{
    return m_start != 0 && m_start == GdiplusStartNumber();
}

COLORREF KXPastelGuideline::getFirstColor()
{
    return live() ? colorOf(11) : KXClassicGuideline().getFirstColor();
}

COLORREF KXPastelGuideline::getSecondColor()
{
    return live() ? colorOf(12) : KXClassicGuideline().getSecondColor();
}

COLORREF KXPastelGuideline::getThirdColor()
{
    return live() ? colorOf(9) : KXClassicGuideline().getThirdColor();
}

KXPastelRulerHilite::KXPastelRulerHilite(CWnd* owner, const KXColorPalette* palette)
    : m_owner(owner), m_palette(palette), m_graphics(owner ? owner->GetSafeHwnd() : nullptr), m_classic(owner)
{}

void KXPastelRulerHilite::drawHilite(const RECT* newRect, const RECT* oldRect)
{
    if (!m_owner || !m_owner->GetSafeHwnd())
        return;
    if (!m_graphics.calls())
        return m_classic.drawHilite(newRect, oldRect);
    const CRect next = newRect ? CRect(newRect) : CRect();
    const CRect last = oldRect ? CRect(oldRect) : CRect();
    if (!last.IsRectEmpty() && last != next) {
        const CRect gone = subtracted(last, next);
        InvalidateRect(m_owner->GetSafeHwnd(), &gone, TRUE);
    }
    if (!next.IsRectEmpty() && next != last) {
        const CRect added = subtracted(next, last);
        m_graphics.fillRect(m_palette->getColor(rulerColour), added.left, added.top, added.Width(), added.Height());
    }
}

} // namespace KXLib300
