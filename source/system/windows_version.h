// The version record behind the Windows-family checks, and where it comes from.
#pragma once

#include "core/test_export.h"

namespace KXLib300 {

/// The system's version, asked for on the first call and kept for the process. When the system does not answer,
/// the record is all zero (its size field too) and the next call asks again. Any thread; threads that ask at once
/// each ask the system and keep the same answer.
OSVERSIONINFOW windowsVersion();

/// Fills a version record as GetVersionExW does.
using WindowsVersionSource = BOOL(WINAPI*)(OSVERSIONINFOW*);

/// Asks `source` in the place of GetVersionExW from now on (null: GetVersionExW again), forgets the record kept so
/// far and returns the previous source. Exported for the tests, which present older systems; call it while no other
/// thread asks.
KX_TEST_EXPORT WindowsVersionSource SetWindowsVersionSource(WindowsVersionSource source);

} // namespace KXLib300
