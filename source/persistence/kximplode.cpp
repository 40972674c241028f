// The outside implode library: finding it, loading it once for the process, and its entry points.
#include <kxlib/ids/compression.h>
#include <kxlib/kxalert.h>
#include <kxlib/kxcompressor.h>
#include <kxlib/kxmodule.h>

#include "core/kxassert.h"
#include "core/mode_lock.h"

#include <kxframe/exception.h>
#include <kxframe/module_state.h>

#include <kxsettings.h>

namespace KXLib300 {
namespace {

constexpr wchar_t kImplodeFileName[] = L"implode.dll";

/// Under ImplodeDLL::m_csLock.
FARPROC boundImplode = nullptr;
FARPROC boundExplode = nullptr;

using ExplodeFunction = unsigned (*)(KXImplodeReadCallback, KXImplodeWriteCallback, char*, void*);

void forgetEntryPoints()
{
    boundImplode = boundExplode = nullptr;
}

/// The folder of the current module's executable or DLL, with its separator; empty when it cannot be had.
KXString currentModuleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(AfxGetInstanceHandle(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return KXString();
    wchar_t* name = wcsrchr(path, L'\\');
    if (name)
        name[1] = L'\0';
    return KXString(path);
}

/// The first implode.dll of the module's folder, the Windows folders and the product's common files; never PATH.
bool findLibrary(KXString& path)
{
    KXFileSearch search;
    const KXString folder = currentModuleFolder();
    search.open(kImplodeFileName, folder, TRUE, FALSE, settings::kProductKey, settings::kCommonFilesValue, nullptr,
                FALSE);
    return search.next(path, TRUE) == KXRNoError;
}

bool silent()
{
    const KXModule* module = KXModule::GetModule();
    return !module || module->RunSilent();
}

} // namespace

IMPLEMENT_DYNAMIC(ImplodeDLL, KXRefTrackingDLL)

ImplodeDLL* ImplodeDLL::theDLL = nullptr;
CCriticalSection ImplodeDLL::m_csLock;

ImplodeDLL::ImplodeDLL(const KXString& path) : KXRefTrackingDLL(path) {}

// The object is deleted by unloadImplodeDLL, or by the ExitInstance of the module it is listed with; after the latter
// a pointer kept here would dangle.
ImplodeDLL::~ImplodeDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL == this) {
        theDLL = nullptr;
        forgetEntryPoints();
    }
    if (libraryInstance)
        unloadDLL();
}

KXReturn ImplodeDLL::initializeDLL()
{
    return KXRNoError;
}

KXReturn ImplodeDLL::uninitializeDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL == this)
        forgetEntryPoints();
    return KXRNoError;
}

KXBool ImplodeDLL::loadImplodeDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL) {
        if (!theDLL->loadedSuccessfully())
            return FALSE;
        theDLL->addReference();
        return TRUE;
    }
    KXString path;
    if (!findLibrary(path)) {
        KXRIgnoreError();
        return FALSE;
    }
    if (!afx::succeeds([&] { theDLL = new ImplodeDLL(path); }))
        return FALSE;
    if (theDLL->loadDLL() == KXRNoError) {
        forgetEntryPoints();
        theDLL->addReference();
        return TRUE;
    }
    if (!silent())
        KXAlertMsg(GetActiveWindow(), IDS_COMPRESSION_CAPTION, IDS_IMPLODE_LOAD_FAILED, MB_ICONEXCLAMATION,
                   kImplodeFileName);
    return FALSE;
}

KXBool ImplodeDLL::unloadImplodeDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL) {
        theDLL->removeReference();
        if (theDLL->canUnload()) {
            forgetEntryPoints();
            delete theDLL;
            theDLL = nullptr;
        }
    }
    return TRUE;
}

FARPROC ImplodeDLL::entry(FARPROC& bound, const char* name)
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (!bound && theDLL && theDLL->loadedSuccessfully())
        bound = GetProcAddress(theDLL->getInstance(), name);
    return bound;
}

FARPROC ImplodeDLL::implodeEntry()
{
    return entry(boundImplode, "implode");
}

FARPROC ImplodeDLL::explodeEntry()
{
    return entry(boundExplode, "explode");
}

int explode(KXImplodeReadCallback read, KXImplodeWriteCallback write, char* workBuffer, void* parameter)
{
    const auto function = reinterpret_cast<ExplodeFunction>(reinterpret_cast<void*>(ImplodeDLL::explodeEntry()));
    if (!function)
        return -1;
    return static_cast<int>(function(read, write, workBuffer, parameter));
}

} // namespace KXLib300
