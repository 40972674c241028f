// The decimal digits of a double, exact to the last bit, for the number texts of the string class and utilities.
#pragma once

#include <string>

namespace KXLib300::decimal {

/// Digits without sign, point or leading zeros; `point` is where the decimal point stands relative to the first digit
/// (0.05 is "5" with point -1, 123 is "123" with point 3).
struct Digits
{
    std::string digits;
    int point = 0;
    bool negative = false;
};

/// The value rounded to `decimals` places after the point, halves away from zero, as the runtime's `_fcvt` gives it:
/// point + decimals digits. A value that rounds to nothing gives no digits and its own point; zero gives `decimals`
/// zeros and point 0. The value must be finite.
Digits fixed(double value, int decimals);

/// The value rounded to `count` significant digits (at least 1), halves away from zero, as `_ecvt` gives it. Zero gives
/// `count` zeros and point 0. The value must be finite.
Digits significant(double value, int count);

/// The double nearest to the decimal number `digits` x 10^(point - digits.size()).
double toDouble(const Digits& number);

} // namespace KXLib300::decimal
