// The entry points of a DLL with a module state of its own.
//
// The linker makes AfxRawDllMain the DLL's entry. It makes the DLL's state current before the C runtime runs the
// static initialisers, so that the application object and the run-time classes of the DLL join its own state, and
// it destroys the state after the static destructors. DllMain, which the runtime calls in between, starts and ends
// the application object.
#include <kxframe/app.h>

#include <new>

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, void* reserved);

namespace {

// The state lives in static storage that has no constructor of its own: the raw entry builds it before any static
// initialiser runs, and destroys it after the last destructor.
alignas(AFX_MODULE_STATE) unsigned char g_stateStorage[sizeof(AFX_MODULE_STATE)];
AFX_MODULE_STATE* g_state = nullptr;
bool g_started = false;

BOOL startApplication(HINSTANCE instance)
{
    if (!AfxWinInit(instance, L"", SW_SHOWNORMAL))
        return FALSE;
    CWinApp* app = AfxGetApp();
    if (app && !app->InitInstance()) {
        app->ExitInstance();
        return FALSE;
    }
    g_started = true;
    return TRUE;
}

void endApplication()
{
    if (!std::exchange(g_started, false))
        return;
    if (CWinApp* app = AfxGetApp())
        app->ExitInstance();
}

} // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    return g_state;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    // No exception may leave the loader's call.
    try {
        if (reason == DLL_PROCESS_ATTACH)
            return startApplication(instance);
        if (reason == DLL_PROCESS_DETACH)
            endApplication();
        return TRUE;
    } catch (CException* thrown) {
        afx::CaughtException(thrown).reset();
        return FALSE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" BOOL WINAPI AfxRawDllMain(HINSTANCE instance, DWORD reason, void* reserved)
{
    if (reason == DLL_PROCESS_ATTACH && !g_state)
        g_state = new (g_stateStorage) AFX_MODULE_STATE(instance, true);
    AFX_MODULE_STATE* previous = AfxSetModuleState(g_state);
    const BOOL result = DllMainCRTStartup(instance, reason, reserved);
    AfxSetModuleState(previous);
    // A failed attach has already run the detach steps and the static destructors.
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
        std::exchange(g_state, nullptr)->~AFX_MODULE_STATE();
    }
    return result;
}
