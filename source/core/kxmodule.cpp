// The module object: start-up and exit, silent mode, the DLL list, the temporary folder, task data and pumping.
#include <kxlib/kxmodule.h>

#include "core/alerts.h"
#include "core/kxassert.h"
#include "core/mode_lock.h"

#include <kxframe/message_map.h>
#include <kxframe/typelib_cache.h>
#include <mirtel.h>

namespace KXLib300 {
namespace {

/// The resource manager's pattern: the module's base name and the language's.
constexpr wchar_t kResourceDllPattern[] = L"%M_res_%L.dll";

/// The type library id of a module that has none. GetTypeLibCache tells it by its address.
constexpr GUID kNoTypeLibrary{};

} // namespace

IMPLEMENT_DYNAMIC(KXModule, CWinApp)

BEGIN_MESSAGE_MAP(KXModule, CWinApp)
END_MESSAGE_MAP()

KXModule::KXModule(const wchar_t* helpKey) : CWinApp(nullptr), helpRegKey(helpKey) {}

KXModule::~KXModule()
{
    freeThreadSlot();
    // The DLLs that are still listed outlive the module; they must not unlist themselves from it later.
    for (KXDLL* dll : registeredDLLs)
        dll->m_listedWith = nullptr;
}

BOOL KXModule::InitInstance()
{
    if (!CWinApp::InitInstance() || !PreloadOutOfMemoryMessage() || !registerDocTemplates())
        return FALSE;
    if (GetTypeLibCache())
        EnableTypeLib();
    if (!m_hResMgr) {
        m_hResMgr = MirtelOpenResourceManager(m_pModuleState->m_hCurrentInstanceHandle, 0, kResourceDllPattern,
                                              MIRTEL_RESOURCES_ONLY);
        // Without a manager, texts of other languages come from the current resource module.
        KX_ASSERT(m_hResMgr);
    }
    return TRUE;
}

int KXModule::ExitInstance()
{
    unloadRegisteredDLLs();
    if (CTypeLibCache* cache = GetTypeLibCache())
        cache->Unlock();
    freeThreadSlot();
    if (m_hResMgr) {
        MirtelCloseResourceManager(m_hResMgr);
        m_hResMgr = nullptr;
    }
    return CWinApp::ExitInstance();
}

void KXModule::unloadRegisteredDLLs()
{
    // The lock is not held while a DLL unloads: its unloading may need another thread that takes the lock.
    for (;;) {
        KXDLL* last = nullptr;
        {
            const KXThreadSafeModeLock lock(m_moduleLock);
            if (registeredDLLs.size() == 0)
                return;
            last = registeredDLLs[static_cast<int>(registeredDLLs.size()) - 1];
        }
        last->unloadDLL();
        // An override of unloadDLL may have left it listed; it must not be deleted twice.
        unregisterDLL(last);
        delete last;
    }
}

UINT KXModule::GetTypeInfoCount()
{
    return 1;
}

CTypeLibCache* KXModule::GetTypeLibCache()
{
    if (m_typeLibCacheFound.load(std::memory_order_acquire))
        return m_typeLibCache.load(std::memory_order_relaxed);
    AFX_MANAGE_STATE(m_pModuleState);
    const GUID& id = getTypeLibID();
    // The id is the module's for good, and the process keeps each cache to its end.
    m_typeLibCache.store(&id == &kNoTypeLibrary ? nullptr : AfxGetTypeLibCache(&id), std::memory_order_relaxed);
    m_typeLibCacheFound.store(true, std::memory_order_release);
    return m_typeLibCache.load(std::memory_order_relaxed);
}

HRESULT KXModule::GetTypeLib(LCID, ITypeLib**)
{
    return TYPE_E_CANTLOADLIBRARY;
}

const GUID& KXModule::getTypeLibID() const
{
    return kNoTypeLibrary;
}

BOOL KXModule::registerDocTemplates()
{
    return TRUE;
}

KXBool KXModule::registerDLL(KXDLL* dll)
{
    const KXThreadSafeModeLock lock(m_moduleLock);
    if (dll->m_listedWith) {
        KX_ASSERT(dll->m_listedWith == nullptr);
        return FALSE;
    }
    if (!registeredDLLs.add(dll))
        return FALSE;
    dll->m_listedWith = this;
    return TRUE;
}

void KXModule::unregisterDLL(KXDLL* dll)
{
    const KXThreadSafeModeLock lock(m_moduleLock);
    if (dll->m_listedWith != this)
        return;
    registeredDLLs.remove(dll);
    dll->m_listedWith = nullptr;
}

KXString KXModule::getTempFilePath() const
{
    const CSingleLock lock(&m_tempFolderLock, TRUE);
    return m_tempFolder;
}

void KXModule::setTempFilePath(const wchar_t* path)
{
    KXString folder;
    if (path) {
        wchar_t full[MAX_PATH];
        const DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
        folder = length > 0 && length < MAX_PATH ? full : path;
    }
    const CSingleLock lock(&m_tempFolderLock, TRUE);
    m_tempFolder = std::move(folder);
}

CMapWordToPtr* KXModule::getTaskMap(KXBool create)
{
    const DWORD process = GetCurrentProcessId();
    if (const auto found = m_taskMaps.find(process); found != m_taskMaps.end())
        return found->second.get();
    if (!create)
        return nullptr;
    CMapWordToPtr* made = nullptr;
    afx::succeeds([&] { made = m_taskMaps.emplace(process, std::make_unique<CMapWordToPtr>(10)).first->second.get(); });
    return made;
}

KXBool KXModule::removeTaskMap()
{
    const auto found = m_taskMaps.find(GetCurrentProcessId());
    if (found == m_taskMaps.end())
        return FALSE;
    KX_ASSERT(found->second->IsEmpty());
    m_taskMaps.erase(found);
    return TRUE;
}

KXBool KXModule::addTaskData(WORD id, void* data)
{
    const bool hadMap = getTaskMap(FALSE) != nullptr;
    CMapWordToPtr* map = getTaskMap(TRUE);
    if (map && afx::succeeds([&] { map->SetAt(id, data); }))
        return TRUE;
    if (map && !hadMap)
        removeTaskMap();
    return FALSE;
}

void* KXModule::lookupTaskData(WORD id)
{
    void* data = nullptr;
    const CMapWordToPtr* map = getTaskMap(FALSE);
    return map && map->Lookup(id, data) ? data : nullptr;
}

KXBool KXModule::removeTaskData(WORD id)
{
    CMapWordToPtr* map = getTaskMap(FALSE);
    if (!map)
        return FALSE;
    const BOOL removed = map->RemoveKey(id);
    if (map->IsEmpty())
        removeTaskMap();
    return removed ? TRUE : FALSE;
}

HRESULT KXModule::OleInit()
{
    // A failed start is not balanced: OleUninitialize would then end an initialisation that the thread had already,
    // such as the multi-threaded one that makes this call fail.
    return OleInitialize(nullptr);
}

void KXModule::OleTerm()
{
    OleUninitialize();
}

BOOL IsRunningSilent()
{
    const KXModule* module = KXModule::GetModule();
    return module ? module->RunSilent() : TRUE;
}

} // namespace KXLib300
