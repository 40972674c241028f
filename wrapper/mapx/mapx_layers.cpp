// The dispatch members of the map control's layers, labels, selections, features, the feature factory, points and
// rectangles: one line a member, with its dispatch id.
#include "mapx_dispatch.h"

namespace KXLib300 {

// Carries calls on layers, labels, selections, features and geometry to their dispatch objects
// through the macros' get, put and invoke helpers. Most members use fixed ids, but part of the
// selection's members look theirs up by name at each call. Codes and arguments must agree one by
// one, since varargs are unchecked: VTS_R8 needs a double, VTS_VARIANT an address. Object setters
// take a bare LPDISPATCH and leave the caller's reference alone. DeleteFeature lends the pointer
// of its by-value wrapper, which outlives the call. The Begin and End members for searching and
// modifying are sent as property gets, not methods.
KX_MAPX_GET(CMapXLayers, long, GetCount, 1)
KX_MAPX_CALL(CMapXLayers, void, ClearSelection, 2, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXLayers, BOOL, Move, 3, DISPATCH_METHOD, (short a, short b), VTS_I2 VTS_I2, a, b)
KX_MAPX_CALL(CMapXLayers, CMapXLayer, Add, 4, DISPATCH_METHOD, (LPCTSTR a, const VARIANT& b), VTS_BSTR VTS_VARIANT, a,
             &b)
KX_MAPX_CALL(CMapXLayers, void, AddGeoSetLayers, 5, DISPATCH_METHOD, (LPCTSTR a), VTS_BSTR, a)
KX_MAPX_CALL(CMapXLayers, CMapXLayer, Item, 6, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXLayers, void, Remove, 7, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXLayers, CMapXLayer, AddUserDrawLayer, 8, DISPATCH_METHOD, (LPCTSTR a, short b), VTS_BSTR VTS_I2, a, b)
KX_MAPX_PROPERTY(CMapXLayers, CMapXLayer, GetAnimationLayer, SetAnimationLayer, 9)
KX_MAPX_GET(CMapXLayers, CMapXRectangle, GetBounds, 12)
KX_MAPX_CALL(CMapXLayers, CMapXLayer, CreateLayer, 10, DISPATCH_METHOD,
             (LPCTSTR a, const VARIANT& b, const VARIANT& c, const VARIANT& d, const VARIANT& e),
             VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, a, &b, &c, &d, &e)
KX_MAPX_CALL(CMapXLayers, BOOL, LayersDlg, 11, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_CALL(CMapXLayers, CMapXLayer, AddServerLayer, 13, DISPATCH_METHOD,
             (LPCTSTR a, LPCTSTR b, LPCTSTR c, const VARIANT& d, const VARIANT& e),
             VTS_BSTR VTS_BSTR VTS_BSTR VTS_VARIANT VTS_VARIANT, a, b, c, &d, &e)
KX_MAPX_CALL(CMapXLayers, void, RemoveAll, 14, DISPATCH_METHOD, (), nullptr)

KX_MAPX_PROPERTY(CMapXLayer, CString, GetName, SetName, 1)
KX_MAPX_PROPERTY(CMapXLayer, BOOL, GetVisible, SetVisible, 2)
KX_MAPX_PROPERTY(CMapXLayer, BOOL, GetSelectable, SetSelectable, 3)
KX_MAPX_GET(CMapXLayer, CString, GetFilespec, 4)
KX_MAPX_GET(CMapXLayer, CMapXLabelProperties, GetLabelProperties, 5)
KX_MAPX_PROPERTY(CMapXLayer, BOOL, GetAutoLabel, SetAutoLabel, 6)
KX_MAPX_PROPERTY(CMapXLayer, BOOL, GetZoomLayer, SetZoomLayer, 7)
KX_MAPX_PROPERTY(CMapXLayer, BOOL, GetOverrideStyle, SetOverrideStyle, 8)
KX_MAPX_PROPERTY(CMapXLayer, CMapXStyle, GetStyle, SetStyle, 9)
KX_MAPX_PROPERTY(CMapXLayer, double, GetZoomMin, SetZoomMin, 10)
KX_MAPX_PROPERTY(CMapXLayer, double, GetZoomMax, SetZoomMax, 11)
KX_MAPX_GET(CMapXLayer, CMapXSelection, GetSelection, 12)
KX_MAPX_GET(CMapXLayer, short, GetPredominantFeatureType, 13)
KX_MAPX_GET(CMapXLayer, short, GetType, 15)
KX_MAPX_PROPERTY(CMapXLayer, CString, GetKeyField, SetKeyField, 16)
KX_MAPX_GET(CMapXLayer, CMapXCoordSys, GetCoordSys, 17)
KX_MAPX_GET(CMapXLayer, CMapXRectangle, GetBounds, 32)
KX_MAPX_GET(CMapXLayer, BOOL, DrawLabelsAfter, 37)
KX_MAPX_CALL(CMapXLayer, void, LabelAtPoint, 18, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)
KX_MAPX_CALL(CMapXLayer, void, ClearCustomLabels, 19, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXLayer, CMapXFeature, AddFeature, 21, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_CALL(CMapXLayer, void, UpdateFeature, 20, DISPATCH_METHOD, (LPDISPATCH a, LPDISPATCH b),
             VTS_DISPATCH VTS_DISPATCH, a, b)
// The exported signature takes the feature by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
KX_MAPX_CALL(CMapXLayer, void, DeleteFeature, 22, DISPATCH_METHOD, (CMapXFeature a), VTS_DISPATCH, a.m_lpDispatch)
KX_MAPX_CALL(CMapXLayer, void, Invalidate, 23, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, SearchWithinDistance, 24, DISPATCH_METHOD,
             (LPDISPATCH a, double b, short c, short d), VTS_DISPATCH VTS_R8 VTS_I2 VTS_I2, a, b, c, d)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, SearchWithinRectangle, 25, DISPATCH_METHOD, (LPDISPATCH a, short b),
             VTS_DISPATCH VTS_I2, a, b)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, AllFeatures, 26, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, NoFeatures, 27, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, SearchWithinFeature, 28, DISPATCH_METHOD, (LPDISPATCH a, short b),
             VTS_DISPATCH VTS_I2, a, b)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, SearchAtPoint, 29, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_CALL(CMapXLayer, void, DrillDownRemoveFeatures, 30, DISPATCH_METHOD, (LPCTSTR a, const VARIANT& b),
             VTS_BSTR VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXLayer, void, DrillDownAddFeatures, 31, DISPATCH_METHOD, (LPCTSTR a, const VARIANT& b),
             VTS_BSTR VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXLayer, CMapXFeatures, GetDrilldownFeaturesByID, 33, DISPATCH_METHOD, (LPCTSTR a, const VARIANT& b),
             VTS_BSTR VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXLayer, void, DrilldownReset, 34, DISPATCH_METHOD, (LPCTSTR a), VTS_BSTR, a)
KX_MAPX_CALL(CMapXLayer, CMapXFeature, GetFeatureByID, 35, DISPATCH_METHOD, (long a), VTS_I4, a)
KX_MAPX_CALL(CMapXLayer, void, Refresh, 36, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXLayer, long, FeatureIDFromFeatureName, 38, DISPATCH_METHOD, (LPCTSTR a), VTS_BSTR, a)
KX_MAPX_GET(CMapXLayer, BOOL, BeginFeatureSearch, 39)
KX_MAPX_GET(CMapXLayer, BOOL, EndFeatureSearch, 40)
KX_MAPX_GET(CMapXLayer, BOOL, BeginFeatureModify, 41)
KX_MAPX_GET(CMapXLayer, BOOL, EndFeatureModify, 42)
KX_MAPX_GET(CMapXLayer, CMapXLayerFind, GetFind, 14)

KX_MAPX_PROPERTY(CMapXLabelProperties, CMapXStyle, GetStyle, SetStyle, 1)
KX_MAPX_PROPERTY(CMapXLabelProperties, BOOL, GetVisible, SetVisible, 2)
KX_MAPX_PROPERTY(CMapXLabelProperties, BOOL, GetLabelZoom, SetLabelZoom, 3)
KX_MAPX_PROPERTY(CMapXLabelProperties, double, GetLabelZoomMin, SetLabelZoomMin, 4)
KX_MAPX_PROPERTY(CMapXLabelProperties, double, GetLabelZoomMax, SetLabelZoomMax, 5)
KX_MAPX_PROPERTY(CMapXLabelProperties, short, GetLineType, SetLineType, 6)
KX_MAPX_PROPERTY(CMapXLabelProperties, short, GetOffset, SetOffset, 7)
KX_MAPX_PROPERTY(CMapXLabelProperties, BOOL, GetParallel, SetParallel, 8)
KX_MAPX_PROPERTY(CMapXLabelProperties, CMapXDataset, GetDataset, SetDataset, 9)
KX_MAPX_PROPERTY(CMapXLabelProperties, BOOL, GetDuplicate, SetDuplicate, 10)
KX_MAPX_PROPERTY(CMapXLabelProperties, BOOL, GetOverlap, SetOverlap, 11)
KX_MAPX_PROPERTY(CMapXLabelProperties, short, GetLabelMax, SetLabelMax, 12)
KX_MAPX_PROPERTY(CMapXLabelProperties, CMapXField, GetDataField, SetDataField, 13)
KX_MAPX_PROPERTY(CMapXLabelProperties, short, GetPosition, SetPosition, 14)

KX_MAPX_NAMED_GET(CMapXSelection, long, GetCount, "Count")
KX_MAPX_CALL(CMapXSelection, void, SelectByRegion, 1, DISPATCH_METHOD, (LPDISPATCH a, long b, short c),
             VTS_DISPATCH VTS_I4 VTS_I2, a, b, c)
KX_MAPX_CALL(CMapXSelection, void, ClearSelection, 2, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXSelection, void, SelectByPoint, 3, DISPATCH_METHOD, (double a, double b, short c),
             VTS_R8 VTS_R8 VTS_I2, a, b, c)
KX_MAPX_CALL(CMapXSelection, void, SelectByRadius, 4, DISPATCH_METHOD, (double a, double b, double c, short d),
             VTS_R8 VTS_R8 VTS_R8 VTS_I2, a, b, c, d)
KX_MAPX_CALL(CMapXSelection, void, SelectByRectangle, 5, DISPATCH_METHOD,
             (double a, double b, double c, double d, short e), VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2, a, b, c, d, e)
KX_MAPX_CALL(CMapXSelection, BOOL, SelectAll, 6, DISPATCH_METHOD, (short a), VTS_I2, a)
KX_MAPX_CALL(CMapXSelection, void, SelectByID, 7, DISPATCH_METHOD, (long a, short b), VTS_I4 VTS_I2, a, b)
KX_MAPX_NAMED_CALL(CMapXSelection, CMapXFeature, Item, "Item", DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_NAMED_CALL(CMapXSelection, CMapXFeatures, Clone, "Clone", DISPATCH_METHOD, (), nullptr)
KX_MAPX_NAMED_CALL(CMapXSelection, void, Add, "Add", DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_NAMED_CALL(CMapXSelection, void, Common, "Common", DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_NAMED_CALL(CMapXSelection, void, Remove, "Remove", DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_NAMED_CALL(CMapXSelection, void, Replace, "Replace", DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)

KX_MAPX_GET(CMapXFeatures, long, GetCount, 1)
KX_MAPX_GET(CMapXFeatures, CMapXRectangle, GetBounds, 8)
KX_MAPX_CALL(CMapXFeatures, CMapXFeature, Item, 2, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXFeatures, CMapXFeatures, Clone, 3, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXFeatures, void, AddByID, 9, DISPATCH_METHOD, (long a), VTS_I4, a)
KX_MAPX_CALL(CMapXFeatures, void, RemoveByID, 16, DISPATCH_METHOD, (long a), VTS_I4, a)
KX_MAPX_CALL(CMapXFeatures, void, Add, 4, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_CALL(CMapXFeatures, void, Common, 5, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_CALL(CMapXFeatures, void, Remove, 6, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXFeatures, void, Replace, 7, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)

KX_MAPX_CLSID(CMapXFeature, {0xBB5C2B24, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}})
KX_MAPX_GET(CMapXFeature, long, GetFeatureID, 1)
KX_MAPX_PROPERTY(CMapXFeature, short, GetType, SetType, 2)
KX_MAPX_GET(CMapXFeature, double, GetLength, 3)
KX_MAPX_GET(CMapXFeature, double, GetCenterX, 4)
KX_MAPX_GET(CMapXFeature, double, GetCenterY, 5)
KX_MAPX_PROPERTY(CMapXFeature, CMapXStyle, GetStyle, SetStyle, 6)
KX_MAPX_GET(CMapXFeature, CMapXRectangle, GetBounds, 7)
KX_MAPX_PROPERTY(CMapXFeature, CString, GetCaption, SetCaption, 8)
KX_MAPX_GET(CMapXFeature, double, GetArea, 10)
KX_MAPX_GET(CMapXFeature, CMapXLayer, GetLayer, 11)
KX_MAPX_PROPERTY(CMapXFeature, CMapXPoint, GetPoint, SetPoint, 12)
KX_MAPX_GET(CMapXFeature, CMapXPoint, GetLabelPoint, 13)
KX_MAPX_GET(CMapXFeature, double, GetPerimeter, 14)
KX_MAPX_PROPERTY(CMapXFeature, BOOL, GetSmooth, SetSmooth, 15)
KX_MAPX_GET(CMapXFeature, CString, GetName, 16)
KX_MAPX_PROPERTY(CMapXFeature, CString, GetKeyValue, SetKeyValue, 17)
KX_MAPX_CALL(CMapXFeature, void, Update, 18, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXFeature, void, Offset, 19, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)
KX_MAPX_CALL(CMapXFeature, void, Attach, 20, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_GET(CMapXFeature, CMapXParts, GetParts, 9)

KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, BufferFeatures, 1, DISPATCH_METHOD,
             (LPDISPATCH a, double b, const VARIANT& c, const VARIANT& d), VTS_DISPATCH VTS_R8 VTS_VARIANT VTS_VARIANT,
             a, b, &c, &d)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CombineFeatures, 2, DISPATCH_METHOD, (LPDISPATCH a, const VARIANT& b),
             VTS_DISPATCH VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, IntersectFeatures, 3, DISPATCH_METHOD, (LPDISPATCH a, const VARIANT& b),
             VTS_DISPATCH VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, EraseFeature, 4, DISPATCH_METHOD, (LPDISPATCH a, LPDISPATCH b),
             VTS_DISPATCH VTS_DISPATCH, a, b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateSymbol, 5, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateRegion, 6, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateLine, 7, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateText, 8, DISPATCH_METHOD,
             (const VARIANT& a, const VARIANT& b, const VARIANT& c, const VARIANT& d),
             VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, &a, &b, &c, &d)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateArc, 9, DISPATCH_METHOD,
             (LPDISPATCH a, LPDISPATCH b, const VARIANT& c, const VARIANT& d, const VARIANT& e, const VARIANT& f),
             VTS_DISPATCH VTS_DISPATCH VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, a, b, &c, &d, &e, &f)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateEllipticalRegion, 10, DISPATCH_METHOD,
             (LPDISPATCH a, const VARIANT& b, const VARIANT& c, const VARIANT& d),
             VTS_DISPATCH VTS_VARIANT VTS_VARIANT VTS_VARIANT, a, &b, &c, &d)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXFeature, CreateCircularRegion, 11, DISPATCH_METHOD,
             (short a, LPDISPATCH b, double c, const VARIANT& d, const VARIANT& e, const VARIANT& f),
             VTS_I2 VTS_DISPATCH VTS_R8 VTS_VARIANT VTS_VARIANT VTS_VARIANT, a, b, c, &d, &e, &f)
KX_MAPX_CALL(CMapXFeatureFactory, BOOL, IntersectionTest, 12, DISPATCH_METHOD,
             (LPDISPATCH a, LPDISPATCH b, const VARIANT& c), VTS_DISPATCH VTS_DISPATCH VTS_VARIANT, a, b, &c)
KX_MAPX_CALL(CMapXFeatureFactory, CMapXPoints, IntersectionPoints, 13, DISPATCH_METHOD,
             (LPDISPATCH a, LPDISPATCH b, const VARIANT& c), VTS_DISPATCH VTS_DISPATCH VTS_VARIANT, a, b, &c)

KX_MAPX_CLSID(CMapXPoint, {0xBB5C2B2A, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}})
KX_MAPX_GET(CMapXPoint, double, GetX, 1)
KX_MAPX_GET(CMapXPoint, double, GetY, 2)
KX_MAPX_CALL(CMapXPoint, void, Set, 3, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)
KX_MAPX_CALL(CMapXPoint, void, Offset, 4, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)

KX_MAPX_CLSID(CMapXRectangle, {0xBB5C2B27, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}})
KX_MAPX_GET(CMapXRectangle, double, GetXMin, 1)
KX_MAPX_GET(CMapXRectangle, double, GetYMin, 2)
KX_MAPX_GET(CMapXRectangle, double, GetXMax, 3)
KX_MAPX_GET(CMapXRectangle, double, GetYMax, 4)
KX_MAPX_GET(CMapXRectangle, double, GetHeight, 5)
KX_MAPX_GET(CMapXRectangle, double, GetWidth, 6)
KX_MAPX_CALL(CMapXRectangle, void, Set, 7, DISPATCH_METHOD, (double a, double b, double c, double d),
             VTS_R8 VTS_R8 VTS_R8 VTS_R8, a, b, c, d)
KX_MAPX_CALL(CMapXRectangle, void, Offset, 8, DISPATCH_METHOD, (double a, double b), VTS_R8 VTS_R8, a, b)

} // namespace KXLib300
