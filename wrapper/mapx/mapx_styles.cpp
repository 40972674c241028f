// The dispatch members of the map control's styles, the OLE font, coordinate systems, datums, affine transforms and
// geosets: one line a member, with its dispatch id.
#include "mapx_dispatch.h"

namespace KXLib300 {

KX_MAPX_CLSID(CMapXStyle, {0xBB5C2B31, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}})
KX_MAPX_PROPERTY(CMapXStyle, short, GetSymbolCharacter, SetSymbolCharacter, 1)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetLineColor, SetLineColor, 2)
KX_MAPX_PROPERTY(CMapXStyle, short, GetLineStyle, SetLineStyle, 3)
KX_MAPX_PROPERTY(CMapXStyle, short, GetLineWidth, SetLineWidth, 4)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetRegionColor, SetRegionColor, 5)
KX_MAPX_PROPERTY(CMapXStyle, short, GetRegionPattern, SetRegionPattern, 6)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetRegionTransparent, SetRegionTransparent, 43)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetRegionBackColor, SetRegionBackColor, 7)
KX_MAPX_PROPERTY(CMapXStyle, short, GetRegionBorderStyle, SetRegionBorderStyle, 8)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetRegionBorderColor, SetRegionBorderColor, 9)
KX_MAPX_PROPERTY(CMapXStyle, short, GetRegionBorderWidth, SetRegionBorderWidth, 10)
KX_MAPX_GET(CMapXStyle, COleFont, GetTextFont, 11)
KX_MAPX_GET(CMapXStyle, COleFont, GetSymbolFont, 12)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetTextFontColor, SetTextFontColor, 13)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetTextFontBackColor, SetTextFontBackColor, 14)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetSymbolFontColor, SetSymbolFontColor, 15)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetSymbolFontBackColor, SetSymbolFontBackColor, 16)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetSymbolFontOpaque, SetSymbolFontOpaque, 17)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetTextFontOpaque, SetTextFontOpaque, 18)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetSymbolFontHalo, SetSymbolFontHalo, 19)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetSymbolFontShadow, SetSymbolFontShadow, 20)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetTextFontHalo, SetTextFontHalo, 21)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetTextFontShadow, SetTextFontShadow, 22)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetTextFontAllCaps, SetTextFontAllCaps, 23)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetTextFontDblSpace, SetTextFontDblSpace, 24)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetSymbolBitmapTransparent, SetSymbolBitmapTransparent, 33)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetSymbolBitmapOverrideColor, SetSymbolBitmapOverrideColor, 34)
KX_MAPX_PROPERTY(CMapXStyle, unsigned long, GetSymbolBitmapColor, SetSymbolBitmapColor, 35)
KX_MAPX_PROPERTY(CMapXStyle, CString, GetSymbolBitmapName, SetSymbolBitmapName, 36)
KX_MAPX_PROPERTY(CMapXStyle, short, GetSymbolType, SetSymbolType, 37)
KX_MAPX_PROPERTY(CMapXStyle, long, GetSymbolBitmapSize, SetSymbolBitmapSize, 38)
KX_MAPX_GET(CMapXStyle, BOOL, GetSupportsBitmapSymbols, 39)
KX_MAPX_PROPERTY(CMapXStyle, short, GetSymbolFontRotation, SetSymbolFontRotation, 40)
KX_MAPX_GET(CMapXStyle, long, GetLineStyleCount, 42)
KX_MAPX_PROPERTY(CMapXStyle, BOOL, GetLineInterleaved, SetLineInterleaved, 44)
KX_MAPX_PROPERTY(CMapXStyle, short, GetLineWidthUnit, SetLineWidthUnit, 45)
KX_MAPX_PROPERTY(CMapXStyle, short, GetRegionBorderWidthUnit, SetRegionBorderWidthUnit, 46)
KX_MAPX_GET(CMapXStyle, BOOL, GetLineSupportsInterleave, 47)
KX_MAPX_PROPERTY(CMapXStyle, short, GetTextFontRotation, SetTextFontRotation, 48)
KX_MAPX_CALL(CMapXStyle, BOOL, PickRegion, 25, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXStyle, BOOL, PickLine, 26, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXStyle, BOOL, PickText, 27, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXStyle, BOOL, PickSymbol, 28, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXStyle, void, DrawTextSample, 29, DISPATCH_METHOD, (long a, LPDISPATCH b, LPCTSTR c),
             VTS_I4 VTS_DISPATCH VTS_BSTR, a, b, c)
