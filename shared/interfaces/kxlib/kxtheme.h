// The two looks in which selections, trackers, handles, hover highlights, guidelines and rulers are drawn: classic,
// with GDI raster operations and a diagonal hatch, and pastel, with GDI+ in translucent colours.
#pragma once

#include <kxlib/kxdefs.h>

#include <kxframe/dc.h>
#include <kxframe/window.h>

namespace KXLib300 {

/// A colour with alpha, as GDI+ takes it: alpha in bits 24 to 31, then red, green and blue.
using KXARGB = unsigned long;

/// Draws one painting pass's selection marks on a device context. Rectangles are device coordinates of that context,
/// normalised; `trueRect` is a tracker's outer rectangle with its border and handles, `rect` the tracked one inside.
/// Made by a factory for one drawing call; the caller deletes it before the next SetTheme or Destroy.
class KXThemeSelect
{
public:
    virtual void drawHatchInside(const CRect& rect) = 0;
    virtual void drawBorder(const CRect& rect, short dotted) = 0;
    virtual void drawHatchedBorder(const CRect& trueRect, const CRect& rect) = 0;
    virtual void drawExtHatchInside(const CRect& rect) = 0;
    virtual void drawExtHatchedBorder(const CRect& trueRect, const CRect& rect) = 0;
    virtual void drawFrame(const CRect& rect) = 0;
    virtual void drawHotHighlight(const CRect& rect) = 0;
    virtual void invalidateFrame(const CRect& rect, CWnd* window) = 0;
    virtual void drawHandle(const CRect& rect) = 0;
    virtual ~KXThemeSelect() = default;
};

/// The colours of guidelines; the first is the colour of drag rectangles.
class KXThemeGuideline
{
public:
    virtual COLORREF getFirstColor() = 0;
    virtual COLORREF getSecondColor() = 0;
    virtual COLORREF getThirdColor() = 0;
    virtual ~KXThemeGuideline() = default;
};

/// Moves a window's highlighted ruler range. Rectangles are client coordinates of the owner; empty means none.
class KXThemeRulerHilite
{
public:
    virtual void drawHilite(const RECT* newRect, const RECT* oldRect) = 0;
    virtual ~KXThemeRulerHilite() = default;
};

/// A fixed table of ARGB colours. Entries 4 to 7 and 10 follow the system's highlight and grey-text colours.
class KXLIB_API KXColorPalette
{
public:
    /// Four bytes an entry, in the order alpha, red, green, blue. `nColors` must be above 0 with a table.
    KXColorPalette(const unsigned char* ARGBtable, int nColors);
    KXColorPalette(const KXColorPalette&) = delete;
    KXColorPalette& operator=(const KXColorPalette&) = delete;
    virtual ~KXColorPalette();

    /// 0 for an index outside the table.
    KXARGB getColor(int index) const;
    int getCount() const { return count; }

private:
    KXARGB* colors = nullptr;
    int count = 0;
};

/// A colour as hue (degrees, 0 to below 360), saturation, value and alpha (each 0 to 1). A broken range is reported
/// to the assertion log and the operation goes on.
class KXLIB_API KXHueSatValue
{
public:
    KXHueSatValue() = default;
    KXHueSatValue(double h_, double s_, double v_, double a_);
    explicit KXHueSatValue(KXARGB argb) { setARGB(argb); }
    /// Opaque.
    static KXHueSatValue fromColorRef(COLORREF color);
    virtual ~KXHueSatValue() = default;

    /// Brings every component back into its range; see the header of each setter. Always true.
    bool normalize();

    double getHue() const { return hue; }
    double getSaturation() const { return saturation; }
    double getValue() const { return value; }
    double getAlpha() const { return alpha; }
    void getHSVA(double* h, double* s, double* v, double* a) const;
    void getHSV(double* h, double* s, double* v) const;

