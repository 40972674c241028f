// The wrappers of the map control's automation objects: layers, labels, selections, features, the feature factory,
// points and rectangles; datasets, fields, themes, range categories, legends, the title and resolve objects; styles,
// the OLE font, coordinate systems, datums, affine transforms and geosets.
//
// Each is a dispatch driver and nothing more. A getter returns the property's value, a setter sets it, a method calls
// the object; every value is fetched from the object at each call. A wrapper that holds no object does nothing and
// returns a preset: -1 for short, long and double; FALSE for BOOL; 0 for colours; an empty text; a wrapper that
// holds nothing; VT_EMPTY for a VARIANT; zero for a currency. A failure of the object throws COleDispatchException
// or COleException. A wrapper returned by a member owns the reference it was handed. Overloads that take plain values
// pass them as VARIANTs, and an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND. Like the control,
// they are used on the thread that owns the map's window.
#pragma once

#include <kxframe/dispatch.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

// The classes return each other by value before they are defined. C++ allows an incomplete type as
// the result or parameter of a member declaration, so CMapXLayers::Add can name CMapXLayer from
// here. A call needs the complete class, which every caller has once the whole header is read. A
// new wrapper used ahead of its definition must be added to this list.
class CMapXLayers;
class CMapXLayer;
class CMapXLabelProperties;
class CMapXSelection;
class CMapXFeatures;
class CMapXFeature;
class CMapXFeatureFactory;
class CMapXPoint;
class CMapXRectangle;
class CMapXDatasets;
class CMapXDataset;
class CMapXFields;
class CMapXField;
class CMapXThemes;
class CMapXTheme;
class CMapXThemeProperties;
class CMapXRangeCategories;
class CMapXRangeCategory;
class CMapXLegend;
class CMapXTitle;
class CMapXResolveObjects;
class CMapXResolveObject;
class CMapXStyle;
// The name lacks the prefix of its neighbours but is declared inside KXLib300, so a class of the
// same name at global scope is a different type.
class COleFont;
class CMapXCoordSys;
class CMapXDatum;
class CMapXAffineTransform;
class CMapXGeosets;
class CMapXGeoset;
// From here on the names are those of the plain drivers defined first below, apart from the
// exported wrappers that follow them.
class CMapXAnnotations;
class CMapXLayerFind;
class CMapXLegendTexts;
class CMapXMultivarCategories;
class CMapXIndividualValueCategories;
class CMapXParts;
class CMapXPoints;
class CMapXSourceRows;

