// The palette and the hue-saturation-value colour of the pastel look.
#include <kxlib/kxtheme.h>

#include "core/kxassert.h"

#include <algorithm>
#include <cmath>

namespace KXLib300 {

namespace {

constexpr KXARGB kOpaqueBlack = 0xFF000000;

/// Reports a broken range in the words of the check, and goes on.
#define KX_CHECK_RANGE(holds, text) ::KXLib300::verify(static_cast<bool>(holds), __FILE_NAME__, __LINE__, text)

constexpr int red(KXARGB color)
{
    return static_cast<int>((color >> 16) & 0xFF);
}
constexpr int green(KXARGB color)
{
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int blue(KXARGB color)
{
    return static_cast<int>(color & 0xFF);
}
constexpr int alphaOf(KXARGB color)
{
    return static_cast<int>(color >> 24);
}

/// A system colour with the alpha of `alphaFrom`.
KXARGB systemColor(int index, KXARGB alphaFrom)
{
    const COLORREF color = GetSysColor(index);
    return (alphaFrom & 0xFF000000) | (static_cast<KXARGB>(GetRValue(color)) << 16) |
           (static_cast<KXARGB>(GetGValue(color)) << 8) | GetBValue(color);
}

// The entries that follow the system's colours.
constexpr int kFirstHighlightEntry = 4;
constexpr int kLastHighlightEntry = 7;
constexpr int kGrayTextEntry = 10;

} // namespace

KXColorPalette::KXColorPalette(const unsigned char* ARGBtable, int nColors)
{
    KX_CHECK_RANGE((nColors > 0) && ARGBtable, "(nColors > 0) && ARGBtable");
    count = std::max(nColors, 0);
    colors = new KXARGB[count];
    std::fill_n(colors, count, kOpaqueBlack);
    if (!ARGBtable)
        return;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = ARGBtable + 4 * i;
        colors[i] = static_cast<KXARGB>(entry[0]) << 24 | static_cast<KXARGB>(entry[1]) << 16 |
                    static_cast<KXARGB>(entry[2]) << 8 | entry[3];
    }
}

KXColorPalette::~KXColorPalette()
{
    delete[] colors;
}

KXARGB KXColorPalette::getColor(int index) const
{
    const KXARGB stored = index >= 0 && index < count ? colors[index] : 0;
    if (index >= kFirstHighlightEntry && index <= kLastHighlightEntry)
        return systemColor(COLOR_HIGHLIGHT, stored);
    if (index == kGrayTextEntry)
        return systemColor(COLOR_GRAYTEXT, stored);
    return stored;
}

KXHueSatValue::KXHueSatValue(double h_, double s_, double v_, double a_) : hue(h_), saturation(s_), value(v_), alpha(a_)
{
    KX_CHECK_RANGE((h_ >= 0.0) && (h_ < 360.0) && (s_ >= 0.0) && (s_ <= 1.0) && (a_ >= 0.0) && (a_ <= 1.0),
                   "(h_ >= 0.0) && (h_ < 360.0) && (s_ >= 0.0) && (s_ <= 1.0) && (a_ >= 0.0) && (a_ <= 1.0)");
    normalize();
}

KXHueSatValue KXHueSatValue::fromColorRef(COLORREF color)
{
    KXHueSatValue result;
    result.setColorRef(color);
    return result;
}

bool KXHueSatValue::normalize()
{
    if (hue >= 360.0)
        hue -= 360.0;
    else if (hue < 0.0)
        hue += 360.0;
    for (double* component : {&hue, &saturation, &value, &alpha})
        if (!(*component >= 0.0))
            *component = 0.0;
    if (hue > 360.0)
        hue = 360.0;
    if (hue == 360.0)
        hue = 0.0;
    for (double* component : {&saturation, &value, &alpha})
        *component = std::min(*component, 1.0);
    return true;
}

void KXHueSatValue::getHSVA(double* h, double* s, double* v, double* a) const
{
    *h = hue;
    *s = saturation;
    *v = value;
    *a = alpha;
}

void KXHueSatValue::getHSV(double* h, double* s, double* v) const
{
    *h = hue;
    *s = saturation;
    *v = value;
}

void KXHueSatValue::setHue(double h_)
{
    KX_CHECK_RANGE((h_ >= 0.0) && (h_ < 360.0), "(h_ >= 0.0) && (h_ < 360.0)");
    hue = h_;
    normalize();
}

void KXHueSatValue::setSaturation(double s_)
{
    KX_CHECK_RANGE((s_ >= 0.0) && (s_ <= 1.0), "(s_ >= 0.0) && (s_ <= 1.0)");
    saturation = s_;
    normalize();
}

void KXHueSatValue::setValue(double v_)
{
    KX_CHECK_RANGE((v_ >= 0.0) && (v_ <= 1.0), "(v_ >= 0.0) && (v_ <= 1.0)");
    value = v_;
    normalize();
}

void KXHueSatValue::setAlpha(double a_)
{
    KX_CHECK_RANGE((a_ >= 0.0) && (a_ <= 1.0), "(a_ >= 0.0) && (a_ <= 1.0)");
    alpha = a_;
    normalize();
}

void KXHueSatValue::setHSVA(double h_, double s_, double v_, double a_)
{
    KX_CHECK_RANGE(
        (h_ >= 0.0) && (h_ < 360.0) && (s_ >= 0.0) && (s_ <= 1.0) && (v_ >= 0.0) && (v_ <= 1.0) && (a_ >= 0.0) &&
            (a_ <= 1.0),
        "(h_ >= 0.0) && (h_ < 360.0) && (s_ >= 0.0) && (s_ <= 1.0) && (v_ >= 0.0) && (v_ <= 1.0) && (a_ >= 0.0) && "
        "(a_ <= 1.0)");
    hue = h_;
    saturation = s_;
    value = v_;
    alpha = a_;
    normalize();
}

void KXHueSatValue::setHSV(double h_, double s_, double v_)
{
    setHSVA(h_, s_, v_, 1.0);
}

void KXHueSatValue::setRGB(double r, double g, double b)
{
    KX_CHECK_RANGE((r >= 0.0) && (r <= 1.0) && (g >= 0.0) && (g <= 1.0) && (b >= 0.0) && (b <= 1.0),
                   "(r >= 0.0) && (r <= 1.0) && (g >= 0.0) && (g <= 1.0) && (b >= 0.0) && (b <= 1.0)");
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    value = max;
    if (delta == 0.0 || max == 0.0) {
        hue = 0.0;
        saturation = 0.0;
        return;
    }
    saturation = delta / max;
    if (r == max)
        hue = (g - b) * 60.0 / delta;
    else if (g == max)
        hue = (b - r) * 60.0 / delta + 120.0;
    else
        hue = (r - g) * 60.0 / delta + 240.0;
    if (hue < 0.0)
        hue += 360.0;
}

void KXHueSatValue::setRGBA(int r, int g, int b, int a)
{
    setRGB(r / 255.0, g / 255.0, b / 255.0);
    alpha = a / 255.0;
}

void KXHueSatValue::setRGB(int r, int g, int b)
{
    setRGBA(r, g, b, 255);
}

void KXHueSatValue::setColorRef(COLORREF color)
{
    setRGBA(GetRValue(color), GetGValue(color), GetBValue(color), 255);
}

void KXHueSatValue::setARGB(KXARGB argb)
{
    setRGBA(red(argb), green(argb), blue(argb), alphaOf(argb));
}

void KXHueSatValue::getRGB(double* r, double* g, double* b)
{
    normalize();
    const double v = value, s = saturation;
    if (s == 0.0) {
        *r = *g = *b = v;
        return;
    }
    const double sector = hue / 60.0;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - s * f) * v;
    const double t = (1.0 - (1.0 - f) * s) * v;
    switch (i) {
    case 0:
        *r = v, *g = t, *b = p;
        break;
    case 1:
        *r = q, *g = v, *b = p;
        break;
    case 2:
        *r = p, *g = v, *b = t;
        break;
    case 3:
        *r = p, *g = q, *b = v;
        break;
    case 4:
        *r = t, *g = p, *b = v;
        break;
    default:
        *r = v, *g = p, *b = q;
        break;
    }
}

