// A regular DLL of the framework's tests: its own module state, application object and classes.
#include "base_regular.h"

#include <kxframe/app.h>

#include <memory>
#include <string>

namespace {

// Records which module state is current while the DLL starts, and hands the record out through its
// exports. Statics of one source file are constructed in order, so g_loadOrder must stand above
// `initialiser`, whose constructor appends to it. InitInstance adds the second step later, and
// ExitInstance counts through the pointer that RegularWatchExits stored.
std::wstring g_loadOrder;
bool g_initialiserSawOwnState = false;
bool g_initInstanceSawOwnState = false;
int* g_exits = nullptr;

bool inOwnState()
{
    return AfxGetModuleState() == AfxGetStaticModuleState() && AfxGetModuleState()->m_bDLL;
}

class CRegularWidget : public CObject
{
    DECLARE_DYNCREATE(CRegularWidget)
};

IMPLEMENT_DYNCREATE(CRegularWidget, CObject)

class RegularApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        g_loadOrder += L"InitInstance ";
        g_initInstanceSawOwnState = inOwnState() && AfxGetApp() == this;
#ifdef BASE_REGULAR_FAILS_TO_START
        return FALSE;
#else
        return CWinApp::InitInstance();
#endif
    }

    int ExitInstance() override
    {
        if (g_exits)
            ++*g_exits;
#ifdef BASE_REGULAR_FAILS_TO_START
        // Nothing of the DLL can be called once its load failed, so it leaves word in the environment.
        wchar_t before[128] = L"";
        // An unset variable leaves `before` empty, so the first exit writes one mark and a later
        // one appends its own behind it.
        GetEnvironmentVariableW(kFailingExitVariable, before, 128);
        SetEnvironmentVariableW(kFailingExitVariable,
                                (std::wstring(before) + (inOwnState() ? L"[own]" : L"[other]")).c_str());
#endif
        return CWinApp::ExitInstance();
    }
};

const struct Initialiser
{
    Initialiser()
    {
        g_loadOrder += L"initialiser ";
        g_initialiserSawOwnState = inOwnState();
    }
} initialiser;

RegularApp theApp;

} // namespace

extern "C" __declspec(dllexport) RegularReport RegularReportState()
{
    // Finding a class by name depends on the current module state, so this switch must come before
    // both FromName calls.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CRuntimeClass* widget = CRuntimeClass::FromName("CRegularWidget");
    const std::unique_ptr<CObject> object(widget ? widget->CreateObject() : nullptr);
    // The step string points into g_loadOrder and the class name into the class's static data, not
    // into `object`, which dies here. Both pointers hold only while the DLL stays loaded.
    return {g_loadOrder.c_str(),
            g_initialiserSawOwnState,
            g_initInstanceSawOwnState,
            widget == RUNTIME_CLASS(CRegularWidget),
            CRuntimeClass::FromName("CHostWidget") != nullptr,
            object ? object->GetRuntimeClass()->m_lpszClassName : ""};
}

extern "C" __declspec(dllexport) void RegularWatchExits(int* exits)
{
    g_exits = exits;
}
