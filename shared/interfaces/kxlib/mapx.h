// The map control in a window of the host's. CMapX creates the control by its class id and reaches every property
// and method of it by dispatch id; the objects it hands out come back in the wrappers of <kxlib/mapxdisp.h>. Until
// Create succeeds, and after the window is destroyed, getters and methods return their presets (-1 for short, long
// and double, FALSE, 0 for the window handle, empty text, an empty wrapper) and setters do nothing. A failure of the
// control throws COleDispatchException or COleException. Used on the thread that owns the window.
#pragma once

#include <kxframe/window.h>
#include <kxlib/mapxdisp.h>

namespace KXLib300 {

/// Owns the control while its window exists; see the top of this header for its presets and failures.
class KXLIB_API CMapX : public CWnd
{
    DECLARE_DYNCREATE(CMapX)

public:
    CMapX();
    /// Destroys the window, and the control with it.
    ~CMapX() override;

    /// {BB5C2B23-F30E-11D0-9DB6-00AA00A478BC}.
    static const CLSID& GetClsid();

    /// Creates the control, new, ignoring `className` and `context`. Zero when it cannot be created.
    BOOL Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;
    /// Creates the control from the state in `persist` (a structured storage when `storage` is TRUE), or new.
    BOOL Create(const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CFile* persist = nullptr, BOOL storage = FALSE, BSTR licenceKey = nullptr);

    /// The control's IDispatch: with a reference of the caller's when `addReference` is TRUE, else borrowed. Null
    /// without a control.
    LPDISPATCH GetDispatch(BOOL addReference);

    CString GetVersion();
    unsigned int GetHWnd();
    CMapXLayers GetLayers();
    BOOL GetAutoRedraw();
    void SetAutoRedraw(BOOL value);
    double GetZoom();
    void SetZoom(double value);
    double GetCenterX();
    void SetCenterX(double value);
    double GetCenterY();
    void SetCenterY(double value);
    CString GetGeoSet();
    void SetGeoSet(LPCTSTR value);
    double GetGeoSetWidth();
    double GetMapPaperHeight();
    double GetMapPaperWidth();
    short GetMaxSearchTime();
    void SetMaxSearchTime(short value);
    long GetPaperUnit();
    void SetPaperUnit(long value);
    BOOL GetPreferCompactLegends();
    void SetPreferCompactLegends(BOOL value);
    CMapXStyle GetDefaultStyle();
    void SetDefaultStyle(LPDISPATCH value);
    CString GetGeoDictionary();
    void SetGeoDictionary(LPCTSTR value);
    long GetDataSetTheme();
    void SetDataSetTheme(long value);
    long GetCurrentTool();
    void SetCurrentTool(long value);
    long GetMousePointer();
    void SetMousePointer(long value);
    CMapXDatasets GetDatasets();
    CMapXTitle GetTitle();
    CString GetTitleText();
    void SetTitleText(LPCTSTR value);
    long GetMapUnit();
    void SetMapUnit(long value);
    double GetRotation();
    void SetRotation(double value);
    long GetRedrawInterval();
    void SetRedrawInterval(long value);
    short GetMatchThreshold();
    void SetMatchThreshold(short value);
    BOOL GetWaitCursorEnabled();
    void SetWaitCursorEnabled(BOOL value);
    BOOL GetPanAnimationLayer();
    void SetPanAnimationLayer(BOOL value);
    CMapXGeosets GetGeosets();
    long GetAreaUnit();
    void SetAreaUnit(long value);
    CMapXRectangle GetBounds();
    void SetBounds(LPDISPATCH value);
    CMapXCoordSys GetDisplayCoordSys();
    void SetDisplayCoordSys(LPDISPATCH value);
    CMapXCoordSys GetNumericCoordSys();
    void SetNumericCoordSys(LPDISPATCH value);
    BOOL GetExportSelection();
    void SetExportSelection(BOOL value);
    CMapXStyle GetSelectionStyle();
    void SetSelectionStyle(LPDISPATCH value);
    CMapXFeatureFactory GetFeatureFactory();
    long GetDefaultConversionResolution();
    void SetDefaultConversionResolution(long value);
    long GetBackColor();
    void SetBackColor(long value);
    long GetMousewheelSupport();
    void SetMousewheelSupport(long value);
    BOOL GetMatchNumericFields();
    void SetMatchNumericFields(BOOL value);
    double GetMapScreenWidth();
    double GetMapScreenHeight();
    CString GetSearchPath();
    void SetSearchPath(LPCTSTR value);
    void ConvertCoord(float*, float*, double*, double*, short);
    void ZoomTo(double, double, double);
    void CreateCustomTool(short, short, short, const VARIANT&, const VARIANT&);
    double Distance(double, double, double, double);
    void Refresh();
    void PrintMap(void*, long, long, long, long);
    void ExportMap(LPCTSTR, short, const VARIANT&, const VARIANT&);
    void PropertyPage();
    void ConvertCoordV(VARIANT*, VARIANT*, VARIANT*, VARIANT*, short);
    void SetSize(long, long);
    BOOL IsPointVisible(double, double);
    BOOL ClipLine(double*, double*, double*, double*);
    BOOL ClipLineV(VARIANT*, VARIANT*, VARIANT*, VARIANT*);
    void AboutBox();
    void SaveMapAsGeoset(LPCTSTR, LPCTSTR);
    CMapXAnnotations GetAnnotations();

    void CreateCustomTool(short toolNumber, short type, short cursor);
    void ExportMap(LPCTSTR destination, short format);
    void ExportMap(LPCTSTR destination, short format, double width, double height);
};

} // namespace KXLib300
