// The chart engine's loader and its forwarders.
#include "chart/pgapi_bridge.h"

#include "core/kxassert.h"

#include <kxlib/kxmodule.h>

#include <kxsettings.h>

#include <array>

using KXLib300::chart::kNoResult;

// Every forwarder that does no more than forward: result, name, parameters, the arguments passed on, fallback.
#define KX_ENGINE_FORWARDERS(X) \
    X(void, TDGSetChartContext, (long a), (a), kNoResult) \
    X(short, InitTDGLIB, (), (), 2) \
    X(short, FiniTDGLIB, (), (), 2) \
    X(void, GloSetDefaultFontName, (void* a), (a), kNoResult) \
    X(void, GloSetDefaultFontPath, (void* a), (a), kNoResult) \
    X(void*, AllocRamFile, (long a), (a), nullptr) \
    X(void, FreeRamFile, (void* a), (a), kNoResult) \
    X(void*, GetRamFileBuffer, (void* a), (a), nullptr) \
    X(void, _xFreePtr, (void* a, void* b, long c), (a, b, c), kNoResult) \
    X(short, IOopen, (void* a, void* b, short c, short d), (a, b, c, d), 2) \
    X(short, IOclose, (void* a), (a), 2) \
    X(long, IOwrite, (void* a, void* b, long c), (a, b, c), 0) \
    X(long, IOseek, (void* a, long b, short c), (a, b, c), 0) \
    X(void*, AllocGraphPtr, (), (), nullptr) \
    X(void, FreeGraphPtr, (void* a), (a), kNoResult) \
    X(void*, AllocDrawEnvPtr, (long a, short b), (a, b), nullptr) \
    X(short, FreeDrawEnvPtr, (void* a), (a), 2) \
    X(short, DrawBegin, (void* a), (a), 2) \
    X(short, DrawEnd, (void* a), (a), 2) \
    X(short, DESetDestRect, (void* a, void* b), (a, b), 2) \
    X(short, DEGetDestRect, (void* a, void* b), (a, b), 2) \
    X(short, DEGetVirtRect, (void* a, void* b), (a, b), 2) \
    X(short, DESetPortInfo, (void* a, long b, short c), (a, b, c), 2) \
    X(short, DESetAntialias, (void* a, short b), (a, b), 2) \
    X(void, GetGraphDocSize, (void* a, void* b, void* c), (a, b, c), kNoResult) \
    X(short, DrawTheGraph, (void* a, void* b, short c, short d, short e), (a, b, c, d, e), 2) \
    X(short, DryRunTheGraph, (void* a, void* b, short c, short d, short e), (a, b, c, d, e), 2) \
    X(void*, HS_DryRunTheGraph, (void* a, short b, short c, short d, short e, short f), (a, b, c, d, e, f), nullptr) \
    X(void, GetGraphDataInfo, (void* a, void* b), (a, b), kNoResult) \
    X(short, SetGraphDataInfo, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphAttr, (void* a, short b, short c, short d, short e, short f, void* g), (a, b, c, d, e, f, g), 2) \
    X(short, SetGraphAttr, (void* a, short b, short c, short d, short e, short f, void* g), (a, b, c, d, e, f, g), 2) \
    X(short, SetGraphSeriesLabel, (void* a, short b, void* c), (a, b, c), 2) \
    X(short, SetGraphGroupsLabel, (void* a, short b, void* c), (a, b, c), 2) \
    X(short, SetGraphRowColData, (void* a, short b, short c, double d), (a, b, c, d), 2) \
    X(short, _SetGraphRowColData, (void* a, short b, short c, void* d), (a, b, c, d), 2) \
    X(short, SetGraphAttrSI, (void* a, void* b, short c, void* d), (a, b, c, d), 2) \
    X(short, GetGraphAttrSI, (void* a, void* b, short c, void* d), (a, b, c, d), 2) \
    X(short, CreateRisers, (void* a, short b), (a, b), 2) \
    X(short, GetObjectMobility, (void* a, short b), (a, b), 2) \
    X(short, TrimSeries, (void* a, short b), (a, b), 2) \
    X(void, SetRiserDetNodeLimit, (void* a, short b), (a, b), kNoResult) \
    X(short, GetDataRange, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e), 2) \
    X(short, SetDataRange, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e), 2) \
    X(short, GetSGCount, (void* a, short b, void* c, void* d), (a, b, c, d), 2) \
    X(short, IsObjectATextBox, (short a), (a), 2) \
    X(short, SetWaterFallGroupType, (void* a, short b, short c), (a, b, c), 0) \
    X(short, SetGraphTitle, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphSubTitle, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphFootNote, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphSeriesTitle, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphGroupsTitle, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphY1AxisTitle, (void* a, void* b), (a, b), 2) \
    X(short, SetGraphY2AxisTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphSubTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphFootNote, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphSeriesTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphGroupsTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphY1AxisTitle, (void* a, void* b), (a, b), 2) \
    X(short, GetGraphY2AxisTitle, (void* a, void* b), (a, b), 2) \
    X(void, dvPoint, (void* a, void* b), (a, b), kNoResult) \
    X(void, vdPoint, (void* a, void* b), (a, b), kNoResult) \
    X(void, dvRect, (void* a, void* b), (a, b), kNoResult) \
    X(void, vdRect, (void* a, void* b), (a, b), kNoResult) \
    X(short, dvScaleHeight, (void* a, short b), (a, b), 2) \
    X(short, vdScaleHeight, (void* a, short b), (a, b), 2) \
    X(short, PlaceDefaultElements, (void* a, void* b, long c, short d), (a, b, c, d), 2) \
    X(short, RecalcLegend, (void* a, void* b), (a, b), 2) \
    X(short, AdjustToKeepChartOnScreen, (void* a, void* b), (a, b), 2) \
    X(short, FixupAxisTitleLocation, (void* a, void* b, short c, void* d), (a, b, c, d), 2) \
    X(short, HS_PlaceDefaultElements, (void* a, long b, short c, short d, short e), (a, b, c, d, e), 2) \
    X(short, HS_RecalcLegend, (void* a, short b, short c), (a, b, c), 0) \
    X(short, Load_TIFFGraph, (void* a, long b, void* c), (a, b, c), 0) \
    X(short, Save_TIFFGraph, (void* a, long b, short c, short d, void* e), (a, b, c, d, e), 0) \
    X(short, Save_TIFFGraphPath, (void* a, void* b, long c, short d, short e), (a, b, c, d, e), 0) \
    X(short, Load_TIFFGraphPath, (void* a, void* b, long c), (a, b, c), 0) \
    X(void*, Clone_TIFFGraph, (void* a), (a), nullptr) \
    X(void*, Clone_TIFFGraphTrim, (void* a), (a), nullptr) \
    X(short, OldSave_TIFFGraphPath, (void* a, void* b, long c, short d, short e), (a, b, c, d, e), 2) \
    X(short, ExportBMPtoRamFile, (void* a, void* b, void* c, short d, short e, short f), (a, b, c, d, e, f), 2) \
    X(short, ExportBMP, (void* a, void* b, short c, short d), (a, b, c, d), 2) \
    X(short, ExportPNG, (void* a, void* b, short c, short d, short e, void* f), (a, b, c, d, e, f), 2) \
    X(void*, Select_AllocList, (), (), nullptr) \
    X(short, Select_FreeList, (void* a), (a), 0) \
    X(short, Select_ClearList, (void* a), (a), 0) \
    X(short, Select_CalcHandlesItem, (void* a, void* b), (a, b), 0) \
    X(short, Select_CalcHandlesList, (void* a, void* b), (a, b), 0) \
    X(short, Select_DrawXorList, (void* a, void* b), (a, b), 0) \
    X(short, Select_GetListBounds, (void* a, void* b), (a, b), 0) \
    X(short, Select_DrawXorItem, (void* a, void* b), (a, b), 0) \
    X(short, Select_RebuildList, (void* a, void* b), (a, b), 0) \
    X(void*, Select_AddItem, (void* a, void* b, void* c), (a, b, c), nullptr) \
    X(short, Select_IsObjectSelected, (void* a, short b), (a, b), 0) \
    X(short, Select_GetListInfo, (void* a, short b), (a, b), 0) \
    X(short, SelectDetNodesInRect, (void* a, short b, void* c, void* d, void* e, short f), (a, b, c, d, e, f), 0) \
    X(void*, Select_GetFirstItem, (void* a, short b), (a, b), nullptr) \
    X(void*, Select_GetNextItem, (void* a, short b), (a, b), nullptr) \
    X(void*, Select_DuplicateList, (void* a), (a), nullptr) \
    X(void*, Select_HandleHitTest, (void* a, void* b, void* c, void* d), (a, b, c, d), nullptr) \
    X(void, MoveSelectedItem, (void* a, void* b, void* c, void* d), (a, b, c, d), kNoResult) \
    X(void*, LockDetNodeRef, (void* a), (a), nullptr) \
    X(short, UnlockDetNodeRef, (void* a), (a), 0) \
    X(short, IsAnode, (void* a), (a), 0) \
    X(short, GetDetNode, (void* a, short b, short c, short d, short e, void* f), (a, b, c, d, e, f), 0) \
    X(short, FindDetNode, (void* a, void* b, void* c), (a, b, c), 0) \
    X(void, Item2DetRef, (void* a, void* b), (a, b), kNoResult) \
    X(long, Remove, (void* a, void* b, short c), (a, b, c), 0) \
    X(void, GetAdvFormat, (short a, void* b), (a, b), kNoResult) \
    X(void, InitAdvFormat, (void* a), (a), kNoResult) \
    X(double, Make1900Date, (short a, short b, short c), (a, b, c), 0.0)

