// The object that every host module owns.
#pragma once

#include <kxframe/app.h>
#include <kxframe/map.h>
#include <kxframe/sync.h>
#include <kxlib/kxdll.h>
#include <kxlib/kxthreadstate.h>

namespace KXLib300 {

class DiagnosticLog;
class KXDLLServerThread;
class KXThreadSafeDLLArray;
enum KXHelpFormat : int; // <kxlib/kxhelp.h>

/// Joins the library's classes and resources to the current module state. A DLL with a state of its own calls it
/// from its InitInstance; an executable need not.
KXLIB_API void InitKXLIB();

/// The application object of an executable, or of a DLL with its own module state; every host's must derive from it.
/// All the module's threads share it. Only the DLL list and the temporary folder are locked, so set the rest during
/// start-up.
class KXLIB_API KXModule : public CWinApp
{
    DECLARE_DYNAMIC(KXModule)

    /// `helpKey` is the key of the module's help settings under HKEY_LOCAL_MACHINE.
    explicit KXModule(const wchar_t* helpKey = nullptr);
    ~KXModule() override;

    /// The object of the current module state; null when it has none.
    static KXModule* GetModule() { return static_cast<KXModule*>(AfxGetApp()); }

    /// Fails unless the current resources hold the out-of-memory texts, which kxlib_host.rc supplies.
    BOOL InitInstance() override;
    /// Unloads and deletes the DLLs that are still listed, last loaded first, the language DLL among them; unlocks the
    /// type library; frees the thread-local slot without releasing the states still in it; closes the resource
    /// manager. The module lock is not held while a DLL unloads.
    int ExitInstance() override;

    UINT GetTypeInfoCount() override;
    CTypeLibCache* GetTypeLibCache() override;
    HRESULT GetTypeLib(LCID locale, ITypeLib** library) override;

    /// Turn this on before a second thread uses the library. While it is off the library takes hardly any lock, and
    /// threads without a state share the module's error chain.
    void setThreadSafeMode(BOOL on) { m_threadSafe = on; }
    BOOL inThreadSafeMode() const { return m_threadSafe; }

    /// Gives the calling thread a reference on `state`, or on a new one. A thread that has a state keeps it, and has
    /// its error chain cleared.
    virtual BOOL initThreadState(KX_THREAD_STATE* state = nullptr);
    /// Releases it. Every thread calls this before ExitInstance, which releases none.
    virtual BOOL uninitThreadState();
    virtual KX_THREAD_STATE* getThreadState() const;
    /// Stores the pointer without counting it.
    virtual BOOL setThreadState(KX_THREAD_STATE* state);

    /// The product's name for the host's own use; the library never asks for it.
    virtual KXString getProductName() const = 0;
    /// The id of the module's type library. The default stands for none.
    virtual const GUID& getTypeLibID() const;

    /// The chain of the threads that have no state.
    KXErrorChain getError() const { return m_error; }
    void setError(const KXErrorChain& chain) { m_error = chain; }

    /// Loads `<baseName><language>.dll` from the module's folder and makes it the current resource module. It tries
    /// the language "xx", then `language` (0: the one announced to all processes), then the user's; a three-letter
    /// name is retried with two. The DLL's GetResDllVersion must answer `version`. Each name that fails records why,
    /// starting the chain afresh, so after a success the chain still tells of the last name that failed before it
    /// (commonly the missing "xx"). A failure changes nothing else.
    KXReturn loadResourceDLL(const wchar_t* baseName, int version, LANGID language = 0);
    LANGID getUILangID() const { return m_uiLanguage; }
    HANDLE getResourceManagerSession() const { return m_hResMgr; }

    /// The help settings of the module's help key under HKEY_LOCAL_MACHINE: its "Format", its "BaseName" and the
    /// folder of the user's language. FALSE when the key or one of them is missing; the outputs may then be partly set.
    KXBool getHelpInfo(KXHelpFormat& format, KXString& directory, KXString& baseName);
    /// The help key's folder of the user's language, named by the language's name or its first two letters; else
    /// English's. FALSE when there is none.
    virtual KXBool getHelpDirectory(KXString& directory);

    /// A silent module shows no alerts and asks no questions. Modules start silent.
    BOOL RunSilent() const { return m_silent; }

