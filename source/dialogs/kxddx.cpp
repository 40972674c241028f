// Validators with the library's messages, and the exchange of decimal numbers in the locale's notation.
#include <kxlib/ids/dialogs.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxddx.h>
#include <kxlib/kxlocale.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"

#include <kxframe/app.h>

#include <cmath>
#include <memory>

namespace KXLib300 {
namespace {

constexpr short kFloatDigits = 3;
constexpr short kDoubleDigits = 7;
/// The longest number text that goes into a control or is read from one.
constexpr int kMostNumberCharacters = 31;

/// Shows message `id` filled with the arguments, then fails the exchange.
[[noreturn]] void refuse(CDataExchange* exchange, UINT id, ...)
{
    KXString text;
    va_list arguments;
    va_start(arguments, id);
    wchar_t* filled = LoadMessage(id, KXArgumentList(arguments));
    va_end(arguments);
    text = filled;
    delete[] filled;
    AfxMessageBox(text, MB_ICONEXCLAMATION, 0);
    exchange->Fail();
}

/// Rounded to `digits` decimal places, halves up; a value too large for that stays as it is.
double rounded(double value, short digits)
{
    const double scale = std::pow(10.0, digits);
    const double scaled = std::floor(value * scale + 0.5);
    return std::isfinite(scaled) ? scaled / scale : value;
}

/// `%g` text in plain digits: the same value, with as many decimals as its significant digits need. Empty when
/// that would not fit a control.
std::wstring plainDigits(const wchar_t* general, short digits)
{
    const double value = wcstod(general, nullptr);
    const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, digits - 1 - exponent);
    if (decimals > kMostNumberCharacters)
        return {};
    wchar_t text[400] = {};
    _snwprintf(text, std::size(text) - 1, L"%.*f", decimals, value);
    std::wstring plain(text);
    if (plain.find(L'.') != std::wstring::npos) {
        plain.erase(plain.find_last_not_of(L'0') + 1);
        if (plain.back() == L'.')
            plain.pop_back();
    }
    return plain.size() <= kMostNumberCharacters ? plain : std::wstring();
}

/// The decimal separator of `locale` (0: the thread's), by its first unit, as the reading takes it.
wchar_t decimalPointOf(LCID locale)
{
    KXString decimalPoint(L".");
    GetLocaleInfoW(LOCALE_SDECIMAL, decimalPoint, locale ? locale : GetLocaleID());
    KX_VERIFY_TEXT(decimalPoint.getNCHARCount() == 1, "decimalPoint.getNCHARCount () == 1");
    return decimalPoint.IsEmpty() ? L'.' : decimalPoint[0];
}

/// The text of a number as the exchange writes it.
KXString numberText(double value, short digits, KXBool fixed, LCID locale)
{
    const std::unique_ptr<wchar_t[]> printed(FloatToStr(value, digits, fixed));
    std::wstring text = printed ? printed.get() : L"";
    // General notation turns to exponents for large and small values, which the reading refuses.
    if (!fixed && text.find_first_of(L"eE") != std::wstring::npos && std::isfinite(value))
        if (std::wstring plain = plainDigits(text.c_str(), digits); !plain.empty())
            text = std::move(plain);
    if (const size_t point = text.find(L'.'); point != std::wstring::npos)
        text[point] = decimalPointOf(locale);
    if (text.size() > kMostNumberCharacters)
        text.resize(kMostNumberCharacters);
    return KXString(text.c_str());
}

template <class T>
void checkRange(CDataExchange* exchange, T value, T minimum, T maximum, UINT message)
{
    if (!exchange->m_bSaveAndValidate)
        return;
    KX_VERIFY_TEXT(minimum <= maximum, "minVal <= maxVal");
    if (value >= minimum && value <= maximum)
        return;
    // The message's 32-bit placeholders take signed values sign-extended, unsigned ones as they are.
    using Argument = std::conditional_t<std::is_signed_v<T>, long, unsigned long>;
    refuse(exchange, message, static_cast<Argument>(minimum), static_cast<Argument>(maximum));
}

void checkDecimalRange(CDataExchange* exchange, double value, double minimum, double maximum, short digits, LCID locale)
{
    if (!exchange->m_bSaveAndValidate)
        return;
    KX_VERIFY_TEXT(minimum <= maximum, "minVal <= maxVal");
    // A value that is no number fails neither comparison, and passes.
    if (!(value < minimum) && !(value > maximum))
        return;
    const KXString low = numberText(rounded(minimum, digits), digits, FALSE, locale);
    const KXString high = numberText(rounded(maximum, digits), digits, FALSE, locale);
    CString text;
    AfxFormatString2(text, IDS_DDV_RANGE_DECIMAL, low, high);
    AfxMessageBox(text, MB_ICONEXCLAMATION, IDS_DDV_RANGE_DECIMAL);
    exchange->Fail();
}

/// Moves a decimal number between a control and `value`.
void exchangeDecimal(CDataExchange* exchange, int id, double& value, short digits, KXBool fixed)
{
    const HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        ::SetWindowTextW(control, numberText(rounded(value, digits), digits, fixed, 0));
        return;
    }
    wchar_t text[kMostNumberCharacters + 1] = {};
    ::GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    KXBool valid = FALSE;
    const double read = StrToFloatLocalised(text, &valid, FALSE, 0);
    if (!valid) {
        AfxMessageBox(IDS_DDX_NOT_A_NUMBER, MB_OK, static_cast<UINT>(-1));
        exchange->Fail();
    }
    value = read;
}

} // namespace

