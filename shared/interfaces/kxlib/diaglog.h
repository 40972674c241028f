// Switching the library's logs on and off.
#pragma once

#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// Starts the runtime logger of the product family (zplogger.dll in the folder of the product's "CommonFiles"), which
/// hears of failed internal checks and of the library's information lines up to `level`; `name` is handed to it.
/// The logger's answer turns the checks on or off. Nothing is reported when the logger cannot be started, and after
/// such a failure only the checks can still reach a logger that starts later. A negative level leaves a logger that
/// is started, or has failed, alone. Call it while no other thread uses the library.
KXLIB_API void EnableAssertAndRuntimeLoggingForKXLIB(int level, const char* name);
/// Turns the checks off and unloads the logger.
KXLIB_API void DisableAssertAndRuntimeLoggingForKXLIB();

} // namespace KXLib300
