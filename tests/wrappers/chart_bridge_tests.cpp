// The chart bridge over stand-ins for the engine and its dialog library (tests/doubles/chart): every forwarder with
// distinct arguments, loaded, unloaded, lacking its entry point and throwing; loading, counting, initialising and
// unloading; the registry; and the lock in thread-safe mode.
#include "support/assertions.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

#include <kxlib/pgapi.h>

#include <kxsettings.h>

#include <cmath>
#include <set>
#include <thread>

using namespace KXLib300;

namespace {

enum LibraryKind
{
    kEngine,
    kDialogs
};

/// Arguments that differ from row to row and from position to position.
class Values
{
public:
    explicit Values(int row) : m_row(row)
    {
        for (int i = 0; i < 10; ++i)
            m_texts[i] = L"w" + std::to_wstring(row) + L"_" + std::to_wstring(i);
    }
    void* p(int i) const { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x7A0000 + m_row * 0x100 + i * 8)); }
    long l(int i) const { return -(m_row * 100 + i + 1); } // negative, so that a lost sign shows
    short s(int i) const { return static_cast<short>(m_row * 10 + i + 3); }
    double d(int i) const { return m_row + 0.5 + i / 8.0; }
    unsigned u(int i) const { return 0x80000000u + m_row * 16 + i; }
    unsigned short h(int i) const { return static_cast<unsigned short>(0x8000 + m_row + i); }
    unsigned long long y(int i) const { return 0x100000000ull * (i + 1) + m_row; } // beyond 32 bits
    wchar_t* w(int i) const { return const_cast<wchar_t*>(m_texts[i].c_str()); }

    /// How the double records argument `i` of kind `kind`.
    std::string recorded(char kind, int i) const
    {
        char buffer[64];
        switch (kind) {
        case 'P':
            std::snprintf(buffer, sizeof buffer, "%p", p(i));
            return buffer;
        case 'N':
            std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(nullptr));
            return buffer;
        case 'I':
            return std::to_string(l(i));
        case 'S':
            return std::to_string(s(i));
        case 'U':
            return std::to_string(u(i));
        case 'H':
            return std::to_string(h(i));
        case 'Y':
            return std::to_string(y(i));
        case 'R':
            return "HKLM";
        case 'W':
            return "w" + std::to_string(m_row) + "_" + std::to_string(i);
        case 'D':
            std::snprintf(buffer, sizeof buffer, "%.17g", d(i));
            return buffer;
        }
        return "?";
    }

private:
    int m_row;
    std::wstring m_texts[10];
};

std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

double as(const void* pointer)
{
    return static_cast<double>(reinterpret_cast<intptr_t>(pointer));
}

struct Forwarder
{
    const char* name;
    LibraryKind library;
    /// One letter an argument: P pointer, N pointer that must arrive null, I 32-bit, S 16-bit, U unsigned, H unsigned
    /// 16-bit, Y unsigned 64-bit, D double, W wide text, R a registry root.
    const char* arguments;
    /// v none, s 16-bit, l 32-bit, p pointer, d double.
    char result;
    double fallback;
    double (*call)(const Values&);
};