KX_MAPX_CALL(CMapXStyle, void, DrawSymbolSample, 30, DISPATCH_METHOD, (long a, LPDISPATCH b), VTS_I4 VTS_DISPATCH, a, b)
KX_MAPX_CALL(CMapXStyle, void, DrawRegionSample, 31, DISPATCH_METHOD, (long a, LPDISPATCH b), VTS_I4 VTS_DISPATCH, a, b)
KX_MAPX_CALL(CMapXStyle, void, DrawLineSample, 32, DISPATCH_METHOD, (long a, LPDISPATCH b), VTS_I4 VTS_DISPATCH, a, b)
KX_MAPX_CALL(CMapXStyle, CMapXStyle, Clone, 41, DISPATCH_METHOD, (), nullptr)
KX_MAPX_CALL(CMapXStyle, void, ExportSymbolSample, 49, DISPATCH_METHOD,
             (LPCTSTR a, short b, double c, double d, const VARIANT& e), VTS_BSTR VTS_I2 VTS_R8 VTS_R8 VTS_VARIANT, a,
             b, c, d, &e)
KX_MAPX_CALL(CMapXStyle, void, ExportRegionSample, 50, DISPATCH_METHOD,
             (LPCTSTR a, short b, double c, double d, const VARIANT& e), VTS_BSTR VTS_I2 VTS_R8 VTS_R8 VTS_VARIANT, a,
             b, c, d, &e)
KX_MAPX_CALL(CMapXStyle, void, ExportLineSample, 51, DISPATCH_METHOD,
             (LPCTSTR a, short b, double c, double d, const VARIANT& e), VTS_BSTR VTS_I2 VTS_R8 VTS_R8 VTS_VARIANT, a,
             b, c, d, &e)
KX_MAPX_CALL(CMapXStyle, void, ExportTextSample, 52, DISPATCH_METHOD,
             (LPCTSTR a, short b, double c, double d, LPCTSTR e, const VARIANT& f),
             VTS_BSTR VTS_I2 VTS_R8 VTS_R8 VTS_BSTR VTS_VARIANT, a, b, c, d, e, &f)

KX_MAPX_PROPERTY(COleFont, CString, GetName, SetName, 0)
KX_MAPX_PROPERTY(COleFont, CY, GetSize, SetSize, 2)
KX_MAPX_PROPERTY(COleFont, BOOL, GetBold, SetBold, 3)
KX_MAPX_PROPERTY(COleFont, BOOL, GetItalic, SetItalic, 4)
KX_MAPX_PROPERTY(COleFont, BOOL, GetUnderline, SetUnderline, 5)
KX_MAPX_PROPERTY(COleFont, BOOL, GetStrikethrough, SetStrikethrough, 6)
KX_MAPX_PROPERTY(COleFont, short, GetWeight, SetWeight, 7)
KX_MAPX_PROPERTY(COleFont, short, GetCharset, SetCharset, 8)

KX_MAPX_CLSID(CMapXCoordSys, {0x49EB5383, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}})
KX_MAPX_GET(CMapXCoordSys, short, GetType, 1)
KX_MAPX_GET(CMapXCoordSys, CMapXDatum, GetDatum, 2)
KX_MAPX_GET(CMapXCoordSys, short, GetUnits, 3)
KX_MAPX_GET(CMapXCoordSys, CMapXRectangle, GetBounds, 4)
KX_MAPX_GET(CMapXCoordSys, double, GetOriginLongitude, 5)
KX_MAPX_GET(CMapXCoordSys, double, GetOriginLatitude, 6)
KX_MAPX_GET(CMapXCoordSys, double, GetStandardParallelOne, 7)
KX_MAPX_GET(CMapXCoordSys, double, GetStandardParallelTwo, 8)
KX_MAPX_GET(CMapXCoordSys, double, GetAzimuth, 9)
KX_MAPX_GET(CMapXCoordSys, double, GetScaleFactor, 10)
KX_MAPX_GET(CMapXCoordSys, double, GetFalseEasting, 11)
KX_MAPX_GET(CMapXCoordSys, double, GetFalseNorthing, 12)
KX_MAPX_GET(CMapXCoordSys, double, GetRange, 13)
KX_MAPX_GET(CMapXCoordSys, CMapXAffineTransform, GetAffineTransform, 14)
KX_MAPX_CALL(CMapXCoordSys, void, Set, 15, DISPATCH_METHOD,
             (short a, const VARIANT& b, const VARIANT& c, const VARIANT& d, const VARIANT& e, const VARIANT& f,
              const VARIANT& g, const VARIANT& h, const VARIANT& i, const VARIANT& j, const VARIANT& k,
              const VARIANT& l, const VARIANT& m, const VARIANT& n),
             VTS_I2 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
                 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT,
             a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &l, &m, &n)
