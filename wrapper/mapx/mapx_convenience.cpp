// The overloads that take plain values, and the collections' indexing.
#include <kxlib/mapx.h>

namespace KXLib300 {

namespace {

// Lets callers give plain numbers, strings and object pointers to the map control's wrappers,
// whose full members take VARIANTs. A typical overload wraps its values in COleVariant
// temporaries, fills the remaining optional arguments with omitted() and calls the fuller overload
// of the same name. The wrapping also selects that overload: a COleVariant binds to const VARIANT&
// but converts to neither long nor LPCTSTR, so a call with the same number of arguments does not
// come back to its caller. The temporaries last until the end of the full expression, so their
// addresses stay valid during the dispatch call. The subscript operators add one more step in
// front, through Item.
const VARIANT& omitted()
{
    // COM marks an optional argument as not given with a VT_ERROR variant holding
    // DISP_E_PARAMNOTFOUND. A VT_EMPTY variant is not the same thing: the object would see it as
    // an argument that was supplied.
    return AfxOptionalArgument();
}

} // namespace

// The three shorts go on unchanged; the two trailing optional arguments are marked as omitted,
// which makes this a call of the five-argument overload.
void CMapX::CreateCustomTool(short toolNumber, short type, short cursor)
{
    CreateCustomTool(toolNumber, type, cursor, omitted(), omitted());
}

// Leaves both size arguments to the control. Passing zeros to the overload with a width and height
// is different, since zero is then a supplied value.
void CMapX::ExportMap(LPCTSTR destination, short format)
{
    ExportMap(destination, format, omitted(), omitted());
}

void CMapX::ExportMap(LPCTSTR destination, short format, double width, double height)
{
    // Both overloads have four parameters, so the wrapping into VT_R8 variants is what selects the
    // other one. With the bare doubles this function would call itself without end.
    ExportMap(destination, format, COleVariant(width), COleVariant(height));
}

// Row and column both travel as VT_I4, so (2, 3) reaches dispatch id 9 as two long variants. The
// result is a plain VARIANT with no destructor: the caller owns what it holds and must call
// VariantClear, or a returned string or object leaks. With no object attached it comes back as
// VT_EMPTY.
VARIANT CMapXDataset::GetValue(long row, long column)
{
    return GetValue(COleVariant(row), COleVariant(column));
}

// Mixes the two kinds of key: the row is a VT_I4 number and the column a VT_BSTR string, and the
// object tells them apart by the variant's type. The caller must clear the returned VARIANT here
// too.
VARIANT CMapXDataset::GetValue(long row, LPCTSTR column)
{
    return GetValue(COleVariant(row), COleVariant(column));
}

CMapXSourceRows CMapXDataset::GetSourceRows(long row)
{
    return GetSourceRows(COleVariant(row));
}

// Four values become the eight arguments of the full Add: type, source, name and geoField, then
// four omitted ones. The type is widened to long because the full member sends its first argument
// as VTS_I4. The source variant is passed through by reference, without a copy, and remains the
// caller's to clear.
CMapXDataset CMapXDatasets::Add(short type, const VARIANT& source, LPCTSTR name, long geoField)
{
    return Add(static_cast<long>(type), source, COleVariant(name), COleVariant(geoField), omitted(), omitted(),
               omitted(), omitted());
}

// Gives a wrapper by value that holds its own reference to the object. With no object attached to
// the collection, the wrapper comes back empty rather than as an error.
CMapXDataset CMapXDatasets::Item(long index)
{
    return Item(COleVariant(index));
}

// With both a long and an LPCTSTR overload, a literal 0 is ambiguous: it converts equally well to
// a number and to a null pointer. Write 0L or a long variable to select the index form. The same
// holds for the other Item and Remove pairs that take an index or a name.
CMapXDataset CMapXDatasets::Item(LPCTSTR name)
{
    return Item(COleVariant(name));
}

void CMapXDatasets::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXDatasets::Remove(LPCTSTR name)
{
    Remove(COleVariant(name));
}

// A second name for GetLabelProperties; both end in the same property get, so a change to that
// member changes this one as well.
CMapXLabelProperties CMapXLayer::GetLabel()
{
    return GetLabelProperties();
}

// The member behind this takes one optional VARIANT, which is marked as omitted instead of being
// sent as an empty or null value.
void CMapXLayer::Invalidate()
{
    Invalidate(omitted());
}

// Leaves the position to the control; the overload that takes a long sends one explicitly.
CMapXLayer CMapXLayers::Add(LPCTSTR fileSpec)
{
    return Add(fileSpec, omitted());
}

CMapXLayer CMapXLayers::Add(LPCTSTR fileSpec, long position)
{
    return Add(fileSpec, COleVariant(position));
}

CMapXLayer CMapXLayers::Item(long index)
{
    return Item(COleVariant(index));
}

CMapXLayer CMapXLayers::Item(LPCTSTR name)
{
    return Item(COleVariant(name));
}

// Index and name removal reach the same dispatch member, which sees a VT_I4 or a VT_BSTR variant.
// A numeric string such as "3" is therefore sent as a string and not as index 3.
void CMapXLayers::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXLayers::Remove(LPCTSTR name)
{
    Remove(COleVariant(name));
}

// The name stays a string argument, while the file, position and key length become VT_BSTR, VT_I4
// and VT_I2 variants. The fifth argument of the full member is omitted.
CMapXLayer CMapXLayers::CreateLayer(LPCTSTR name, LPCTSTR fileSpec, long position, short keyLength)
{
    return CreateLayer(name, COleVariant(fileSpec), COleVariant(position), COleVariant(keyLength), omitted());
}

BOOL CMapXLayers::LayersDlg(LPCTSTR helpFile, UINT helpId)
{
    // COleVariant has no constructor for unsigned int, and the choice among its integer
    // constructors would be ambiguous, hence the cast to long. An id above 0x7FFFFFFF arrives as a
    // negative number with the same bits: 0xFFFFFFFF becomes -1.
    return LayersDlg(COleVariant(helpFile), COleVariant(static_cast<long>(helpId)));
}

// Marks both help arguments as omitted. This is not the same as a help id of 0, which would be
// sent as a supplied VT_I4 value. FALSE also comes back when no object is attached, since that is
// the preset of a BOOL result.
BOOL CMapXLayers::LayersDlg()
{
    return LayersDlg(omitted(), omitted());
}

// The full member has five parameters too, so wrapping position and options is what keeps this
// from calling itself. The three strings go on as they are.
CMapXLayer CMapXLayers::AddServerLayer(LPCTSTR name, LPCTSTR connect, LPCTSTR query, long position, long options)
{
    return AddServerLayer(name, connect, query, COleVariant(position), COleVariant(options));
}

CMapXLayer CMapXLayers::AddServerLayer(LPCTSTR name, LPCTSTR connect, LPCTSTR query)
{
    return AddServerLayer(name, connect, query, omitted(), omitted());
}

BOOL CMapXTheme::ThemeDlg(LPCTSTR helpFile, UINT helpId)
{
    return ThemeDlg(COleVariant(helpFile), COleVariant(static_cast<long>(helpId)));
}

BOOL CMapXTheme::ThemeDlg()
{
    return ThemeDlg(omitted(), omitted());
}

// Copies the three variants into temporaries and adds the omitted fourth argument. The caller's
// variants are left untouched and remain the caller's to clear; a failed copy throws before the
// dispatch call is made.
CMapXTheme CMapXThemes::Add(const VARIANT& type, const VARIANT& field, const VARIANT& name)
{
    return Add(COleVariant(type), COleVariant(field), COleVariant(name), omitted());
}

// Names the field by number, sent as VT_I4, next to a VT_I2 type and a VT_BSTR name. A literal 0
// as the field is ambiguous with the overload that takes the field as a string, so pass 0L.
CMapXTheme CMapXThemes::Add(short type, long field, LPCTSTR name)
{
    return Add(COleVariant(type), COleVariant(field), COleVariant(name), omitted());
}

CMapXTheme CMapXThemes::Add(short type, LPCTSTR field, LPCTSTR name)
{
    return Add(COleVariant(type), COleVariant(field), COleVariant(name), omitted());
}

CMapXTheme CMapXThemes::Item(long index)
{
    return Item(COleVariant(index));
}

CMapXTheme CMapXThemes::Item(LPCTSTR name)
{
    return Item(COleVariant(name));
}

void CMapXThemes::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXThemes::Remove(LPCTSTR name)
{
    Remove(COleVariant(name));
}

BOOL CMapXLegend::LegendDlg(LPCTSTR helpFile, UINT helpId)
{
    return LegendDlg(COleVariant(helpFile), COleVariant(static_cast<long>(helpId)));
}

BOOL CMapXLegend::LegendDlg()
{
    return LegendDlg(omitted(), omitted());
}

// The full Item of a selection looks up its dispatch id by name at every call, so one fetch costs
// a lookup and then the call itself. Loops over a selection pay both each time round.
CMapXFeature CMapXSelection::Item(long index)
{
    return Item(COleVariant(index));
}

void CMapXSelection::Remove(long index)
{
    Remove(COleVariant(index));
}

// Shares one dispatch member with removal by index; what the variant holds tells the object which
// is meant. A literal 0 fits both overloads equally and does not compile, whereas 0L selects the
// index.
void CMapXSelection::Remove(LPDISPATCH features)
{
    Remove(COleVariant(features));
}

// The source field is given by name here and by number in the overload below. Both send the
// aggregation as VT_I2 and omit the fourth argument.
CMapXField CMapXFields::Add(LPCTSTR sourceField, LPCTSTR name, short aggregation)
{
    return Add(COleVariant(sourceField), COleVariant(name), COleVariant(aggregation), omitted());
}

CMapXField CMapXFields::Add(long sourceField, LPCTSTR name, short aggregation)
{
    return Add(COleVariant(sourceField), COleVariant(name), COleVariant(aggregation), omitted());
}

CMapXField CMapXFields::Item(long index)
{
    return Item(COleVariant(index));
}

CMapXField CMapXFields::Item(LPCTSTR name)
{
    return Item(COleVariant(name));
}

void CMapXFields::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXFields::Remove(LPCTSTR name)
{
    Remove(COleVariant(name));
}

CMapXRangeCategory CMapXRangeCategories::Item(long index)
{
    return Item(COleVariant(index));
}

CMapXGeoset CMapXGeosets::Item(long index)
{
    return Item(COleVariant(index));
}

CMapXGeoset CMapXGeosets::Item(LPCTSTR name)
{
    return Item(COleVariant(name));
}

CMapXFeature CMapXFeatures::Item(long index)
{
    return Item(COleVariant(index));
}

void CMapXFeatures::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXFeatures::Remove(LPDISPATCH features)
{
    Remove(COleVariant(features));
}

BOOL CMapXCoordSys::PickCoordSys(LPCTSTR helpFile, UINT helpId)
{
    return PickCoordSys(COleVariant(helpFile), COleVariant(static_cast<long>(helpId)));
}

BOOL CMapXCoordSys::PickCoordSys()
{
    return PickCoordSys(omitted(), omitted());
}

// Source and distance are ordinary arguments of the full member; units and resolution are optional
// there and so must be wrapped. As both overloads have four parameters, bare shorts would lead
// back to this one.
CMapXFeature CMapXFeatureFactory::BufferFeatures(LPDISPATCH source, double distance, short units, short resolution)
{
    return BufferFeatures(source, distance, COleVariant(units), COleVariant(resolution));
}

CMapXFeature CMapXFeatureFactory::BufferFeatures(LPDISPATCH source, double distance, short units)
{
    return BufferFeatures(source, distance, COleVariant(units), omitted());
}

// The source pointer is lent for the length of the call: the caller keeps its own reference and
// still has to release it. The new feature comes back in a wrapper that releases itself.
CMapXFeature CMapXFeatureFactory::CombineFeatures(LPDISPATCH source)
{
    return CombineFeatures(source, omitted());
}

CMapXFeature CMapXFeatureFactory::IntersectFeatures(LPDISPATCH source)
{
    return IntersectFeatures(source, omitted());
}

CMapXFeature CMapXFeatureFactory::CreateSymbol(const VARIANT& point)
{
    return CreateSymbol(point, omitted());
}

CMapXFeature CMapXFeatureFactory::CreateRegion(const VARIANT& points)
{
    return CreateRegion(points, omitted());
}

CMapXFeature CMapXFeatureFactory::CreateLine(const VARIANT& points)
{
    return CreateLine(points, omitted());
}

// Omits both the point and the second argument, so the object is created without either being
// supplied. The region and line forms without arguments work the same way.
CMapXFeature CMapXFeatureFactory::CreateSymbol()
{
    return CreateSymbol(omitted(), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateRegion()
{
    return CreateRegion(omitted(), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateLine()
{
    return CreateLine(omitted(), omitted());
}

// Point and style are variants already and pass through by reference; caption and position are
// wrapped, which also tells this overload from the full one with its four VARIANT parameters.
CMapXFeature CMapXFeatureFactory::CreateText(const VARIANT& point, LPCTSTR caption, short position,
                                             const VARIANT& style)
{
    return CreateText(point, COleVariant(caption), COleVariant(position), style);
}

CMapXFeature CMapXFeatureFactory::CreateText(const VARIANT& point, LPCTSTR caption, short position)
{
    return CreateText(point, COleVariant(caption), COleVariant(position), omitted());
}

// The omitted argument is the first one here, not a trailing one. Arguments are matched by
// position, so its place must be filled or the caption would be taken for the point.
CMapXFeature CMapXFeatureFactory::CreateText(LPCTSTR caption, short position)
{
    return CreateText(omitted(), COleVariant(caption), COleVariant(position), omitted());
}

// The order must stay angle, distance, resolution: all three reach the object as variants, so the
// compiler would not notice a swap of angle and distance.
CMapXFeature CMapXFeatureFactory::CreateArc(LPDISPATCH first, LPDISPATCH second, double angle, double distance,
                                            short resolution)
{
    return CreateArc(first, second, COleVariant(angle), COleVariant(distance), COleVariant(resolution), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateArc(LPDISPATCH first, LPDISPATCH second, double angle, double distance)
{
    return CreateArc(first, second, COleVariant(angle), COleVariant(distance), omitted(), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateEllipticalRegion(LPDISPATCH rectangle, double angle, short resolution)
{
    return CreateEllipticalRegion(rectangle, COleVariant(angle), COleVariant(resolution), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateEllipticalRegion(LPDISPATCH rectangle, double angle)
{
    return CreateEllipticalRegion(rectangle, COleVariant(angle), omitted(), omitted());
}

// Type, point and distance are fixed arguments of the full member, while units and resolution are
// wrapped as VT_I2 variants and the sixth is omitted.
CMapXFeature CMapXFeatureFactory::CreateCircularRegion(short type, LPDISPATCH point, double distance, short units,
                                                       short resolution)
{
    return CreateCircularRegion(type, point, distance, COleVariant(units), COleVariant(resolution), omitted());
}

CMapXFeature CMapXFeatureFactory::CreateCircularRegion(short type, LPDISPATCH point, double distance, short units)
{
    return CreateCircularRegion(type, point, distance, COleVariant(units), omitted(), omitted());
}

// The flag is wrapped so that the overload with a VARIANT flag is chosen, which has the same
// number of parameters. With no object attached the answer is FALSE, which a caller cannot tell
// from a negative test.
BOOL CMapXFeatureFactory::IntersectionTest(LPDISPATCH first, LPDISPATCH second, short flag)
{
    return IntersectionTest(first, second, COleVariant(flag));
}

CMapXPoints CMapXFeatureFactory::IntersectionPoints(LPDISPATCH first, LPDISPATCH second, short flag)
{
    return IntersectionPoints(first, second, COleVariant(flag));
}

CMapXResolveObject CMapXResolveObjects::Item(long index)
{
    return Item(COleVariant(index));
}

void CMapXResolveObjects::Remove(long index)
{
    Remove(COleVariant(index));
}

void CMapXResolveObjects::Remove(LPCTSTR name)
{
    Remove(COleVariant(name));
}

// A subscript is a full dispatch call each time, not a cheap memory access: datasets[2L] goes to
// Item(2L), then to Item with a VT_I4 variant of 2, then to dispatch id 3. Keep the returned
// wrapper when several members of one element are needed.
CMapXDataset CMapXDatasets::operator[](long index)
{
    return Item(index);
}

CMapXDataset CMapXDatasets::operator[](LPCTSTR name)
{
    return Item(name);
}

// Returns a wrapper by value, so assigning to layers[2L] only makes that temporary refer to
// another object; the collection is not changed. Calls made through the wrapper do reach the layer
// itself.
CMapXLayer CMapXLayers::operator[](long index)
{
    return Item(index);
}

CMapXLayer CMapXLayers::operator[](LPCTSTR name)
{
    return Item(name);
}

CMapXTheme CMapXThemes::operator[](long index)
{
    return Item(index);
}

CMapXTheme CMapXThemes::operator[](LPCTSTR name)
{
    return Item(name);
}

CMapXField CMapXFields::operator[](long index)
{
    return Item(index);
}

CMapXField CMapXFields::operator[](LPCTSTR name)
{
    return Item(name);
}

CMapXGeoset CMapXGeosets::operator[](long index)
{
    return Item(index);
}

CMapXGeoset CMapXGeosets::operator[](LPCTSTR name)
{
    return Item(name);
}

// Goes through the Item that finds its id by name, so a subscript on a selection also includes
// that lookup.
CMapXFeature CMapXSelection::operator[](long index)
{
    return Item(index);
}

CMapXRangeCategory CMapXRangeCategories::operator[](long index)
{
    return Item(index);
}

CMapXFeature CMapXFeatures::operator[](long index)
{
    return Item(index);
}

CMapXResolveObject CMapXResolveObjects::operator[](long index)
{
    return Item(index);
}

} // namespace KXLib300
