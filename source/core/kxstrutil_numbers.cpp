/*
 * Parses decimal texts into numbers and formats numbers into new arrays, which the caller frees
 * with delete[]. The plain and the localised functions share parseFloat() and floatText() and
 * differ only in the separators, which separatorOf() reads from the locale. Float formatting works
 * in a CString, so a lack of memory arrives as a CMemoryException and is turned into a null
 * result.
 */
#include <kxframe/exception.h>
#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>

#include "core/decimal_digits.h"
#include "core/kxassert.h"

#include <cmath>
#include <cwchar>

namespace KXLib300 {
namespace {

LCID localeOrThread(LCID locale)
{
    return locale == 0 ? GetLocaleID() : locale;
}

/// The first unit of a one-unit separator of `locale`; `fallback` when it cannot be read.
wchar_t separatorOf(LCID locale, LCTYPE type, wchar_t fallback)
{
    wchar_t text[8] = {};
    if (!::GetLocaleInfoW(locale, type, text, 8) || text[0] == L'\0')
        return fallback;
    KX_ASSERT(text[1] == L'\0');
    return text[0];
}

/// A new array holding `text`; null when memory runs out.
wchar_t* newArray(const CString& text)
{
    const size_t size = static_cast<size_t>(text.GetLength()) + 1;
    wchar_t* copy = new (std::nothrow) wchar_t[size];
    if (copy)
        std::wmemcpy(copy, text.GetString(), size);
    return copy;
}

// Gathers the digits on both sides of the point as one whole number and divides once at the end:
// "-1,234.5" with thousands allowed gives 12345 / 10, then -1234.5. Blanks may only lead, and
// exponents are not read. After an error the value read so far is still returned, so "12x" gives
// 12 with `valid` FALSE.
double parseFloat(const wchar_t* text, KXBool* valid, KXBool allowThousands, wchar_t point, wchar_t thousands)
{
    double result = 0;
    double divisor = 1;
    bool negative = false, digitSeen = false, pointSeen = false, error = false;
    for (const wchar_t* p = text ? text : L""; *p && !error; p = CharNextW(p)) {
        const wchar_t ch = *p;
        if (ch == L'-') {
            error = negative || digitSeen || pointSeen;
            // A misplaced minus raises the error without changing the sign, so "1-" gives 1.
            negative = negative || !error;
        } else if (KXIsDigit(ch)) {
            result = result * 10 + (ch - L'0');
            digitSeen = true;
            if (pointSeen)
                divisor *= 10;
        } else if (ch == point) {
            error = pointSeen;
            pointSeen = true;
        } else if (allowThousands && ch == thousands) {
            // ignored wherever it stands
        } else {
            error = !IsWhite(p) || negative || digitSeen || pointSeen;
        }
    }
    if (pointSeen)
        result /= divisor;
    if (negative)
        result = -result;
    if (valid)
        *valid = digitSeen && !error;
    return result;
}

/// The longest text FloatToStr gives.
constexpr int kFloatTextLimit = 99;
/// With a sign, a digit, a point and "e+308", "%.90e" still fits.
constexpr int kExponentPrecisionLimit = 90;

CString floatText(double value, short precision, KXBool fixed)
{
    CString text = CString::Formatted(fixed ? L"%.*f" : L"%.*g", static_cast<int>(precision), value);
    // Fixed notation grows with the value: 1e100 with two decimals would take 104 units, so it
    // becomes "1.00e+100".
    if (text.GetLength() > kFloatTextLimit)
        text = CString::Formatted(L"%.*e", std::min<int>(precision, kExponentPrecisionLimit), value);
    return text;
}

} // namespace

short StrToInt(const wchar_t* text)
{
    // The cast keeps only the low 16 bits, so 70000 gives 4464.
    return text ? static_cast<short>(_wtoi(text)) : 0;
}

wchar_t* IntToStr(short value, int width)
{
    constexpr int kWidthLimit = 7;
    // Seven units hold the longest value, "-32768", and a negative width aligns left. The eighth,
    // zero-filled unit terminates the text even when _snwprintf fills all seven and writes no
    // terminator.
    width = std::clamp(width, -kWidthLimit, kWidthLimit);
    wchar_t* text = new (std::nothrow) wchar_t[kWidthLimit + 1]();
    if (text)
        _snwprintf(text, kWidthLimit, L"%*d", width, int{value});
    return text;
}

double StrToFloat(const wchar_t* text, KXBool* valid, KXBool allowThousands)
{
    return parseFloat(text, valid, allowThousands, L'.', L',');
}

double StrToFloatLocalised(const wchar_t* text, KXBool* valid, KXBool allowThousands, LCID locale)
{
    locale = localeOrThread(locale);
    return parseFloat(text, valid, allowThousands, separatorOf(locale, LOCALE_SDECIMAL, L'.'),
                      separatorOf(locale, LOCALE_STHOUSAND, L','));
}

wchar_t* FloatToStr(double value, short precision, KXBool fixed)
{
    try {
        return newArray(floatText(value, precision, fixed));
    } catch (CMemoryException* thrown) {
        thrown->Delete();
        return nullptr;
    }
}

wchar_t* FloatToStrLocalised(double value, short precision, KXBool fixed, LCID locale)
{
    try {
        CString text = floatText(value, precision, fixed);
        // Only the point is localised, and no thousands separators are added; a text without a
        // point, such as "5", stays as formatted.
        const int point = text.Find(L'.');
        if (point >= 0)
            text.SetAt(point, separatorOf(localeOrThread(locale), LOCALE_SDECIMAL, L'.'));
        return newArray(text);
    } catch (CMemoryException* thrown) {
        thrown->Delete();
        return nullptr;
    }
}

// Rounding on the exact digits keeps the result finite down to the smallest double, where scaling by 10^(14 - e)
// would overflow.
double NormalizeNumber(double value)
{
    // Zero, infinities and NaN have no leading digit to count from. For other values, keeping 15
    // significant digits removes binary noise: 0.30000000000000004 becomes 0.3.
    if (value == 0 || !std::isfinite(value))
        return value;
    return decimal::toDouble(decimal::significant(value, 15));
}

} // namespace KXLib300
