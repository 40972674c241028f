// The chart dialog library's loader and its forwarders.
#include "chart/pgapi_bridge.h"

#include "core/kxassert.h"

#include <kxlib/kxmodule.h>

#include <kxsettings.h>

#include <array>

using KXLib300::chart::kNoResult;

// Result, name, parameters, the arguments passed on, fallback. Six dialogs get a null pointer in one place, whatever
// their caller gave there: the library reads something else from it.
#define KX_DIALOG_FORWARDERS(X) \
    X(long, InitOstrelDialog, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e), 2) \
    X(long, PromptModelPresetDialog, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e), 2) \
    X(void, SetHelpFilePath, (void* a), (a), kNoResult) \
    X(void, SetHelpApp, (void* a), (a), kNoResult) \
    X(long, PromptDataAnalyzerDialog, (void* a, void* b, void* c, long d, void* e, void*), \
      (a, b, c, d, e, static_cast<void*>(nullptr)), 2) \
    X(long, PromptChartTypesDialog, (void* a, void* b, void* c, long d, void* e, void*, long g), \
      (a, b, c, d, e, static_cast<void*>(nullptr), g), 2) \
    X(long, PromptChartOptionsDialog, (void* a, void* b, void* c, void* d, void* e, long f, void* g, void*, long i), \
      (a, b, c, d, e, f, g, static_cast<void*>(nullptr), i), 2) \
    X(long, PromptSeriesOptionsDialog, (void* a, void* b, void* c, void* d, void* e, long f, void* g, void*), \
      (a, b, c, d, e, f, g, static_cast<void*>(nullptr)), 2) \
    X(void, GetOstrelSelectedFormattingItem, (void* a, void* b, void* c), (a, b, c), kNoResult) \
    X(void, GetOstrelSelectedAxis, (void* a, void* b, void* c), (a, b, c), kNoResult) \
    X(long, PromptGridScaleDialog, \
      (void* a, void* b, void* c, void* d, void* e, long f, long g, void* h, void* i, long j), \
      (a, b, c, d, e, f, g, h, i, j), 2) \
    X(long, PromptTitleDialog, (void* a, void* b, void* c, void* d, void* e, void*), \
      (a, b, c, d, e, static_cast<void*>(nullptr)), 2) \
    X(long, PromptFormattingDialog, (void* a, void* b, void* c, void* d, void* e, void* f, void* g, void* h), \
      (a, b, c, d, e, f, g, h), 2) \
    X(long, Prompt3DViewAnglePresetDialog, (void* a, void* b, void* c, void* d, void*), \
      (a, b, c, d, static_cast<void*>(nullptr)), 2) \
    X(void, SetRedrawMode, (long a), (a), kNoResult) \
    X(void, EnableDialogsHelp, (long a), (a), kNoResult)

namespace KXLib300 {
namespace {

enum class DialogSlot : size_t
{
#define KX_SLOT(result, name, ...) name,
    KX_DIALOG_FORWARDERS(KX_SLOT)
#undef KX_SLOT
        SetDialogFont,
    count
};
static_assert(static_cast<size_t>(DialogSlot::count) == 17);

constexpr wchar_t kDialogFileName[] = L"chartui.dll";
constexpr wchar_t kSupportPathValue[] = L"ChartSupportPath";
constexpr long E00_FATAL_ERROR = 2;
constexpr long kRedrawOn = 1;
/// The support path of the last attempt, which the library reads as "no folder".
constexpr wchar_t kNoSupportPath[] = L"\\";

std::array<FARPROC, static_cast<size_t>(DialogSlot::count)> dialogCache{};

/// One initialisation attempt. The library's fatal answer, and an exception, count as a refusal; a library without
/// the entry point gets the forwarder's fallback, which counts as success.
long initialise(HKEY root, const wchar_t* supportPath)
{
    long success = 2;
    switch (chart::invoke(chart::dialogs(), static_cast<size_t>(DialogSlot::InitOstrelDialog), "InitOstrelDialog",
                          &success, static_cast<void*>(nullptr), static_cast<void*>(root),
                          static_cast<void*>(const_cast<wchar_t*>(settings::kProductKey)),
                          static_cast<void*>(const_cast<wchar_t*>(supportPath)), static_cast<void*>(nullptr))) {
    case chart::Outcome::unresolved:
        KX_ASSERT(success != E00_FATAL_ERROR);
        return success;
    case chart::Outcome::threw:
        return 0;
    case chart::Outcome::answered:
        KX_ASSERT(success != E00_FATAL_ERROR);
        return success == E00_FATAL_ERROR ? 0 : success;
    }
    return 0;
}

} // namespace

chart::Library& chart::dialogs()
{
    static Library library(OstrelDLL::m_csLock, dialogCache);
    return library;
}

IMPLEMENT_DYNAMIC(OstrelDLL, KXRefTrackingDLL)

OstrelDLL* OstrelDLL::theDLL = nullptr;
CCriticalSection OstrelDLL::m_csLock;

OstrelDLL::OstrelDLL(const KXString& path) : KXRefTrackingDLL(path) {}

// As PGDLL's: a loader deleted by its module's exit takes the cached entry points with it.
OstrelDLL::~OstrelDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL == this) {
        theDLL = nullptr;
        chart::dialogs().forget();
    }
}

