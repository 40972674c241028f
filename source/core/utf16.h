// How UTF-16 spells a code point beyond the basic plane: as a high and a low surrogate, ten bits each.
#pragma once

#include <kxlib/kxsurrogate.h>

namespace KXLib300::utf16 {

inline constexpr KXCodePoint kLastBasic = 0xFFFF;
inline constexpr KXCodePoint kFirstSupplementary = 0x10000;
inline constexpr KXCodePoint kLastCodePoint = 0x10FFFF;
inline constexpr KXCodePoint kFirstHighSurrogate = 0xD800;
inline constexpr KXCodePoint kFirstLowSurrogate = 0xDC00;
inline constexpr int kPayloadBits = 10;
inline constexpr KXCodePoint kPayloadMask = (1 << kPayloadBits) - 1;

/// The code point of a valid pair.
constexpr KXCodePoint combine(KXCodePoint high, KXCodePoint low)
{
    return kFirstSupplementary + ((high - kFirstHighSurrogate) << kPayloadBits) + (low - kFirstLowSurrogate);
}

/// The two halves of a supplementary code point.
constexpr wchar_t highOf(KXCodePoint codePoint)
{
    return static_cast<wchar_t>(kFirstHighSurrogate + ((codePoint - kFirstSupplementary) >> kPayloadBits));
}
constexpr wchar_t lowOf(KXCodePoint codePoint)
{
    return static_cast<wchar_t>(kFirstLowSurrogate + ((codePoint - kFirstSupplementary) & kPayloadMask));
}

static_assert(combine(highOf(0x1F600), lowOf(0x1F600)) == 0x1F600 && highOf(0x10000) == 0xD800 &&
              lowOf(0x10FFFF) == 0xDFFF);

} // namespace KXLib300::utf16
