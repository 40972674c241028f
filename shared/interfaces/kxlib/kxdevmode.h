// Device modes: the printer-independent (generic) form in which documents keep their print settings, the driver's
// form that a printer context needs, and paper sizes fitted to standard paper codes.
//
// A mode is a plain byte array of dmSize + dmDriverExtra bytes, owned by whoever holds the pointer. Every function
// below that returns a new mode leaves it to the caller, who frees it with deleteMode. None records an error: a
// failure is a null mode or a FALSE result.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// The size of a generic mode: the structure as this library knows it, with no driver bytes behind it.
inline constexpr WORD KXGenericModeSize = 220;
static_assert(sizeof(DEVMODEW) == KXGenericModeSize);

/// The user-defined paper code: its size is the mode's paper length and width.
inline constexpr short KXUserDefinedPaper = 256;

/// dmSize + dmDriverExtra; 0 for null.
inline unsigned long modeSize(const DEVMODEW* mode)
{
    return mode ? static_cast<unsigned long>(mode->dmSize) + mode->dmDriverExtra : 0;
}

/// Frees a mode that one of the library's functions returned. Nothing for null.
inline void deleteMode(DEVMODEW* mode)
{
    delete[] reinterpret_cast<BYTE*>(mode);
}

/// Exactly the generic size and no driver bytes; also TRUE for null.
KXLIB_API KXBool isGeneric(const DEVMODEW* mode);

/// A new zero-filled generic mode into which the generic fields of `mode` (which may be null) are merged; null when
/// memory runs out.
KXLIB_API DEVMODEW* KXLIB_makeGenericMode(const DEVMODEW* mode);

/// The driver's own mode for the printer `device`, with the settings of `genericMode` (generic, or null for the
/// driver's defaults) fitted to its paper list and merged in, then validated by the driver. Null when `unavailable`
/// is set, when the printer cannot be opened (which sets `unavailable`) or when the driver gives no mode.
KXLIB_API DEVMODEW* makeDriverMode(const wchar_t* device, const DEVMODEW* genericMode, short& unavailable);

/// Copies the paper (mergePaperSizes) and then each generic field that `source` sets into `target`, as far as
/// `target`'s dmSize reaches. Nothing for a null source.
KXLIB_API void mergeGenericFields(DEVMODEW* target, const DEVMODEW* source);
/// Copies `source`'s paper into `target`: a standard code, else a length and width (user-defined paper), else a
/// form name; each clears what stands for the paper in the other two ways.
KXLIB_API void mergePaperSizes(DEVMODEW* target, const DEVMODEW* source);

/// Fits the paper of `mode` to the paper list of the printer `device`: a code the printer knows loses its length and
/// width; an unknown code with a length and width gives way to them (code 0). FALSE, with `mode` unchanged, when the
/// mode names no paper code or, setting `unavailable`, when the driver lists no papers.
KXLIB_API KXBool setPaperSizeForPrinter(const wchar_t* device, const wchar_t* port, DEVMODEW* mode, short& unavailable);

} // namespace KXLib300