void KXHueSatValue::getRGBA(int* r, int* g, int* b, int* a)
{
    double rd, gd, bd;
    getRGB(&rd, &gd, &bd);
    const auto byte = [](double component) { return static_cast<int>(std::lround(component * 255.0)); };
    *r = byte(rd);
    *g = byte(gd);
    *b = byte(bd);
    const int a_ = byte(alpha);
    *a = a_;
    KX_CHECK_RANGE(
        (*r >= 0) && (*r <= 255) && (*g >= 0) && (*g <= 255) && (*b >= 0) && (*b <= 255) && (a_ >= 0) && (a_ <= 255),
        "(r >= 0) && (r <= 255) && (g >= 0) && (g <= 255) && (b >= 0) && (b <= 255) && (a_ >= 0) && (a_ <= 255)");
}

void KXHueSatValue::getRGB(int* r, int* g, int* b)
{
    int a;
    getRGBA(r, g, b, &a);
}

COLORREF KXHueSatValue::getColorRef()
{
    int r, g, b;
    getRGB(&r, &g, &b);
    return static_cast<COLORREF>(r) + 256 * static_cast<COLORREF>(g) + 65536 * static_cast<COLORREF>(b);
}

KXARGB KXHueSatValue::getARGB()
{
    int r, g, b, a;
    getRGBA(&r, &g, &b, &a);
    return static_cast<KXARGB>(a) << 24 | static_cast<KXARGB>(r) << 16 | static_cast<KXARGB>(g) << 8 |
           static_cast<KXARGB>(b);
}

bool KXHueSatValue::isSimilar(const KXHueSatValue& other) const
{
    return std::fabs(hue - other.hue) < 60.0 && std::fabs(saturation - other.saturation) < 0.5 &&
           std::fabs(value - other.value) < 0.5;
}

void KXHueSatValue::rotateHue(double angle)
{
    KX_CHECK_RANGE((angle > -360.0) && (angle < 360.0), "(angle > -360.0) && ( angle < 360.0 )");
    hue += angle;
    normalize();
}

void KXHueSatValue::brighten(double bright)
{
    KX_CHECK_RANGE((bright >= 0.0) && (bright <= 1.0), "(bright >= 0.0) && ( bright <= 1.0 )");
    value += (1.0 - value) * bright;
}

void KXHueSatValue::darken(double dark)
{
    KX_CHECK_RANGE((dark >= 0.0) && (dark <= 1.0), "(dark >= 0.0) && ( dark <= 1.0 )");
    value -= value * dark;
}

void KXHueSatValue::saturate(double sat)
{
    KX_CHECK_RANGE((sat >= 0.0) && (sat <= 1.0), "(sat >= 0.0) && ( sat <= 1.0 )");
    saturation += (1.0 - saturation) * sat;
}

void KXHueSatValue::desaturate(double sat)
{
    KX_CHECK_RANGE((sat >= 0.0) && (sat <= 1.0), "(sat >= 0.0) && ( sat <= 1.0 )");
    saturation -= saturation * sat;
}

} // namespace KXLib300
