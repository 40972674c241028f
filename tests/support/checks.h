// What every test is held to when it ends: a sound heap. The checked build also lists the library's failed checks.
#pragma once

#include <string>

namespace kxtest {

/// Adds the checks to GoogleTest's listeners. In the checked build it also turns the library's checks on before each
/// test, with no logger to hear them, and says after the test how many of them failed.
void installEndOfTestChecks();

/// Where a code address lies, as the module's path and the offset in it, in the form that llvm-symbolizer is given.
std::wstring placeOf(const void* address);

/// Makes a crash say where it happened, as a module and the offset in it, before the process ends.
void reportCrashes();

/// Whether this program was built with trapping checks of undefined behaviour and the library's checks on.
constexpr bool kCheckedBuild =
#ifdef KX_CHECKED
    true;
#else
    false;
#endif

} // namespace kxtest
