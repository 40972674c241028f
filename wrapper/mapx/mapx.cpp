// The map control's window: creating the control, and its dispatch members, one line each.
#include "mapx_dispatch.h"

#include "core/kxassert.h"

namespace KXLib300 {

// Lets the framework create a CMapX from its runtime class, which needs a constructor without
// arguments.
IMPLEMENT_DYNCREATE(CMapX, CWnd)

CMapX::CMapX() = default;
CMapX::~CMapX() = default;

const CLSID& CMapX::GetClsid()
{
    static const CLSID id = {0xBB5C2B23, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
    return id;
}

// Takes the parameters of an ordinary window's Create, but the class name and the creation context
// stay unnamed and unused: the window comes from the control that the class id selects. No saved
// state or licence key is passed on, so the control starts as new.
BOOL CMapX::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext*)
{
    return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

// The form for saved state and licensed controls. `persist` is read from its current position, so
// a file that has just been written must be rewound first; `storage` chooses between a compound
// file (TRUE) and a plain stream (FALSE). A null `persist` gives a new control.
BOOL CMapX::Create(const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, CFile* persist,
                   BOOL storage, BSTR licenceKey)
{
    return CreateControl(GetClsid(), windowName, style, rect, parent, id, persist, storage, licenceKey);
}

// Returns null when there is no control or it offers no IDispatch. With TRUE the caller owns a
// reference and must release it; with FALSE the pointer is borrowed, must not be released, and is
// good for as long as this window keeps its control.
LPDISPATCH CMapX::GetDispatch(BOOL addReference)
{
    // Borrowed from the site, so it is not released on the paths below.
    IUnknown* control = GetControlUnknown();
    if (!control)
        return nullptr;
    LPDISPATCH pDispatch = nullptr;
    // A successful QueryInterface adds a reference, so for FALSE the count goes from n to n + 1
    // and back to n in the Release below.
    if (FAILED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))))
        return nullptr;
    KX_ASSERT(pDispatch != nullptr);
    if (!addReference && pDispatch)
        pDispatch->Release(); // the control's site keeps its own reference
    return pDispatch;
}

// Each line ties members to a dispatch id: GET is read-only, PROPERTY makes a getter and a setter
// sharing one id, and CALL spells out flags, parameters, a VTS_ string and the arguments. That
// string must match the arguments in number, order and type, since the compiler does not check it;
// nullptr means none. VARIANTs taken by reference are passed by address. The ids are the control's
// contract and need not follow the line order; -501, -515, -550 and -552 are Automation's standard
// ids for back colour, window handle, refresh and about box. PrintMap sends its handle as 32 bits
// through mapx::lowBits.
KX_MAPX_GET(CMapX, CString, GetVersion, 2)
KX_MAPX_GET(CMapX, unsigned int, GetHWnd, -515)
KX_MAPX_GET(CMapX, CMapXLayers, GetLayers, 5)
KX_MAPX_PROPERTY(CMapX, BOOL, GetAutoRedraw, SetAutoRedraw, 6)
KX_MAPX_PROPERTY(CMapX, double, GetZoom, SetZoom, 7)
KX_MAPX_PROPERTY(CMapX, double, GetCenterX, SetCenterX, 8)
KX_MAPX_PROPERTY(CMapX, double, GetCenterY, SetCenterY, 9)
KX_MAPX_PROPERTY(CMapX, CString, GetGeoSet, SetGeoSet, 10)
KX_MAPX_GET(CMapX, double, GetGeoSetWidth, 11)
KX_MAPX_GET(CMapX, double, GetMapPaperHeight, 12)
KX_MAPX_GET(CMapX, double, GetMapPaperWidth, 13)
KX_MAPX_PROPERTY(CMapX, short, GetMaxSearchTime, SetMaxSearchTime, 14)
KX_MAPX_PROPERTY(CMapX, long, GetPaperUnit, SetPaperUnit, 15)
KX_MAPX_PROPERTY(CMapX, BOOL, GetPreferCompactLegends, SetPreferCompactLegends, 16)
KX_MAPX_PROPERTY(CMapX, CMapXStyle, GetDefaultStyle, SetDefaultStyle, 17)
KX_MAPX_PROPERTY(CMapX, CString, GetGeoDictionary, SetGeoDictionary, 18)
KX_MAPX_PROPERTY(CMapX, long, GetDataSetTheme, SetDataSetTheme, 19)
KX_MAPX_PROPERTY(CMapX, long, GetCurrentTool, SetCurrentTool, 20)
KX_MAPX_PROPERTY(CMapX, long, GetMousePointer, SetMousePointer, 21)
KX_MAPX_GET(CMapX, CMapXDatasets, GetDatasets, 22)
KX_MAPX_GET(CMapX, CMapXTitle, GetTitle, 23)
KX_MAPX_PROPERTY(CMapX, CString, GetTitleText, SetTitleText, 24)
KX_MAPX_PROPERTY(CMapX, long, GetMapUnit, SetMapUnit, 25)
KX_MAPX_PROPERTY(CMapX, double, GetRotation, SetRotation, 26)
KX_MAPX_PROPERTY(CMapX, long, GetRedrawInterval, SetRedrawInterval, 55)
KX_MAPX_PROPERTY(CMapX, short, GetMatchThreshold, SetMatchThreshold, 57)
KX_MAPX_PROPERTY(CMapX, BOOL, GetWaitCursorEnabled, SetWaitCursorEnabled, 58)
KX_MAPX_PROPERTY(CMapX, BOOL, GetPanAnimationLayer, SetPanAnimationLayer, 60)
KX_MAPX_GET(CMapX, CMapXGeosets, GetGeosets, 27)
KX_MAPX_PROPERTY(CMapX, long, GetAreaUnit, SetAreaUnit, 28)
KX_MAPX_PROPERTY(CMapX, CMapXRectangle, GetBounds, SetBounds, 29)
KX_MAPX_PROPERTY(CMapX, CMapXCoordSys, GetDisplayCoordSys, SetDisplayCoordSys, 30)
KX_MAPX_PROPERTY(CMapX, CMapXCoordSys, GetNumericCoordSys, SetNumericCoordSys, 31)
KX_MAPX_PROPERTY(CMapX, BOOL, GetExportSelection, SetExportSelection, 32)
KX_MAPX_PROPERTY(CMapX, CMapXStyle, GetSelectionStyle, SetSelectionStyle, 33)
KX_MAPX_GET(CMapX, CMapXFeatureFactory, GetFeatureFactory, 49)
KX_MAPX_PROPERTY(CMapX, long, GetDefaultConversionResolution, SetDefaultConversionResolution, 50)
KX_MAPX_PROPERTY(CMapX, long, GetBackColor, SetBackColor, -501)
KX_MAPX_PROPERTY(CMapX, long, GetMousewheelSupport, SetMousewheelSupport, 51)
KX_MAPX_PROPERTY(CMapX, BOOL, GetMatchNumericFields, SetMatchNumericFields, 52)
KX_MAPX_GET(CMapX, double, GetMapScreenWidth, 53)
KX_MAPX_GET(CMapX, double, GetMapScreenHeight, 54)
KX_MAPX_PROPERTY(CMapX, CString, GetSearchPath, SetSearchPath, 56)
KX_MAPX_CALL(CMapX, void, ConvertCoord, 34, DISPATCH_METHOD, (float* a, float* b, double* c, double* d, short e),
             VTS_PR4 VTS_PR4 VTS_PR8 VTS_PR8 VTS_I2, a, b, c, d, e)
