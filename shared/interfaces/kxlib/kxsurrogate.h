// The code points of UTF-16 text, where a surrogate pair is one.
//
// A high surrogate and the unit after it are one code point, even when that unit is no low surrogate (which is
// reported as a failed check); every other unit, a lone low surrogate too, is one. No walk steps past the terminator.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

/// A code point. A surrogate pair packed into one value is (high unit x 0x10000) + low unit.
using KXCodePoint = unsigned long;

/// What cannot be converted becomes this.
inline constexpr KXCodePoint KXReplacementCodePoint = 0xFFFD;
/// KXGetNthCodePoint's answer when there is no such code point.
inline constexpr KXCodePoint KXNoCodePoint = 0xFFFF;

inline bool KXIsHighSurrogateChar(unsigned long unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool KXIsLowSurrogateChar(unsigned long unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
inline bool KXIsSurrogateChar(unsigned long unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

/// The unit index where code point `index` starts; -1 for a null text.
KXLIB_API long KXCodePointIndexToNCHARIndex(const wchar_t* text, long index);
/// The index of the code point that unit `index` belongs to; -1 for a null text.
KXLIB_API long KXNCHARIndexToCodePointIndex(const wchar_t* text, long index);
/// -1 for a null text.
KXLIB_API long KXGetCodePointCount(const wchar_t* text);
/// The next code point; `p` itself at the terminator, and null for null.
KXLIB_API const wchar_t* KXCodePointNext(const wchar_t* p);
inline wchar_t* KXCodePointNext(wchar_t* p)
{
    return const_cast<wchar_t*>(KXCodePointNext(static_cast<const wchar_t*>(p)));
}

/// Substrings by code point; positions beyond the text are clamped to it.
KXLIB_API KXString KXCodePointMid(const KXString& text, long first, long count);
KXLIB_API KXString KXCodePointMid(const KXString& text, long first);
KXLIB_API KXString KXCodePointLeft(const KXString& text, long count);
KXLIB_API KXString KXCodePointRight(const KXString& text, long count);
/// The first `count` units, less a high surrogate at their end.
KXLIB_API KXString KXUTF16SafeLeft(const KXString& text, unsigned long count);

/// KXNoCodePoint for a null text or beyond the last; KXReplacementCodePoint for a broken pair.
KXLIB_API KXCodePoint KXGetNthCodePoint(const wchar_t* text, long n);
KXLIB_API void KXSetNthCodePoint(KXString& text, long n, KXCodePoint codePoint);
KXLIB_API void KXDeleteNthCodePoint(KXString& text, long n);
/// Reverses the order of the code points; each pair keeps the order of its units.
KXLIB_API void KXCodePointMakeReverse(KXString& text);

KXLIB_API KXString KXConvertCodePointToKXString(KXCodePoint codePoint);
/// From a unit or a packed pair; KXReplacementCodePoint for anything else.
KXLIB_API KXCodePoint KXConvertUTF16ToCodePoint(unsigned long value);
/// To a unit or a packed pair; KXReplacementCodePoint above 0x10FFFF.
KXLIB_API unsigned long KXConvertCodePointToUTF16(KXCodePoint codePoint);

// Character classes of code points. Every code point above 0xFFFF counts as a letter, and as nothing else. The
// 16-bit forms are in <kxlib/kxstrutil.h>.
KXLIB_API int KXIsSpace(KXCodePoint codePoint);
KXLIB_API int KXIsAlpha(KXCodePoint codePoint);
/// Only '0' to '9'.
KXLIB_API int KXIsDigit(KXCodePoint codePoint);
/// Any digit of the system's character table.
KXLIB_API int KXIsNumeric(KXCodePoint codePoint);
KXLIB_API int KXIsAlphaNumeric(KXCodePoint codePoint);
KXLIB_API int KXIsUpper(KXCodePoint codePoint);
KXLIB_API int KXIsLower(KXCodePoint codePoint);
// An int, such as a literal, would fit the 16-bit forms as well as these.
inline int KXIsAlpha(int codePoint)
{
    return KXIsAlpha(static_cast<KXCodePoint>(codePoint));
}
inline int KXIsDigit(int codePoint)
{
    return KXIsDigit(static_cast<KXCodePoint>(codePoint));
}

} // namespace KXLib300