namespace KXLib300 {
namespace {

/// One cache slot per forwarder: those of the table, then those written out below.
enum class EngineSlot : size_t
{
#define KX_SLOT(result, name, ...) name,
    KX_ENGINE_FORWARDERS(KX_SLOT)
#undef KX_SLOT
        TDGSetThreadLocaleID,
    GetRamFileName,
    TDIReadPath,
    TDIWritePath,
    InitExternalPtr,
    SetGraphGroupsColorOverride,
    OldSave_TIFFGraph,
    StdFormat,
    count
};
static_assert(static_cast<size_t>(EngineSlot::count) == 119);

constexpr wchar_t kEngineFileName[] = L"tavisk80.dll";
constexpr long kChartContext = 2;

std::array<FARPROC, static_cast<size_t>(EngineSlot::count)> engineCache{};

template <class Result, class Fallback, class... Arguments>
Result call(EngineSlot slot, const char* name, Fallback fallback, Arguments... arguments)
{
    return chart::forward<Result>(chart::engine(), static_cast<size_t>(slot), name, fallback, arguments...);
}

} // namespace

chart::Library& chart::engine()
{
    static Library library(PGDLL::m_csLock, engineCache);
    return library;
}

IMPLEMENT_DYNAMIC(PGDLL, KXRefTrackingDLL)

PGDLL* PGDLL::theDLL = nullptr;
CCriticalSection PGDLL::m_csLock;

PGDLL::PGDLL(const KXString& path) : KXRefTrackingDLL(path) {}

// The module that loaded the engine deletes this object in its ExitInstance when the host never unloaded it; a
// loader or cache left behind would then send the next call into freed code.
PGDLL::~PGDLL()
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (theDLL == this) {
        theDLL = nullptr;
        chart::engine().forget();
    }
}

