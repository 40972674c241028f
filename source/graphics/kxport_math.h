// Integer scaling with the rounding that layouts rest on.
#pragma once

#include <cstdint>

namespace KXLib300 {

/// v × num / den, the product in 64 bits, rounded to the nearest integer with halves away from zero. A zero divisor
/// or a result outside 32 bits gives -1, as the system's MulDiv does.
constexpr int MulDivRounded(long long v, long long num, long long den)
{
    if (den == 0)
        return -1;
    const long long product = v * num;
    const bool negative = (product < 0) != (den < 0);
    const unsigned long long magnitude = static_cast<unsigned long long>(product < 0 ? -product : product);
    const unsigned long long divisor = static_cast<unsigned long long>(den < 0 ? -den : den);
    const unsigned long long rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > (negative ? 2147483648ULL : 2147483647ULL))
        return -1;
    return negative ? static_cast<int>(-static_cast<long long>(rounded)) : static_cast<int>(rounded);
}

static_assert(MulDivRounded(7, 96, 1440) == 0 && MulDivRounded(-8, 96, 1440) == -1 && MulDivRounded(15, 96, 1440) == 1);
static_assert(MulDivRounded(1, 1, 0) == -1 && MulDivRounded(1LL << 31, 1, 1) == -1);

} // namespace KXLib300