// The library's declarations, written out again here from the interface they stand for.
const Forwarder kForwarders[] = {
    {"TDGSetChartContext", kEngine, "I", 'v', 0, [](const Values& v) -> double { return (TDGSetChartContext(v.l(0)), 0.0); }},
    {"TDGSetThreadLocaleID", kEngine, "I", 'v', 0, [](const Values& v) -> double { return (TDGSetThreadLocaleID(v.l(0)), 0.0); }},
    {"InitTDGLIB", kEngine, "", 's', 2, [](const Values&) -> double { return InitTDGLIB(); }},
    {"FiniTDGLIB", kEngine, "", 's', 2, [](const Values&) -> double { return FiniTDGLIB(); }},
    {"GloSetDefaultFontName", kEngine, "P", 'v', 0, [](const Values& v) -> double { return (GloSetDefaultFontName(v.p(0)), 0.0); }},
    {"GloSetDefaultFontPath", kEngine, "P", 'v', 0, [](const Values& v) -> double { return (GloSetDefaultFontPath(v.p(0)), 0.0); }},
    {"AllocRamFile", kEngine, "I", 'p', 0, [](const Values& v) -> double { return as(AllocRamFile(v.l(0))); }},
    {"FreeRamFile", kEngine, "P", 'v', 0, [](const Values& v) -> double { return (FreeRamFile(v.p(0)), 0.0); }},
    {"GetRamFileBuffer", kEngine, "P", 'p', 0, [](const Values& v) -> double { return as(GetRamFileBuffer(v.p(0))); }},
    {"_xFreePtr", kEngine, "PPI", 'v', 0, [](const Values& v) -> double { return (_xFreePtr(v.p(0), v.p(1), v.l(2)), 0.0); }},
    {"IOopen", kEngine, "PPSS", 's', 2, [](const Values& v) -> double { return IOopen(v.p(0), v.p(1), v.s(2), v.s(3)); }},
    {"IOclose", kEngine, "P", 's', 2, [](const Values& v) -> double { return IOclose(v.p(0)); }},
    {"IOwrite", kEngine, "PPI", 'l', 0, [](const Values& v) -> double { return IOwrite(v.p(0), v.p(1), v.l(2)); }},
    {"IOseek", kEngine, "PIS", 'l', 0, [](const Values& v) -> double { return IOseek(v.p(0), v.l(1), v.s(2)); }},
    {"AllocGraphPtr", kEngine, "", 'p', 0, [](const Values&) -> double { return as(AllocGraphPtr()); }},
    {"FreeGraphPtr", kEngine, "P", 'v', 0, [](const Values& v) -> double { return (FreeGraphPtr(v.p(0)), 0.0); }},
    {"AllocDrawEnvPtr", kEngine, "IS", 'p', 0, [](const Values& v) -> double { return as(AllocDrawEnvPtr(v.l(0), v.s(1))); }},
    {"FreeDrawEnvPtr", kEngine, "P", 's', 2, [](const Values& v) -> double { return FreeDrawEnvPtr(v.p(0)); }},
    {"DrawBegin", kEngine, "P", 's', 2, [](const Values& v) -> double { return DrawBegin(v.p(0)); }},
    {"DrawEnd", kEngine, "P", 's', 2, [](const Values& v) -> double { return DrawEnd(v.p(0)); }},
    {"DESetDestRect", kEngine, "PP", 's', 2, [](const Values& v) -> double { return DESetDestRect(v.p(0), v.p(1)); }},
    {"DEGetDestRect", kEngine, "PP", 's', 2, [](const Values& v) -> double { return DEGetDestRect(v.p(0), v.p(1)); }},
    {"DEGetVirtRect", kEngine, "PP", 's', 2, [](const Values& v) -> double { return DEGetVirtRect(v.p(0), v.p(1)); }},
    {"DESetPortInfo", kEngine, "PIS", 's', 2, [](const Values& v) -> double { return DESetPortInfo(v.p(0), v.l(1), v.s(2)); }},
    {"DESetAntialias", kEngine, "PS", 's', 2, [](const Values& v) -> double { return DESetAntialias(v.p(0), v.s(1)); }},
    {"GetGraphDocSize", kEngine, "PPP", 'v', 0, [](const Values& v) -> double { return (GetGraphDocSize(v.p(0), v.p(1), v.p(2)), 0.0); }},
    {"DrawTheGraph", kEngine, "PPSSS", 's', 2, [](const Values& v) -> double { return DrawTheGraph(v.p(0), v.p(1), v.s(2), v.s(3), v.s(4)); }},
    {"DryRunTheGraph", kEngine, "PPSSS", 's', 2, [](const Values& v) -> double { return DryRunTheGraph(v.p(0), v.p(1), v.s(2), v.s(3), v.s(4)); }},
    {"HS_DryRunTheGraph", kEngine, "PSSSSS", 'p', 0, [](const Values& v) -> double { return as(HS_DryRunTheGraph(v.p(0), v.s(1), v.s(2), v.s(3), v.s(4), v.s(5))); }},
    {"GetGraphDataInfo", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (GetGraphDataInfo(v.p(0), v.p(1)), 0.0); }},
    {"SetGraphDataInfo", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphDataInfo(v.p(0), v.p(1)); }},
    {"GetGraphAttr", kEngine, "PSSSSSP", 's', 2, [](const Values& v) -> double { return GetGraphAttr(v.p(0), v.s(1), v.s(2), v.s(3), v.s(4), v.s(5), v.p(6)); }},
    {"SetGraphAttr", kEngine, "PSSSSSP", 's', 2, [](const Values& v) -> double { return SetGraphAttr(v.p(0), v.s(1), v.s(2), v.s(3), v.s(4), v.s(5), v.p(6)); }},
    {"SetGraphSeriesLabel", kEngine, "PSP", 's', 2, [](const Values& v) -> double { return SetGraphSeriesLabel(v.p(0), v.s(1), v.p(2)); }},
    {"SetGraphGroupsLabel", kEngine, "PSP", 's', 2, [](const Values& v) -> double { return SetGraphGroupsLabel(v.p(0), v.s(1), v.p(2)); }},
    {"SetGraphRowColData", kEngine, "PSSD", 's', 2, [](const Values& v) -> double { return SetGraphRowColData(v.p(0), v.s(1), v.s(2), v.d(3)); }},
    {"_SetGraphRowColData", kEngine, "PSSP", 's', 2, [](const Values& v) -> double { return _SetGraphRowColData(v.p(0), v.s(1), v.s(2), v.p(3)); }},
    {"SetGraphAttrSI", kEngine, "PPSP", 's', 2, [](const Values& v) -> double { return SetGraphAttrSI(v.p(0), v.p(1), v.s(2), v.p(3)); }},
    {"GetGraphAttrSI", kEngine, "PPSP", 's', 2, [](const Values& v) -> double { return GetGraphAttrSI(v.p(0), v.p(1), v.s(2), v.p(3)); }},
    {"CreateRisers", kEngine, "PS", 's', 2, [](const Values& v) -> double { return CreateRisers(v.p(0), v.s(1)); }},
    {"GetObjectMobility", kEngine, "PS", 's', 2, [](const Values& v) -> double { return GetObjectMobility(v.p(0), v.s(1)); }},
    {"TrimSeries", kEngine, "PS", 's', 2, [](const Values& v) -> double { return TrimSeries(v.p(0), v.s(1)); }},
    {"SetRiserDetNodeLimit", kEngine, "PS", 'v', 0, [](const Values& v) -> double { return (SetRiserDetNodeLimit(v.p(0), v.s(1)), 0.0); }},
    {"GetDataRange", kEngine, "PPPPP", 's', 2, [](const Values& v) -> double { return GetDataRange(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4)); }},
    {"SetDataRange", kEngine, "PPPPP", 's', 2, [](const Values& v) -> double { return SetDataRange(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4)); }},
    {"GetSGCount", kEngine, "PSPP", 's', 2, [](const Values& v) -> double { return GetSGCount(v.p(0), v.s(1), v.p(2), v.p(3)); }},
    {"IsObjectATextBox", kEngine, "S", 's', 2, [](const Values& v) -> double { return IsObjectATextBox(v.s(0)); }},
    {"SetWaterFallGroupType", kEngine, "PSS", 's', 0, [](const Values& v) -> double { return SetWaterFallGroupType(v.p(0), v.s(1), v.s(2)); }},
    {"SetGraphTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphTitle(v.p(0), v.p(1)); }},
    {"SetGraphSubTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphSubTitle(v.p(0), v.p(1)); }},
    {"SetGraphFootNote", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphFootNote(v.p(0), v.p(1)); }},
    {"SetGraphSeriesTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphSeriesTitle(v.p(0), v.p(1)); }},
    {"SetGraphGroupsTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphGroupsTitle(v.p(0), v.p(1)); }},
    {"SetGraphY1AxisTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphY1AxisTitle(v.p(0), v.p(1)); }},
    {"SetGraphY2AxisTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return SetGraphY2AxisTitle(v.p(0), v.p(1)); }},
    {"GetGraphTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphTitle(v.p(0), v.p(1)); }},
    {"GetGraphSubTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphSubTitle(v.p(0), v.p(1)); }},
    {"GetGraphFootNote", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphFootNote(v.p(0), v.p(1)); }},
    {"GetGraphSeriesTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphSeriesTitle(v.p(0), v.p(1)); }},
    {"GetGraphGroupsTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphGroupsTitle(v.p(0), v.p(1)); }},
    {"GetGraphY1AxisTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphY1AxisTitle(v.p(0), v.p(1)); }},
    {"GetGraphY2AxisTitle", kEngine, "PP", 's', 2, [](const Values& v) -> double { return GetGraphY2AxisTitle(v.p(0), v.p(1)); }},
    {"dvPoint", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (dvPoint(v.p(0), v.p(1)), 0.0); }},
    {"vdPoint", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (vdPoint(v.p(0), v.p(1)), 0.0); }},
    {"dvRect", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (dvRect(v.p(0), v.p(1)), 0.0); }},
    {"vdRect", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (vdRect(v.p(0), v.p(1)), 0.0); }},
    {"dvScaleHeight", kEngine, "PS", 's', 2, [](const Values& v) -> double { return dvScaleHeight(v.p(0), v.s(1)); }},
    {"vdScaleHeight", kEngine, "PS", 's', 2, [](const Values& v) -> double { return vdScaleHeight(v.p(0), v.s(1)); }},
    {"PlaceDefaultElements", kEngine, "PPIS", 's', 2, [](const Values& v) -> double { return PlaceDefaultElements(v.p(0), v.p(1), v.l(2), v.s(3)); }},
    {"RecalcLegend", kEngine, "PP", 's', 2, [](const Values& v) -> double { return RecalcLegend(v.p(0), v.p(1)); }},
    {"AdjustToKeepChartOnScreen", kEngine, "PP", 's', 2, [](const Values& v) -> double { return AdjustToKeepChartOnScreen(v.p(0), v.p(1)); }},
    {"FixupAxisTitleLocation", kEngine, "PPSP", 's', 2, [](const Values& v) -> double { return FixupAxisTitleLocation(v.p(0), v.p(1), v.s(2), v.p(3)); }},
    {"HS_PlaceDefaultElements", kEngine, "PISSS", 's', 2, [](const Values& v) -> double { return HS_PlaceDefaultElements(v.p(0), v.l(1), v.s(2), v.s(3), v.s(4)); }},
    {"HS_RecalcLegend", kEngine, "PSS", 's', 0, [](const Values& v) -> double { return HS_RecalcLegend(v.p(0), v.s(1), v.s(2)); }},
    {"Load_TIFFGraph", kEngine, "PIP", 's', 0, [](const Values& v) -> double { return Load_TIFFGraph(v.p(0), v.l(1), v.p(2)); }},
    {"Save_TIFFGraph", kEngine, "PISSP", 's', 0, [](const Values& v) -> double { return Save_TIFFGraph(v.p(0), v.l(1), v.s(2), v.s(3), v.p(4)); }},
    {"Save_TIFFGraphPath", kEngine, "PPISS", 's', 0, [](const Values& v) -> double { return Save_TIFFGraphPath(v.p(0), v.p(1), v.l(2), v.s(3), v.s(4)); }},
    {"Load_TIFFGraphPath", kEngine, "PPI", 's', 0, [](const Values& v) -> double { return Load_TIFFGraphPath(v.p(0), v.p(1), v.l(2)); }},
    {"Clone_TIFFGraph", kEngine, "P", 'p', 0, [](const Values& v) -> double { return as(Clone_TIFFGraph(v.p(0))); }},
    {"Clone_TIFFGraphTrim", kEngine, "P", 'p', 0, [](const Values& v) -> double { return as(Clone_TIFFGraphTrim(v.p(0))); }},
    {"OldSave_TIFFGraphPath", kEngine, "PPISS", 's', 2, [](const Values& v) -> double { return OldSave_TIFFGraphPath(v.p(0), v.p(1), v.l(2), v.s(3), v.s(4)); }},
    {"ExportBMPtoRamFile", kEngine, "PPPSSS", 's', 2, [](const Values& v) -> double { return ExportBMPtoRamFile(v.p(0), v.p(1), v.p(2), v.s(3), v.s(4), v.s(5)); }},
    {"ExportBMP", kEngine, "PPSS", 's', 2, [](const Values& v) -> double { return ExportBMP(v.p(0), v.p(1), v.s(2), v.s(3)); }},
    {"ExportPNG", kEngine, "PPSSSP", 's', 2, [](const Values& v) -> double { return ExportPNG(v.p(0), v.p(1), v.s(2), v.s(3), v.s(4), v.p(5)); }},
    {"Select_AllocList", kEngine, "", 'p', 0, [](const Values&) -> double { return as(Select_AllocList()); }},
    {"Select_FreeList", kEngine, "P", 's', 0, [](const Values& v) -> double { return Select_FreeList(v.p(0)); }},
    {"Select_ClearList", kEngine, "P", 's', 0, [](const Values& v) -> double { return Select_ClearList(v.p(0)); }},
    {"Select_CalcHandlesItem", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_CalcHandlesItem(v.p(0), v.p(1)); }},
    {"Select_CalcHandlesList", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_CalcHandlesList(v.p(0), v.p(1)); }},
    {"Select_DrawXorList", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_DrawXorList(v.p(0), v.p(1)); }},
    {"Select_GetListBounds", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_GetListBounds(v.p(0), v.p(1)); }},
    {"Select_DrawXorItem", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_DrawXorItem(v.p(0), v.p(1)); }},
    {"Select_RebuildList", kEngine, "PP", 's', 0, [](const Values& v) -> double { return Select_RebuildList(v.p(0), v.p(1)); }},
    {"Select_AddItem", kEngine, "PPP", 'p', 0, [](const Values& v) -> double { return as(Select_AddItem(v.p(0), v.p(1), v.p(2))); }},
    {"Select_IsObjectSelected", kEngine, "PS", 's', 0, [](const Values& v) -> double { return Select_IsObjectSelected(v.p(0), v.s(1)); }},
    {"Select_GetListInfo", kEngine, "PS", 's', 0, [](const Values& v) -> double { return Select_GetListInfo(v.p(0), v.s(1)); }},
    {"SelectDetNodesInRect", kEngine, "PSPPPS", 's', 0, [](const Values& v) -> double { return SelectDetNodesInRect(v.p(0), v.s(1), v.p(2), v.p(3), v.p(4), v.s(5)); }},
    {"Select_GetFirstItem", kEngine, "PS", 'p', 0, [](const Values& v) -> double { return as(Select_GetFirstItem(v.p(0), v.s(1))); }},
    {"Select_GetNextItem", kEngine, "PS", 'p', 0, [](const Values& v) -> double { return as(Select_GetNextItem(v.p(0), v.s(1))); }},
    {"Select_DuplicateList", kEngine, "P", 'p', 0, [](const Values& v) -> double { return as(Select_DuplicateList(v.p(0))); }},
    {"Select_HandleHitTest", kEngine, "PPPP", 'p', 0, [](const Values& v) -> double { return as(Select_HandleHitTest(v.p(0), v.p(1), v.p(2), v.p(3))); }},
    {"MoveSelectedItem", kEngine, "PPPP", 'v', 0, [](const Values& v) -> double { return (MoveSelectedItem(v.p(0), v.p(1), v.p(2), v.p(3)), 0.0); }},
    {"LockDetNodeRef", kEngine, "P", 'p', 0, [](const Values& v) -> double { return as(LockDetNodeRef(v.p(0))); }},
    {"UnlockDetNodeRef", kEngine, "P", 's', 0, [](const Values& v) -> double { return UnlockDetNodeRef(v.p(0)); }},
    {"IsAnode", kEngine, "P", 's', 0, [](const Values& v) -> double { return IsAnode(v.p(0)); }},
    {"GetDetNode", kEngine, "PSSSSP", 's', 0, [](const Values& v) -> double { return GetDetNode(v.p(0), v.s(1), v.s(2), v.s(3), v.s(4), v.p(5)); }},
    {"FindDetNode", kEngine, "PPP", 's', 0, [](const Values& v) -> double { return FindDetNode(v.p(0), v.p(1), v.p(2)); }},
    {"Item2DetRef", kEngine, "PP", 'v', 0, [](const Values& v) -> double { return (Item2DetRef(v.p(0), v.p(1)), 0.0); }},
    {"Remove", kEngine, "PPS", 'l', 0, [](const Values& v) -> double { return Remove(v.p(0), v.p(1), v.s(2)); }},
    {"GetAdvFormat", kEngine, "SP", 'v', 0, [](const Values& v) -> double { return (GetAdvFormat(v.s(0), v.p(1)), 0.0); }},
    {"InitAdvFormat", kEngine, "P", 'v', 0, [](const Values& v) -> double { return (InitAdvFormat(v.p(0)), 0.0); }},
    {"Make1900Date", kEngine, "SSS", 'd', 0.0, [](const Values& v) -> double { return Make1900Date(v.s(0), v.s(1), v.s(2)); }},
    {"InitOstrelDialog", kDialogs, "PRWWP", 'l', 2, [](const Values& v) -> double { return InitOstrelDialog(v.p(0), HKEY_LOCAL_MACHINE, v.w(2), v.w(3), v.p(4)); }},
    {"PromptModelPresetDialog", kDialogs, "PPPPP", 'l', 2, [](const Values& v) -> double { return PromptModelPresetDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4)); }},
    {"SetHelpFilePath", kDialogs, "P", 'v', 0, [](const Values& v) -> double { return (SetHelpFilePath(v.p(0)), 0.0); }},
    {"SetHelpApp", kDialogs, "P", 'v', 0, [](const Values& v) -> double { return (SetHelpApp(v.p(0)), 0.0); }},
    {"PromptDataAnalyzerDialog", kDialogs, "PPPIPN", 'l', 2, [](const Values& v) -> double { return PromptDataAnalyzerDialog(v.p(0), v.p(1), v.p(2), v.l(3), v.p(4), v.p(5)); }},
    {"PromptChartTypesDialog", kDialogs, "PPPIPNI", 'l', 2, [](const Values& v) -> double { return PromptChartTypesDialog(v.p(0), v.p(1), v.p(2), v.l(3), v.p(4), v.p(5), v.l(6)); }},
    {"PromptChartOptionsDialog", kDialogs, "PPPPPIPNI", 'l', 2, [](const Values& v) -> double { return PromptChartOptionsDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4), v.l(5), v.p(6), v.p(7), v.l(8)); }},
    {"PromptSeriesOptionsDialog", kDialogs, "PPPPPIPN", 'l', 2, [](const Values& v) -> double { return PromptSeriesOptionsDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4), v.l(5), v.p(6), v.p(7)); }},
    {"GetOstrelSelectedFormattingItem", kDialogs, "PPP", 'v', 0, [](const Values& v) -> double { return (GetOstrelSelectedFormattingItem(v.p(0), v.p(1), v.p(2)), 0.0); }},
    {"GetOstrelSelectedAxis", kDialogs, "PPP", 'v', 0, [](const Values& v) -> double { return (GetOstrelSelectedAxis(v.p(0), v.p(1), v.p(2)), 0.0); }},
    {"PromptGridScaleDialog", kDialogs, "PPPPPIIPPI", 'l', 2, [](const Values& v) -> double { return PromptGridScaleDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4), v.l(5), v.l(6), v.p(7), v.p(8), v.l(9)); }},
    {"PromptTitleDialog", kDialogs, "PPPPPN", 'l', 2, [](const Values& v) -> double { return PromptTitleDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4), v.p(5)); }},
    {"PromptFormattingDialog", kDialogs, "PPPPPPPP", 'l', 2, [](const Values& v) -> double { return PromptFormattingDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4), v.p(5), v.p(6), v.p(7)); }},
    {"Prompt3DViewAnglePresetDialog", kDialogs, "PPPPN", 'l', 2, [](const Values& v) -> double { return Prompt3DViewAnglePresetDialog(v.p(0), v.p(1), v.p(2), v.p(3), v.p(4)); }},
    {"SetRedrawMode", kDialogs, "I", 'v', 0, [](const Values& v) -> double { return (SetRedrawMode(v.l(0)), 0.0); }},
    {"EnableDialogsHelp", kDialogs, "I", 'v', 0, [](const Values& v) -> double { return (EnableDialogsHelp(v.l(0)), 0.0); }},
    {"TDIReadPath", kEngine, "PPU", 's', 0, [](const Values& v) -> double { return TDIReadPath(static_cast<IOPATH*>(v.p(0)), v.p(1), v.u(2)); }},
    {"TDIWritePath", kEngine, "PPU", 's', 0, [](const Values& v) -> double { return TDIWritePath(static_cast<IOPATH*>(v.p(0)), v.p(1), v.u(2)); }},
    {"InitExternalPtr", kEngine, "PW", 's', 2, [](const Values& v) -> double { return InitExternalPtr(v.p(0), v.w(1)); }},
    {"SetGraphGroupsColorOverride", kEngine, "PS", 'v', 0, [](const Values& v) -> double { return (SetGraphGroupsColorOverride(v.p(0), v.s(1)), 0.0); }},
    {"OldSave_TIFFGraph", kEngine, "PUSSP", 's', 2, [](const Values& v) -> double { return OldSave_TIFFGraph(v.p(0), v.u(1), v.s(2), v.s(3), static_cast<char*>(v.p(4))); }},
    {"StdFormat", kEngine, "DPSPY", 's', 0, [](const Values& v) -> double { return KXLib300::StdFormat(v.d(0), static_cast<_AdvFormatStruct*>(v.p(1)), v.s(2), static_cast<wchar_t*>(v.p(3)), v.y(4)); }},
    {"SetDialogFont", kDialogs, "WH", 'v', 0, [](const Values& v) -> double { return (KXLib300::SetDialogFont(v.w(0), v.h(1)), 0.0); }},
};