    void setHue(double h_);
    void setSaturation(double s_);
    void setValue(double v_);
    void setAlpha(double a_);
    void setHSVA(double h_, double s_, double v_, double a_);
    void setHSV(double h_, double s_, double v_);
    /// Components 0 to 1; alpha unchanged.
    void setRGB(double r, double g, double b);
    void setRGBA(int r, int g, int b, int a);
    void setRGB(int r, int g, int b);
    void setColorRef(COLORREF color);
    void setARGB(KXARGB argb);

    void getRGB(double* r, double* g, double* b);
    void getRGBA(int* r, int* g, int* b, int* a);
    void getRGB(int* r, int* g, int* b);
    COLORREF getColorRef();
    KXARGB getARGB();

    bool isDark() const { return value < 0.4; }
    bool isSaturated() const { return saturation > 0.75; }
    /// Hue (not wrapped at 360), saturation and value each close.
    bool isSimilar(const KXHueSatValue& other) const;

    void rotateHue(double angle);
    void brighten(double bright);
    void darken(double dark);
    void saturate(double sat);
    void desaturate(double sat);

private:
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    double alpha = 1.0;
};

/// The process-wide factory of the current look. Used on the thread that paints; nothing here is locked.
class KXLIB_API KXThemeFactory
{
public:
    /// An int underneath, as SetTheme is handed any value and refuses the others.
    enum themeType : int
    {
        themeClassic = 0,
        themePastel = 1,
    };

    /// -1 (0xFFFFFFFF) for a colour stands for the look's default. Each result is the caller's; null when memory ran
    /// out.
    virtual KXThemeSelect* createSelect(CDC* dc, COLORREF colour1, COLORREF colour2) = 0;
    virtual KXThemeRulerHilite* createRulerHilite(CWnd* owner) = 0;
    virtual KXThemeGuideline* createGuideline() = 0;
    virtual ~KXThemeFactory();

    /// The current factory, made at first use: pastel when GDI+ runs in the process, else classic. Ask at each
    /// drawing pass and do not hold on to it. Null when memory ran out.
    static KXThemeFactory* Instance();
    /// 1 when `theme` is the current look afterwards; 0 for a value other than 0 and 1, for the pastel look without
    /// GDI+, and when memory ran out (the current factory then stays).
    static short SetTheme(themeType theme);
    static themeType GetCurrentTheme();
    /// Deletes the current factory; the next Instance chooses the look again.
    static void Destroy();

    static KXThemeFactory* TheInstance;
    static themeType CurrentTheme;

    KXThemeFactory(const KXThemeFactory&) {}
    KXThemeFactory& operator=(const KXThemeFactory&) { return *this; }

protected:
    KXThemeFactory() = default;
};

/// The classic look: GDI raster operations, the system's highlight colour and a diagonal hatch, with no GDI+. It holds
/// nothing, so its drawing objects may outlive it; each object it makes is the caller's, null when memory ran out.
/// Instance makes one when GDI+ does not run in the process; a host may also make its own.
class KXLIB_API KXClassicThemeFactory : public KXThemeFactory
{
public:
    KXClassicThemeFactory() = default;
    KXThemeSelect* createSelect(CDC* dc, COLORREF colour1, COLORREF colour2) override;
    KXThemeRulerHilite* createRulerHilite(CWnd* owner) override;
    KXThemeGuideline* createGuideline() override;
};

/// Its drawing objects point into its palette, so none may outlive it.
class KXLIB_API KXPastelThemeFactory : public KXThemeFactory
{
public:
    KXPastelThemeFactory();
    KXThemeSelect* createSelect(CDC* dc, COLORREF colour1, COLORREF colour2) override;
    KXThemeRulerHilite* createRulerHilite(CWnd* owner) override;
    KXThemeGuideline* createGuideline() override;

    const KXColorPalette& getPalette() const { return palette; }

private:
    KXColorPalette palette;
};

/// Deletes the current factory, as KXThemeFactory::Destroy does.
KXLIB_API void UnloadKXThemeLibrary();

} // namespace KXLib300
