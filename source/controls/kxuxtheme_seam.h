// What the tests change of the visual-styles wrapper: the library it loads, and its release at unload.
#pragma once

#include "core/test_export.h"

#include <kxlib/kxuxtheme.h>

namespace KXLib300 {

/// The name (copied) that the wrapper loads from now on ("uxTheme" by default); null restores the default.
KX_TEST_EXPORT void SetUxThemeLibraryName(const wchar_t* name);
/// What unloading the library does: frees the styles library and deletes the wrapper, whose next Instance starts anew.
KX_TEST_EXPORT void ReleaseUxTheme();

} // namespace KXLib300
