// The bridge to the outside chart engine (tavisk80.dll) and its dialog library (chartui.dll), which the library loads
// at run time: their loaders, and one exported forwarder per entry point of theirs, under its name.
//
// A host calls PGDLL::loadPGDLL (and OstrelDLL::loadOstrelDLL for the dialogs) before it uses that library's
// forwarders, and the matching unload when it is done. A forwarder looks its entry point up on first use and calls it
// with its own arguments, unchanged. The comment at the end of a forwarder's line is its fallback: the result when the
// library is not loaded, lacks that entry point, or throws (an exception is caught and written to "event.log" in the
// current folder, as the entry point's name and " catch(...)"). Forwarders without a result then do nothing.
//
// In thread-safe mode, or without a module object, each library's calls are serialised under its loader's lock, the
// whole of a call long, a modal dialog of the library included; otherwise the host calls the bridge from one thread
// at a time. The lock may be taken again by its holder.
#pragma once

#include <kxframe/sync.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxdll.h>

namespace KXLib300 {

/// The chart engine tavisk80.dll, found in the folder of the product's "CommonFiles" (by its bare name on the
/// system's search path when the value is missing), shared by the modules of the process and counted per
/// application object.
class KXLIB_API PGDLL : public KXRefTrackingDLL
{
    DECLARE_DYNAMIC(PGDLL)

public:
    explicit PGDLL(const KXString& path);
    /// Also forgets the engine's entry points when this is the current loader, so that a module that deletes it on
    /// exit leaves no forwarder pointing into the freed library.
    ~PGDLL() override;
    /// Calls nothing in the library: always 0.
    KXReturn initializeDLL() override;

    /// TRUE when the engine is loaded (and initialised, the first time) and the current application object holds a
    /// reference. FALSE when it cannot be loaded, when its path does not fit MAX_PATH, after an exception (which
    /// leaves a loader that fails every load until an unload), or when such a stuck loader exists.
    static KXBool loadPGDLL();
    /// Drops the current application object's reference; with the last one it finishes the engine and forgets its
    /// entry points, and deletes the loader (freeing the library) when `deleteLoader` is non-zero, else leaves the
    /// library loaded for the module object to free on exit. TRUE when done, nothing loaded included; FALSE after an
    /// exception.
    static KXBool unloadPGDLL(short deleteLoader);

    /// Serialises the engine's calls in thread-safe mode.
    static CCriticalSection m_csLock;

protected:
    /// The folder of the product's "CommonFiles" (HKEY_LOCAL_MACHINE). FALSE, `commonFiles` unchanged, when there is
    /// no such text value; a missing key is reported as a failed check.
    static KXBool readRegistry(KXString& commonFiles);
    /// The result of a load that found nothing: FALSE.
    static KXBool loadPGDLLNoPath();

    static PGDLL* theDLL;
};

/// The chart dialog library chartui.dll, beside the engine, initialised with the product's registry key and its
/// "ChartSupportPath"; otherwise as PGDLL.
class KXLIB_API OstrelDLL : public KXRefTrackingDLL
{
    DECLARE_DYNAMIC(OstrelDLL)

public:
    explicit OstrelDLL(const KXString& path);
    ~OstrelDLL() override;
    KXReturn initializeDLL() override;

    /// As PGDLL::loadPGDLL; also FALSE when the library refuses every initialisation, which unloads it again.
    static KXBool loadOstrelDLL();
    /// As PGDLL::unloadPGDLL(1): the loader always goes.
    static KXBool unloadOstrelDLL();

    /// "CommonFiles" and "ChartSupportPath" from HKEY_LOCAL_MACHINE, and the user's "ChartSupportPath" from
    /// HKEY_CURRENT_USER, which takes the machine's when the user has none. FALSE when either machine value is
    /// missing; the outputs read so far keep their values.
    static KXBool readRegistry(KXString& commonFiles, KXString& machineSupportPath, KXString& userSupportPath);

