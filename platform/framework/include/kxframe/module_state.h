// Module states, extension libraries and the search for resources.
//
// An executable, and each DLL that links kxframe_dll, has a module state of its own. An extension library has none:
// it works in the state of whoever calls it. Each thread has one current state, the executable's unless switched.
#pragma once

#include <kxframe/object.h>
#include <kxframe/string.h>

#include <atomic>
#include <vector>

class CDynLinkLibrary;
class COleObjectFactory;
class CWinApp;

/// One module's application object, instance and resource handles, class and factory lists and extension
/// libraries. The module that makes it owns it; its lists change only while modules load and unload.
struct KXFRAME_API AFX_MODULE_STATE
{
    explicit AFX_MODULE_STATE(HINSTANCE instance, bool isDll);
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    /// Deletes the extension libraries that are still listed.
    ~AFX_MODULE_STATE();

    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    const bool m_bDLL;

    CRuntimeClass* m_classList = nullptr;
    COleObjectFactory* m_factoryList = nullptr;
    /// The module's own lists while an extension library's static initialisers fill the two above.
    CRuntimeClass* m_pClassInit = nullptr;
    COleObjectFactory* m_pFactoryInit = nullptr;

    /// The extension libraries, newest first. Changed only while DLLs load and unload.
    std::vector<CDynLinkLibrary*> m_libraryList;
};

namespace afx {

/// The thread-local slot that caches each thread's current state, TLS_OUT_OF_INDEXES until the first state is asked
/// for. Read only by AfxGetModuleState.
KXFRAME_API extern std::atomic<DWORD> moduleStateSlot;
/// Where a 64-bit thread's environment block keeps its first TLS_MINIMUM_AVAILABLE slots.
constexpr unsigned kFirstTlsSlotOffset = 0x1480;
/// The calling thread's current state, read the slow way; it also fills the thread's entry of the slot.
KXFRAME_API AFX_MODULE_STATE* currentModuleState();

} // namespace afx

/// The calling thread's current state. Lock guards that lock only in some states ask for it on every use, so the
/// common path reads the thread's slot inline, from the thread's environment block, where TlsGetValue finds the
/// first slots too. It leaves the thread's last error alone.
inline AFX_MODULE_STATE* AfxGetModuleState()
{
    const DWORD slot = afx::moduleStateSlot.load(std::memory_order_relaxed);
    if (slot < TLS_MINIMUM_AVAILABLE)
        if (void* state = reinterpret_cast<void*>(__readgsqword(afx::kFirstTlsSlotOffset + slot * sizeof(void*))))
            return static_cast<AFX_MODULE_STATE*>(state);
    return afx::currentModuleState();
}

/// The executable's state: the one that its start-up code (kxframe_exe) exports, else, for an executable without it,
/// one that the framework keeps. It exists before any static initialiser asks for it and is never destroyed.
KXFRAME_API AFX_MODULE_STATE* AfxGetAppModuleState();
/// Switches the calling thread's state and returns the one before.
KXFRAME_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);
/// The state of the module that makes the call; kxframe_exe and kxframe_dll define it.
AFX_MODULE_STATE* AfxGetStaticModuleState();

namespace afx {

class [[nodiscard]] ModuleStateScope
{
public:
    explicit ModuleStateScope(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
    ModuleStateScope(const ModuleStateScope&) = delete;
    ~ModuleStateScope() { AfxSetModuleState(m_previous); }

private:
    AFX_MODULE_STATE* m_previous;
};

/// The full path of a module's file, however long; empty on failure.
KXFRAME_API CString modulePath(HMODULE module);

} // namespace afx

/// Makes `state` current until the scope ends. Every entry point of a DLL with its own state starts with it.
#define AFX_MANAGE_STATE(state) const afx::ModuleStateScope afxModuleStateScope(state)

/// What an extension library knows of itself.
struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
    COleObjectFactory* pFirstSharedFactory;
};

/// For an extension library's raw entry: sets the current state's class and factory lists aside, so that the
/// library's static initialisers fill lists of their own.
KXFRAME_API void AfxBeginExtensionModule();
/// For its entry point: moves those lists into `module` and gives the state its own back.
KXFRAME_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HMODULE handle);
/// Deletes the module's CDynLinkLibrary objects in the current state, or with `everywhere` in all states.
KXFRAME_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module, BOOL everywhere = FALSE);

/// Joins an extension library's classes and resources to the current state, which then owns this object.
class KXFRAME_API CDynLinkLibrary : public CObject
{
    DECLARE_DYNAMIC(CDynLinkLibrary)

    explicit CDynLinkLibrary(const AFX_EXTENSION_MODULE& module);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    CRuntimeClass* m_classList;
    COleObjectFactory* m_factoryList;

private:
    AFX_MODULE_STATE* m_state;
};

inline CWinApp* AfxGetApp()
{
    return AfxGetModuleState()->m_pCurrentWinApp;
}

KXFRAME_API HINSTANCE AfxGetInstanceHandle();
KXFRAME_API HINSTANCE AfxGetResourceHandle();
KXFRAME_API void AfxSetResourceHandle(HINSTANCE module);

/// The first module of the resource chain that has the resource: the current resource handle, the extension libraries,
/// the module itself, the framework. The current resource handle when none has it.
KXFRAME_API HINSTANCE AfxFindResourceHandle(const wchar_t* name, const wchar_t* type);

/// A string of the resource chain where it lies in its module, not terminated; empty when there is none.
KXFRAME_API std::wstring_view AfxFindString(UINT id);

/// The string `id` of the resource chain with %1 and %2 replaced.
KXFRAME_API void AfxFormatString1(CString& result, UINT id, const wchar_t* first);
KXFRAME_API void AfxFormatString2(CString& result, UINT id, const wchar_t* first, const wchar_t* second);

/// The field with that index in a text of separated fields; FALSE, and empty, when there are fewer.
KXFRAME_API BOOL AfxExtractSubString(CString& field, const wchar_t* text, int index, wchar_t separator = L'\n');
