// Percent-encoding of URLs in UTF-8, Windows-1252 or Shift-JIS.
#pragma once

#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The code page choice; any other value is reported as a failed check and read as UTF-8.
enum KXURLCodePage : int
{
    KXURLUTF8 = 0,
    KXURLWindows1252 = 1,
    KXURLShiftJIS = 2,
};

/// Which characters URLEncode leaves as they are besides letters and digits.
enum KXURLSafeSet : int
{
    KXURLSafeReserved = 0, ///< "[]$-_.+!*'(),;/?:@&=#"
    KXURLSafeForm = 1,     ///< ".-*_", and a space becomes "+"
    KXURLSafeNone = 2,
};

enum EncodingErrorType : int
{
    KXURLEncodeOK = 0,
    KXURLEncodeConversionFailed = 1, ///< or memory ran out
};

enum DecodingErrorType : int
{
    KXURLDecodeOK = 0,
    KXURLDecodeConversionFailed = 1, ///< also for a unit above 0xFF, or when memory ran out
    KXURLDecodeBadHexDigit = 2,
    KXURLDecodeCutEscape = 3,
};

/// The text in the code page, each byte written as it is or as "%" and two upper-case hexadecimal digits. A byte in
/// `force` is always escaped; one in `keep`, in the safe set or a letter or digit is kept, and every byte from 128 on
/// is escaped. A character that the code page can only approximate is always escaped, so that it never becomes an
/// unescaped delimiter. On failure the result is empty. `error` may be null.
KXLIB_API KXString URLEncode(const KXString& text, int safeSet, int codePage, const KXString& keep,
                             const KXString& force, EncodingErrorType* error);

/// The text with its escapes read, and with `formIndex` 1 each "+" read as a space, converted from the code page.
/// Each unit stands for one byte. On failure the result is empty. `error` may be null.
KXLIB_API KXString URLDecode(const KXString& text, int formIndex, int codePage, DecodingErrorType* error);

} // namespace KXLib300