KXReturn PGDLL::initializeDLL()
{
    return KXRNoError;
}

KXBool PGDLL::readRegistry(KXString& commonFiles)
{
    return chart::readProductValue(HKEY_LOCAL_MACHINE, settings::kCommonFilesValue, commonFiles);
}

KXBool PGDLL::loadPGDLLNoPath()
{
    return FALSE;
}

KXBool PGDLL::loadPGDLL()
{
    KXString folder;
    readRegistry(folder); // a missing value leaves the bare name, for the system's search
    KXString path;
    if (!chart::libraryPath(folder, kEngineFileName, path))
        return FALSE;
    const KXThreadSafeModeLock lock(m_csLock);
    try {
        if (theDLL) {
            if (!theDLL->loadedSuccessfully())
                return FALSE;
            theDLL->addReference();
            return TRUE;
        }
        theDLL = new PGDLL(path);
        theDLL->loadDLL(); // the loaded flag decides; a failure stays in the thread's error chain
        if (!theDLL->loadedSuccessfully()) {
            unloadPGDLL(1);
            return loadPGDLLNoPath();
        }
        chart::engine().attach(theDLL->getInstance());
        InitTDGLIB(); // its answer has never been looked at
        TDGSetChartContext(kChartContext);
        theDLL->addReference();
        return TRUE;
    } catch (CException* thrown) {
        thrown->Delete();
    } catch (...) {
        // Swallowed: logged below, as the framework's exceptions are.
    }
    chart::logException("PGDLL::loadPGDLL");
    return FALSE;
}