/// The answer the double is told to give in row `row`: distinct, and with a fraction where a double comes back.
double answerOf(const Forwarder& forwarder, int row)
{
    return 40 + row + (forwarder.result == 'd' ? 0.25 : 0);
}

std::string expectedRecord(const Forwarder& forwarder, const Values& values)
{
    std::string line = forwarder.name;
    for (int i = 0; forwarder.arguments[i]; ++i)
        line += "\t" + values.recorded(forwarder.arguments[i], i);
    return line;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r')));
    return lines;
}

/// Runs the test in a folder of its own, where the bridge writes "event.log".
class CurrentFolder
{
public:
    CurrentFolder()
    {
        GetCurrentDirectoryW(MAX_PATH, m_previous);
        SetCurrentDirectoryW(m_folder.path());
    }
    CurrentFolder(const CurrentFolder&) = delete;
    ~CurrentFolder() { SetCurrentDirectoryW(m_previous); }

    std::vector<std::string> eventLines() const
    {
        const CString path = m_folder / L"event.log";
        return kxtest::exists(path) ? splitLines(kxtest::readText(path)) : std::vector<std::string>();
    }

private:
    kxtest::TempFolder m_folder;
    wchar_t m_previous[MAX_PATH] = {};
};

/// One stand-in library, held loaded by the test as well, so that its record outlives the bridge's hold on it.
class Double
{
public:
    explicit Double(const CString& path) : m_module(LoadLibraryW(path))
    {
        if (!m_module)
            throw std::runtime_error("the chart double is missing");
        bind(reset, "ChartDoubleReset");
        bind(m_calls, "ChartDoubleCalls");
        bind(answer, "ChartDoubleAnswer");
        bind(throwFrom, "ChartDoubleThrow");
        bind(dwell, "ChartDoubleDwell");
        bind(overlaps, "ChartDoubleOverlaps");
        reset();
    }
    Double(const Double&) = delete;
    ~Double()
    {
        reset();
        FreeLibrary(m_module);
    }