    /// The module's diagnostic log, which the module owns; null until InitDiagnosticLogging. The module does not
    /// delete it: ExitDiagnosticLogging does.
    DiagnosticLog* getDiagnosticLog() const { return m_diagnosticLog; }
    void setDiagnosticLog(DiagnosticLog* log) { m_diagnosticLog = log; }

    /// For KXDLL. A DLL is listed once, with one module; unlisting does not delete it. FALSE when the DLL is listed
    /// already, or memory runs out.
    KXBool registerDLL(KXDLL* dll);
    void unregisterDLL(KXDLL* dll);

    /// Where temporary files go; empty stands for the system's folder. A relative path is made absolute.
    KXString getTempFilePath() const;
    void setTempFilePath(const wchar_t* path);

    /// Pointers that the host keeps under ids of its own; the module does not own them.
    KXBool addTaskData(WORD id, void* data);
    void* lookupTaskData(WORD id);
    KXBool removeTaskData(WORD id);

    /// OLE for the calling thread. Each success is balanced by one OleTerm on that thread; a failure leaves the
    /// thread as it was and needs none.
    static HRESULT OleInit();
    static void OleTerm();

    /// A message that the two functions after pumpMessage stop in front of, leaving it queued.
    static constexpr UINT kStopPumpingMessage = WM_USER + 315;

    /// Waits for a message and handles it. FALSE for the quit message, which is consumed: a long operation that pumps
    /// through these functions takes the quit message from the thread's own loop, and must post it again if that loop
    /// is to end.
    BOOL pumpMessage();
    /// Idles while the queue is empty, then handles everything that waits, up to a stop; a quit message among them is
    /// consumed and the pumping goes on.
    void pumpWaitingMessages();
    /// Handles one message (a quit message is consumed), or idles when none waits. TRUE when another is waiting
    /// afterwards; FALSE also in front of a stop, which stays queued.
    BOOL pumpOneMessage();
    /// Runs every idle step, whatever waits.
    void performIdleTasks();

protected:
    /// Called by InitInstance, which fails on FALSE.
    virtual BOOL registerDocTemplates();

    void SetSilent(BOOL silent) { m_silent = silent; }

    /// The current process's task data; null when it has none and `create` is FALSE, or memory runs out.
    CMapWordToPtr* getTaskMap(KXBool create);
    /// Deletes that map, which must be empty; FALSE when there was none.
    KXBool removeTaskMap();

    DECLARE_MESSAGE_MAP()

private:
    void idleUntilMessage();
    void unloadRegisteredDLLs();
    void freeThreadSlot();

    BOOL m_threadSafe = FALSE;
    std::atomic<DWORD> m_threadSlot = TLS_OUT_OF_INDEXES;
    KXErrorChain m_error;
    std::unordered_map<DWORD, std::unique_ptr<CMapWordToPtr>> m_taskMaps;

protected:
    KXDLLArray registeredDLLs;
    CCriticalSection m_moduleLock;
    LANGID m_uiLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_CAN);
    KXString helpRegKey;
    BOOL m_silent = TRUE;
    DiagnosticLog* m_diagnosticLog = nullptr;
    HANDLE m_hResMgr = nullptr;

private:
    KXString m_tempFolder;
    mutable CCriticalSection m_tempFolderLock;
    /// The type library's cache, found once: every late-bound call of an automation object asks for it.
    std::atomic<CTypeLibCache*> m_typeLibCache = nullptr;
    std::atomic<bool> m_typeLibCacheFound = false;

    // The DLL server thread's, for <kxlib/thrdsafe/thrddll.h>. Init and Uninit change the thread, the flag, the array
    // and the procedure on one controlling thread while no other thread uses them; the count changes on the server
    // thread.
    friend class KXThreadSafeDLL;
    friend class KXDLLServerThread;

    std::atomic<KXDLLServerThread*> m_pServerThread = nullptr;
    std::atomic<BOOL> m_bMultiThreadMode = FALSE;
    /// The thread-safe DLL loads done in multi-thread mode and not yet undone.
    std::atomic<long> m_nDllsLoaded = 0;
    /// The loaded DLLs that declare themselves thread-safe; owned; null outside multi-thread mode.
    std::atomic<KXThreadSafeDLLArray*> m_pThreadSafeDLLArray = nullptr;
    /// What the server thread's window is to run; set by Init, which the thread checks.
    WNDPROC m_ServerWindowProc = nullptr;
};

} // namespace KXLib300