    static CCriticalSection m_csLock;

protected:
    /// Initialises the library for the user's settings, else the machine's, else with the support path "\\"; the
    /// last answer, non-zero for success. A library without the initialisation entry point counts as initialised.
    static KXBool initOstrelLibrary();
    /// Forgets the entry points and the library's handle: TRUE.
    static KXBool termOstrelLibrary();
    static KXBool loadOstrelDLLNoPath();

    static OstrelDLL* theDLL;
};

} // namespace KXLib300

// The libraries' own structures, which the bridge only passes on.
struct IOPATH;
struct _RamFile;
struct _AdvFormatStruct;

extern "C" {

// The chart engine.
KXLIB_API void TDGSetChartContext(long);
KXLIB_API void TDGSetThreadLocaleID(long);
KXLIB_API short InitTDGLIB(); // 2
KXLIB_API short FiniTDGLIB(); // 2
KXLIB_API void GloSetDefaultFontName(void*);
KXLIB_API void GloSetDefaultFontPath(void*);
KXLIB_API void* AllocRamFile(long); // null
KXLIB_API void FreeRamFile(void*);
KXLIB_API void* GetRamFileBuffer(void*); // null
KXLIB_API void _xFreePtr(void*, void*, long);
KXLIB_API short IOopen(void*, void*, short, short); // 2
KXLIB_API short IOclose(void*);                     // 2
KXLIB_API long IOwrite(void*, void*, long);         // 0
KXLIB_API long IOseek(void*, long, short);          // 0
KXLIB_API void* AllocGraphPtr();                    // null
KXLIB_API void FreeGraphPtr(void*);
KXLIB_API void* AllocDrawEnvPtr(long, short);      // null
KXLIB_API short FreeDrawEnvPtr(void*);             // 2
KXLIB_API short DrawBegin(void*);                  // 2
KXLIB_API short DrawEnd(void*);                    // 2
KXLIB_API short DESetDestRect(void*, void*);       // 2
KXLIB_API short DEGetDestRect(void*, void*);       // 2
KXLIB_API short DEGetVirtRect(void*, void*);       // 2
KXLIB_API short DESetPortInfo(void*, long, short); // 2
KXLIB_API short DESetAntialias(void*, short);      // 2
KXLIB_API void GetGraphDocSize(void*, void*, void*);
KXLIB_API short DrawTheGraph(void*, void*, short, short, short);             // 2
KXLIB_API short DryRunTheGraph(void*, void*, short, short, short);           // 2
KXLIB_API void* HS_DryRunTheGraph(void*, short, short, short, short, short); // null
KXLIB_API void GetGraphDataInfo(void*, void*);
KXLIB_API short SetGraphDataInfo(void*, void*);                                // 2
KXLIB_API short GetGraphAttr(void*, short, short, short, short, short, void*); // 2
KXLIB_API short SetGraphAttr(void*, short, short, short, short, short, void*); // 2
KXLIB_API short SetGraphSeriesLabel(void*, short, void*);                      // 2
KXLIB_API short SetGraphGroupsLabel(void*, short, void*);                      // 2
KXLIB_API short SetGraphRowColData(void*, short, short, double);               // 2
KXLIB_API short _SetGraphRowColData(void*, short, short, void*);               // 2
KXLIB_API short SetGraphAttrSI(void*, void*, short, void*);                    // 2
KXLIB_API short GetGraphAttrSI(void*, void*, short, void*);                    // 2
KXLIB_API short CreateRisers(void*, short);                                    // 2
KXLIB_API short GetObjectMobility(void*, short);                               // 2
KXLIB_API short TrimSeries(void*, short);                                      // 2
KXLIB_API void SetRiserDetNodeLimit(void*, short);
KXLIB_API short GetDataRange(void*, void*, void*, void*, void*); // 2
KXLIB_API short SetDataRange(void*, void*, void*, void*, void*); // 2
KXLIB_API short GetSGCount(void*, short, void*, void*);          // 2
KXLIB_API short IsObjectATextBox(short);                         // 2
KXLIB_API short SetWaterFallGroupType(void*, short, short);      // 0
KXLIB_API short SetGraphTitle(void*, void*);                     // 2
KXLIB_API short SetGraphSubTitle(void*, void*);                  // 2
KXLIB_API short SetGraphFootNote(void*, void*);                  // 2
KXLIB_API short SetGraphSeriesTitle(void*, void*);               // 2
KXLIB_API short SetGraphGroupsTitle(void*, void*);               // 2
KXLIB_API short SetGraphY1AxisTitle(void*, void*);               // 2
KXLIB_API short SetGraphY2AxisTitle(void*, void*);               // 2
KXLIB_API short GetGraphTitle(void*, void*);                     // 2
KXLIB_API short GetGraphSubTitle(void*, void*);                  // 2
KXLIB_API short GetGraphFootNote(void*, void*);                  // 2
KXLIB_API short GetGraphSeriesTitle(void*, void*);               // 2
KXLIB_API short GetGraphGroupsTitle(void*, void*);               // 2
KXLIB_API short GetGraphY1AxisTitle(void*, void*);               // 2
KXLIB_API short GetGraphY2AxisTitle(void*, void*);               // 2
KXLIB_API void dvPoint(void*, void*);
KXLIB_API void vdPoint(void*, void*);
KXLIB_API void dvRect(void*, void*);
KXLIB_API void vdRect(void*, void*);
KXLIB_API short dvScaleHeight(void*, short);                                    // 2
KXLIB_API short vdScaleHeight(void*, short);                                    // 2
KXLIB_API short PlaceDefaultElements(void*, void*, long, short);                // 2
KXLIB_API short RecalcLegend(void*, void*);                                     // 2
KXLIB_API short AdjustToKeepChartOnScreen(void*, void*);                        // 2
KXLIB_API short FixupAxisTitleLocation(void*, void*, short, void*);             // 2
KXLIB_API short HS_PlaceDefaultElements(void*, long, short, short, short);      // 2
KXLIB_API short HS_RecalcLegend(void*, short, short);                           // 0
KXLIB_API short Load_TIFFGraph(void*, long, void*);                             // 0
KXLIB_API short Save_TIFFGraph(void*, long, short, short, void*);               // 0
KXLIB_API short Save_TIFFGraphPath(void*, void*, long, short, short);           // 0
KXLIB_API short Load_TIFFGraphPath(void*, void*, long);                         // 0
KXLIB_API void* Clone_TIFFGraph(void*);                                         // null
KXLIB_API void* Clone_TIFFGraphTrim(void*);                                     // null
KXLIB_API short OldSave_TIFFGraphPath(void*, void*, long, short, short);        // 2
KXLIB_API short ExportBMPtoRamFile(void*, void*, void*, short, short, short);   // 2
KXLIB_API short ExportBMP(void*, void*, short, short);                          // 2
KXLIB_API short ExportPNG(void*, void*, short, short, short, void*);            // 2
KXLIB_API void* Select_AllocList();                                             // null
KXLIB_API short Select_FreeList(void*);                                         // 0
KXLIB_API short Select_ClearList(void*);                                        // 0
KXLIB_API short Select_CalcHandlesItem(void*, void*);                           // 0
KXLIB_API short Select_CalcHandlesList(void*, void*);                           // 0
KXLIB_API short Select_DrawXorList(void*, void*);                               // 0
KXLIB_API short Select_GetListBounds(void*, void*);                             // 0
KXLIB_API short Select_DrawXorItem(void*, void*);                               // 0
KXLIB_API short Select_RebuildList(void*, void*);                               // 0
KXLIB_API void* Select_AddItem(void*, void*, void*);                            // null
KXLIB_API short Select_IsObjectSelected(void*, short);                          // 0
KXLIB_API short Select_GetListInfo(void*, short);                               // 0
KXLIB_API short SelectDetNodesInRect(void*, short, void*, void*, void*, short); // 0
KXLIB_API void* Select_GetFirstItem(void*, short);                              // null
KXLIB_API void* Select_GetNextItem(void*, short);                               // null
KXLIB_API void* Select_DuplicateList(void*);                                    // null
KXLIB_API void* Select_HandleHitTest(void*, void*, void*, void*);               // null
KXLIB_API void MoveSelectedItem(void*, void*, void*, void*);
KXLIB_API void* LockDetNodeRef(void*);                                // null
KXLIB_API short UnlockDetNodeRef(void*);                              // 0
KXLIB_API short IsAnode(void*);                                       // 0
KXLIB_API short GetDetNode(void*, short, short, short, short, void*); // 0
KXLIB_API short FindDetNode(void*, void*, void*);                     // 0
KXLIB_API void Item2DetRef(void*, void*);
KXLIB_API long Remove(void*, void*, short); // 0
KXLIB_API void GetAdvFormat(short, void*);
KXLIB_API void InitAdvFormat(void*);
KXLIB_API double Make1900Date(short, short, short); // 0.0

// The chart dialog library. A parameter named alwaysNull reaches the library as a null pointer, whatever is given.
KXLIB_API long InitOstrelDialog(void*, void*, void*, void*, void*);        // 2
KXLIB_API long PromptModelPresetDialog(void*, void*, void*, void*, void*); // 2
KXLIB_API void SetHelpFilePath(void*);
KXLIB_API void SetHelpApp(void*);
KXLIB_API long PromptDataAnalyzerDialog(void*, void*, void*, long, void*, void* alwaysNull = nullptr);           // 2
KXLIB_API long PromptChartTypesDialog(void*, void*, void*, long, void*, void* alwaysNull, long);                 // 2
KXLIB_API long PromptChartOptionsDialog(void*, void*, void*, void*, void*, long, void*, void* alwaysNull, long); // 2
KXLIB_API long PromptSeriesOptionsDialog(void*, void*, void*, void*, void*, long, void*,
                                         void* alwaysNull = nullptr); // 2
KXLIB_API void GetOstrelSelectedFormattingItem(void*, void*, void*);
KXLIB_API void GetOstrelSelectedAxis(void*, void*, void*);
KXLIB_API long PromptGridScaleDialog(void*, void*, void*, void*, void*, long, long, void*, void*, long); // 2
KXLIB_API long PromptTitleDialog(void*, void*, void*, void*, void*, void* alwaysNull = nullptr);         // 2
KXLIB_API long PromptFormattingDialog(void*, void*, void*, void*, void*, void*, void*, void*);           // 2
KXLIB_API long Prompt3DViewAnglePresetDialog(void*, void*, void*, void*, void* alwaysNull = nullptr);    // 2
KXLIB_API void SetRedrawMode(long);
KXLIB_API void EnableDialogsHelp(long);

} // extern "C"

// Engine entry points exported under their C++ names.
KXLIB_API short TDIReadPath(IOPATH* path, void* buffer, unsigned int size);  // 0
KXLIB_API short TDIWritePath(IOPATH* path, void* buffer, unsigned int size); // 0
KXLIB_API short InitExternalPtr(void* external, wchar_t* name);              // 2
KXLIB_API void SetGraphGroupsColorOverride(void* graph, short enable);
KXLIB_API short OldSave_TIFFGraph(void* graph, unsigned int file, short, short, char* name); // 2

namespace KXLib300 {

/// Sets `*name` to the engine's name of the memory file (empty for a null answer). `*name` stays as it was when the
/// engine is not loaded or throws; a null `name` is reported as a failed check, and nothing is called.
KXLIB_API void GetRamFileNameEx(_RamFile* file, KXString* name);
/// Formats `value` into `output`, of `size` units; 0, `output` untouched, when the engine cannot be called.
KXLIB_API short StdFormat(double value, _AdvFormatStruct* format, short options, wchar_t* output,
                          unsigned long long size);
/// The dialog library's dialog font.
KXLIB_API void SetDialogFont(const wchar_t* faceName, unsigned short size);

} // namespace KXLib300
