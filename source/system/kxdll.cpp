// DLLs loaded at run time, and the module lists that they join.
#include <kxlib/kxdll.h>

#include "core/failure.h"
#include "core/kxassert.h"

#include <kxlib/kxmodule.h>
#include <kxlib/kxstrutil.h>

namespace KXLib300 {
namespace {

/// Keeps the system from asking the user about a missing drive or file while a library loads.
class [[nodiscard]] QuietErrorMode
{
public:
    QuietErrorMode() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    QuietErrorMode(const QuietErrorMode&) = delete;
    ~QuietErrorMode()
    {
        const DWORD error = GetLastError();
        SetErrorMode(m_previous);
        SetLastError(error);
    }

private:
    UINT m_previous;
};

/// The standard search first; then the one in which the DLL's own folder serves its dependencies.
HINSTANCE loadLibrary(const wchar_t* path)
{
    const QuietErrorMode quiet;
    HINSTANCE instance = LoadLibraryW(path);
    return instance ? instance : LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

IMPLEMENT_DYNAMIC(KXDLL, KXObject)
IMPLEMENT_DYNAMIC(KXRefTrackingDLL, KXDLL)

KXDLL::KXDLL(const wchar_t* path) : filePath(path)
{
    KX_ASSERT(!filePath.IsEmpty());
}

KXDLL::~KXDLL()
{
    if (initialized && libraryInstance)
        unloadDLL();
    if (m_listedWith)
        m_listedWith->unregisterDLL(this);
}

KXReturn KXDLL::loadDLL()
{
    if (loadFailed)
        return recordFailure(KXRDLLFailedBefore, KXRNoError, filePath);
    if (initialized || libraryInstance)
        return KXRNoError;
    libraryInstance = loadLibrary(filePath);
    if (!libraryInstance)
        return recordFailure(KXRDLLLoadFailed, KXRNoError, filePath);
    const KXReturn refused = initializeDLL();
    if (refused == KXRNoError) {
        initialized = TRUE;
        // Without a module nobody unloads the DLL at exit, but the object still does when it goes.
        KXModule* module = KXModule::GetModule();
        KX_ASSERT(module != nullptr);
        if (!module || m_listedWith || module->registerDLL(this))
            return KXRNoError;
        unloadDLL();
        return recordFailure(KXRMemoryFull, KXRNoError, filePath);
    }
    KX_VERIFY(FreeLibrary(libraryInstance));
    libraryInstance = nullptr;
    loadFailed = TRUE;
    return refused == KXRDLLFailedBefore ? refused : recordFailure(KXRDLLInitFailed, refused, filePath);
}

KXReturn KXDLL::unloadDLL()
{
    uninitializeDLL();
    // A language DLL that gives the module its resources gives them back first, so that no later load of a text
    // reaches a module that is gone.
    if (libraryInstance && AfxGetResourceHandle() == libraryInstance)
        AfxSetResourceHandle(AfxGetInstanceHandle());
    if (libraryInstance)
        KX_VERIFY(FreeLibrary(libraryInstance));
    libraryInstance = nullptr;
    initialized = FALSE;
    if (m_listedWith)
        m_listedWith->unregisterDLL(this);
    return KXRNoError;
}

KXReturn KXDLL::initializeDLL()
{
    return KXRNoError;
}

KXReturn KXDLL::uninitializeDLL()
{
    return KXRNoError;
}

FARPROC KXDLL::getFunction(const char* name) const
{
    KX_ASSERT(libraryInstance != nullptr);
    FARPROC function = libraryInstance ? GetProcAddress(libraryInstance, name) : nullptr;
    KX_ASSERT(function != nullptr);
    return function;
}

KXString KXDLL::getModuleName() const
{
    KXString drive;
    KXString folder;
    KXString name;
    KXString extension;
    FNSplit(filePath, drive, folder, name, extension);
    name.makeLower();
    return name;
}

void KXDLL::databaseDLLKluge()
{
    libraryInstance = nullptr;
    initialized = FALSE;
}

void KXRefTrackingDLL::addReference()
{
    references.setAt(AfxGetApp(), 1);
}

void KXRefTrackingDLL::removeReference()
{
    references.removeAt(AfxGetApp());
}

} // namespace KXLib300
