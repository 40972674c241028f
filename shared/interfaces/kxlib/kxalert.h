// Messages with arguments, and the boxes that show them.
//
// A message is a string resource with placeholders: a percent sign, the argument's number (1 to 10) and its type:
// c a character, d a 16-bit number, l a 32-bit number, s a `const wchar_t*`. "%%" is a percent sign. The placeholders
// must number the arguments 1 to n, each once, or the message is refused. An overlong argument is cut with "...".
#pragma once

#include <kxlib/kxdefs.h>

#include <concepts>
#include <cstdarg>

namespace KXLib300 {

/// A list of arguments already gathered. It has a type of its own because `va_list` is a plain pointer here, which a
/// first argument of 0 would match.
struct KXArgumentList
{
    KXArgumentList(std::same_as<va_list> auto list) : values(list) {}

    va_list values;
};

/// The filled message, at most 2000 characters, in a new array that the caller frees with delete[]. Null when the
/// message is missing, empty or refused, or memory runs out. The first two read the current resource module; the
/// localised ones the language's module from the locale library, else the current one.
KXLIB_API wchar_t* LoadMessage(UINT id, ...);
KXLIB_API wchar_t* LoadMessage(UINT id, KXArgumentList arguments);
KXLIB_API wchar_t* LoadLocalizedMessage(UINT id, UINT language, ...);
KXLIB_API wchar_t* LoadLocalizedMessage(UINT id, UINT language, KXArgumentList arguments);

/// Show a message and return the button chosen: IDOK without a box in silent mode, -1 when a text is missing or
/// refused or the box fails.
KXLIB_API int KXAlert(UINT captionId, UINT textId, UINT style, ...);
KXLIB_API int KXAlertMsg(HWND owner, UINT captionId, UINT textId, UINT style, ...);

/// Shows a status code's message under its block's caption, unless the module is silent.
KXLIB_API void KXError(KXReturn code, ...);

/// Kept for hosts that call it; it does nothing.
KXLIB_API void InternalError(HWND window, const wchar_t* format, ...);

} // namespace KXLib300