    std::vector<std::string> calls() const
    {
        std::string text(static_cast<size_t>(m_calls(nullptr, 0)), '\0');
        m_calls(text.data(), static_cast<int>(text.size()));
        text.resize(text.size() - 1);
        return splitLines(text);
    }

    void (*reset)() = nullptr;
    void (*answer)(const char*, double) = nullptr;
    void (*throwFrom)(const char*) = nullptr;
    void (*dwell)(unsigned) = nullptr;
    int (*overlaps)() = nullptr;

private:
    template <class Function>
    void bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, name)));
        if (!function)
            throw std::runtime_error(name);
    }

    HMODULE m_module;
    int (*m_calls)(char*, int) = nullptr;
};

class ChartBridge : public testing::Test
{
protected:
    static CString folder(const wchar_t* variant) { return kxtest::binaryPath(L"doubles\\") + variant + L"\\"; }

    void useLibraries(const wchar_t* variant)
    {
        kxtest::setCommonFiles(folder(variant));
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kProductKey, L"ChartSupportPath", L"M:\\support");
        engine.emplace(folder(variant) + L"tavisk80.dll");
        dialogs.emplace(folder(variant) + L"chartui.dll");
    }
    void SetUp() override { useLibraries(L"chart"); }
    void TearDown() override
    {
        PGDLL::unloadPGDLL(1);
        OstrelDLL::unloadOstrelDLL();
    }

    Double& of(const Forwarder& forwarder) { return forwarder.library == kEngine ? *engine : *dialogs; }

    void loadBoth()
    {
        ASSERT_TRUE(PGDLL::loadPGDLL());
        ASSERT_TRUE(OstrelDLL::loadOstrelDLL());
        engine->reset();
        dialogs->reset();
    }

    /// Every forwarder returns its fallback and reaches nothing.
    void expectFallbacks()
    {
        for (int row = 0; const Forwarder& forwarder : kForwarders) {
            of(forwarder).answer(forwarder.name, answerOf(forwarder, row));
            EXPECT_EQ(forwarder.call(Values(row)), forwarder.fallback) << forwarder.name;
            ++row;
        }
        EXPECT_THAT(engine->calls(), testing::IsEmpty());
        EXPECT_THAT(dialogs->calls(), testing::IsEmpty());
    }

    kxtest::AssertionLog checks;
    kxtest::IsolatedRegistry registry;
    CurrentFolder current;
    std::optional<Double> engine;
    std::optional<Double> dialogs;
};

