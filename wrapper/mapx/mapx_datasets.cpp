// The dispatch members of the map control's datasets, fields, themes, range categories, legends, the title and resolve
// objects: one line a member, with its dispatch id.
#include "mapx_dispatch.h"

namespace KXLib300 {

// Turns calls on datasets, themes, legends and related objects into dispatch calls, a macro line
// joining a member's C++ signature to its id, invocation flags and argument codes. The codes must
// match the arguments in number, order and type: they travel through C varargs, which the compiler
// does not check. VTS_VARIANT expects a pointer, hence &a for a reference parameter. Ids belong to
// one object's interface, so the same number recurs across classes. With nothing attached, a long,
// short or double result is -1, a BOOL FALSE and a wrapper empty. PrintLegend sends its handle as
// 32 bits.
KX_MAPX_GET(CMapXDatasets, long, GetCount, 1)
KX_MAPX_CALL(CMapXDatasets, CMapXDataset, Add, 2, DISPATCH_METHOD,
             (long a, const VARIANT& b, const VARIANT& c, const VARIANT& d, const VARIANT& e, const VARIANT& f,
              const VARIANT& g, const VARIANT& h),
             VTS_I4 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, a, &b, &c, &d,
             &e, &f, &g, &h)
KX_MAPX_CALL(CMapXDatasets, CMapXDataset, Item, 3, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXDatasets, void, Remove, 4, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXDatasets, CMapXDataset, Restore, 5, DISPATCH_METHOD, (LPCTSTR a, const VARIANT& b),
             VTS_BSTR VTS_VARIANT, a, &b)
KX_MAPX_CALL(CMapXDatasets, void, RemoveAll, 6, DISPATCH_METHOD, (), nullptr)

KX_MAPX_PROPERTY(CMapXDataset, CString, GetName, SetName, 1)
KX_MAPX_GET(CMapXDataset, long, GetRowCount, 2)
KX_MAPX_GET(CMapXDataset, CMapXFields, GetFields, 3)
KX_MAPX_GET(CMapXDataset, CMapXThemes, GetThemes, 4)
KX_MAPX_GET(CMapXDataset, long, GetGeoField, 5)
KX_MAPX_GET(CMapXDataset, long, GetSecondaryGeoField, 6)
KX_MAPX_GET(CMapXDataset, CMapXLayer, GetLayer, 7)
KX_MAPX_GET(CMapXDataset, short, GetType, 11)
KX_MAPX_CALL(CMapXDataset, void, Refresh, 8, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXDataset, VARIANT, GetValue, 9, DISPATCH_PROPERTYGET, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_CALL(CMapXDataset, CMapXSourceRows, GetSourceRows, 10, DISPATCH_PROPERTYGET, (const VARIANT& a), VTS_VARIANT,
             &a)

KX_MAPX_CLSID(CMapXFields, {0xBB5C2B25, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}})
KX_MAPX_GET(CMapXFields, long, GetCount, 1)
KX_MAPX_CALL(CMapXFields, CMapXField, Add, 2, DISPATCH_METHOD,
             (const VARIANT& a, const VARIANT& b, const VARIANT& c, const VARIANT& d),
             VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, &a, &b, &c, &d)
KX_MAPX_CALL(CMapXFields, CMapXField, Item, 3, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXFields, void, Remove, 4, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXFields, void, RemoveAll, 5, DISPATCH_METHOD, (), nullptr)

KX_MAPX_GET(CMapXField, long, GetType, 1)
KX_MAPX_GET(CMapXField, CString, GetName, 2)
KX_MAPX_GET(CMapXField, long, GetAggregationFunction, 3)

KX_MAPX_GET(CMapXThemes, long, GetCount, 1)
KX_MAPX_CALL(CMapXThemes, CMapXTheme, Add, 2, DISPATCH_METHOD,
             (const VARIANT& a, const VARIANT& b, const VARIANT& c, const VARIANT& d),
             VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, &a, &b, &c, &d)
KX_MAPX_CALL(CMapXThemes, CMapXTheme, Item, 3, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXThemes, void, Remove, 4, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXThemes, void, RemoveAll, 5, DISPATCH_METHOD, (), nullptr)

KX_MAPX_PROPERTY(CMapXTheme, BOOL, GetVisible, SetVisible, 1)
KX_MAPX_GET(CMapXTheme, short, GetType, 2)
KX_MAPX_GET(CMapXTheme, CMapXThemeProperties, GetProperties, 3)
KX_MAPX_GET(CMapXTheme, CMapXLegend, GetLegend, 4)
KX_MAPX_PROPERTY(CMapXTheme, BOOL, GetAutoRecompute, SetAutoRecompute, 5)
KX_MAPX_PROPERTY(CMapXTheme, CString, GetName, SetName, 6)
KX_MAPX_GET(CMapXTheme, CMapXThemeProperties, GetThemeProperties, 7)
KX_MAPX_GET(CMapXTheme, CMapXFields, GetFields, 16)
KX_MAPX_PROPERTY(CMapXTheme, double, GetDataMin, SetDataMin, 11)
KX_MAPX_PROPERTY(CMapXTheme, double, GetDataMax, SetDataMax, 12)
KX_MAPX_PROPERTY(CMapXTheme, BOOL, GetComputeTheme, SetComputeTheme, 13)
KX_MAPX_CALL(CMapXTheme, BOOL, ThemeDlg, 8, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_GET(CMapXTheme, CMapXLayer, GetLayer, 9)

KX_MAPX_PROPERTY(CMapXThemeProperties, short, GetDistMethod, SetDistMethod, 1)
KX_MAPX_PROPERTY(CMapXThemeProperties, short, GetNumRanges, SetNumRanges, 2)
KX_MAPX_GET(CMapXThemeProperties, CMapXRangeCategories, GetRangeCategories, 3)
KX_MAPX_PROPERTY(CMapXThemeProperties, short, GetDotSize, SetDotSize, 5)
KX_MAPX_PROPERTY(CMapXThemeProperties, BOOL, GetGraduated, SetGraduated, 6)
KX_MAPX_PROPERTY(CMapXThemeProperties, BOOL, GetIndependent, SetIndependent, 8)
KX_MAPX_PROPERTY(CMapXThemeProperties, double, GetValuePerDot, SetValuePerDot, 9)
KX_MAPX_PROPERTY(CMapXThemeProperties, double, GetDataValue, SetDataValue, 10)
KX_MAPX_PROPERTY(CMapXThemeProperties, double, GetSize, SetSize, 11)
KX_MAPX_PROPERTY(CMapXThemeProperties, double, GetWidth, SetWidth, 12)
KX_MAPX_PROPERTY(CMapXThemeProperties, CMapXStyle, GetSymbolStyle, SetSymbolStyle, 13)
KX_MAPX_PROPERTY(CMapXThemeProperties, short, GetSpreadBy, SetSpreadBy, 14)
KX_MAPX_PROPERTY(CMapXThemeProperties, BOOL, GetAllowEmptyRanges, SetAllowEmptyRanges, 15)
KX_MAPX_GET(CMapXThemeProperties, CMapXMultivarCategories, GetMultivarCategories, 7)
KX_MAPX_GET(CMapXThemeProperties, CMapXIndividualValueCategories, GetIndividualValueCategories, 4)

KX_MAPX_GET(CMapXRangeCategories, long, GetCount, 1)
KX_MAPX_GET(CMapXRangeCategories, CMapXRangeCategory, GetAllOthersCategory, 3)
KX_MAPX_CALL(CMapXRangeCategories, CMapXRangeCategory, Item, 2, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)

KX_MAPX_PROPERTY(CMapXRangeCategory, double, GetMin, SetMin, 1)
KX_MAPX_PROPERTY(CMapXRangeCategory, double, GetMax, SetMax, 2)
KX_MAPX_GET(CMapXRangeCategory, long, GetNumItems, 3)
KX_MAPX_PROPERTY(CMapXRangeCategory, CMapXStyle, GetStyle, SetStyle, 4)

KX_MAPX_PROPERTY(CMapXLegend, BOOL, GetCompact, SetCompact, 1)
KX_MAPX_PROPERTY(CMapXLegend, BOOL, GetVisible, SetVisible, 2)
KX_MAPX_PROPERTY(CMapXLegend, CMapXStyle, GetTitleStyle, SetTitleStyle, 3)
KX_MAPX_PROPERTY(CMapXLegend, CMapXStyle, GetSubTitleStyle, SetSubTitleStyle, 4)
KX_MAPX_PROPERTY(CMapXLegend, CMapXStyle, GetCompactTitleStyle, SetCompactTitleStyle, 5)
KX_MAPX_PROPERTY(CMapXLegend, CMapXStyle, GetBodyTextStyle, SetBodyTextStyle, 6)
KX_MAPX_PROPERTY(CMapXLegend, BOOL, GetCurrencyFormatW, SetCurrencyFormat, 8)
KX_MAPX_PROPERTY(CMapXLegend, CString, GetTitle, SetTitle, 9)
KX_MAPX_PROPERTY(CMapXLegend, CString, GetSubTitle, SetSubTitle, 10)
KX_MAPX_PROPERTY(CMapXLegend, CString, GetCompactTitle, SetCompactTitle, 11)
KX_MAPX_PROPERTY(CMapXLegend, double, GetLeft, SetLeft, 12)
KX_MAPX_PROPERTY(CMapXLegend, double, GetTop, SetTop, 13)
KX_MAPX_GET(CMapXLegend, double, GetWidth, 14)
KX_MAPX_GET(CMapXLegend, double, GetHeight, 15)
KX_MAPX_CALL(CMapXLegend, BOOL, LegendDlg, 16, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)
KX_MAPX_PROPERTY(CMapXLegend, BOOL, GetShowEmptyRanges, SetShowEmptyRanges, 17)
KX_MAPX_CALL(CMapXLegend, void, ExportLegend, 18, DISPATCH_METHOD, (LPCTSTR a, short b), VTS_BSTR VTS_I2, a, b)
KX_MAPX_PROPERTY(CMapXLegend, BOOL, GetShowCount, SetShowCount, 19)
KX_MAPX_GET(CMapXLegend, double, GetPaperHeight, 21)
KX_MAPX_GET(CMapXLegend, double, GetPaperWidth, 22)
KX_MAPX_CALL(CMapXLegend, void, PrintLegend, 20, DISPATCH_METHOD, (void* a, long b, long c, long d, long e),
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, mapx::lowBits(a), b, c, d, e)
KX_MAPX_GET(CMapXLegend, CMapXLegendTexts, GetLegendTexts, 7)

KX_MAPX_PROPERTY(CMapXTitle, CString, GetCaption, SetCaption, 1)
KX_MAPX_PROPERTY(CMapXTitle, CMapXStyle, GetTextStyle, SetTextStyle, 2)
KX_MAPX_PROPERTY(CMapXTitle, BOOL, GetVisible, SetVisible, 3)
KX_MAPX_PROPERTY(CMapXTitle, double, GetX, SetX, 4)
KX_MAPX_PROPERTY(CMapXTitle, double, GetY, SetY, 5)
KX_MAPX_PROPERTY(CMapXTitle, BOOL, GetEditable, SetEditable, 6)
KX_MAPX_PROPERTY(CMapXTitle, short, GetPosition, SetPosition, 7)
KX_MAPX_PROPERTY(CMapXTitle, BOOL, GetBorder, SetBorder, 8)

KX_MAPX_GET(CMapXResolveObjects, long, GetCount, 1)
KX_MAPX_CALL(CMapXResolveObjects, CMapXResolveObject, Item, 2, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXResolveObjects, void, Remove, 3, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)
KX_MAPX_CALL(CMapXResolveObjects, CMapXResolveObject, Add, 4, DISPATCH_METHOD, (LPDISPATCH a), VTS_DISPATCH, a)
KX_MAPX_CALL(CMapXResolveObjects, void, RemoveAll, 5, DISPATCH_METHOD, (), nullptr)

KX_MAPX_GET(CMapXResolveObject, CString, GetTableName, 1)
KX_MAPX_GET(CMapXResolveObject, long, GetSourceMatch, 2)
KX_MAPX_GET(CMapXResolveObject, long, GetTableMatch, 3)

} // namespace KXLib300