// Result types that are not exported: reach their objects through the driver's own operations.
class CMapXAnnotations : public COleDispatchDriver
{
public:
    // Must be spelled out, because the two constructors below suppress the implicit one. It makes
    // a wrapper that holds nothing; it does not create an object.
    CMapXAnnotations() = default;
    // Not explicit, so a bare LPDISPATCH converts silently to this wrapper wherever one is
    // expected. The pointer goes straight to the base constructor; the class adds no state of its
    // own.
    CMapXAnnotations(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    // Defaulted, so the base's copy constructor does the work. Declaring it also suppresses the
    // implicit move constructor, so std::move on such a wrapper still makes a copy.
    CMapXAnnotations(const CMapXAnnotations& source) = default;
};

// Handed out by CMapXLayer::GetFind. It has no named members, so the caller needs the dispatch ids
// of the object to use it.
class CMapXLayerFind : public COleDispatchDriver
{
public:
    CMapXLayerFind() = default;
    CMapXLayerFind(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXLayerFind(const CMapXLayerFind& source) = default;
};

// Handed out by CMapXLegend::GetLegendTexts.
class CMapXLegendTexts : public COleDispatchDriver
{
public:
    CMapXLegendTexts() = default;
    CMapXLegendTexts(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXLegendTexts(const CMapXLegendTexts& source) = default;
};

// Handed out by CMapXThemeProperties::GetMultivarCategories; unlike CMapXRangeCategories it offers
// no Item or GetCount of its own.
class CMapXMultivarCategories : public COleDispatchDriver
{
public:
    CMapXMultivarCategories() = default;
    CMapXMultivarCategories(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXMultivarCategories(const CMapXMultivarCategories& source) = default;
};

// Handed out by CMapXThemeProperties::GetIndividualValueCategories.
class CMapXIndividualValueCategories : public COleDispatchDriver
{
public:
    CMapXIndividualValueCategories() = default;
    CMapXIndividualValueCategories(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXIndividualValueCategories(const CMapXIndividualValueCategories& source) = default;
};

// Handed out by CMapXFeature::GetParts.
class CMapXParts : public COleDispatchDriver
{
public:
    CMapXParts() = default;
    CMapXParts(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXParts(const CMapXParts& source) = default;
};

// Handed out by CMapXFeatureFactory::IntersectionPoints. Despite the similar name it is unrelated
// by type to CMapXPoint, and its points cannot be read through a named member.
class CMapXPoints : public COleDispatchDriver
{
public:
    CMapXPoints() = default;
    CMapXPoints(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXPoints(const CMapXPoints& source) = default;
};

// Handed out by CMapXDataset::GetSourceRows.
class CMapXSourceRows : public COleDispatchDriver
{
public:
    CMapXSourceRows() = default;
    CMapXSourceRows(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    CMapXSourceRows(const CMapXSourceRows& source) = default;
};

// The map's layer collection, reached through CMapX::GetLayers; a default-made wrapper is empty
// and not a new collection. Methods with VARIANT parameters are the general forms, and the
// overloads after them take plain values for the usual cases. The other exported collections below
// are built the same way.
class KXLIB_API CMapXLayers : public COleDispatchDriver
{
public:
    CMapXLayers();
    /// Takes over the caller's reference.
    CMapXLayers(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXLayers(const CMapXLayers& source);
    // Assignment, copy constructor and destructor are all declared, so there is no implicit move:
    // std::move falls back to the copy and the source keeps its object. The same holds for the
    // other exported wrappers.
    CMapXLayers& operator=(const CMapXLayers& source);
    ~CMapXLayers();

    // Asks the object at each call, so a loop that adds or removes layers sees the count change.
    // Without an object it is -1, not 0: a signed loop up to it runs zero times, but converted to
    // a 32-bit unsigned type it becomes 4294967295.
    long GetCount();
    void ClearSelection();
    // Positions are short here although GetCount and Item use long, so a larger value is narrowed
    // at the call. FALSE is also the answer of an empty wrapper.
    BOOL Move(short, short);
    CMapXLayer Add(LPCTSTR, const VARIANT&);
    void AddGeoSetLayers(LPCTSTR);
    // The VARIANT's type tells the object whether it holds an index or a name. Use this form when
    // the key already is a VARIANT; the overloads below build one from a long or a text.
    CMapXLayer Item(const VARIANT&);
    void Remove(const VARIANT&);
    CMapXLayer AddUserDrawLayer(LPCTSTR, short);
    CMapXLayer GetAnimationLayer();
    // Object properties are read as a wrapper but set from a bare dispatch pointer. The parameter
    // type does not say which kind of object is wanted, so a wrong kind compiles and can only be
    // refused by the object at run time.
    void SetAnimationLayer(LPDISPATCH value);
    CMapXRectangle GetBounds();
    CMapXLayer CreateLayer(LPCTSTR, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&);
    BOOL LayersDlg(const VARIANT&, const VARIANT&);
    CMapXLayer AddServerLayer(LPCTSTR, LPCTSTR, LPCTSTR, const VARIANT&, const VARIANT&);
    void RemoveAll();

    CMapXLayer Add(LPCTSTR fileSpec);
    CMapXLayer Add(LPCTSTR fileSpec, long position);
    // A literal 0 does not compile here: it converts equally well to long and to a null LPCTSTR,
    // so the overloads are ambiguous. Write 0L to choose the index. The same applies to Remove and
    // operator[], and to the other collections that take both an index and a name.
    CMapXLayer Item(long index);
    CMapXLayer Item(LPCTSTR name);
    void Remove(long index);
    void Remove(LPCTSTR name);
    // Supplies four of the five arguments of the general form, and the last goes as omitted. A
    // caller that needs it must use the VARIANT form for all but the name.
    CMapXLayer CreateLayer(LPCTSTR name, LPCTSTR fileSpec, long position, short keyLength);
    // Plain and VARIANT arguments cannot be mixed: a help file as LPCTSTR together with a VARIANT
    // id matches neither overload.
    BOOL LayersDlg(LPCTSTR helpFile, UINT helpId);
    BOOL LayersDlg();
    CMapXLayer AddServerLayer(LPCTSTR name, LPCTSTR connect, LPCTSTR query, long position, long options);
    CMapXLayer AddServerLayer(LPCTSTR name, LPCTSTR connect, LPCTSTR query);
    // Returns a new wrapper by value. Assigning to the result, as in layers[1] = other, rebinds
    // only that temporary and leaves the collection as it was; use Add, Remove or Move to change
    // the collection.
    CMapXLayer operator[](long index);
    CMapXLayer operator[](LPCTSTR name);
};

// Stands for one layer of CMapXLayers. It keeps no copy of the layer's properties, so two wrappers
// of the same layer see each other's changes at the next getter call.
class KXLIB_API CMapXLayer : public COleDispatchDriver
{
public:
    CMapXLayer();
    /// Takes over the caller's reference.
    CMapXLayer(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXLayer(const CMapXLayer& source);
    CMapXLayer& operator=(const CMapXLayer& source);
    ~CMapXLayer();

    CString GetName();
    void SetName(LPCTSTR value);
    BOOL GetVisible();
    void SetVisible(BOOL value);
    BOOL GetSelectable();
    void SetSelectable(BOOL value);
    CString GetFilespec();
    CMapXLabelProperties GetLabelProperties();
    BOOL GetAutoLabel();
    void SetAutoLabel(BOOL value);
    BOOL GetZoomLayer();
    void SetZoomLayer(BOOL value);
    BOOL GetOverrideStyle();
    void SetOverrideStyle(BOOL value);
    CMapXStyle GetStyle();
    void SetStyle(LPDISPATCH value);
    // The minimum and maximum are separate properties, each set by its own call. Moving the limits
    // from 10 and 20 to 30 and 40 with the minimum first leaves 30 and 20 in between; setting the
    // maximum first avoids that inverted state.
    double GetZoomMin();
    void SetZoomMin(double value);
    double GetZoomMax();
    void SetZoomMax(double value);
    CMapXSelection GetSelection();
    short GetPredominantFeatureType();
    short GetType();
    CString GetKeyField();
    void SetKeyField(LPCTSTR value);
    CMapXCoordSys GetCoordSys();
    // An empty wrapper passes its emptiness on without an exception: on an empty layer this gives
    // an empty rectangle, whose GetWidth then gives -1. Check the layer before trusting a chained
    // result.
    CMapXRectangle GetBounds();
    BOOL DrawLabelsAfter();
    void LabelAtPoint(double, double);
    void ClearCustomLabels();
    CMapXFeature AddFeature(LPDISPATCH);
    void UpdateFeature(LPDISPATCH, LPDISPATCH);
    // Takes the wrapper by value, so a copy holds its own reference during the call and the
    // caller's wrapper still holds the object afterwards. A bare LPDISPATCH is accepted too,
    // through the converting constructor, but that takes over the reference: pass one only if the
    // reference is the caller's to give away.
    void DeleteFeature(CMapXFeature);
    void Invalidate(const VARIANT&);
    CMapXFeatures SearchWithinDistance(LPDISPATCH, double, short, short);
    CMapXFeatures SearchWithinRectangle(LPDISPATCH, short);
    // The result is a collection wrapper. If this layer wrapper is empty the result is empty too,
    // and its GetCount gives -1, which tells it apart from a real collection without features,
    // whose count is 0.
    CMapXFeatures AllFeatures();
    CMapXFeatures NoFeatures();
    CMapXFeatures SearchWithinFeature(LPDISPATCH, short);
    CMapXFeatures SearchAtPoint(LPDISPATCH);
    void DrillDownRemoveFeatures(LPCTSTR, const VARIANT&);
    void DrillDownAddFeatures(LPCTSTR, const VARIANT&);
    CMapXFeatures GetDrilldownFeaturesByID(LPCTSTR, const VARIANT&);
    void DrilldownReset(LPCTSTR);
    // Takes the number that FeatureIDFromFeatureName or CMapXFeature::GetFeatureID gives, not a
    // position in a collection. On an empty wrapper that name lookup gives -1 and this gives an
    // empty feature.
    CMapXFeature GetFeatureByID(long);
    void Refresh();
    long FeatureIDFromFeatureName(LPCTSTR);
    // The Begin and End calls come in pairs, one pair for searching and one for modifying. A
    // failing call in between throws, so the matching End must also be reached on the exception
    // path, or the bracket stays open.
    BOOL BeginFeatureSearch();
    BOOL EndFeatureSearch();
    BOOL BeginFeatureModify();
    BOOL EndFeatureModify();
    CMapXLayerFind GetFind();

    CMapXLabelProperties GetLabel();
    // Sends the optional argument of the general form as omitted, which differs from passing an
    // empty VARIANT: VT_EMPTY is a value of its own to the receiver.
    void Invalidate();
};

// The label settings of a layer, reached from CMapXLayer by GetLabelProperties or GetLabel. The
// dataset and the data field are set by separate calls, each from a bare dispatch pointer.
class KXLIB_API CMapXLabelProperties : public COleDispatchDriver
{
public:
    CMapXLabelProperties();
    /// Takes over the caller's reference.
    CMapXLabelProperties(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXLabelProperties(const CMapXLabelProperties& source);
    CMapXLabelProperties& operator=(const CMapXLabelProperties& source);
    ~CMapXLabelProperties();

    CMapXStyle GetStyle();
    void SetStyle(LPDISPATCH value);
    BOOL GetVisible();
    void SetVisible(BOOL value);
    BOOL GetLabelZoom();
    void SetLabelZoom(BOOL value);
    double GetLabelZoomMin();
    void SetLabelZoomMin(double value);
    double GetLabelZoomMax();
    void SetLabelZoomMax(double value);
    short GetLineType();
    void SetLineType(short value);
    short GetOffset();
    void SetOffset(short value);
    BOOL GetParallel();
    void SetParallel(BOOL value);
    CMapXDataset GetDataset();
    void SetDataset(LPDISPATCH value);
    BOOL GetDuplicate();
    void SetDuplicate(BOOL value);
    BOOL GetOverlap();
    void SetOverlap(BOOL value);
    short GetLabelMax();
    void SetLabelMax(short value);
    CMapXField GetDataField();
    void SetDataField(LPDISPATCH value);
    short GetPosition();
    void SetPosition(short value);
};

// The selected features of one layer, from CMapXLayer::GetSelection. It shares its collection
// operations with CMapXFeatures but is a separate class, not derived from it, so a function
// written for one wrapper does not accept the other.
class KXLIB_API CMapXSelection : public COleDispatchDriver
{
public:
    CMapXSelection();
    /// Takes over the caller's reference.
    CMapXSelection(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXSelection(const CMapXSelection& source);
    CMapXSelection& operator=(const CMapXSelection& source);
    ~CMapXSelection();

    long GetCount();
    void SelectByRegion(LPDISPATCH, long, short);
    void ClearSelection();
    void SelectByPoint(double, double, short);
    void SelectByRadius(double, double, double, short);
    // The parameters are four doubles and a short, all of which convert implicitly from any
    // number. Arguments in the wrong order therefore compile, so check the order at each call.
    void SelectByRectangle(double, double, double, double, short);
    BOOL SelectAll(short);
    void SelectByID(long, short);
    CMapXFeature Item(const VARIANT&);
    // Copying the wrapper only shares the same selection; Clone asks the object for another
    // collection. The result is a CMapXFeatures, so the SelectBy methods are not available on it.
    CMapXFeatures Clone();
    void Add(LPDISPATCH);
    void Common(LPDISPATCH);
    void Remove(const VARIANT&);
    void Replace(LPDISPATCH);

    CMapXFeature Item(long index);
    void Remove(long index);
    // Here the second overload takes a collection's dispatch pointer instead of a name. A literal
    // 0 is ambiguous all the same, since it is a null pointer constant too.
    void Remove(LPDISPATCH features);
    CMapXFeature operator[](long index);
};

// A set of features, as returned by the layer's search methods. It works by position with Item and
// Remove, and by feature id with AddByID and RemoveByID.
class KXLIB_API CMapXFeatures : public COleDispatchDriver
{
public:
    CMapXFeatures();
    /// Takes over the caller's reference.
    CMapXFeatures(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXFeatures(const CMapXFeatures& source);
    CMapXFeatures& operator=(const CMapXFeatures& source);
    ~CMapXFeatures();

    long GetCount();
    CMapXRectangle GetBounds();
    CMapXFeature Item(const VARIANT&);
    CMapXFeatures Clone();
    void AddByID(long);
    // Takes a feature id, while Remove(long) takes a position; both are long, so the compiler
    // cannot tell them apart. If feature 57 stands at position 2, the matching calls are
    // RemoveByID(57) and Remove(2).
    void RemoveByID(long);
    void Add(LPDISPATCH);
    void Common(LPDISPATCH);
    void Remove(const VARIANT&);
    void Replace(LPDISPATCH);

    CMapXFeature Item(long index);
    void Remove(long index);
    void Remove(LPDISPATCH features);
    CMapXFeature operator[](long index);
};

class KXLIB_API CMapXFeature : public COleDispatchDriver
{
public:
    CMapXFeature();
    /// Takes over the caller's reference.
    CMapXFeature(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXFeature(const CMapXFeature& source);
    CMapXFeature& operator=(const CMapXFeature& source);
    ~CMapXFeature();

    // Static, so it can be used without an object. It serves to create a fresh feature, which the
    // default constructor does not do: until the wrapper is given an object, the setters below
    // have no effect.
    static const CLSID& GetClsid();

    long GetFeatureID();
    short GetType();
    void SetType(short value);
    double GetLength();
    double GetCenterX();
    double GetCenterY();
    CMapXStyle GetStyle();
    void SetStyle(LPDISPATCH value);
    CMapXRectangle GetBounds();
    CString GetCaption();
    void SetCaption(LPCTSTR value);
    double GetArea();
    CMapXLayer GetLayer();
    CMapXPoint GetPoint();
    void SetPoint(LPDISPATCH value);
    CMapXPoint GetLabelPoint();
    double GetPerimeter();
    BOOL GetSmooth();
    void SetSmooth(BOOL value);
    CString GetName();
    CString GetKeyValue();
    void SetKeyValue(LPCTSTR value);
    void Update();
    void Offset(double, double);
    // A call to the feature object, not the way to give this wrapper an object: on an empty
    // wrapper it does nothing and the wrapper stays empty.
    void Attach(LPDISPATCH);
    CMapXParts GetParts();
};

// Makes new features out of points, texts or other features; obtained from
// CMapX::GetFeatureFactory. The results come back as wrappers only, and no method here names a
// layer to put them in; CMapXLayer::AddFeature takes a feature for that.
class KXLIB_API CMapXFeatureFactory : public COleDispatchDriver
{
public:
    CMapXFeatureFactory();
    /// Takes over the caller's reference.
    CMapXFeatureFactory(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXFeatureFactory(const CMapXFeatureFactory& source);
    CMapXFeatureFactory& operator=(const CMapXFeatureFactory& source);
    ~CMapXFeatureFactory();

    CMapXFeature BufferFeatures(LPDISPATCH, double, const VARIANT&, const VARIANT&);
    CMapXFeature CombineFeatures(LPDISPATCH, const VARIANT&);
    CMapXFeature IntersectFeatures(LPDISPATCH, const VARIANT&);
    CMapXFeature EraseFeature(LPDISPATCH, LPDISPATCH);
    CMapXFeature CreateSymbol(const VARIANT&, const VARIANT&);
    CMapXFeature CreateRegion(const VARIANT&, const VARIANT&);
    CMapXFeature CreateLine(const VARIANT&, const VARIANT&);
    CMapXFeature CreateText(const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&);
    CMapXFeature CreateArc(LPDISPATCH, LPDISPATCH, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&);
    CMapXFeature CreateEllipticalRegion(LPDISPATCH, const VARIANT&, const VARIANT&, const VARIANT&);
    CMapXFeature CreateCircularRegion(short, LPDISPATCH, double, const VARIANT&, const VARIANT&, const VARIANT&);
    // FALSE is the answer both for a failed test and for a factory wrapper that holds nothing, so
    // make sure of the object before relying on it.
    BOOL IntersectionTest(LPDISPATCH, LPDISPATCH, const VARIANT&);
    CMapXPoints IntersectionPoints(LPDISPATCH, LPDISPATCH, const VARIANT&);

    CMapXFeature BufferFeatures(LPDISPATCH source, double distance, short units, short resolution);
    // Without a resolution the argument goes as omitted and the object applies its own default.
    // Passing 0 through the longer overload is not the same, since 0 is then sent as a value.
    CMapXFeature BufferFeatures(LPDISPATCH source, double distance, short units);
    CMapXFeature CombineFeatures(LPDISPATCH source);
    CMapXFeature IntersectFeatures(LPDISPATCH source);
    CMapXFeature CreateSymbol(const VARIANT& point);
    CMapXFeature CreateRegion(const VARIANT& points);
    CMapXFeature CreateLine(const VARIANT& points);
    // Both arguments of the general form go as omitted here, whereas the one-argument overload
    // omits only the second.
    CMapXFeature CreateSymbol();
    CMapXFeature CreateRegion();
    CMapXFeature CreateLine();
    // Distinguished from the general form, which also has four parameters, by the types of the
    // caption and position. Given four VARIANTs, the general form is chosen.
    CMapXFeature CreateText(const VARIANT& point, LPCTSTR caption, short position, const VARIANT& style);
    CMapXFeature CreateText(const VARIANT& point, LPCTSTR caption, short position);
    // Omits the point and the style, the first and last arguments of the general form, and passes
    // the two in the middle.
    CMapXFeature CreateText(LPCTSTR caption, short position);
    CMapXFeature CreateArc(LPDISPATCH first, LPDISPATCH second, double angle, double distance, short resolution);
    CMapXFeature CreateArc(LPDISPATCH first, LPDISPATCH second, double angle, double distance);
    CMapXFeature CreateEllipticalRegion(LPDISPATCH rectangle, double angle, short resolution);
    CMapXFeature CreateEllipticalRegion(LPDISPATCH rectangle, double angle);
    CMapXFeature CreateCircularRegion(short type, LPDISPATCH point, double distance, short units, short resolution);
    CMapXFeature CreateCircularRegion(short type, LPDISPATCH point, double distance, short units);
    BOOL IntersectionTest(LPDISPATCH first, LPDISPATCH second, short flag);
    CMapXPoints IntersectionPoints(LPDISPATCH first, LPDISPATCH second, short flag);
};

class KXLIB_API CMapXPoint : public COleDispatchDriver
{
public:
    CMapXPoint();
    /// Takes over the caller's reference.
    CMapXPoint(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXPoint(const CMapXPoint& source);
    CMapXPoint& operator=(const CMapXPoint& source);
    ~CMapXPoint();

    static const CLSID& GetClsid();

    double GetX();
    double GetY();
    // Sets both coordinates in one call. There are no single setters, so to change only one, read
    // the other first and pass it back.
    void Set(double, double);
    void Offset(double, double);
};

class KXLIB_API CMapXRectangle : public COleDispatchDriver
{
public:
    CMapXRectangle();
    /// Takes over the caller's reference.
    CMapXRectangle(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXRectangle(const CMapXRectangle& source);
    CMapXRectangle& operator=(const CMapXRectangle& source);
    ~CMapXRectangle();

    static const CLSID& GetClsid();

    double GetXMin();
    double GetYMin();
    double GetXMax();
    double GetYMax();
    double GetHeight();
    double GetWidth();
    // All four values are replaced together, and all are doubles, so a swapped pair is not caught
    // by the compiler. Height and width have getters only and follow from this call.
    void Set(double, double, double, double);
    void Offset(double, double);
};

class KXLIB_API CMapXDatasets : public COleDispatchDriver
{
public:
    CMapXDatasets();
    /// Takes over the caller's reference.
    CMapXDatasets(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXDatasets(const CMapXDatasets& source);
    CMapXDatasets& operator=(const CMapXDatasets& source);
    ~CMapXDatasets();

    long GetCount();
    // Only the type is a plain value; the seven others must each be a VARIANT, with those not
    // wanted marked as omitted by the caller.
    CMapXDataset Add(long, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&,
                     const VARIANT&, const VARIANT&);
    CMapXDataset Item(const VARIANT&);
    void Remove(const VARIANT&);
    CMapXDataset Restore(LPCTSTR, const VARIANT&);
    void RemoveAll();

    // Covers four of the eight arguments; the other four go as omitted. The type is a short here
    // but a long in the general form, so a value above 32767 fits only there.
    CMapXDataset Add(short type, const VARIANT& source, LPCTSTR name, long geoField);
    CMapXDataset Item(long index);
    CMapXDataset Item(LPCTSTR name);
    void Remove(long index);
    void Remove(LPCTSTR name);
    CMapXDataset operator[](long index);
    CMapXDataset operator[](LPCTSTR name);
};

class KXLIB_API CMapXDataset : public COleDispatchDriver
{
public:
    CMapXDataset();
    /// Takes over the caller's reference.
    CMapXDataset(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXDataset(const CMapXDataset& source);
    CMapXDataset& operator=(const CMapXDataset& source);
    ~CMapXDataset();

    CString GetName();
    void SetName(LPCTSTR value);
    long GetRowCount();
    CMapXFields GetFields();
    CMapXThemes GetThemes();
    long GetGeoField();
    long GetSecondaryGeoField();
    CMapXLayer GetLayer();
    short GetType();
    void Refresh();
    // The VARIANT comes back by value and is a plain structure without a destructor. The caller
    // owns its contents and must call VariantClear, or a returned text leaks. VT_EMPTY is also
    // what an empty wrapper gives.
    VARIANT GetValue(const VARIANT&, const VARIANT&);
    CMapXSourceRows GetSourceRows(const VARIANT&);

    VARIANT GetValue(long row, long column);
    // The column is given by name here and by number above, while the row is a number in both. For
    // a literal column 0 write 0L, as a plain 0 fits both overloads.
    VARIANT GetValue(long row, LPCTSTR column);
    CMapXSourceRows GetSourceRows(long row);
};

class KXLIB_API CMapXFields : public COleDispatchDriver
{
public:
    CMapXFields();
    /// Takes over the caller's reference.
    CMapXFields(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXFields(const CMapXFields& source);
    CMapXFields& operator=(const CMapXFields& source);
    ~CMapXFields();

    static const CLSID& GetClsid();

    long GetCount();
    CMapXField Add(const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&);
    CMapXField Item(const VARIANT&);
    void Remove(const VARIANT&);
    void RemoveAll();

    CMapXField Add(LPCTSTR sourceField, LPCTSTR name, short aggregation);
    // Differs from the overload above only in giving the source field by number. A literal 0 as
    // the first argument is ambiguous between them; 0L selects this one.
    CMapXField Add(long sourceField, LPCTSTR name, short aggregation);
    CMapXField Item(long index);
    CMapXField Item(LPCTSTR name);
    void Remove(long index);
    void Remove(LPCTSTR name);
    CMapXField operator[](long index);
    CMapXField operator[](LPCTSTR name);
};

// Read-only: the source field, name and aggregation are given to CMapXFields::Add, and there are
// no setters to change them afterwards.
class KXLIB_API CMapXField : public COleDispatchDriver
{
public:
    CMapXField();
    /// Takes over the caller's reference.
    CMapXField(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXField(const CMapXField& source);
    CMapXField& operator=(const CMapXField& source);
    ~CMapXField();

    long GetType();
    CString GetName();
    long GetAggregationFunction();
};

class KXLIB_API CMapXThemes : public COleDispatchDriver
{
public:
    CMapXThemes();
    /// Takes over the caller's reference.
    CMapXThemes(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXThemes(const CMapXThemes& source);
    CMapXThemes& operator=(const CMapXThemes& source);
    ~CMapXThemes();

    long GetCount();
    CMapXTheme Add(const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&);
    CMapXTheme Item(const VARIANT&);
    void Remove(const VARIANT&);
    void RemoveAll();

    // Takes three of the general form's four VARIANTs and sends the last as omitted. The two
    // overloads below do the same from plain values, with the field by number or by name.
    CMapXTheme Add(const VARIANT& type, const VARIANT& field, const VARIANT& name);
    CMapXTheme Add(short type, long field, LPCTSTR name);
    CMapXTheme Add(short type, LPCTSTR field, LPCTSTR name);
    CMapXTheme Item(long index);
    CMapXTheme Item(LPCTSTR name);
    void Remove(long index);
    void Remove(LPCTSTR name);
    CMapXTheme operator[](long index);
    CMapXTheme operator[](LPCTSTR name);
};

// One theme of a dataset, reached through CMapXDataset::GetThemes. The settings for its ranges,
// dots and symbols are not here but in the CMapXThemeProperties object, and its legend is a
// further object.
class KXLIB_API CMapXTheme : public COleDispatchDriver
{
public:
    CMapXTheme();
    /// Takes over the caller's reference.
    CMapXTheme(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXTheme(const CMapXTheme& source);
    CMapXTheme& operator=(const CMapXTheme& source);
    ~CMapXTheme();

    BOOL GetVisible();
    void SetVisible(BOOL value);
    short GetType();
    CMapXThemeProperties GetProperties();
    CMapXLegend GetLegend();
    BOOL GetAutoRecompute();
    void SetAutoRecompute(BOOL value);
    CString GetName();
    void SetName(LPCTSTR value);
    CMapXThemeProperties GetThemeProperties();
    CMapXFields GetFields();
    double GetDataMin();
    // As with other pairs of limits, minimum and maximum are set one at a time, so the theme can
    // briefly hold a new value beside an old one.
    void SetDataMin(double value);
    double GetDataMax();
    void SetDataMax(double value);
    BOOL GetComputeTheme();
    void SetComputeTheme(BOOL value);
    BOOL ThemeDlg(const VARIANT&, const VARIANT&);
    CMapXLayer GetLayer();

    BOOL ThemeDlg(LPCTSTR helpFile, UINT helpId);
    BOOL ThemeDlg();
};

class KXLIB_API CMapXThemeProperties : public COleDispatchDriver
{
public:
    CMapXThemeProperties();
    /// Takes over the caller's reference.
    CMapXThemeProperties(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXThemeProperties(const CMapXThemeProperties& source);
    CMapXThemeProperties& operator=(const CMapXThemeProperties& source);
    ~CMapXThemeProperties();

    short GetDistMethod();
    void SetDistMethod(short value);
    short GetNumRanges();
    void SetNumRanges(short value);
    // Of the three category collections on this class, only this one comes back in a wrapper with
    // named members; the other two are plain drivers.
    CMapXRangeCategories GetRangeCategories();
    short GetDotSize();
    void SetDotSize(short value);
    BOOL GetGraduated();
    void SetGraduated(BOOL value);
    BOOL GetIndependent();
    void SetIndependent(BOOL value);
    double GetValuePerDot();
    void SetValuePerDot(double value);
    double GetDataValue();
    void SetDataValue(double value);
    double GetSize();
    void SetSize(double value);
    double GetWidth();
    void SetWidth(double value);
    CMapXStyle GetSymbolStyle();
    void SetSymbolStyle(LPDISPATCH value);
    short GetSpreadBy();
    void SetSpreadBy(short value);
    BOOL GetAllowEmptyRanges();
    void SetAllowEmptyRanges(BOOL value);
    CMapXMultivarCategories GetMultivarCategories();
    CMapXIndividualValueCategories GetIndividualValueCategories();
};

class KXLIB_API CMapXRangeCategories : public COleDispatchDriver
{
public:
    CMapXRangeCategories();
    /// Takes over the caller's reference.
    CMapXRangeCategories(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXRangeCategories(const CMapXRangeCategories& source);
    CMapXRangeCategories& operator=(const CMapXRangeCategories& source);
    ~CMapXRangeCategories();

    long GetCount();
    CMapXRangeCategory GetAllOthersCategory();
    CMapXRangeCategory Item(const VARIANT&);

    // There is no lookup by name in this collection, so Item(0) compiles here, unlike in the
    // collections that also take an LPCTSTR.
    CMapXRangeCategory Item(long index);
    CMapXRangeCategory operator[](long index);
};

class KXLIB_API CMapXRangeCategory : public COleDispatchDriver
{
public:
    CMapXRangeCategory();
    /// Takes over the caller's reference.
    CMapXRangeCategory(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXRangeCategory(const CMapXRangeCategory& source);
    CMapXRangeCategory& operator=(const CMapXRangeCategory& source);
    ~CMapXRangeCategory();

    double GetMin();
    void SetMin(double value);
    double GetMax();
    void SetMax(double value);
    long GetNumItems();
    CMapXStyle GetStyle();
    void SetStyle(LPDISPATCH value);
};

class KXLIB_API CMapXLegend : public COleDispatchDriver
{
public:
    CMapXLegend();
    /// Takes over the caller's reference.
    CMapXLegend(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXLegend(const CMapXLegend& source);
    CMapXLegend& operator=(const CMapXLegend& source);
    ~CMapXLegend();

    BOOL GetCompact();
    void SetCompact(BOOL value);
    BOOL GetVisible();
    void SetVisible(BOOL value);
    CMapXStyle GetTitleStyle();
    void SetTitleStyle(LPDISPATCH value);
    CMapXStyle GetSubTitleStyle();
    void SetSubTitleStyle(LPDISPATCH value);
    CMapXStyle GetCompactTitleStyle();
    void SetCompactTitleStyle(LPDISPATCH value);
    CMapXStyle GetBodyTextStyle();
    void SetBodyTextStyle(LPDISPATCH value);
    // The W matches the Windows headers, which in Unicode builds define GetCurrencyFormat as a
    // macro for GetCurrencyFormatW. With that macro in force a call written without the W is
    // rewritten to this name; the setter collides with no macro and keeps the plain name.
    BOOL GetCurrencyFormatW();
    void SetCurrencyFormat(BOOL value);
    CString GetTitle();
    void SetTitle(LPCTSTR value);
    CString GetSubTitle();
    void SetSubTitle(LPCTSTR value);
    CString GetCompactTitle();
    void SetCompactTitle(LPCTSTR value);
    double GetLeft();
    void SetLeft(double value);
    double GetTop();
    void SetTop(double value);
    // Read-only, as is the height, while left and top can be set: a legend can be moved through
    // this wrapper but not resized.
    double GetWidth();
    double GetHeight();
    BOOL LegendDlg(const VARIANT&, const VARIANT&);
    BOOL GetShowEmptyRanges();
    void SetShowEmptyRanges(BOOL value);
    void ExportLegend(LPCTSTR, short);
    BOOL GetShowCount();
    void SetShowCount(BOOL value);
    double GetPaperHeight();
    double GetPaperWidth();
    void PrintLegend(void*, long, long, long, long);
    CMapXLegendTexts GetLegendTexts();

    BOOL LegendDlg(LPCTSTR helpFile, UINT helpId);
    BOOL LegendDlg();
};

class KXLIB_API CMapXTitle : public COleDispatchDriver
{
public:
    CMapXTitle();
    /// Takes over the caller's reference.
    CMapXTitle(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXTitle(const CMapXTitle& source);
    CMapXTitle& operator=(const CMapXTitle& source);
    ~CMapXTitle();

    CString GetCaption();
    void SetCaption(LPCTSTR value);
    CMapXStyle GetTextStyle();
    void SetTextStyle(LPDISPATCH value);
    BOOL GetVisible();
    void SetVisible(BOOL value);
    double GetX();
    void SetX(double value);
    double GetY();
    void SetY(double value);
    BOOL GetEditable();
    void SetEditable(BOOL value);
    short GetPosition();
    void SetPosition(short value);
    BOOL GetBorder();
    void SetBorder(BOOL value);
};

class KXLIB_API CMapXResolveObjects : public COleDispatchDriver
{
public:
    CMapXResolveObjects();
    /// Takes over the caller's reference.
    CMapXResolveObjects(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXResolveObjects(const CMapXResolveObjects& source);
    CMapXResolveObjects& operator=(const CMapXResolveObjects& source);
    ~CMapXResolveObjects();

    long GetCount();
    CMapXResolveObject Item(const VARIANT&);
    void Remove(const VARIANT&);
    CMapXResolveObject Add(LPDISPATCH);
    void RemoveAll();

    // The plain overloads look up an item by index only, although Remove also takes a name. To
    // fetch by name, pass a VARIANT to the general Item, if the object accepts one.
    CMapXResolveObject Item(long index);
    void Remove(long index);
    void Remove(LPCTSTR name);
    CMapXResolveObject operator[](long index);
};

class KXLIB_API CMapXResolveObject : public COleDispatchDriver
{
public:
    CMapXResolveObject();
    /// Takes over the caller's reference.
    CMapXResolveObject(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXResolveObject(const CMapXResolveObject& source);
    CMapXResolveObject& operator=(const CMapXResolveObject& source);
    ~CMapXResolveObject();

    CString GetTableName();
    long GetSourceMatch();
    long GetTableMatch();
};

// A single object carries the symbol, line, region and text settings together. Copies of the
// wrapper share it, so a setter called through one copy is seen through all of them.
class KXLIB_API CMapXStyle : public COleDispatchDriver
{
public:
    CMapXStyle();
    /// Takes over the caller's reference.
    CMapXStyle(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXStyle(const CMapXStyle& source);
    CMapXStyle& operator=(const CMapXStyle& source);
    ~CMapXStyle();

    static const CLSID& GetClsid();

    short GetSymbolCharacter();
    void SetSymbolCharacter(short value);
    // Colours are unsigned and give 0 without an object. As 0 can also be a real colour, the value
    // alone does not show that the wrapper is empty.
    unsigned long GetLineColor();
    void SetLineColor(unsigned long value);
    short GetLineStyle();
    void SetLineStyle(short value);
    short GetLineWidth();
    void SetLineWidth(short value);
    unsigned long GetRegionColor();
    void SetRegionColor(unsigned long value);
    short GetRegionPattern();
    void SetRegionPattern(short value);
    BOOL GetRegionTransparent();
    void SetRegionTransparent(BOOL value);
    unsigned long GetRegionBackColor();
    void SetRegionBackColor(unsigned long value);
    short GetRegionBorderStyle();
    void SetRegionBorderStyle(short value);
    unsigned long GetRegionBorderColor();
    void SetRegionBorderColor(unsigned long value);
    short GetRegionBorderWidth();
    void SetRegionBorderWidth(short value);
    // The fonts have no setter on the style. Change them through the returned wrapper, as in
    // style.GetTextFont().SetBold(TRUE), where the call reaches the font object although the
    // wrapper is a temporary.
    COleFont GetTextFont();
    COleFont GetSymbolFont();
    unsigned long GetTextFontColor();
    void SetTextFontColor(unsigned long value);
    unsigned long GetTextFontBackColor();
    void SetTextFontBackColor(unsigned long value);
    unsigned long GetSymbolFontColor();
    void SetSymbolFontColor(unsigned long value);
    unsigned long GetSymbolFontBackColor();
    void SetSymbolFontBackColor(unsigned long value);
    BOOL GetSymbolFontOpaque();
    void SetSymbolFontOpaque(BOOL value);
    BOOL GetTextFontOpaque();
    void SetTextFontOpaque(BOOL value);
    BOOL GetSymbolFontHalo();
    void SetSymbolFontHalo(BOOL value);
    BOOL GetSymbolFontShadow();
    void SetSymbolFontShadow(BOOL value);
    BOOL GetTextFontHalo();
    void SetTextFontHalo(BOOL value);
    BOOL GetTextFontShadow();
    void SetTextFontShadow(BOOL value);
    BOOL GetTextFontAllCaps();
    void SetTextFontAllCaps(BOOL value);
    BOOL GetTextFontDblSpace();
    void SetTextFontDblSpace(BOOL value);
    BOOL GetSymbolBitmapTransparent();
    void SetSymbolBitmapTransparent(BOOL value);
    BOOL GetSymbolBitmapOverrideColor();
    void SetSymbolBitmapOverrideColor(BOOL value);
    unsigned long GetSymbolBitmapColor();
    void SetSymbolBitmapColor(unsigned long value);
    CString GetSymbolBitmapName();
    void SetSymbolBitmapName(LPCTSTR value);
    short GetSymbolType();
    void SetSymbolType(short value);
    long GetSymbolBitmapSize();
    void SetSymbolBitmapSize(long value);
    BOOL GetSupportsBitmapSymbols();
    short GetSymbolFontRotation();
    void SetSymbolFontRotation(short value);
    long GetLineStyleCount();
    BOOL GetLineInterleaved();
    void SetLineInterleaved(BOOL value);
    short GetLineWidthUnit();
    void SetLineWidthUnit(short value);
    short GetRegionBorderWidthUnit();
    void SetRegionBorderWidthUnit(short value);
    BOOL GetLineSupportsInterleave();
    short GetTextFontRotation();
    void SetTextFontRotation(short value);
    BOOL PickRegion();
    BOOL PickLine();
    BOOL PickText();
    BOOL PickSymbol();
    void DrawTextSample(long, LPDISPATCH, LPCTSTR);
    void DrawSymbolSample(long, LPDISPATCH);
    void DrawRegionSample(long, LPDISPATCH);
    void DrawLineSample(long, LPDISPATCH);
    // Asks the object for a separate style. Use it before changing a style that must keep its old
    // look elsewhere, as copying the wrapper gives only a second reference to the same one.
    CMapXStyle Clone();
    // The last argument has no plain overload in the export methods, so a caller without a value
    // must build the omitted VARIANT itself: VT_ERROR with DISP_E_PARAMNOTFOUND.
    void ExportSymbolSample(LPCTSTR, short, double, double, const VARIANT&);
    void ExportRegionSample(LPCTSTR, short, double, double, const VARIANT&);
    void ExportLineSample(LPCTSTR, short, double, double, const VARIANT&);
    void ExportTextSample(LPCTSTR, short, double, double, LPCTSTR, const VARIANT&);
};

class KXLIB_API COleFont : public COleDispatchDriver
{
public:
    COleFont();
    /// Takes over the caller's reference.
    COleFont(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    COleFont(const COleFont& source);
    COleFont& operator=(const COleFont& source);
    ~COleFont();

    CString GetName();
    void SetName(LPCTSTR value);
    // CY is a fixed-point number, a 64-bit integer scaled by 10000: a size of 12 is held as 120000
    // and 8.25 as 82500. Storing 12 directly in int64 would mean 0.0012.
    CY GetSize();
    void SetSize(const CY& value);
    BOOL GetBold();
    void SetBold(BOOL value);
    BOOL GetItalic();
    void SetItalic(BOOL value);
    BOOL GetUnderline();
    void SetUnderline(BOOL value);
    BOOL GetStrikethrough();
    void SetStrikethrough(BOOL value);
    short GetWeight();
    void SetWeight(short value);
    short GetCharset();
    void SetCharset(short value);
};

class KXLIB_API CMapXCoordSys : public COleDispatchDriver
{
public:
    CMapXCoordSys();
    /// Takes over the caller's reference.
    CMapXCoordSys(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXCoordSys(const CMapXCoordSys& source);
    CMapXCoordSys& operator=(const CMapXCoordSys& source);
    ~CMapXCoordSys();

    static const CLSID& GetClsid();

    short GetType();
    CMapXDatum GetDatum();
    short GetUnits();
    CMapXRectangle GetBounds();
    double GetOriginLongitude();
    double GetOriginLatitude();
    double GetStandardParallelOne();
    double GetStandardParallelTwo();
    double GetAzimuth();
    double GetScaleFactor();
    double GetFalseEasting();
    double GetFalseNorthing();
    double GetRange();
    CMapXAffineTransform GetAffineTransform();
    // The only way to change the values, as the getters have no matching setters. After the type
    // come thirteen VARIANTs, as many as there are getters besides GetType. No shorter overload
    // exists, so each one not wanted must be passed as omitted.
    void Set(short, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&,
             const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&, const VARIANT&,
             const VARIANT&);
    BOOL PickCoordSys(const VARIANT&, const VARIANT&);

    BOOL PickCoordSys(LPCTSTR helpFile, UINT helpId);
    BOOL PickCoordSys();
};

class KXLIB_API CMapXDatum : public COleDispatchDriver
{
public:
    CMapXDatum();
    /// Takes over the caller's reference.
    CMapXDatum(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXDatum(const CMapXDatum& source);
    CMapXDatum& operator=(const CMapXDatum& source);
    ~CMapXDatum();

    static const CLSID& GetClsid();

    short GetEllipsoid();
    double GetShiftX();
    double GetShiftY();
    double GetShiftZ();
    double GetRotateX();
    double GetRotateY();
    double GetRotateZ();
    double GetScaleAdjust();
    double GetPrimeMeridian();
    double GetSemiMajorAxis();
    double GetSemiMinorAxis();
    double GetFlattening();
    double GetEccentricity();
    // One short and eight doubles, set in a single call. The axes, flattening and eccentricity can
    // be read but have no setters of their own.
    void Set(short, double, double, double, double, double, double, double, double);
    void SetFromList(short);
};

class KXLIB_API CMapXAffineTransform : public COleDispatchDriver
{
public:
    CMapXAffineTransform();
    /// Takes over the caller's reference.
    CMapXAffineTransform(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXAffineTransform(const CMapXAffineTransform& source);
    CMapXAffineTransform& operator=(const CMapXAffineTransform& source);
    ~CMapXAffineTransform();

    static const CLSID& GetClsid();

    short GetUnits();
    double GetA();
    double GetB();
    double GetC();
    double GetD();
    double GetE();
    double GetF();
    // One short and six doubles, as many values as the class has getters. They are replaced
    // together, so to change one, read the others first and pass them back.
    void Set(short, double, double, double, double, double, double);
};

// Read-only: the collection offers lookup by index or name but nothing to add or remove an entry.
// It is obtained from CMapX::GetGeosets.
class KXLIB_API CMapXGeosets : public COleDispatchDriver
{
public:
    CMapXGeosets();
    /// Takes over the caller's reference.
    CMapXGeosets(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXGeosets(const CMapXGeosets& source);
    CMapXGeosets& operator=(const CMapXGeosets& source);
    ~CMapXGeosets();

    long GetCount();
    CMapXGeoset Item(const VARIANT&);

    CMapXGeoset Item(long index);
    CMapXGeoset Item(LPCTSTR name);
    CMapXGeoset operator[](long index);
    CMapXGeoset operator[](LPCTSTR name);
};

class KXLIB_API CMapXGeoset : public COleDispatchDriver
{
public:
    CMapXGeoset();
    /// Takes over the caller's reference.
    CMapXGeoset(LPDISPATCH dispatch);
    /// Shares the object, with a reference of its own.
    CMapXGeoset(const CMapXGeoset& source);
    CMapXGeoset& operator=(const CMapXGeoset& source);
    ~CMapXGeoset();

    CMapXPoint GetCentroid();
    CString GetPathName();
    // Named with the W for the same reason as GetCurrencyFormatW: the Windows headers define
    // GetUserName as a macro in Unicode builds. It reads a property of the geoset and does not
    // call the system function of that name.
    CString GetUserNameW();
};

} // namespace KXLib300