TEST_F(ChartBridge, EveryForwarderPassesItsArgumentsAndAnswerUnchanged)
{
    loadBoth();
    for (int row = 0; const Forwarder& forwarder : kForwarders) {
        const Values values(row);
        of(forwarder).answer(forwarder.name, answerOf(forwarder, row));
        const double result = forwarder.call(values);
        if (forwarder.result != 'v')
            EXPECT_EQ(result, answerOf(forwarder, row)) << forwarder.name;
        EXPECT_THAT(of(forwarder).calls(), testing::ElementsAre(expectedRecord(forwarder, values)));
        of(forwarder).reset();
        ++row;
    }
    EXPECT_THAT(current.eventLines(), testing::IsEmpty());
}

TEST(ChartExports, PlainForwardersCarryTheEntryPointsNamesAndTheOthersAreDecorated)
{
    // C++ functions of the library, with GetRamFileNameEx below; the engine's own entry points of these names stay
    // apart from them.
    const std::set<std::string> decorated = {
        "TDIReadPath",       "TDIWritePath", "InitExternalPtr", "SetGraphGroupsColorOverride",
        "OldSave_TIFFGraph", "StdFormat",    "SetDialogFont"};
    const HMODULE library = GetModuleHandleW(L"kxlibu-3-0.dll");
    ASSERT_NE(library, nullptr);
    size_t plain = 0;
    for (const Forwarder& forwarder : kForwarders) {
        const bool isPlain = !decorated.contains(forwarder.name);
        EXPECT_EQ(GetProcAddress(library, forwarder.name) != nullptr, isPlain) << forwarder.name;
        plain += isPlain;
    }
    EXPECT_EQ(plain, 128u);
    EXPECT_EQ(std::size(kForwarders) - plain, decorated.size());
    EXPECT_EQ(GetProcAddress(library, "GetRamFileNameEx"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "GetRamFileName"), nullptr);
}

