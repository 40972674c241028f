// An internal companion of the currency helpers: a currency value as a 16-bit count.
#pragma once

#include <oaidl.h>

namespace KXLib300 {

/// The currency value as an unsigned 16-bit integer, rounded by the system's conversion (halves to even); false,
/// with `result` unchanged, when the value lies outside 0 to 65535 after rounding.
bool cyToUnsignedShort(CY value, unsigned short& result);

} // namespace KXLib300
