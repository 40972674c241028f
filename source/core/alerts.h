// The inside of the alerts.
#pragma once

#include <kxlib/kxalert.h>

namespace KXLib300 {

/// Whether the current module is silent; TRUE when there is none.
BOOL IsRunningSilent();

/// The one place where an alert's box is shown. IDOK without a box in silent mode; 0 when the box fails.
int KXAlertBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);

/// Keeps the out-of-memory texts of the current resource module at hand; FALSE when one is missing.
BOOL PreloadOutOfMemoryMessage();
/// Allocates nothing and loads nothing.
void DisplayOutOfMemoryMessage();

} // namespace KXLib300