TEST_F(ChartBridge, ForwardersFallBackBeforeLoadingAndAfterTheLastUnload)
{
    expectFallbacks();
    loadBoth();
    ASSERT_TRUE(PGDLL::unloadPGDLL(1));
    ASSERT_TRUE(OstrelDLL::unloadOstrelDLL());
    engine->reset();
    dialogs->reset();
    expectFallbacks();
    EXPECT_THAT(checks.failures(), testing::Each(testing::Eq("0"))); // the locale's forwarder says it found nothing
}

TEST_F(ChartBridge, EntryPointsTheLibraryLacksFallBackOnEveryCall)
{
    useLibraries(L"chart_partial");
    loadBoth();
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; const Forwarder& forwarder : kForwarders) {
            const std::string name = forwarder.name;
            if (name != "TDGSetChartContext" && name != "InitTDGLIB" && name != "FiniTDGLIB" && name != "SetRedrawMode")
                EXPECT_EQ(forwarder.call(Values(row)), forwarder.fallback) << forwarder.name;
            ++row;
        }
    }
    EXPECT_THAT(engine->calls(), testing::IsEmpty());
    EXPECT_THAT(dialogs->calls(), testing::IsEmpty());
}

TEST_F(ChartBridge, AnExceptionGivesTheFallbackALineInTheEventFileAndFreesTheLock)
{
    loadBoth();
    engine->throwFrom("*");
    dialogs->throwFrom("*");
    std::vector<std::string> expected;
    for (int row = 0; const Forwarder& forwarder : kForwarders) {
        of(forwarder).answer(forwarder.name, answerOf(forwarder, row));
        EXPECT_EQ(forwarder.call(Values(row)), forwarder.fallback) << forwarder.name;
        expected.push_back(std::string(forwarder.name) + " catch(...)");
        ++row;
    }
    const std::vector<std::string> lines = current.eventLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], testing::EndsWith(expected[i] + " ")) << i; // the line feed is written as a blank

    // Another thread can take both locks: none was left held.
    kxtest::host().setThreadSafeMode(TRUE);
    bool free = false;
    std::thread([&] {
        free = TryEnterCriticalSection(&PGDLL::m_csLock.m_sect) &&
               (LeaveCriticalSection(&PGDLL::m_csLock.m_sect), true) &&
               TryEnterCriticalSection(&OstrelDLL::m_csLock.m_sect);
        if (free)
            LeaveCriticalSection(&OstrelDLL::m_csLock.m_sect);
    }).join();
    kxtest::host().setThreadSafeMode(FALSE);
    EXPECT_TRUE(free);
}

