// Conversion between UTF-16 and UTF-8 in caller-supplied buffers, for the record format's text.
//
// Neither converter allocates or records an error. Both move the start pointers past what they converted; on any
// result but Utf8Done the source pointer is left at the start of the character that stopped them, and nothing of
// that character has been written. End pointers are exclusive.
#pragma once

#include <kxlib/kxdefs.h>

// The record reader and writer are their callers.

namespace KXLib300 {

enum Utf8Result
{
    Utf8Done = 0,
    Utf8SourceTruncated = 1, ///< the input ends inside a UTF-8 sequence
    Utf8TargetFull = 2,      ///< the next character does not fit the output
    Utf8SourceIllegal = 3,   ///< the next input is not allowed in this mode
};

enum Utf8Mode
{
    /// Lone surrogates are illegal.
    Utf8Strict = 0,
    /// Lone surrogates, and UTF-8 that encodes one, are converted as they stand.
    Utf8Lenient = 1,
};

/// A high surrogate that is the input's last unit is converted alone in both modes: the caller may be converting a
/// text in pieces and cannot be told apart from one that ends there.
Utf8Result Utf16ToUtf8(const wchar_t*& sourceStart, const wchar_t* sourceEnd, BYTE*& targetStart, BYTE* targetEnd,
                       Utf8Mode mode);

/// Overlong forms, code points above U+10FFFF and stray trailing bytes are illegal in both modes; encoded
/// surrogates are legal UTF-8 here and only strict mode refuses them.
Utf8Result Utf8ToUtf16(const BYTE*& sourceStart, const BYTE* sourceEnd, wchar_t*& targetStart, wchar_t* targetEnd,
                       Utf8Mode mode);

/// Whether the `length` bytes at `sequence` (1 to 4) are one well-formed UTF-8 sequence.
bool IsLegalUtf8(const BYTE* sequence, int length);

} // namespace KXLib300
