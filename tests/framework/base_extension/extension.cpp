// The extension library of the framework's tests.
#include "base_extension.h"

#include <kxframe/exception.h>
#include <kxframe/module_state.h>

namespace {

// Describes this library to the framework: DllMain initialises it on attach, links it to the
// current module state and terminates it on detach, and JoinExtension links it to a further state.
AFX_EXTENSION_MODULE g_module{};

class CExtensionWidget : public CObject
{
    DECLARE_DYNCREATE(CExtensionWidget)
};

IMPLEMENT_DYNCREATE(CExtensionWidget, CObject)

} // namespace

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, void* reserved);

extern "C" BOOL WINAPI ExtensionRawEntry(HINSTANCE instance, DWORD reason, void* reserved)
{
    // Must come before DllMainCRTStartup, which runs the static initialisers, so that classes
    // registered there go to this extension and not to the module loading it.
    if (reason == DLL_PROCESS_ATTACH)
        AfxBeginExtensionModule();
    return DllMainCRTStartup(instance, reason, reserved);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, instance))
            return FALSE;
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module, TRUE);
    }
    return TRUE;
}

extern "C" __declspec(dllexport) void JoinExtension()
{
    new CDynLinkLibrary(g_module);
}

extern "C" __declspec(dllexport) void ThrowFromExtension()
{
    CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, L"shared.txt");
}

extern "C" __declspec(dllexport) void AllocateInExtension(size_t size)
{
    delete[] new char[size];
}
