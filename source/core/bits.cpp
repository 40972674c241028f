#include <kxlib/bits.h>

#include "core/kxassert.h"

#include <cstring>

namespace KXLib300 {

void ClearBit(unsigned char* vector, unsigned short bit)
{
    if (!KX_VERIFY(vector != nullptr))
        return;
    vector[bit / 8] &= static_cast<unsigned char>(~(1u << (bit % 8)));
}

void SetBitsInVector(unsigned char* vector, unsigned long startBit, unsigned long endBit)
{
    if (!KX_VERIFY(vector != nullptr && startBit <= endBit))
        return;
    const unsigned long first = startBit / 8, last = endBit / 8;
    const auto highBits = static_cast<unsigned char>(0xFFu << (startBit % 8));
    const auto lowBits = static_cast<unsigned char>(0xFFu >> (7 - endBit % 8));
    if (first == last) {
        vector[first] |= highBits & lowBits;
        return;
    }
    vector[first] |= highBits;
    std::memset(vector + first + 1, 0xFF, last - first - 1);
    vector[last] |= lowBits;
}

} // namespace KXLib300