KXReturn OstrelDLL::initializeDLL()
{
    return KXRNoError;
}

KXBool OstrelDLL::readRegistry(KXString& commonFiles, KXString& machineSupportPath, KXString& userSupportPath)
{
    if (!chart::readProductValue(HKEY_LOCAL_MACHINE, settings::kCommonFilesValue, commonFiles)) {
        KX_ASSERT(FALSE);
        return FALSE;
    }
    if (!chart::readProductValue(HKEY_LOCAL_MACHINE, kSupportPathValue, machineSupportPath)) {
        KX_ASSERT(FALSE);
        return FALSE;
    }
    if (!chart::readProductValue(HKEY_CURRENT_USER, kSupportPathValue, userSupportPath))
        userSupportPath = machineSupportPath;
    return TRUE;
}

KXBool OstrelDLL::initOstrelLibrary()
{
    chart::dialogs().attach(theDLL->getInstance());
    KXString commonFiles, machineSupportPath, userSupportPath;
    readRegistry(commonFiles, machineSupportPath, userSupportPath);
    long success = initialise(HKEY_CURRENT_USER, userSupportPath);
    if (success == 0)
        success = initialise(HKEY_LOCAL_MACHINE, machineSupportPath);
    if (success == 0) {
        machineSupportPath = kNoSupportPath;
        success = initialise(HKEY_LOCAL_MACHINE, machineSupportPath);
    }
    if (success != 0)
        SetRedrawMode(kRedrawOn);
    KX_ASSERT(success);
    return success != 0;
}

KXBool OstrelDLL::termOstrelLibrary()
{
    chart::dialogs().forget();
    return TRUE;
}

KXBool OstrelDLL::loadOstrelDLLNoPath()
{
    return FALSE;
}

KXBool OstrelDLL::loadOstrelDLL()
{
    KXString folder, machineSupportPath, userSupportPath;
    readRegistry(folder, machineSupportPath, userSupportPath);
    KXString path;
    if (!chart::libraryPath(folder, kDialogFileName, path))
        return FALSE;
    const KXThreadSafeModeLock lock(m_csLock);
    try {
        if (theDLL) {
            if (!theDLL->loadedSuccessfully())
                return FALSE;
            theDLL->addReference();
            return TRUE;
        }
        theDLL = new OstrelDLL(path);
        theDLL->loadDLL();
        if (!theDLL->loadedSuccessfully()) {
            unloadOstrelDLL();
            return loadOstrelDLLNoPath();
        }
        if (!initOstrelLibrary()) {
            unloadOstrelDLL();
            return FALSE;
        }
        theDLL->addReference();
        return TRUE;
    } catch (CException* thrown) {
        thrown->Delete();
    } catch (...) {
        // Swallowed: logged below, as the framework's exceptions are.
    }
    chart::logException("OstrelDLL::loadOstrelDLL");
    return FALSE;
}

KXBool OstrelDLL::unloadOstrelDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (!theDLL)
        return TRUE;
    try {
        theDLL->removeReference();
        if (!theDLL->canUnload())
            return TRUE;
        termOstrelLibrary();
        delete theDLL;
        theDLL = nullptr;
        return TRUE;
    } catch (CException* thrown) {
        thrown->Delete();
    } catch (...) {
        // Swallowed: logged below, as the framework's exceptions are.
    }
    chart::logException("OstrelDLL::unloadOstrelDLL");
    return FALSE;
}

} // namespace KXLib300

#define KX_DIALOG_FORWARDER(...) KX_CHART_FORWARDER(KXLib300::chart::dialogs(), KXLib300::DialogSlot, __VA_ARGS__)
KX_DIALOG_FORWARDERS(KX_DIALOG_FORWARDER)

namespace KXLib300 {

void SetDialogFont(const wchar_t* faceName, unsigned short size)
{
    chart::forward<void>(chart::dialogs(), static_cast<size_t>(DialogSlot::SetDialogFont), "SetDialogFont", kNoResult,
                         faceName, size);
}

} // namespace KXLib300
