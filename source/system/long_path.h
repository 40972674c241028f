// Internal helpers of the Windows helpers: the long form of a path, and currency values as 16-bit counts.
#pragma once

#include <kxlib/kxstring.h>

#include <oaidl.h>

namespace KXLib300 {

/// The long form of `path` (each short 8.3 name spelled out), at most MAX_PATH units; `path` itself when the
/// system cannot give it. From Windows 2000 on the system's GetLongPathNameW answers, on older systems the desktop
/// shell folder. Any thread that has initialised COM, or none that needs it; exported for the tests.
KXLIB_API KXString longPathName(const wchar_t* path);

/// The currency value as an unsigned 16-bit integer, rounded by the system's conversion (halves to even); false,
/// with `result` unchanged, when the value lies outside 0 to 65535 after rounding. Exported for the tests.
KXLIB_API bool cyToUnsignedShort(CY value, unsigned short& result);

} // namespace KXLib300
