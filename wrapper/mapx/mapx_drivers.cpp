// The five members that every wrapper has, each what the dispatch driver's own does.
#include <kxlib/mapxdisp.h>

namespace KXLib300 {

// Generates the construction, copying and destruction of the wrappers, leaving reference counting
// to COleDispatchDriver. Construction from an LPDISPATCH takes over the caller's reference without
// adding one, so the caller must not release it as well. Copies add a reference of their own, and
// assignment first releases the object held before.
#define KX_MAPX_DRIVER(Class) \
    Class::Class() = default; \
    Class::Class(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {} \
    Class::Class(const Class& source) = default; \
    Class& Class::operator=(const Class& source) \
    { \
        COleDispatchDriver::operator=(source); \
        return *this; \
    } \
    Class::~Class() = default;

// A listed class must derive directly from COleDispatchDriver and declare these members itself.
// Listing it twice is a redefinition error.
KX_MAPX_DRIVER(CMapXLayers)
KX_MAPX_DRIVER(CMapXLayer)
KX_MAPX_DRIVER(CMapXLabelProperties)
KX_MAPX_DRIVER(CMapXSelection)
KX_MAPX_DRIVER(CMapXFeatures)
KX_MAPX_DRIVER(CMapXFeature)
KX_MAPX_DRIVER(CMapXFeatureFactory)
KX_MAPX_DRIVER(CMapXPoint)
KX_MAPX_DRIVER(CMapXRectangle)
KX_MAPX_DRIVER(CMapXDatasets)
KX_MAPX_DRIVER(CMapXDataset)
KX_MAPX_DRIVER(CMapXFields)
KX_MAPX_DRIVER(CMapXField)
KX_MAPX_DRIVER(CMapXThemes)
KX_MAPX_DRIVER(CMapXTheme)
KX_MAPX_DRIVER(CMapXThemeProperties)
KX_MAPX_DRIVER(CMapXRangeCategories)
KX_MAPX_DRIVER(CMapXRangeCategory)
KX_MAPX_DRIVER(CMapXLegend)
KX_MAPX_DRIVER(CMapXTitle)
KX_MAPX_DRIVER(CMapXResolveObjects)
KX_MAPX_DRIVER(CMapXResolveObject)
KX_MAPX_DRIVER(CMapXStyle)
KX_MAPX_DRIVER(COleFont)
KX_MAPX_DRIVER(CMapXCoordSys)
KX_MAPX_DRIVER(CMapXDatum)
KX_MAPX_DRIVER(CMapXAffineTransform)
KX_MAPX_DRIVER(CMapXGeosets)
KX_MAPX_DRIVER(CMapXGeoset)

} // namespace KXLib300
