// Filling a message template's numbered placeholders (see <kxlib/kxalert.h>).
#pragma once

#include <cstdarg>
#include <span>

namespace KXLib300 {

/// Checks `pattern` whole, then writes it into `output` with its placeholders replaced by `arguments`. The output is
/// always terminated; text past its end is dropped, and an argument that does not fit is cut with "..." when at
/// least five places are left, after which nothing more is written. False, with an empty output, when the pattern is
/// refused; that is also reported while assertions are on.
bool fillMessageTemplate(const wchar_t* pattern, std::span<wchar_t> output, va_list arguments);

} // namespace KXLib300
