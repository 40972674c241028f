// DLLs that a host calls from several threads: a DLL that is not thread-safe is loaded, called and unloaded on the
// library's DLL server thread; one that says it is thread-safe is set up once on each thread that calls it.
#pragma once

#include <kxframe/sync.h>
#include <kxlib/kxdll.h>
#include <kxlib/thrdsafe/mtarray.h>

namespace KXLib300 {

class KXEvent;
class KX_THREAD_STATE;

/// What the return slot of a call holds.
enum ServerThreadRetType : int
{
    RetType_None = -1,    ///< nothing yet
    RetType_KXReturn = 0, ///< a status code
};

/// One call for the DLL server thread. It lives on the asking thread's stack, and that thread waits until the server
/// thread has finished with it; the server thread does not touch it after setting `m_pEvent`.
struct KXLIB_API StructServerThreadMsgParam
{
    /// The kinds that KXThreadSafeDLL runs. A subclass numbers its own kinds from ServerMsg_FirstCustom on.
    enum : int
    {
        ServerMsg_LoadDLL = 0,
        ServerMsg_UnloadDLL = 1,
        ServerMsg_FirstCustom = 2,
    };

    /// `dll` runs the call in its onServerThreadMsg; it must not be null.
    StructServerThreadMsgParam(KXThreadSafeDLL* dll, int kind, void* customData = nullptr)
        : m_pDLL(dll), m_nMsg(kind), m_pvCustomData(customData)
    {}
    StructServerThreadMsgParam(const StructServerThreadMsgParam&) = delete;
    StructServerThreadMsgParam& operator=(const StructServerThreadMsgParam&) = delete;

    void setKXReturn(KXReturn status)
    {
        m_nRetVal = status;
        m_eRetType = RetType_KXReturn;
    }
    /// The stored status; reading a slot that holds none is reported as a failed check.
    KXReturn getKXReturn() const;

    KXThreadSafeDLL* m_pDLL;
    int m_nMsg;
    KXReturn m_nRetVal = KXRNoError;
    ServerThreadRetType m_eRetType = RetType_None;
    /// Filled in by SendServerThreadMessage.
    KXEvent* m_pEvent = nullptr;
    KX_THREAD_STATE* m_pThreadState = nullptr;
    /// A subclass's own kinds carry their arguments and results here; null for the library's.
    void* m_pvCustomData;
};

/// A run-time DLL that a host may use from several threads.
///
/// Multi-thread mode lasts from Init to Uninit, which one controlling thread calls while no other thread uses the
/// machinery. In it, a load or unload asked for on another thread is posted to the server thread and carried out
/// there under the asking thread's state, so that its errors land in the asker's chain; the asker waits, still
/// dispatching its own window messages, and must have a thread state (KXModule::initThreadState). A call that cannot
/// be posted gives KXRProgrammingError.
///
/// After a load in multi-thread mode the DLL is asked whether it is thread-safe: it is when its "IsThreadSafe"
/// answers non-zero and it exports "InitPerThread" and "UninitPerThread" as well (all three take nothing and return
/// a BOOL). A subclass asks needMarshaling before each call into its DLL: TRUE means the call is to be sent to the
/// server thread with SendServerThreadMessage, in a kind of its own, and made in its override of onServerThreadMsg.
/// Each worker thread calls UninitForThread before it ends, then the DLLs loaded through the server thread are
/// unloaded, then the controlling thread calls Uninit.
class KXLIB_API KXThreadSafeDLL : public KXDLL
{
    DECLARE_DYNAMIC(KXThreadSafeDLL)

    /// The form of "IsThreadSafe", "InitPerThread" and "UninitPerThread".
    using PerThreadFunction = BOOL(WINAPI*)();

    explicit KXThreadSafeDLL(const KXString& path);
    /// Unloads the DLL when it is still loaded, through the server thread when that is needed.
    ~KXThreadSafeDLL() override;

    /// Starts the server thread of the current module and turns multi-thread mode on; waits until the thread serves.
    /// FALSE when the thread or the module's list cannot be made (nothing is recorded then). A second Init while the
    /// thread serves starts no other and gives TRUE.
    static BOOL Init();
    /// Stops the server thread, waiting for it to end, and turns multi-thread mode off. Every DLL loaded through the
    /// thread must have been unloaded. Always TRUE.
    static BOOL Uninit();
    static BOOL InMultiThreadMode();
    /// Runs "UninitPerThread" of each thread-safe DLL that the calling thread has initialised. Not on the server
    /// thread.
    static void UninitForThread();

    /// Gives KXRDLLFailedBefore after a failed initialisation, whichever thread asks.
    KXReturn loadDLL() override;
    KXReturn unloadDLL() override;
    /// Runs one call on the server thread: the load and unload kinds; FALSE for a kind it does not know. An override
    /// handles its own kinds and passes the others on.
    virtual BOOL onServerThreadMsg(StructServerThreadMsgParam* pParam);

protected:
    /// The work of Init: 0, KXRLowSystemResources when no thread could be started or it ended before it served, or
    /// KXRMemoryFull when the list could not be made (the thread then keeps running until Uninit).
    static KXReturn CreateServerThread();
    static BOOL DestroyServerThread();
    static BOOL IsInServerThread();
    /// Posts the call to the server thread and waits until it has run, dispatching the caller's messages meanwhile.
    /// FALSE, and nothing run, without a server thread, without a thread state on the calling thread, without a
    /// reply event, or when the post fails. A call sent while another of the thread's waits (from a message that the
    /// wait dispatched) waits on an event of its own, and each returns only once its own call has run.
    static BOOL SendServerThreadMessage(StructServerThreadMsgParam* pParam);

    /// Whether a call into the DLL must be sent to the server thread. For a thread-safe DLL a non-zero
    /// `initPerThreadToo` first runs "InitPerThread" on a thread that has not had it; its failure is ignored here.
    BOOL needMarshaling(int initPerThreadToo);
    /// Asks the freshly loaded DLL whether it is thread-safe and sets up its per-thread data; always 0.
    KXReturn loadThreadSafeFunc();
    /// Once for each thread: TRUE when the thread is initialised, FALSE when "InitPerThread" refused (the next call
    /// asks again).
    BOOL initPerThread();
    BOOL uninitPerThread();

    BOOL m_bThreadSafe = FALSE;
    /// The threads on which "InitPerThread" succeeded; owned; null unless m_bThreadSafe.
    KXMTArray<DWORD, DWORD>* m_pInitedThreadArray = nullptr;
    PerThreadFunction m_pfnInitPerThread = nullptr;
    PerThreadFunction m_pfnUninitPerThread = nullptr;

private:
    void forgetThreadSafety();

    /// Whether this object's load counts in the module's count of multi-thread loads.
    bool m_loadCounted = false;
};

/// A plain process-wide mutex for host modules to share; the library never waits on it.
KXLIB_API extern CMutex theMutex;

} // namespace KXLib300
