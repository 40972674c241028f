// Matching names against wildcard patterns.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// TRUE when the whole text matches the pattern: "*" any run of code points, "?" any one code point (a surrogate
/// pair is one), anything else itself. A backslash escapes the next pattern character: before an ordinary character it
/// matches that character with or without a backslash before it in the text, before "*" or "?" it matches that
/// character alone, and "\\" matches one or two backslashes. Without `caseSensitive` both are upper-cased first.
/// The time taken grows with the product of the lengths, never exponentially. Null counts as empty.
KXLIB_API KXBool MatchStringPattern(const wchar_t* text, const wchar_t* pattern, KXBool caseSensitive);

} // namespace KXLib300