TEST_F(ChartBridge, LoadingInitialisesTheEngineOnceAndTheLastUnloadFinishesIt)
{
    ASSERT_TRUE(PGDLL::loadPGDLL());
    ASSERT_TRUE(PGDLL::loadPGDLL()); // the same application: still one reference
    EXPECT_THAT(engine->calls(), testing::ElementsAre("InitTDGLIB", "TDGSetChartContext\t2"));
    engine->reset();
    ASSERT_TRUE(PGDLL::unloadPGDLL(1));
    EXPECT_THAT(engine->calls(), testing::ElementsAre("FiniTDGLIB"));
    EXPECT_EQ(IOclose(nullptr), 2);
    EXPECT_TRUE(PGDLL::unloadPGDLL(1)); // nothing loaded
}

TEST_F(ChartBridge, EveryApplicationObjectThatLoadedNeedsAnUnloadOfItsOwn)
{
    ASSERT_TRUE(PGDLL::loadPGDLL());
    const kxtest::FreshModuleState state;
    kxtest::HostModule other;
    ASSERT_TRUE(PGDLL::loadPGDLL());
    {
        const afx::ModuleStateScope main(AfxGetAppModuleState());
        ASSERT_TRUE(PGDLL::unloadPGDLL(1));
    }
    engine->answer("IOclose", 9);
    EXPECT_EQ(IOclose(nullptr), 9); // the other application still holds it
    ASSERT_TRUE(PGDLL::unloadPGDLL(1));
    EXPECT_EQ(IOclose(nullptr), 2);
    other.ExitInstance();
}

TEST_F(ChartBridge, AnUnloadThatKeepsTheLoaderLetsTheNextLoadStartAgain)
{
    // A module of its own, whose exit frees the loader left behind, so that no later test finds the library loaded.
    const kxtest::FreshModuleState state;
    kxtest::HostModule other;
    ASSERT_TRUE(PGDLL::loadPGDLL());
    engine->reset();
    ASSERT_TRUE(PGDLL::unloadPGDLL(0));
    EXPECT_THAT(engine->calls(), testing::ElementsAre("FiniTDGLIB"));
    EXPECT_EQ(Make1900Date(1, 2, 3), 0.0);
    ASSERT_TRUE(PGDLL::loadPGDLL());
    EXPECT_THAT(engine->calls(), testing::ElementsAre("FiniTDGLIB", "InitTDGLIB", "TDGSetChartContext\t2"));
    other.ExitInstance();
    engine->reset();
    EXPECT_EQ(IOclose(nullptr), 2); // both loaders went with the module
    EXPECT_THAT(engine->calls(), testing::IsEmpty());
}

