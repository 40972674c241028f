// The executable's module state.
#include <kxframe/module_state.h>

// The linker's name for the image of the module that it links.
extern "C" IMAGE_DOS_HEADER __ImageBase; // NOLINT(bugprone-reserved-identifier)

// Made on first use, so that it exists before any static initialiser asks for it, and never destroyed, because the
// extension libraries detach after the executable's static destructors and still use it.
AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    static AFX_MODULE_STATE* const state = new AFX_MODULE_STATE(reinterpret_cast<HINSTANCE>(&__ImageBase), false);
    return state;
}

/// How the framework finds this state: an export of the executable, looked up by name. The build names it as an
/// undefined symbol, so that this file is linked although nothing in the executable calls it.
extern "C" __declspec(dllexport) AFX_MODULE_STATE* AfxExecutableModuleState()
{
    return AfxGetStaticModuleState();
}
