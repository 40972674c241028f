// The drawing objects of the two looks.
#pragma once

#include <kxlib/kxtheme.h>

#include "controls/gdiplus_calls.h"

#include <kxframe/exception.h>

#include <optional>
#include <utility>

namespace KXLib300 {

/// A new object, or null when memory runs out anywhere in its making: the framework's `new` throws then, and an
/// object's own members (a palette, a shared brush) allocate too.
template <class Object, class... Arguments>
Object* newOrNull(Arguments&&... arguments)
{
    try {
        return new Object(std::forward<Arguments>(arguments)...);
    } catch (CMemoryException* thrown) {
        const afx::CaughtException dropped(thrown);
        return nullptr;
    }
}

/// GDI on its context. Colours are kept as passed, -1 (the look's default) included.
class KXClassicSelect : public KXThemeSelect
{
public:
    KXClassicSelect(CDC* dc, COLORREF colour1, COLORREF colour2);

    void drawHatchInside(const CRect& rect) override;
    void drawBorder(const CRect& rect, short dotted) override;
    void drawHatchedBorder(const CRect& trueRect, const CRect& rect) override;
    void drawExtHatchInside(const CRect& rect) override;
    void drawExtHatchedBorder(const CRect& trueRect, const CRect& rect) override;
    void drawFrame(const CRect&) override {}
    void drawHotHighlight(const CRect&) override {}
    void invalidateFrame(const CRect&, CWnd*) override {}
    void drawHandle(const CRect& rect) override;

private:
    CDC* m_dc;
    COLORREF m_colour1;
    COLORREF m_colour2;
};

class KXClassicGuideline : public KXThemeGuideline
{
public:
    COLORREF getFirstColor() override { return RGB(0xC0, 0xC0, 0xC0); }
    COLORREF getSecondColor() override { return RGB(0xFF, 0xFF, 0xFF); }
    COLORREF getThirdColor() override { return RGB(0, 0, 0); }
};

class KXClassicRulerHilite : public KXThemeRulerHilite
{
public:
    explicit KXClassicRulerHilite(CWnd* owner) : m_owner(owner) {}
    void drawHilite(const RECT* newRect, const RECT* oldRect) override;

private:
    CWnd* m_owner;
};

/// One GDI+ graphics object with the last status of the calls made through it. Every call first makes sure that the
/// start of GDI+ it was made in still runs; once that has been shut down the object is neither used nor deleted, since
/// GDI+ freed it.
class KXGdiplusGraphics
{
public:
    explicit KXGdiplusGraphics(HDC dc);
    explicit KXGdiplusGraphics(HWND window);
    KXGdiplusGraphics(const KXGdiplusGraphics&) = delete;
    ~KXGdiplusGraphics();

    /// The functions and the graphics object, or null when GDI+ no longer runs or the object could not be made.
    const GdiplusCalls* calls() const;
    Gdiplus::GpGraphics* get() const { return m_graphics; }
    /// Keeps a status other than success as the last one.
    void note(Gdiplus::GpStatus status);
    Gdiplus::GpStatus lastStatus() const { return m_status; }

    void fillRect(Gdiplus::ARGB color, int x, int y, int width, int height);
    void outlineRect(Gdiplus::ARGB color, int x, int y, int width, int height, bool dashDot = false);

private:
    Gdiplus::GpGraphics* m_graphics = nullptr;
    unsigned long m_start = 0;
    Gdiplus::GpStatus m_status = Gdiplus::Ok;
};

/// GDI+ on its context, in the palette's translucent colours. Once the start of GDI+ it was made in has been shut
/// down, it reads neither GDI+ nor the palette (whose factory may be gone with it) and draws as the classic look does.
class KXPastelSelect : public KXThemeSelect
{
public:
    KXPastelSelect(CDC* dc, COLORREF colour1, COLORREF colour2, const KXColorPalette* palette);

    void drawHatchInside(const CRect& rect) override;
    void drawBorder(const CRect& rect, short dotted) override;
    void drawHatchedBorder(const CRect& trueRect, const CRect& rect) override;
    void drawExtHatchInside(const CRect& rect) override;
    void drawExtHatchedBorder(const CRect& trueRect, const CRect& rect) override;
    void drawFrame(const CRect& rect) override;
    void drawHotHighlight(const CRect& rect) override;
    void invalidateFrame(const CRect& rect, CWnd* window) override;
    void drawHandle(const CRect& rect) override;

    /// `colour` made to stand out from `reference` (both ARGB).
    static KXARGB adjustToBackground(KXARGB colour, KXARGB reference);
    /// The band between two rectangles, filled and outlined.
    void drawBand(const CRect& outer, const CRect& inner, KXARGB penColour, KXARGB fillColour);
    void drawRoundRect(const CRect& rect, Gdiplus::GpPen* pen, int radius);

private:
    /// The GDI+ functions, or null when GDI+ has been shut down since the drawer was made.
    const GdiplusCalls* gdiplus() const { return m_graphics.calls(); }

    KXARGB m_colour1;
    KXARGB m_colour2;
    const KXColorPalette* m_palette;
    KXGdiplusGraphics m_graphics;
    /// The classic drawer on the same context, once GDI+ has gone.
    KXClassicSelect& classic();

    CDC* m_dc;
    COLORREF m_passed1;
    COLORREF m_passed2;
    std::optional<KXClassicSelect> m_classic;
};

/// Once the start of GDI+ it was made in has been shut down, the palette (whose factory may be gone) is not read: the
/// classic colours stand in.
class KXPastelGuideline : public KXThemeGuideline
{
public:
    explicit KXPastelGuideline(const KXColorPalette* palette) : m_palette(palette), m_start(GdiplusStartNumber()) {}
    COLORREF getFirstColor() override;
    COLORREF getSecondColor() override;
    COLORREF getThirdColor() override;

private:
    COLORREF colorOf(int index) const;
    bool live() const;

    const KXColorPalette* m_palette;
    unsigned long m_start;
};

class KXPastelRulerHilite : public KXThemeRulerHilite
{
public:
    KXPastelRulerHilite(CWnd* owner, const KXColorPalette* palette);
    void drawHilite(const RECT* newRect, const RECT* oldRect) override;

private:
    CWnd* m_owner;
    const KXColorPalette* m_palette;
    KXGdiplusGraphics m_graphics;
    KXClassicRulerHilite m_classic;
};

/// `a` minus `b` as the system subtracts rectangles: the part of `a` outside `b` when that is a rectangle, else `a`.
CRect subtracted(const RECT& a, const RECT& b);

} // namespace KXLib300