KX_MAPX_CALL(CMapXCoordSys, BOOL, PickCoordSys, 16, DISPATCH_METHOD, (const VARIANT& a, const VARIANT& b),
             VTS_VARIANT VTS_VARIANT, &a, &b)

KX_MAPX_CLSID(CMapXDatum, {0x49EB5385, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}})
KX_MAPX_GET(CMapXDatum, short, GetEllipsoid, 1)
KX_MAPX_GET(CMapXDatum, double, GetShiftX, 2)
KX_MAPX_GET(CMapXDatum, double, GetShiftY, 3)
KX_MAPX_GET(CMapXDatum, double, GetShiftZ, 4)
KX_MAPX_GET(CMapXDatum, double, GetRotateX, 5)
KX_MAPX_GET(CMapXDatum, double, GetRotateY, 6)
KX_MAPX_GET(CMapXDatum, double, GetRotateZ, 7)
KX_MAPX_GET(CMapXDatum, double, GetScaleAdjust, 8)
KX_MAPX_GET(CMapXDatum, double, GetPrimeMeridian, 9)
KX_MAPX_GET(CMapXDatum, double, GetSemiMajorAxis, 10)
KX_MAPX_GET(CMapXDatum, double, GetSemiMinorAxis, 11)
KX_MAPX_GET(CMapXDatum, double, GetFlattening, 12)
KX_MAPX_GET(CMapXDatum, double, GetEccentricity, 13)
KX_MAPX_CALL(CMapXDatum, void, Set, 14, DISPATCH_METHOD,
             (short a, double b, double c, double d, double e, double f, double g, double h, double i),
             VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, a, b, c, d, e, f, g, h, i)
KX_MAPX_CALL(CMapXDatum, void, SetFromList, 15, DISPATCH_METHOD, (short a), VTS_I2, a)

KX_MAPX_CLSID(CMapXAffineTransform, {0xDE279C63, 0xDCDF, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}})
KX_MAPX_GET(CMapXAffineTransform, short, GetUnits, 1)
KX_MAPX_GET(CMapXAffineTransform, double, GetA, 2)
KX_MAPX_GET(CMapXAffineTransform, double, GetB, 3)
KX_MAPX_GET(CMapXAffineTransform, double, GetC, 4)
KX_MAPX_GET(CMapXAffineTransform, double, GetD, 5)
KX_MAPX_GET(CMapXAffineTransform, double, GetE, 6)
KX_MAPX_GET(CMapXAffineTransform, double, GetF, 7)
KX_MAPX_CALL(CMapXAffineTransform, void, Set, 8, DISPATCH_METHOD,
             (short a, double b, double c, double d, double e, double f, double g),
             VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, a, b, c, d, e, f, g)

KX_MAPX_GET(CMapXGeosets, long, GetCount, 1)
KX_MAPX_CALL(CMapXGeosets, CMapXGeoset, Item, 2, DISPATCH_METHOD, (const VARIANT& a), VTS_VARIANT, &a)

KX_MAPX_GET(CMapXGeoset, CMapXPoint, GetCentroid, 1)
KX_MAPX_GET(CMapXGeoset, CString, GetPathName, 2)
KX_MAPX_GET(CMapXGeoset, CString, GetUserNameW, 3)

} // namespace KXLib300
