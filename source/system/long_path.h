// An internal helper of the Windows helpers: the long form of a path.
#pragma once

#include "core/test_export.h"

#include <kxlib/kxstring.h>

namespace KXLib300 {

/// The long form of `path` (each short 8.3 name spelled out), at most MAX_PATH units; `path` itself when the
/// system cannot give it. From Windows 2000 on the system's GetLongPathNameW answers, on older systems the desktop
/// shell folder. Any thread that has initialised COM, or none that needs it. Exported for the tests: which way it
/// takes depends on the version record that the library keeps, which the tests present older systems through.
KX_TEST_EXPORT KXString longPathName(const wchar_t* path);

} // namespace KXLib300
