// A stand-in for the outside chart engine (built as tavisk80.dll) and its dialog library (chartui.dll). Every entry
// point records its name and arguments, answers what the test asked for (1 when it asked nothing), and throws on
// demand. It also counts the calls that found another thread inside. The partial build exports only the entry
// points that loading and unloading use.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#define DOUBLE_API extern "C" __declspec(dllexport)

namespace {

std::mutex guard;
std::vector<std::string> calls;
std::map<std::string, std::deque<double>> answers;
std::string throwingName;
std::atomic<unsigned> dwell{0};
std::atomic<int> inside{0};
std::atomic<int> overlaps{0};
std::atomic<bool> recording{true};

[[maybe_unused]] std::string text(const wchar_t* value)
{
    if (!value)
        return "(null)";
    std::string narrow;
    for (; *value; ++value)
        narrow += *value < 128 ? static_cast<char>(*value) : '?';
    return narrow;
}

[[maybe_unused]] std::string format(const std::string& value)
{
    return value;
}

[[maybe_unused]] std::string format(const void* value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", value);
    return buffer;
}
[[maybe_unused]] std::string format(long value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(int value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(unsigned value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(short value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(unsigned short value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(unsigned long long value)
{
    return std::to_string(value);
}
[[maybe_unused]] std::string format(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

/// The answer queued for `name`; the last one stays.
double answerFor(const std::string& name)
{
    auto found = answers.find(name);
    if (found == answers.end() || found->second.empty())
        return 1;
    const double answer = found->second.front();
    if (found->second.size() > 1)
        found->second.pop_front();
    return answer;
}

/// One call, from entry to return: recorded, dwelt on, and thrown out of when asked.
class Call
{
public:
    template <class... Arguments>
    explicit Call(const char* name, const Arguments&... arguments) : m_name(name)
    {
        if (inside.fetch_add(1) > 0)
            ++overlaps;
        if (!recording)
            return;
        std::string line = name;
        ((line += '\t', line += format(arguments)), ...);
        const std::lock_guard lock(guard);
        calls.push_back(line);
        m_answer = answerFor(m_name);
    }
    Call(const Call&) = delete;
    ~Call() { --inside; }

    template <class Result>
    Result answer()
    {
        if (const unsigned ms = dwell.load())
            Sleep(ms);
        bool fail;
        {
            const std::lock_guard lock(guard);
            fail = throwingName == "*" || throwingName == m_name;
        }
        if (fail)
            throw std::runtime_error(m_name);
        if constexpr (std::is_pointer_v<Result>)
            return reinterpret_cast<Result>(static_cast<intptr_t>(m_answer));
        else if constexpr (!std::is_void_v<Result>)
            return static_cast<Result>(m_answer);
    }

private:
    std::string m_name;
    double m_answer = 1;
};

} // namespace

DOUBLE_API void ChartDoubleReset()
{
    const std::lock_guard lock(guard);
    calls.clear();
    answers.clear();
    recording = true;
    throwingName.clear();
    dwell = 0;
    overlaps = 0;
}

/// The calls so far, one line each; the size needed, with the terminator.
DOUBLE_API int ChartDoubleCalls(char* buffer, int size)
{
    const std::lock_guard lock(guard);
    std::string all;
    for (const std::string& line : calls)
        all += line + '\n';
    if (buffer && size > 0)
        lstrcpynA(buffer, all.c_str(), size);
    return static_cast<int>(all.size() + 1);
}

DOUBLE_API void ChartDoubleAnswer(const char* name, double value)
{
    const std::lock_guard lock(guard);
    answers[name].push_back(value);
}

/// "*" makes every entry point throw; an empty name none.
DOUBLE_API void ChartDoubleThrow(const char* name)
{
    const std::lock_guard lock(guard);
    throwingName = name;
}

DOUBLE_API void ChartDoubleDwell(unsigned milliseconds)
{
    dwell = milliseconds;
}

/// Off, the calls are neither recorded nor answered as asked: for timing.
DOUBLE_API void ChartDoubleRecord(int on)
{
    recording = on != 0;
}

DOUBLE_API int ChartDoubleOverlaps()
{
    return overlaps;
}

#define DEFINE_ENTRY(result, name, parameters, arguments) \
    DOUBLE_API result name parameters \
    { \
        Call call(#name ENTRY_ARGUMENTS arguments); \
        return call.answer<result>(); \
    }
#define ENTRY_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

#ifdef CHART_ENGINE

DEFINE_ENTRY(short, InitTDGLIB, (), ())
DEFINE_ENTRY(short, FiniTDGLIB, (), ())
DEFINE_ENTRY(void, TDGSetChartContext, (long a), (a))

#ifndef CHART_PARTIAL
#define ENGINE_ENTRY_POINTS(X) \
    X(void, TDGSetThreadLocaleID, (long a), (a)) \
    X(void, GloSetDefaultFontName, (void* a), (a)) \
    X(void, GloSetDefaultFontPath, (void* a), (a)) \
    X(void*, AllocRamFile, (long a), (a)) \
    X(void, FreeRamFile, (void* a), (a)) \
    X(void*, GetRamFileBuffer, (void* a), (a)) \
    X(void, _xFreePtr, (void* a, void* b, long c), (a, b, c)) \
    X(short, IOopen, (void* a, void* b, short c, short d), (a, b, c, d)) \
    X(short, IOclose, (void* a), (a)) \
    X(long, IOwrite, (void* a, void* b, long c), (a, b, c)) \
    X(long, IOseek, (void* a, long b, short c), (a, b, c)) \
    X(void*, AllocGraphPtr, (), ()) \
    X(void, FreeGraphPtr, (void* a), (a)) \
    X(void*, AllocDrawEnvPtr, (long a, short b), (a, b)) \
    X(short, FreeDrawEnvPtr, (void* a), (a)) \
    X(short, DrawBegin, (void* a), (a)) \
    X(short, DrawEnd, (void* a), (a)) \
    X(short, DESetDestRect, (void* a, void* b), (a, b)) \
    X(short, DEGetDestRect, (void* a, void* b), (a, b)) \
    X(short, DEGetVirtRect, (void* a, void* b), (a, b)) \
    X(short, DESetPortInfo, (void* a, long b, short c), (a, b, c)) \
    X(short, DESetAntialias, (void* a, short b), (a, b)) \
    X(void, GetGraphDocSize, (void* a, void* b, void* c), (a, b, c)) \
    X(short, DrawTheGraph, (void* a, void* b, short c, short d, short e), (a, b, c, d, e)) \
    X(short, DryRunTheGraph, (void* a, void* b, short c, short d, short e), (a, b, c, d, e)) \
    X(void*, HS_DryRunTheGraph, (void* a, short b, short c, short d, short e, short f), (a, b, c, d, e, f)) \
    X(void, GetGraphDataInfo, (void* a, void* b), (a, b)) \
    X(short, SetGraphDataInfo, (void* a, void* b), (a, b)) \
    X(short, GetGraphAttr, (void* a, short b, short c, short d, short e, short f, void* g), (a, b, c, d, e, f, g)) \
    X(short, SetGraphAttr, (void* a, short b, short c, short d, short e, short f, void* g), (a, b, c, d, e, f, g)) \
    X(short, SetGraphSeriesLabel, (void* a, short b, void* c), (a, b, c)) \
    X(short, SetGraphGroupsLabel, (void* a, short b, void* c), (a, b, c)) \
    X(short, SetGraphRowColData, (void* a, short b, short c, double d), (a, b, c, d)) \
    X(short, _SetGraphRowColData, (void* a, short b, short c, void* d), (a, b, c, d)) \
    X(short, SetGraphAttrSI, (void* a, void* b, short c, void* d), (a, b, c, d)) \
    X(short, GetGraphAttrSI, (void* a, void* b, short c, void* d), (a, b, c, d)) \
    X(short, CreateRisers, (void* a, short b), (a, b)) \
    X(short, GetObjectMobility, (void* a, short b), (a, b)) \
    X(short, TrimSeries, (void* a, short b), (a, b)) \
    X(void, SetRiserDetNodeLimit, (void* a, short b), (a, b)) \
    X(short, GetDataRange, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e)) \
    X(short, SetDataRange, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e)) \
    X(short, GetSGCount, (void* a, short b, void* c, void* d), (a, b, c, d)) \
    X(short, IsObjectATextBox, (short a), (a)) \
    X(short, SetWaterFallGroupType, (void* a, short b, short c), (a, b, c)) \
    X(short, SetGraphTitle, (void* a, void* b), (a, b)) \
    X(short, SetGraphSubTitle, (void* a, void* b), (a, b)) \
    X(short, SetGraphFootNote, (void* a, void* b), (a, b)) \
    X(short, SetGraphSeriesTitle, (void* a, void* b), (a, b)) \
    X(short, SetGraphGroupsTitle, (void* a, void* b), (a, b)) \
    X(short, SetGraphY1AxisTitle, (void* a, void* b), (a, b)) \
    X(short, SetGraphY2AxisTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphSubTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphFootNote, (void* a, void* b), (a, b)) \
    X(short, GetGraphSeriesTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphGroupsTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphY1AxisTitle, (void* a, void* b), (a, b)) \
    X(short, GetGraphY2AxisTitle, (void* a, void* b), (a, b)) \
    X(void, dvPoint, (void* a, void* b), (a, b)) \
    X(void, vdPoint, (void* a, void* b), (a, b)) \
    X(void, dvRect, (void* a, void* b), (a, b)) \
    X(void, vdRect, (void* a, void* b), (a, b)) \
    X(short, dvScaleHeight, (void* a, short b), (a, b)) \
    X(short, vdScaleHeight, (void* a, short b), (a, b)) \
    X(short, PlaceDefaultElements, (void* a, void* b, long c, short d), (a, b, c, d)) \
    X(short, RecalcLegend, (void* a, void* b), (a, b)) \
    X(short, AdjustToKeepChartOnScreen, (void* a, void* b), (a, b)) \
    X(short, FixupAxisTitleLocation, (void* a, void* b, short c, void* d), (a, b, c, d)) \
    X(short, HS_PlaceDefaultElements, (void* a, long b, short c, short d, short e), (a, b, c, d, e)) \
    X(short, HS_RecalcLegend, (void* a, short b, short c), (a, b, c)) \
    X(short, Load_TIFFGraph, (void* a, long b, void* c), (a, b, c)) \
    X(short, Save_TIFFGraph, (void* a, long b, short c, short d, void* e), (a, b, c, d, e)) \
    X(short, Save_TIFFGraphPath, (void* a, void* b, long c, short d, short e), (a, b, c, d, e)) \
    X(short, Load_TIFFGraphPath, (void* a, void* b, long c), (a, b, c)) \
    X(void*, Clone_TIFFGraph, (void* a), (a)) \
    X(void*, Clone_TIFFGraphTrim, (void* a), (a)) \
    X(short, OldSave_TIFFGraphPath, (void* a, void* b, long c, short d, short e), (a, b, c, d, e)) \
    X(short, ExportBMPtoRamFile, (void* a, void* b, void* c, short d, short e, short f), (a, b, c, d, e, f)) \
    X(short, ExportBMP, (void* a, void* b, short c, short d), (a, b, c, d)) \
    X(short, ExportPNG, (void* a, void* b, short c, short d, short e, void* f), (a, b, c, d, e, f)) \
    X(void*, Select_AllocList, (), ()) \
    X(short, Select_FreeList, (void* a), (a)) \
    X(short, Select_ClearList, (void* a), (a)) \
    X(short, Select_CalcHandlesItem, (void* a, void* b), (a, b)) \
    X(short, Select_CalcHandlesList, (void* a, void* b), (a, b)) \
    X(short, Select_DrawXorList, (void* a, void* b), (a, b)) \
    X(short, Select_GetListBounds, (void* a, void* b), (a, b)) \
    X(short, Select_DrawXorItem, (void* a, void* b), (a, b)) \
    X(short, Select_RebuildList, (void* a, void* b), (a, b)) \
    X(void*, Select_AddItem, (void* a, void* b, void* c), (a, b, c)) \
    X(short, Select_IsObjectSelected, (void* a, short b), (a, b)) \
    X(short, Select_GetListInfo, (void* a, short b), (a, b)) \
    X(short, SelectDetNodesInRect, (void* a, short b, void* c, void* d, void* e, short f), (a, b, c, d, e, f)) \
    X(void*, Select_GetFirstItem, (void* a, short b), (a, b)) \
    X(void*, Select_GetNextItem, (void* a, short b), (a, b)) \
    X(void*, Select_DuplicateList, (void* a), (a)) \
    X(void*, Select_HandleHitTest, (void* a, void* b, void* c, void* d), (a, b, c, d)) \
    X(void, MoveSelectedItem, (void* a, void* b, void* c, void* d), (a, b, c, d)) \
    X(void*, LockDetNodeRef, (void* a), (a)) \
    X(short, UnlockDetNodeRef, (void* a), (a)) \
    X(short, IsAnode, (void* a), (a)) \
    X(short, GetDetNode, (void* a, short b, short c, short d, short e, void* f), (a, b, c, d, e, f)) \
    X(short, FindDetNode, (void* a, void* b, void* c), (a, b, c)) \
    X(void, Item2DetRef, (void* a, void* b), (a, b)) \
    X(long, Remove, (void* a, void* b, short c), (a, b, c)) \
    X(void, GetAdvFormat, (short a, void* b), (a, b)) \
    X(void, InitAdvFormat, (void* a), (a)) \
    X(double, Make1900Date, (short a, short b, short c), (a, b, c))

ENGINE_ENTRY_POINTS(DEFINE_ENTRY)

DOUBLE_API const wchar_t* GetRamFileName(void* file)
{
    Call call("GetRamFileName", file);
    static thread_local std::wstring name;
    name = L"ram:" + std::to_wstring(reinterpret_cast<uintptr_t>(file) & 0xFFFF);
    call.answer<void>();
    return name.c_str();
}

DEFINE_ENTRY(short, TDIReadPath, (void* a, void* b, unsigned c), (a, b, c))
DEFINE_ENTRY(short, TDIWritePath, (void* a, void* b, unsigned c), (a, b, c))
DEFINE_ENTRY(void, SetGraphGroupsColorOverride, (void* a, short b), (a, b))
DEFINE_ENTRY(short, OldSave_TIFFGraph, (void* a, unsigned b, short c, short d, char* e), (a, b, c, d, e))

DOUBLE_API short InitExternalPtr(void* external, wchar_t* name)
{
    Call call("InitExternalPtr", external, text(name));
    return call.answer<short>();
}

DEFINE_ENTRY(short, StdFormat, (double a, void* b, short c, wchar_t* d, unsigned long long e), (a, b, c, d, e))

#endif // CHART_PARTIAL
#endif // CHART_ENGINE

#ifdef CHART_DIALOGS

DEFINE_ENTRY(void, SetRedrawMode, (long a), (a))

#ifndef CHART_PARTIAL
#define DIALOG_ENTRY_POINTS(X) \
    X(long, PromptModelPresetDialog, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e)) \
    X(void, SetHelpFilePath, (void* a), (a)) \
    X(void, SetHelpApp, (void* a), (a)) \
    X(long, PromptDataAnalyzerDialog, (void* a, void* b, void* c, long d, void* e, void* f), (a, b, c, d, e, f)) \
    X(long, PromptChartTypesDialog, (void* a, void* b, void* c, long d, void* e, void* f, long g), \
      (a, b, c, d, e, f, g)) \
    X(long, PromptChartOptionsDialog, (void* a, void* b, void* c, void* d, void* e, long f, void* g, void* h, long i), \
      (a, b, c, d, e, f, g, h, i)) \
    X(long, PromptSeriesOptionsDialog, (void* a, void* b, void* c, void* d, void* e, long f, void* g, void* h), \
      (a, b, c, d, e, f, g, h)) \
    X(void, GetOstrelSelectedFormattingItem, (void* a, void* b, void* c), (a, b, c)) \
    X(void, GetOstrelSelectedAxis, (void* a, void* b, void* c), (a, b, c)) \
    X(long, PromptGridScaleDialog, \
      (void* a, void* b, void* c, void* d, void* e, long f, long g, void* h, void* i, long j), \
      (a, b, c, d, e, f, g, h, i, j)) \
    X(long, PromptTitleDialog, (void* a, void* b, void* c, void* d, void* e, void* f), (a, b, c, d, e, f)) \
    X(long, PromptFormattingDialog, (void* a, void* b, void* c, void* d, void* e, void* f, void* g, void* h), \
      (a, b, c, d, e, f, g, h)) \
    X(long, Prompt3DViewAnglePresetDialog, (void* a, void* b, void* c, void* d, void* e), (a, b, c, d, e)) \
    X(void, EnableDialogsHelp, (long a), (a))

DIALOG_ENTRY_POINTS(DEFINE_ENTRY)

std::string rootName(void* root)
{
    if (root == HKEY_CURRENT_USER)
        return "HKCU";
    return root == HKEY_LOCAL_MACHINE ? "HKLM" : format(root);
}

DOUBLE_API long InitOstrelDialog(void* first, void* root, void* key, void* supportPath, void* last)
{
    Call call("InitOstrelDialog", first, rootName(root), text(static_cast<const wchar_t*>(key)),
              text(static_cast<const wchar_t*>(supportPath)), last);
    return call.answer<long>();
}

DOUBLE_API void SetDialogFont(const wchar_t* face, unsigned short size)
{
    Call call("SetDialogFont", text(face), size);
    call.answer<void>();
}

#endif // CHART_PARTIAL
#endif // CHART_DIALOGS