TEST_F(ChartBridge, ALoaderDeletedByItsModulesExitLeavesNoEntryPointBehind)
{
    {
        const kxtest::FreshModuleState state;
        kxtest::HostModule other;
        ASSERT_TRUE(PGDLL::loadPGDLL());
        ASSERT_TRUE(OstrelDLL::loadOstrelDLL());
        engine->answer("IOclose", 7);
        ASSERT_EQ(IOclose(nullptr), 7);
        other.ExitInstance(); // deletes the loaders, which were listed with this module
    }
    engine->reset();
    dialogs->reset();
    EXPECT_EQ(IOclose(nullptr), 2);
    EXPECT_EQ(PromptTitleDialog(nullptr, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_THAT(engine->calls(), testing::IsEmpty());
    ASSERT_TRUE(PGDLL::loadPGDLL()); // a fresh loader
    EXPECT_THAT(engine->calls(), testing::ElementsAre("InitTDGLIB", "TDGSetChartContext\t2"));
}

TEST_F(ChartBridge, TheDialogLibraryTriesTheUsersSettingsThenTheMachinesThenNoFolder)
{
    struct Case
    {
        std::vector<double> answers;
        const char* userPath;
        bool loads;
        std::vector<std::string> attempts;
    };
    const std::string user = "InitOstrelDialog\t0000000000000000\tHKCU\t" + narrow(settings::kProductKey);
    const std::string machine = "InitOstrelDialog\t0000000000000000\tHKLM\t" + narrow(settings::kProductKey);
    const Case cases[] = {
        {{5}, "U:\\mine", true, {user + "\tU:\\mine\t0000000000000000"}},
        // Without a value of the user's the machine's path is used for the user too.
        {{5}, nullptr, true, {user + "\tM:\\support\t0000000000000000"}},
        {{0, 3},
         nullptr,
         true,
         {user + "\tM:\\support\t0000000000000000", machine + "\tM:\\support\t0000000000000000"}},
        // The fatal answer 2 is a refusal.
        {{2, 2, 1},
         nullptr,
         true,
         {user + "\tM:\\support\t0000000000000000", machine + "\tM:\\support\t0000000000000000",
          machine + "\t\\\t0000000000000000"}},
        {{0},
         nullptr,
         false,
         {user + "\tM:\\support\t0000000000000000", machine + "\tM:\\support\t0000000000000000",
          machine + "\t\\\t0000000000000000"}},
    };
    for (const Case& test : cases) {
        dialogs->reset();
        if (test.userPath)
            kxtest::setRegistryValue(HKEY_CURRENT_USER, settings::kProductKey, L"ChartSupportPath",
                                     CString(test.userPath));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, settings::kProductKey, L"ChartSupportPath");
        for (double answer : test.answers)
            dialogs->answer("InitOstrelDialog", answer);
        EXPECT_EQ(OstrelDLL::loadOstrelDLL(), test.loads ? TRUE : FALSE);
        std::vector<std::string> expected = test.attempts;
        if (test.loads)
            expected.push_back("SetRedrawMode\t1");
        EXPECT_EQ(dialogs->calls(), expected);
        EXPECT_TRUE(OstrelDLL::unloadOstrelDLL());
    }
}

TEST_F(ChartBridge, AThrowingInitialisationIsARefusalAndALibraryWithoutOneLoads)
{
    dialogs->throwFrom("InitOstrelDialog");
    EXPECT_FALSE(OstrelDLL::loadOstrelDLL());
    EXPECT_EQ(dialogs->calls().size(), 3u);
    EXPECT_THAT(current.eventLines(), testing::Each(testing::HasSubstr("InitOstrelDialog catch(...)")));

    useLibraries(L"chart_partial");
    EXPECT_TRUE(OstrelDLL::loadOstrelDLL());
    EXPECT_THAT(dialogs->calls(), testing::ElementsAre("SetRedrawMode\t1"));
    EXPECT_THAT(checks.failures(), testing::Contains("success != E00_FATAL_ERROR"));
}

TEST_F(ChartBridge, TheRegistryNamesTheFolder)
{
    // A value stored without its terminator is read whole and terminated.
    const CString folderText = folder(L"chart");
    afx::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, settings::kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), L"CommonFiles", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(folderText.GetString()),
                             folderText.GetLength() * sizeof(wchar_t)),
              ERROR_SUCCESS);
    EXPECT_TRUE(PGDLL::loadPGDLL());
    EXPECT_TRUE(PGDLL::unloadPGDLL(1));
    EXPECT_THAT(engine->calls(), testing::ElementsAre("InitTDGLIB", "TDGSetChartContext\t2", "FiniTDGLIB"));
    // A library loaded already would be found by its bare name.
    engine.reset();
    dialogs.reset();
    ASSERT_EQ(GetModuleHandleW(L"tavisk80.dll"), nullptr) << "an earlier test left the engine loaded";

    // A folder that makes the path too long fails the load.
    kxtest::setCommonFiles(CString(L'x', MAX_PATH - 5) + L"\\");
    EXPECT_FALSE(PGDLL::loadPGDLL());
    // Without the value the bare name is searched for, and not found.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, settings::kProductKey, L"CommonFiles");
    EXPECT_FALSE(PGDLL::loadPGDLL());
    EXPECT_FALSE(OstrelDLL::loadOstrelDLL());
    EXPECT_THAT(checks.failures(), testing::Contains("FALSE"));
    // Without the key the failure is reported as well.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, settings::kProductKey);
    EXPECT_FALSE(PGDLL::loadPGDLL());
    EXPECT_THAT(checks.failures(), testing::Contains("0"));
}

TEST_F(ChartBridge, RamFileNamesAreCopiedIntoTheCallersString)
{
    KXString name(L"before");
    void* file = reinterpret_cast<void*>(0x51234);
    GetRamFileNameEx(static_cast<_RamFile*>(file), &name);
    EXPECT_EQ(name, L"before"); // not loaded
    ASSERT_TRUE(PGDLL::loadPGDLL());
    engine->reset();
    GetRamFileNameEx(static_cast<_RamFile*>(file), &name);
    EXPECT_EQ(name, L"ram:4660");
    GetRamFileNameEx(static_cast<_RamFile*>(file), nullptr);
    EXPECT_THAT(checks.failures(), testing::ElementsAre("psFileName != NULL"));
    EXPECT_EQ(engine->calls().size(), 1u); // the null name reached nothing
    engine->throwFrom("GetRamFileName");
    name = L"kept";
    GetRamFileNameEx(static_cast<_RamFile*>(file), &name);
    EXPECT_EQ(name, L"kept");
}

TEST_F(ChartBridge, InThreadSafeModeTheLibraryNeverHasTwoThreadsInside)
{
    kxtest::host().setThreadSafeMode(TRUE);
    loadBoth();
    engine->dwell(1);
    dialogs->dwell(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 15; ++i) {
                IOclose(nullptr);
                SetRedrawMode(i);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    kxtest::host().setThreadSafeMode(FALSE);
    EXPECT_EQ(engine->calls().size(), 60u);
    EXPECT_EQ(engine->overlaps(), 0);
    EXPECT_EQ(dialogs->overlaps(), 0);
}

} // namespace
