// DLLs that a host calls from several threads: loading and unloading, directly or through the server thread, and
// the per-thread set-up of DLLs that are thread-safe.
#include <kxlib/thrdsafe/thrddll.h>

#include "core/failure.h"
#include "core/kxassert.h"
#include "system/kxsync.h"

#include <kxlib/kxmodule.h>
#include <kxlib/thrdsafe/thdsrwnd.h>

namespace KXLib300 {

CMutex theMutex;

KXReturn StructServerThreadMsgParam::getKXReturn() const
{
    KX_ASSERT(m_eRetType == RetType_KXReturn);
    return m_nRetVal;
}

namespace {

/// An optional export of the DLL, looked up directly: a DLL without it is no failure, which getFunction would report.
KXThreadSafeDLL::PerThreadFunction lookUp(HMODULE library, const char* name)
{
    return reinterpret_cast<KXThreadSafeDLL::PerThreadFunction>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

IMPLEMENT_DYNAMIC(KXThreadSafeDLL, KXDLL)

KXThreadSafeDLL::KXThreadSafeDLL(const KXString& path) : KXDLL(path) {}

KXThreadSafeDLL::~KXThreadSafeDLL()
{
    if (initialized && libraryInstance)
        unloadDLL();
    KX_ASSERT(m_pInitedThreadArray == nullptr && m_pfnInitPerThread == nullptr && m_pfnUninitPerThread == nullptr);
}

KXReturn KXThreadSafeDLL::loadDLL()
{
    if (loadFailed)
        return recordFailure(KXRDLLFailedBefore, KXRNoError, filePath);
    if (initialized || libraryInstance)
        return KXRNoError;
    if (!InMultiThreadMode() || IsInServerThread()) {
        KX_ASSERT(m_pInitedThreadArray == nullptr);
        const KXReturn status = KXDLL::loadDLL();
        if (status == KXRNoError && InMultiThreadMode()) {
            loadThreadSafeFunc();
            ++KXModule::GetModule()->m_nDllsLoaded;
            m_loadCounted = true;
        }
        return status;
    }
    StructServerThreadMsgParam parm(this, StructServerThreadMsgParam::ServerMsg_LoadDLL);
    const BOOL sent = KX_VERIFY(SendServerThreadMessage(&parm));
    return sent ? parm.getKXReturn() : recordFailure(KXRProgrammingError, KXRNoError, filePath);
}

KXReturn KXThreadSafeDLL::unloadDLL()
{
    if (InMultiThreadMode() && !IsInServerThread()) {
        StructServerThreadMsgParam parm(this, StructServerThreadMsgParam::ServerMsg_UnloadDLL);
        const BOOL sent = KX_VERIFY(SendServerThreadMessage(&parm));
        return sent ? parm.getKXReturn() : recordFailure(KXRProgrammingError, KXRNoError, filePath);
    }
    const KXReturn status = KXDLL::unloadDLL();
    if (status != KXRNoError)
        return status;
    // A load made in multi-thread mode is undone whenever the DLL goes, also after Uninit: otherwise the count
    // would stay off for good. Unloading twice, or a DLL loaded before Init, takes nothing off.
    if (m_bThreadSafe)
        forgetThreadSafety();
    if (m_loadCounted) {
        if (KXModule* module = KXModule::GetModule()) {
            KX_ASSERT(module->m_nDllsLoaded >= 1);
            --module->m_nDllsLoaded;
        }
        m_loadCounted = false;
    }
    return KXRNoError;
}

BOOL KXThreadSafeDLL::onServerThreadMsg(StructServerThreadMsgParam* pParam)
{
    KX_ASSERT(IsInServerThread());
    KX_ASSERT(pParam != nullptr);
    KX_ASSERT(pParam->m_pDLL == this);
    switch (pParam->m_nMsg) {
    case StructServerThreadMsgParam::ServerMsg_LoadDLL:
        KX_VERIFY_TEXT(pParam->m_pvCustomData == nullptr, "pParam->m_pvCustomData == NULL");
        pParam->setKXReturn(loadDLL());
        return TRUE;
    case StructServerThreadMsgParam::ServerMsg_UnloadDLL:
        KX_VERIFY_TEXT(pParam->m_pvCustomData == nullptr, "pParam->m_pvCustomData == NULL");
        pParam->setKXReturn(unloadDLL());
        return TRUE;
    default:
        return FALSE;
    }
}

KXReturn KXThreadSafeDLL::loadThreadSafeFunc()
{
    KX_ASSERT(m_pInitedThreadArray == nullptr && m_pfnInitPerThread == nullptr && m_pfnUninitPerThread == nullptr);
    KX_ASSERT(!m_bThreadSafe);
    const PerThreadFunction isThreadSafe = lookUp(libraryInstance, "IsThreadSafe");
    if (!isThreadSafe || !isThreadSafe())
        return KXRNoError;
    const PerThreadFunction init = lookUp(libraryInstance, "InitPerThread");
    const PerThreadFunction uninit = lookUp(libraryInstance, "UninitPerThread");
    if (!init || !uninit)
        return KXRNoError;
    KXMTArray<DWORD, DWORD>* threads = nullptr;
    if (!afx::succeeds([&] { threads = new KXMTArray<DWORD, DWORD>; }))
        return KXRNoError;
    m_pInitedThreadArray = threads;
    m_pfnInitPerThread = init;
    m_pfnUninitPerThread = uninit;
    m_bThreadSafe = TRUE;
    BOOL bExist = FALSE;
    // A DLL that the module cannot list would miss UninitForThread; it is called through the server thread instead.
    KXThreadSafeDLLArray* listed = KXModule::GetModule()->m_pThreadSafeDLLArray;
    if (!listed || !listed->mt_add(this, &bExist))
        forgetThreadSafety();
    KX_ASSERT(!bExist);
    return KXRNoError;
}

void KXThreadSafeDLL::forgetThreadSafety()
{
    KX_ASSERT(m_pInitedThreadArray != nullptr && m_pfnInitPerThread != nullptr && m_pfnUninitPerThread != nullptr);
    const KXModule* module = KXModule::GetModule();
    if (KXThreadSafeDLLArray* listed = module ? module->m_pThreadSafeDLLArray.load() : nullptr)
        listed->mt_remove(this);
    // A thread that has not uninitialised by now is reported by the array's own check.
    delete m_pInitedThreadArray;
    m_pInitedThreadArray = nullptr;
    m_pfnInitPerThread = nullptr;
    m_pfnUninitPerThread = nullptr;
    m_bThreadSafe = FALSE;
}

BOOL KXThreadSafeDLL::needMarshaling(int initPerThreadToo)
{
    if (!InMultiThreadMode())
        return FALSE;
    if (!m_bThreadSafe)
        return !IsInServerThread();
    KX_ASSERT(!IsInServerThread());
    if (initPerThreadToo)
        initPerThread();
    return FALSE;
}

BOOL KXThreadSafeDLL::initPerThread()
{
    KX_ASSERT(InMultiThreadMode() && !IsInServerThread());
    KX_ASSERT(m_bThreadSafe);
    KX_ASSERT(m_pInitedThreadArray != nullptr);
    if (!m_pInitedThreadArray)
        return FALSE;
    const DWORD thread = GetCurrentThreadId();
    if (m_pInitedThreadArray->mt_find(thread))
        return TRUE;
    if (!m_pfnInitPerThread || !m_pfnInitPerThread())
        return FALSE;
    BOOL bExisted = FALSE;
    m_pInitedThreadArray->mt_add(thread, &bExisted);
    KX_ASSERT(!bExisted);
    return TRUE;
}

BOOL KXThreadSafeDLL::uninitPerThread()
{
    KX_ASSERT(InMultiThreadMode() && !IsInServerThread());
    KX_ASSERT(m_bThreadSafe);
    KX_ASSERT(m_pInitedThreadArray != nullptr);
    const DWORD thread = GetCurrentThreadId();
    if (!m_pInitedThreadArray || !m_pInitedThreadArray->mt_find(thread))
        return TRUE;
    KX_VERIFY(m_pfnUninitPerThread());
    m_pInitedThreadArray->mt_remove(thread);
    return TRUE;
}

void KXThreadSafeDLL::UninitForThread()
{
    KX_ASSERT(InMultiThreadMode());
    KX_ASSERT(!IsInServerThread());
    const KXModule* module = KXModule::GetModule();
    KXThreadSafeDLLArray* listed = module ? module->m_pThreadSafeDLLArray.load() : nullptr;
    if (!listed)
        return;
    // The module's list is held for reading while each DLL takes its own list's lock: always in that order.
    KXRWLocker locker(&listed->m_rwLock);
    if (!locker.readLock(INFINITE))
        return;
    for (INT_PTR index = 0; index < listed->m_elements.GetSize(); ++index)
        if (KXThreadSafeDLL* dll = listed->m_elements[index])
            dll->uninitPerThread();
}

} // namespace KXLib300
