// Module states: the current one of each thread, the executable's, and the extension libraries joined to them.
#include "framework_module.h"

#include <kxframe/module_state.h>
#include <kxframe/scoped.h>

#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

// The linker's name for the image of the module that it links.
extern "C" IMAGE_DOS_HEADER __ImageBase; // NOLINT(bugprone-reserved-identifier)

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

/// Null while the thread runs in the executable's state. This is the true record; the slot of AfxGetModuleState only
/// caches it, and is missing when Windows gives no slot or one beyond the environment block's.
thread_local AFX_MODULE_STATE* t_current = nullptr;

static_assert(offsetof(TEB, TlsSlots) == afx::kFirstTlsSlotOffset);

/// Caches the thread's state in the slot. TlsSetValue, unlike TlsGetValue, leaves the last error alone when it
/// succeeds, and a failure only leaves the slow path in use.
void cacheState(AFX_MODULE_STATE* state)
{
    static const DWORD slot = [] {
        const DWORD error = GetLastError();
        const DWORD made = TlsAlloc();
        afx::moduleStateSlot.store(made, std::memory_order_relaxed);
        SetLastError(error);
        return made;
    }();
    if (slot != TLS_OUT_OF_INDEXES)
        TlsSetValue(slot, state);
}

/// Every state that exists, for AfxTermExtensionModule's search of all of them.
std::vector<AFX_MODULE_STATE*>& allStates()
{
    static std::vector<AFX_MODULE_STATE*>* states = new std::vector<AFX_MODULE_STATE*>;
    return *states;
}

using ExecutableStateFunction = AFX_MODULE_STATE*();

// The executable's start-up code (kxframe_exe) exports its state under this name. An executable without it, one that
// only loads a DLL of ours, gets a state that the framework keeps for it.
AFX_MODULE_STATE* findExecutableState()
{
    if (auto* function =
            afx::findExport<ExecutableStateFunction>(GetModuleHandleW(nullptr), "AfxExecutableModuleState"))
        return function();
    // Never destroyed: extension libraries detach after the static destructors and still use it.
    static AFX_MODULE_STATE* const fallback = new AFX_MODULE_STATE(GetModuleHandleW(nullptr), false);
    return fallback;
}

} // namespace

HMODULE afx::frameworkModule()
{
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

std::recursive_mutex& afx::listsLock()
{
    // Never destroyed, for the same reason as the states.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE instance, bool isDll)
    : m_hCurrentInstanceHandle(instance), m_hCurrentResourceHandle(instance), m_bDLL(isDll)
{
    const std::lock_guard lock(afx::listsLock());
    allStates().push_back(this);
}

AFX_MODULE_STATE::~AFX_MODULE_STATE()
{
    const std::lock_guard lock(afx::listsLock());
    while (!m_libraryList.empty())
        delete m_libraryList.back();
    std::erase(allStates(), this);
    afx::forgetMessageEntries();
}

AFX_MODULE_STATE* AfxGetAppModuleState()
{
    static AFX_MODULE_STATE* const state = findExecutableState();
    return state;
}

std::atomic<DWORD> afx::moduleStateSlot = TLS_OUT_OF_INDEXES;

AFX_MODULE_STATE* afx::currentModuleState()
{
    AFX_MODULE_STATE* state = t_current ? t_current : AfxGetAppModuleState();
    cacheState(state);
    return state;
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state)
{
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    t_current = state == AfxGetAppModuleState() ? nullptr : state;
    cacheState(t_current ? t_current : AfxGetAppModuleState());
    return previous;
}

CString afx::modulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return CString(path.data(), static_cast<int>(length));
        path.resize(path.size() * 2);
    }
}

void AfxBeginExtensionModule()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    const std::lock_guard lock(afx::listsLock());
    state->m_pClassInit = std::exchange(state->m_classList, nullptr);
    state->m_pFactoryInit = std::exchange(state->m_factoryList, nullptr);
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HMODULE handle)
{
    if (module.bInitialized)
        return TRUE;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    const std::lock_guard lock(afx::listsLock());
    module.hModule = handle;
    module.hResource = handle;
    module.pFirstSharedClass = std::exchange(state->m_classList, std::exchange(state->m_pClassInit, nullptr));
    module.pFirstSharedFactory = std::exchange(state->m_factoryList, std::exchange(state->m_pFactoryInit, nullptr));
    module.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module, BOOL everywhere)
{
    if (!module.bInitialized)
        return;
    const std::lock_guard lock(afx::listsLock());
    const std::vector<AFX_MODULE_STATE*> states =
        everywhere ? allStates() : std::vector<AFX_MODULE_STATE*>{AfxGetModuleState()};
    for (AFX_MODULE_STATE* state : states) {
        const std::vector<CDynLinkLibrary*> libraries = state->m_libraryList;
        for (CDynLinkLibrary* library : libraries)
            if (library->m_hModule == module.hModule)
                delete library;
    }
    if (everywhere)
        module.bInitialized = FALSE;
    afx::forgetMessageEntries();
}

CDynLinkLibrary::CDynLinkLibrary(const AFX_EXTENSION_MODULE& module)
    : m_hModule(module.hModule),
      m_hResource(module.hResource),
      m_classList(module.pFirstSharedClass),
      m_factoryList(module.pFirstSharedFactory),
      m_state(AfxGetModuleState())
{
    const std::lock_guard lock(afx::listsLock());
    m_state->m_libraryList.insert(m_state->m_libraryList.begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    const std::lock_guard lock(afx::listsLock());
    std::erase(m_state->m_libraryList, this);
}

HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = module;
}