void DDV_MaxCharsText(CDataExchange* exchange, const CString& value, int maximum)
{
    if (exchange->m_bSaveAndValidate && value.GetLength() > maximum)
        refuse(exchange, IDS_DDV_MAX_CHARS, static_cast<long>(maximum));
}

void DDV_MinMaxShortText(CDataExchange* exchange, short value, short minimum, short maximum)
{
    checkRange(exchange, value, minimum, maximum, IDS_DDV_RANGE);
}

void DDV_MinMaxIntText(CDataExchange* exchange, int value, int minimum, int maximum)
{
    checkRange(exchange, value, minimum, maximum, IDS_DDV_RANGE);
}

void DDV_MinMaxUIntText(CDataExchange* exchange, unsigned int value, unsigned int minimum, unsigned int maximum)
{
    checkRange(exchange, value, minimum, maximum, IDS_DDV_RANGE);
}

void DDV_MinMaxLongText(CDataExchange* exchange, long value, long minimum, long maximum)
{
    checkRange(exchange, value, minimum, maximum, IDS_DDV_RANGE_LONG);
}

void DDV_MinIntText(CDataExchange* exchange, int value, int minimum)
{
    if (exchange->m_bSaveAndValidate && value < minimum)
        refuse(exchange, IDS_DDV_AT_LEAST, static_cast<long>(minimum));
}

void DDV_MinMaxFloatText(CDataExchange* exchange, float value, float minimum, float maximum)
{
    checkDecimalRange(exchange, value, minimum, maximum, kFloatDigits, 0);
}

void DDV_MinMaxDoubleText(CDataExchange* exchange, double value, double minimum, double maximum)
{
    checkDecimalRange(exchange, value, minimum, maximum, kDoubleDigits, 0);
}

void DDV_MinMaxDoubleText(CDataExchange* exchange, double value, double minimum, double maximum, LCID locale)
{
    checkDecimalRange(exchange, value, minimum, maximum, kDoubleDigits, locale);
}

void DDX_FloatText(CDataExchange* exchange, int id, float& value, KXBool fixed)
{
    double wide = value;
    exchangeDecimal(exchange, id, wide, kFloatDigits, fixed);
    value = static_cast<float>(wide);
}

void DDX_DoubleText(CDataExchange* exchange, int id, double& value, KXBool fixed)
{
    exchangeDecimal(exchange, id, value, kDoubleDigits, fixed);
}

} // namespace KXLib300
