// What the framework's own sources share about the framework DLL itself.
#pragma once

#include <kxframe/object.h>

#include <mutex>
#include <string_view>

namespace afx {

/// kxframe-1-0.dll, the last module of every resource chain.
HMODULE frameworkModule();

/// Guards the class lists, the extension-library lists and the list of module states. Re-entrant, because a
/// CDynLinkLibrary deleted under it unlists itself.
std::recursive_mutex& listsLock();

/// The string `id` of one module's string table, where it lies in the module; empty when the module has none.
std::wstring_view moduleString(HMODULE module, UINT id);

/// Makes every thread drop the message-map entries it remembers. Called as a module with a state of its own or an
/// extension library goes, because another module may later lie at its addresses.
void forgetMessageEntries();

/// The framework's own class list: classes whose records lie in the framework, found from every module state.
CRuntimeClass*& frameworkClassList();

} // namespace afx
