// The compressed number forms of the record format.
#include "persistence/record_format.h"

#include "core/kxassert.h"

namespace KXLib300::record {

// Packs small numbers into fewer bytes, high byte first; the first byte's top bit marks the longer
// form. 0x7F takes one byte, 0x1234 becomes 92 34.
unsigned long compress16(unsigned short value, BYTE out[2])
{
    if (!KX_VERIFY(value <= kCompressed16Max))
        value = 0;
    if (value < 0x80) {
        out[0] = static_cast<BYTE>(value);
        return 1;
    }
    out[0] = static_cast<BYTE>(kLongCompressedMark | (value >> 8));
    out[1] = static_cast<BYTE>(value);
    return 2;
}

unsigned long compress32(unsigned long value, BYTE out[4])
{
    if (!KX_VERIFY(value <= kCompressed32Max))
        value = 0;
    if (value <= kCompressed16Max) {
        putBigEndian(static_cast<uint16_t>(value), out);
        return 2;
    }
    // The check above keeps the top bit free for the mark: 0x12345 becomes 80 01 23 45.
    putBigEndian(static_cast<uint32_t>(value | 0x80000000UL), out);
    return 4;
}

} // namespace KXLib300::record