KXBool PGDLL::unloadPGDLL(short deleteLoader)
{
    const KXThreadSafeModeLock lock(m_csLock);
    if (!theDLL)
        return TRUE;
    try {
        theDLL->removeReference();
        if (!theDLL->canUnload())
            return TRUE;
        FiniTDGLIB();
        chart::engine().forget();
        // Without deletion the library stays loaded, listed with its module, which frees it on exit.
        if (deleteLoader)
            delete theDLL;
        theDLL = nullptr;
        return TRUE;
    } catch (CException* thrown) {
        thrown->Delete();
    } catch (...) {
        // Swallowed: logged below, as the framework's exceptions are.
    }
    chart::logException("PGDLL::unloadPGDLL");
    return FALSE;
}

} // namespace KXLib300

#define KX_ENGINE_FORWARDER(...) KX_CHART_FORWARDER(KXLib300::chart::engine(), KXLib300::EngineSlot, __VA_ARGS__)
KX_ENGINE_FORWARDERS(KX_ENGINE_FORWARDER)

using KXLib300::EngineSlot;

void TDGSetThreadLocaleID(long locale)
{
    if (KXLib300::chart::invoke<void>(KXLib300::chart::engine(), static_cast<size_t>(EngineSlot::TDGSetThreadLocaleID),
                                      "TDGSetThreadLocaleID", nullptr, locale) == KXLib300::chart::Outcome::unresolved)
        KX_ASSERT(0);
}

short TDIReadPath(IOPATH* path, void* buffer, unsigned int size)
{
    return KXLib300::call<short>(EngineSlot::TDIReadPath, "TDIReadPath", 0, path, buffer, size);
}

short TDIWritePath(IOPATH* path, void* buffer, unsigned int size)
{
    return KXLib300::call<short>(EngineSlot::TDIWritePath, "TDIWritePath", 0, path, buffer, size);
}

short InitExternalPtr(void* external, wchar_t* name)
{
    return KXLib300::call<short>(EngineSlot::InitExternalPtr, "InitExternalPtr", 2, external, name);
}

void SetGraphGroupsColorOverride(void* graph, short enable)
{
    KXLib300::call<void>(EngineSlot::SetGraphGroupsColorOverride, "SetGraphGroupsColorOverride", kNoResult, graph,
                         enable);
}

short OldSave_TIFFGraph(void* graph, unsigned int file, short first, short second, char* name)
{
    return KXLib300::call<short>(EngineSlot::OldSave_TIFFGraph, "OldSave_TIFFGraph", 2, graph, file, first, second,
                                 name);
}

namespace KXLib300 {

void GetRamFileNameEx(_RamFile* file, KXString* psFileName)
{
    KX_VERIFY_TEXT(psFileName != nullptr, "psFileName != NULL");
    if (!psFileName)
        return;
    const wchar_t* name = nullptr;
    if (chart::invoke(chart::engine(), static_cast<size_t>(EngineSlot::GetRamFileName), "GetRamFileName", &name,
                      file) == chart::Outcome::answered)
        *psFileName = name; // a null answer reads as empty text
}

short StdFormat(double value, _AdvFormatStruct* format, short options, wchar_t* output, unsigned long long size)
{
    return call<short>(EngineSlot::StdFormat, "StdFormat", 0, value, format, options, output, size);
}

} // namespace KXLib300
