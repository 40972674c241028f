// Bit vectors laid out as KXBitArray lays out its bits: bit i is in byte i / 8, under the mask 1 << (i % 8).
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

KXLIB_API void ClearBit(unsigned char* vector, unsigned short bit);
/// Sets the bits from `startBit` to `endBit`, both included; `startBit` must not lie beyond `endBit`.
KXLIB_API void SetBitsInVector(unsigned char* vector, unsigned long startBit, unsigned long endBit);

} // namespace KXLib300
