// The bytes of the record format that the writer and the reader share: header flags and the value encodings.
#pragma once

#include <kxlib/kxdefs.h>

#include <cstdint>
#include <type_traits>

namespace KXLib300::record {

// Bits of a header's first byte.
inline constexpr BYTE kLengthSizeMask = 0xC0;
inline constexpr BYTE kLengthNone = 0x00;
inline constexpr BYTE kLengthOneByte = 0x40;
inline constexpr BYTE kLengthTwoBytes = 0x80;
inline constexpr BYTE kLengthFourBytes = 0xC0;
inline constexpr BYTE kSchemaFlag = 0x20;
inline constexpr BYTE kEnhancedStringsFlag = 0x10;
inline constexpr BYTE kMaskedFlag = 0x08;
inline constexpr BYTE kLongFormFlag = 0x04;
/// The type's bits 9 and 8 in the short form.
inline constexpr BYTE kShortTypeHighBits = 0x03;

/// Types up to this one fit the short form.
inline constexpr unsigned short kLastShortType = 0x3FF;

/// The largest value of the compressed 16-bit form, and of the short compressed 32-bit form.
inline constexpr unsigned long kCompressed16Max = 0x7FFF;
inline constexpr unsigned long kCompressed32Max = 0x7FFFFFFF;
inline constexpr BYTE kLongCompressedMark = 0x80;

constexpr BYTE lengthFlags(unsigned short lengthBytes)
{
    switch (lengthBytes) {
    case 1:
        return kLengthOneByte;
    case 2:
        return kLengthTwoBytes;
    case 4:
        return kLengthFourBytes;
    default:
        return kLengthNone;
    }
}

constexpr unsigned short lengthBytesOf(BYTE flags)
{
    switch (flags & kLengthSizeMask) {
    case kLengthOneByte:
        return 1;
    case kLengthTwoBytes:
        return 2;
    case kLengthFourBytes:
        return 4;
    default:
        return 0;
    }
}

template <class T>
using UnsignedOf = std::conditional_t<
    sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

template <class U>
constexpr void putBigEndian(U value, BYTE* out)
{
    for (int i = static_cast<int>(sizeof(U)) - 1; i >= 0; --i) {
        out[i] = static_cast<BYTE>(value);
        if constexpr (sizeof(U) > 1)
            value >>= 8;
    }
}

template <class U>
constexpr U getBigEndian(const BYTE* in)
{
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value = static_cast<U>((value << 8) | in[i]);
    return value;
}

/// The compressed 16-bit form; a value outside it fails a check and becomes 0. Returns the size, 1 or 2.
unsigned long compress16(unsigned short value, BYTE out[2]);
/// The compressed 32-bit form; a value outside it fails a check and becomes 0. Returns the size, 2 or 4.
unsigned long compress32(unsigned long value, BYTE out[4]);

} // namespace KXLib300::record
