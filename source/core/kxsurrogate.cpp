/*
 * Walks, cuts, edits and classifies UTF-16 text by code point, counting a surrogate pair as one.
 * The substring and editing functions build on KXCodePointMid(), which has
 * KXCodePointIndexToNCHARIndex() translate positions into units. A pair also travels packed in one
 * unsigned long, with the high surrogate in the upper 16 bits, between the two UTF-16 conversions
 * and their callers.
 */
#include <kxlib/kxstrutil.h>
#include <kxlib/kxsurrogate.h>

#include "core/kxassert.h"
#include "core/utf16.h"

namespace KXLib300 {
namespace {

using utf16::kFirstSupplementary;
using utf16::kLastBasic;
using utf16::kLastCodePoint;

std::optional<WORD> characterType(KXCodePoint codePoint)
{
    const auto unit = static_cast<wchar_t>(codePoint);
    WORD type = 0;
    if (!KX_VERIFY(GetStringTypeW(CT_CTYPE1, &unit, 1, &type)))
        return std::nullopt;
    return type;
}

bool hasType(KXCodePoint codePoint, WORD wanted)
{
    // GetStringTypeW is given one unit, and the cast to it would drop the upper bits: U+10041
    // would be judged as 'A'.
    if (codePoint > kLastBasic)
        return false;
    const std::optional<WORD> type = characterType(codePoint);
    return type && (*type & wanted) != 0;
}

} // namespace

const wchar_t* KXCodePointNext(const wchar_t* p)
{
    if (!p || *p == L'\0')
        return p;
    if (KXIsHighSurrogateChar(*p) && p[1] != L'\0') {
        KX_ASSERT(KXIsLowSurrogateChar(p[1]));
        return p + 2;
    }
    return p + 1; // a final high surrogate stops at the terminator
}

long KXCodePointIndexToNCHARIndex(const wchar_t* text, long index)
{
    if (!text)
        return -1;
    const wchar_t* p = text;
    // Stops at the terminator, so an index past the end gives the text's length in units. With
    // units a, high, low, b, index 2 gives 3.
    for (long i = 0; i < index && *p; ++i)
        p = KXCodePointNext(p);
    return static_cast<long>(p - text);
}

long KXNCHARIndexToCodePointIndex(const wchar_t* text, long index)
{
    if (!text)
        return -1;
    long codePoints = 0;
    for (long i = 0; i < index && text[i]; ++i) {
        // Counts the units before `index` that complete a code point. In a, high, low, b, index 3
        // gives 2, and index 2, inside the pair, gives 1, the pair's own number.
        if (!KXIsHighSurrogateChar(text[i]))
            ++codePoints;
    }
    return codePoints;
}

long KXGetCodePointCount(const wchar_t* text)
{
    if (!text)
        return -1;
    const auto length = static_cast<long>(std::wcslen(text));
    // The last unit is counted separately, so that a final lone high surrogate still counts as one
    // code point, as KXCodePointNext() treats it.
    return length == 0 ? 0 : KXNCHARIndexToCodePointIndex(text, length - 1) + 1;
}

KXString KXCodePointMid(const KXString& text, long first, long count)
{
    const KXString rest = text.mid(static_cast<unsigned long>(KXCodePointIndexToNCHARIndex(text, first)));
    // `count` is translated against `rest`, because pairs before `first` would shift the unit
    // index in `text`.
    return rest.left(static_cast<unsigned long>(KXCodePointIndexToNCHARIndex(rest, count)));
}

KXString KXCodePointMid(const KXString& text, long first)
{
    const long count = KXGetCodePointCount(text);
    if (first > count)
        return KXString();
    return KXCodePointMid(text, first, count - first);
}

KXString KXCodePointLeft(const KXString& text, long count)
{
    return KXCodePointMid(text, 0, count);
}

KXString KXCodePointRight(const KXString& text, long count)
{
    const long total = KXGetCodePointCount(text);
    if (count > total)
        return text;
    return KXCodePointMid(text, total - count);
}

KXString KXUTF16SafeLeft(const KXString& text, unsigned long count)
{
    // `count` is in units here, not code points. If the cut falls inside a pair, its high half
    // goes too: a, high, low cut at 2 gives "a".
    KXString left = text.left(count);
    if (!left.IsEmpty() && KXIsHighSurrogateChar(left.GetString()[left.GetLength() - 1]))
        left.Truncate(left.GetLength() - 1);
    return left;
}

KXCodePoint KXGetNthCodePoint(const wchar_t* text, long n)
{
    if (!text || n < 0 || n >= KXGetCodePointCount(text))
        return KXNoCodePoint;
    const wchar_t* p = text + KXCodePointIndexToNCHARIndex(text, n);
    if (!KXIsHighSurrogateChar(*p))
        return *p;
    // For a final high surrogate p[1] is the terminator, which gives the replacement. A lone low
    // surrogate has already been returned as it is.
    if (!KXIsLowSurrogateChar(p[1]))
        return KXReplacementCodePoint;
    return KXConvertUTF16ToCodePoint((KXCodePoint{p[0]} << 16) | p[1]);
}

void KXSetNthCodePoint(KXString& text, long n, KXCodePoint codePoint)
{
    // Rebuilds the text, since the new code point may need a different number of units. With n at
    // or past the end, the code point is appended.
    text = KXCodePointLeft(text, n) + KXConvertCodePointToKXString(codePoint) + KXCodePointMid(text, n + 1);
}

void KXDeleteNthCodePoint(KXString& text, long n)
{
    text = KXCodePointLeft(text, n) + KXCodePointMid(text, n + 1);
}

void KXCodePointMakeReverse(KXString& text)
{
    // Each code point is written from the end backwards, so a long text takes one pass.
    const wchar_t* const begin = text.GetString();
    const size_t length = std::wcslen(begin);
    std::wstring reversed(length, L'\0');
    size_t end = length;
    for (const wchar_t* p = begin; *p;) {
        const wchar_t* next = KXCodePointNext(p);
        // Each pair moves as a block, so its halves keep their order: a, high, low, b puts a at 3,
        // the pair at 1 and b at 0.
        end -= static_cast<size_t>(next - p);
        std::copy(p, next, reversed.begin() + static_cast<std::ptrdiff_t>(end));
        p = next;
    }
    text = KXString(reversed.c_str(), static_cast<int>(reversed.size()));
}

KXString KXConvertCodePointToKXString(KXCodePoint codePoint)
{
    const unsigned long packed = KXConvertCodePointToUTF16(codePoint);
    if (packed <= kLastBasic)
        return KXString(static_cast<wchar_t>(packed), 1);
    const wchar_t pair[] = {static_cast<wchar_t>(packed >> 16), static_cast<wchar_t>(packed & 0xFFFF)};
    return KXString(pair, 2);
}

KXCodePoint KXConvertUTF16ToCodePoint(unsigned long value)
{
    if (value < kFirstSupplementary)
        return value;
    const unsigned long high = value >> 16, low = value & 0xFFFF;
    if (!KX_VERIFY(KXIsHighSurrogateChar(high) && KXIsLowSurrogateChar(low)))
        return KXReplacementCodePoint;
    // 0xD83D and 0xDE00 give 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
    return utf16::combine(high, low);
}

unsigned long KXConvertCodePointToUTF16(KXCodePoint codePoint)
{
    if (codePoint > kLastCodePoint)
        return KXReplacementCodePoint;
    if (codePoint < kFirstSupplementary)
        return codePoint;
    return (static_cast<unsigned long>(utf16::highOf(codePoint)) << 16) | utf16::lowOf(codePoint);
}

int KXIsSpace(KXCodePoint codePoint)
{
    return hasType(codePoint, C1_SPACE);
}

int KXIsAlpha(KXCodePoint codePoint)
{
    // Code points beyond the basic plane all count as letters, without asking Windows. The cast
    // selects the wchar_t overload; without it the function would call itself.
    return codePoint >= kFirstSupplementary || KXIsAlpha(static_cast<wchar_t>(codePoint));
}

int KXIsDigit(KXCodePoint codePoint)
{
    return codePoint >= L'0' && codePoint <= L'9';
}

int KXIsNumeric(KXCodePoint codePoint)
{
    return hasType(codePoint, C1_DIGIT);
}

int KXIsAlphaNumeric(KXCodePoint codePoint)
{
    return KXIsNumeric(codePoint) || KXIsAlpha(codePoint);
}

int KXIsUpper(KXCodePoint codePoint)
{
    return codePoint < kFirstSupplementary && IsCharUpperW(static_cast<wchar_t>(codePoint));
}

int KXIsLower(KXCodePoint codePoint)
{
    return codePoint < kFirstSupplementary && IsCharLowerW(static_cast<wchar_t>(codePoint));
}

} // namespace KXLib300