KX_MAPX_CALL(CMapX, void, ZoomTo, 35, DISPATCH_METHOD, (double a, double b, double c), VTS_R8 VTS_R8 VTS_R8, a, b, c)
KX_MAPX_CALL(CMapX, void, CreateCustomTool, 36, DISPATCH_METHOD,
             (short a, short b, short c, const VARIANT& d, const VARIANT& e),
             VTS_I2 VTS_I2 VTS_I2 VTS_VARIANT VTS_VARIANT, a, b, c, &d, &e)
KX_MAPX_CALL(CMapX, double, Distance, 37, DISPATCH_METHOD, (double a, double b, double c, double d),
             VTS_R8 VTS_R8 VTS_R8 VTS_R8, a, b, c, d)
KX_MAPX_CALL(CMapX, void, Refresh, -550, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapX, void, PrintMap, 38, DISPATCH_METHOD, (void* a, long b, long c, long d, long e),
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, mapx::lowBits(a), b, c, d, e)
KX_MAPX_CALL(CMapX, void, ExportMap, 39, DISPATCH_METHOD, (LPCTSTR a, short b, const VARIANT& c, const VARIANT& d),
             VTS_BSTR VTS_I2 VTS_VARIANT VTS_VARIANT, a, b, &c, &d)
KX_MAPX_CALL(CMapX, void, PropertyPage, 40, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapX, void, ConvertCoordV, 41, DISPATCH_METHOD,
             (VARIANT * a, VARIANT* b, VARIANT* c, VARIANT* d, short e),
             VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_I2, a, b, c, d, e)
KX_MAPX_CALL(CMapX, void, SetSize, 42, DISPATCH_METHOD, (long a, long b), VTS_I4 VTS_I4, a, b)
KX_MAPX_CALL(CMapX, BOOL, IsPointVisible, 43, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)
KX_MAPX_CALL(CMapX, BOOL, ClipLine, 44, DISPATCH_METHOD, (double* a, double* b, double* c, double* d),
             VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, a, b, c, d)
KX_MAPX_CALL(CMapX, BOOL, ClipLineV, 45, DISPATCH_METHOD, (VARIANT * a, VARIANT* b, VARIANT* c, VARIANT* d),
             VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT, a, b, c, d)
KX_MAPX_CALL(CMapX, void, AboutBox, -552, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapX, void, SaveMapAsGeoset, 47, DISPATCH_METHOD, (LPCTSTR a, LPCTSTR b), VTS_BSTR VTS_BSTR, a, b)
KX_MAPX_GET(CMapX, CMapXAnnotations, GetAnnotations, 3)

} // namespace KXLib300
