// UTF-16 and UTF-8, one character at a time.
#include "persistence/kxutf8.h"

#include <kxlib/kxsurrogate.h>

#include "core/utf16.h"

#include <optional>

namespace KXLib300 {
namespace {

using CodePoint = unsigned long;

constexpr CodePoint kLastBasicCodePoint = utf16::kLastBasic;
using utf16::kFirstSupplementary;

/// The lead byte of a sequence of 1 to 4 bytes carries this mark above its payload.
constexpr BYTE kLeadMark[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
/// The payload bits of a lead byte, by sequence length.
constexpr BYTE kLeadPayload[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

constexpr bool isTrailing(BYTE byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

/// What the lead byte announces; 4 and 5 are never legal, but still tell how far the sequence reaches.
constexpr int trailingBytes(BYTE lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}

constexpr int utf8Length(CodePoint codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < kFirstSupplementary ? 3 : 4;
}

void writeUtf8(CodePoint codePoint, int length, BYTE* target)
{
    for (int i = length - 1; i > 0; --i) {
        target[i] = static_cast<BYTE>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    target[0] = static_cast<BYTE>(kLeadMark[length] | codePoint);
}

CodePoint readUtf8(const BYTE* sequence, int length)
{
    CodePoint codePoint = sequence[0] & kLeadPayload[length];
    for (int i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
    return codePoint;
}

/// The second byte's range depends on the lead: these bounds exclude overlong forms and code points past U+10FFFF.
bool isLegalSecondByte(BYTE lead, BYTE second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isTrailing(second);
    }
}

/// The code point of the UTF-16 character at `source`, which it passes; nothing when strict mode refuses it.
std::optional<CodePoint> readUtf16(const wchar_t*& source, const wchar_t* end, Utf8Mode mode)
{
    const CodePoint unit = *source;
    if (KXIsHighSurrogateChar(unit) && source + 1 < end) {
        const CodePoint next = source[1];
        if (KXIsLowSurrogateChar(next)) {
            source += 2;
            return utf16::combine(unit, next);
        }
        if (mode == Utf8Strict)
            return std::nullopt;
    } else if (KXIsLowSurrogateChar(unit) && mode == Utf8Strict) {
        return std::nullopt;
    }
    ++source;
    return unit;
}

} // namespace

bool IsLegalUtf8(const BYTE* sequence, int length)
{
    if (length < 1 || length > 4)
        return false;
    const BYTE lead = sequence[0];
    if ((lead >= 0x80 && lead <= 0xC1) || lead > 0xF4)
        return false;
    if (length >= 2 && !isLegalSecondByte(lead, sequence[1]))
        return false;
    for (int i = 2; i < length; ++i) {
        if (!isTrailing(sequence[i]))
            return false;
    }
    return true;
}

Utf8Result Utf16ToUtf8(const wchar_t*& sourceStart, const wchar_t* sourceEnd, BYTE*& targetStart, BYTE* targetEnd,
                       Utf8Mode mode)
{
    while (sourceStart < sourceEnd) {
        const wchar_t* source = sourceStart;
        const std::optional<CodePoint> codePoint = readUtf16(source, sourceEnd, mode);
        if (!codePoint)
            return Utf8SourceIllegal;
        const int length = utf8Length(*codePoint);
        if (targetEnd - targetStart < length)
            return Utf8TargetFull;
        writeUtf8(*codePoint, length, targetStart);
        targetStart += length;
        sourceStart = source;
    }
    return Utf8Done;
}

Utf8Result Utf8ToUtf16(const BYTE*& sourceStart, const BYTE* sourceEnd, wchar_t*& targetStart, wchar_t* targetEnd,
                       Utf8Mode mode)
{
    while (sourceStart < sourceEnd) {
        const int length = trailingBytes(*sourceStart) + 1;
        if (length > sourceEnd - sourceStart)
            return Utf8SourceTruncated;
        if (!IsLegalUtf8(sourceStart, length))
            return Utf8SourceIllegal;
        CodePoint codePoint = readUtf8(sourceStart, length);
        if (targetStart >= targetEnd)
            return Utf8TargetFull;
        if (codePoint <= kLastBasicCodePoint) {
            if (KXIsSurrogateChar(codePoint) && mode == Utf8Strict)
                return Utf8SourceIllegal;
            *targetStart++ = static_cast<wchar_t>(codePoint);
        } else {
            // A legal sequence ends at U+10FFFF, so every other code point is one surrogate pair.
            if (targetEnd - targetStart < 2)
                return Utf8TargetFull;
            *targetStart++ = utf16::highOf(codePoint);
            *targetStart++ = utf16::lowOf(codePoint);
        }
        sourceStart += length;
    }
    return Utf8Done;
}

} // namespace KXLib300
