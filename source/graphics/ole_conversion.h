// The conversion of an OLE 1 object's stream into a storage, in one place, so that an object of a known class can
// be put in its place where the system's conversion cannot produce one (some systems leave the storage's class
// unset, and such an object then never loads).
#pragma once

#include "core/test_export.h"

#include <ole2.h>

namespace KXLib300 {

using OleStreamConversion = HRESULT(WINAPI*)(LPOLESTREAM stream, LPSTORAGE storage, const DVTARGETDEVICE* device);

/// The conversion in force: the system's unless replaced.
OleStreamConversion oleStreamConversion();

/// Puts `conversion` in the place of the one in force (null puts the system's back) and returns the previous one.
/// Exported for the tests, which convert into a storage of their own picture class; call it while no other thread
/// builds an image.
KX_TEST_EXPORT OleStreamConversion SetOleStreamConversion(OleStreamConversion conversion);

} // namespace KXLib300
