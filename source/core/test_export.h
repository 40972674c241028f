// The few internal names that the DLL exports all the same. Each one reaches state that must exist once, in the DLL:
// the seams through which the tests put doubles in the place of system calls, and the assertion switch and runtime
// logger bridge that the test rig watches. No public header declares them, and no host may call them. The export
// check of the tests accepts these beside the public headers' KXLIB_API names, and nothing else.
#pragma once

#include <kxlib/kxdefs.h>

#define KX_TEST_EXPORT KXLIB_API
