#include "core/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace KXLib300::decimal {
namespace {

using Limits = std::numeric_limits<double>;
/// A double has at most 1074 binary places after the point (its smallest subnormal is 2^-1074), so as many decimal
/// places write it exactly.
constexpr int kMostPlaces = Limits::digits - Limits::min_exponent;
/// The whole digits of the largest double, its point and its most places, with room to spare.
constexpr int kLongestFixed = 1500;
static_assert(Limits::max_exponent10 + 2 + kMostPlaces < kLongestFixed);

/// Every digit of |value|.
Digits exact(double value)
{
    Digits result;
    result.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0)
        return result;
    int exponent = 0;
    std::frexp(value, &exponent);
    const int places = std::clamp(Limits::digits - exponent, 0, kMostPlaces);
    char text[kLongestFixed];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places).ptr;
    const std::string_view written(text, end);
    const size_t dot = written.find('.');
    const std::string_view whole = written.substr(0, dot);
    result.point = static_cast<int>(whole.size());
    result.digits.assign(whole);
    if (dot != std::string_view::npos)
        result.digits.append(written.substr(dot + 1));
    const size_t first = result.digits.find_first_not_of('0');
    result.point -= static_cast<int>(first);
    result.digits.erase(0, first);
    const size_t last = result.digits.find_last_not_of('0');
    result.digits.erase(last + 1);
    return result;
}

/// Keeps the first `count` digits (padding with zeros), rounding half away from zero on the exact digits after them.
/// A carry out of the first digit puts a "1" in front and moves the point.
void roundTo(Digits& number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    const auto kept = static_cast<size_t>(count);
    const bool up = kept < number.digits.size() && number.digits[kept] >= '5';
    number.digits.resize(kept, '0');
    if (!up)
        return;
    for (size_t i = kept; i-- > 0;) {
        if (number.digits[i] != '9') {
            ++number.digits[i];
            return;
        }
        number.digits[i] = '0';
    }
    number.digits.insert(number.digits.begin(), '1');
    ++number.point;
}

} // namespace

Digits fixed(double value, int decimals)
{
    Digits number = exact(value);
    if (number.digits.empty()) {
        number.digits.assign(static_cast<size_t>(std::max(decimals, 0)), '0');
        number.point = 0;
        return number;
    }
    const int point = number.point;
    roundTo(number, point + decimals); // a carry adds a digit and moves the point: still point + decimals digits
    if (number.digits.empty())
        number.point = point;
    return number;
}

Digits significant(double value, int count)
{
    Digits number = exact(value);
    count = std::max(count, 1);
    if (number.digits.empty()) {
        number.digits.assign(static_cast<size_t>(count), '0');
        number.point = 0;
        return number;
    }
    const int point = number.point;
    roundTo(number, count);
    if (number.point != point)
        number.digits.pop_back(); // the carried "1" and zeros: still `count` digits
    return number;
}

double toDouble(const Digits& number)
{
    if (number.digits.empty())
        return number.negative ? -0.0 : 0.0;
    std::string text = number.digits;
    text += 'e';
    text += std::to_string(number.point - static_cast<int>(number.digits.size()));
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return number.negative ? -value : value;
}

} // namespace KXLib300::decimal
