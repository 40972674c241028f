// How the library comes alive in a process: as an extension library of the framework, whose classes and resources
// join the search lists of the modules that use it.
//
// The linker enters at KXRawDllMain. On attach it sets the loading module state's class lists aside before any static
// initialiser runs, so that the library's classes collect in lists of its own; the C runtime's start-up then runs the
// initialisers (in the stages of init_order.h) and calls DllMain, which takes those lists into the library's record.
#include <kxlib/kxmodule.h>

#include <kxframe/module_state.h>

extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE instance, DWORD reason, void* reserved);

namespace {

AFX_EXTENSION_MODULE library{};

} // namespace

extern "C" BOOL WINAPI KXRawDllMain(HANDLE instance, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        AfxBeginExtensionModule();
    const BOOL started = DllMainCRTStartup(instance, reason, reserved);
    // When the start-up fails before DllMain took the lists, the loading module must still get its own back.
    if (reason == DLL_PROCESS_ATTACH && !started && !library.bInitialized)
        AfxInitExtensionModule(library, static_cast<HMODULE>(instance));
    return started;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        if (!AfxInitExtensionModule(library, instance))
            return FALSE;
        // The state that the library joins owns the object, and deletes it when it goes.
        if (!afx::succeeds([] { new CDynLinkLibrary(library); })) {
            AfxTermExtensionModule(library, FALSE);
            return FALSE;
        }
        break;
    case DLL_PROCESS_DETACH:
        AfxTermExtensionModule(library, FALSE);
        break;
    default:
        break;
    }
    return TRUE;
}

namespace KXLib300 {

void InitKXLIB()
{
    new CDynLinkLibrary(library);
}

} // namespace KXLib300
