// A DLL with a module state of its own: it joins the library to its state in InitInstance, and lets tests look at the
// library from inside it.
#include "module_probe.h"

#include <kxlib/kxerrinf.h>

namespace {

/// A class of the library that registers itself for creation by name.
constexpr char kLibraryClass[] = "KXObArray";

probe::StartUp startUp{};

class ProbeModule : public KXLib300::KXModule
{
public:
    KXLib300::KXString getProductName() const override { return L"module probe"; }

    BOOL InitInstance() override
    {
        startUp.ran = TRUE;
        startUp.libraryClassBeforeJoining = CRuntimeClass::FromName(kLibraryClass) != nullptr;
        KXLib300::InitKXLIB();
        startUp.libraryClassAfterJoining = CRuntimeClass::FromName(kLibraryClass) != nullptr;
        startUp.initInstanceResult = KXModule::InitInstance();
        return startUp.initInstanceResult;
    }
};

ProbeModule theModule;

} // namespace

#define PROBE_EXPORT extern "C" __declspec(dllexport)

PROBE_EXPORT KXLib300::KXModule* probeOwnModule()
{
    return &theModule;
}

PROBE_EXPORT KXLib300::KXModule* probeCurrentModule()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return KXLib300::KXModule::GetModule();
}

PROBE_EXPORT const probe::StartUp* probeStartUp()
{
    return &startUp;
}

PROBE_EXPORT HMODULE probeVersionResourceModule()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxFindResourceHandle(MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
}

PROBE_EXPORT KXLib300::KX_THREAD_STATE* probeInitThreadState()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return KXLib300::KXModule::GetModule()->initThreadState() ? KXLib300::KxGetThreadState() : nullptr;
}

PROBE_EXPORT KXLib300::KX_THREAD_STATE* probeThreadState()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return KXLib300::KxGetThreadState();
}

PROBE_EXPORT BOOL probeUninitThreadState()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return KXLib300::KXModule::GetModule()->uninitThreadState();
}

PROBE_EXPORT void probeThrowStatus(KXLib300::KXReturn code)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KXLib300::KXRThrowException(code);
}

PROBE_EXPORT void probeThrowFileException(const wchar_t* fileName)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, fileName);
}
