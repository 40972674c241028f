// The map control's wrappers against a recording object and a stand-in control: presets without an object, what
// each kind of member sends, object results and references, the standard font object, and creating the control.
#include "mapx_recorder.h"
#include "support/files.h"
#include "support/host.h"

#include <kxframe/file.h>
#include <kxlib/mapx.h>

#include <functional>

#include <wrl/client.h>

using namespace KXLib300;
using kxtest::Argument;
using kxtest::Recorder;

namespace {

// An optional argument left out travels as a VT_ERROR holding DISP_E_PARAMNOTFOUND, 0x80020004,
// which render() writes in hexadecimal. Rows that list kOmitted therefore check that the wrapper
// still sends a placeholder, so the argument count does not shrink.
const Argument kOmitted{VT_ERROR, L"80020004"};

TEST(MapXWrappers, WithoutAnObjectEveryKindOfMemberReturnsItsPreset)
{
    // Default-constructed wrappers hold a null m_lpDispatch. The preset follows from the result
    // type: -1 for the numbers, 0 for unsigned and currency values, FALSE, an empty text, an empty
    // VARIANT, or another wrapper that is itself without an object.
    CMapXLayer layer;
    CMapXLayers layers;
    CMapXStyle style;
    CMapXSelection selection;
    CMapXDataset dataset;
    COleFont font;
    EXPECT_EQ(layer.GetZoomMin(), -1.0);
    EXPECT_EQ(style.GetLineColor(), 0u);
    EXPECT_EQ(layers.GetCount(), -1);
    EXPECT_FALSE(layer.GetVisible());
    EXPECT_EQ(layer.GetName(), L"");
    EXPECT_EQ(layers.Item(1L).m_lpDispatch, nullptr);
    EXPECT_EQ(layers[L"roads"].m_lpDispatch, nullptr);
    EXPECT_EQ(selection.GetCount(), -1);
    EXPECT_EQ(dataset.GetValue(1L, 2L).vt, VT_EMPTY);
    EXPECT_EQ(font.GetSize().int64, 0);
    // A put and a method without a result leave nothing to compare; the check is that they return
    // instead of throwing.
    layer.SetZoomMin(3.0);
    layers.ClearSelection();

    // This wrapper is a window, not a dispatch driver. Its window is not created here, so there is
    // no control to ask, and its members must give the same kinds of preset as the wrappers above.
    CMapX map;
    EXPECT_EQ(map.GetZoom(), -1.0);
    EXPECT_EQ(map.GetPaperUnit(), -1);
    EXPECT_EQ(map.GetMaxSearchTime(), -1);
    EXPECT_FALSE(map.GetAutoRedraw());
    EXPECT_EQ(map.GetHWnd(), 0u);
    EXPECT_EQ(map.GetVersion(), L"");
    EXPECT_EQ(map.GetLayers().m_lpDispatch, nullptr);
    EXPECT_EQ(map.GetDispatch(FALSE), nullptr);
    map.SetZoom(2.0);
    map.Refresh();
}

// One row of the table: a call through a temporary wrapper and the single Invoke it must produce.
// The wrapper built inside `call` takes over one reference to the object it is given and releases
// it when it goes, so whoever runs the row has to add that reference first.
struct Expected
{
    // Appears in failure messages, to tell which row of the loop went wrong.
    const char* member;
    std::function<void(LPDISPATCH)> call;
    DISPID id;
    WORD flags;
    // Types count as much as values: a short 2 must arrive as VT_I2 and a long 2 as VT_I4, because
    // Argument compares both fields.
    std::vector<Argument> arguments;
    /// The member returns a wrapper, so the object answers with one (here empty).
    bool objectResult = false;
};

// Written from the control's interface, not from the wrappers' tables.
std::vector<Expected> expectations()
{
    constexpr WORD get = DISPATCH_PROPERTYGET;
    constexpr WORD put = DISPATCH_PROPERTYPUT;
    constexpr WORD method = DISPATCH_METHOD;
    // Some rows go against what the member's name suggests: DrawLabelsAfter is sent as a property
    // get, and Dataset.GetValue is a property get with arguments. In Legend.PrintLegend the
    // pointer 0x123456789 must shrink to its low 32 bits, 0x23456789, which is 591751049 as a
    // VT_I4. The colour 0xFF00FF likewise arrives as the decimal 16711935.
    return {
        {"Layers.GetCount", [](LPDISPATCH d) { CMapXLayers(d).GetCount(); }, 1, get, {}},
        {"Layers.Move", [](LPDISPATCH d) { CMapXLayers(d).Move(2, 5); }, 3, method, {{VT_I2, L"2"}, {VT_I2, L"5"}}},
        {"Layers.Item(long)", [](LPDISPATCH d) { CMapXLayers(d).Item(7L); }, 6, method, {{VT_I4, L"7"}}, true},
        {"Layers.Item(text)",
         [](LPDISPATCH d) { CMapXLayers(d).Item(L"roads"); },
         6,
         method,
         {{VT_BSTR, L"roads"}},
         true},
        {"Layers[long]",
         [](LPDISPATCH d) {
             // The subscript has no id of its own: it must go out as Item does, with id 6 and the
             // index as a VT_I4.
             CMapXLayers layers(d);
             layers[3L];
         },
         6,
         method,
         {{VT_I4, L"3"}},
         true},
        {"Layers[text]",
         [](LPDISPATCH d) {
             // A text index uses the same id 6; the VT_BSTR type is what tells the object to look
             // up by name.
             CMapXLayers layers(d);
             layers[L"rivers"];
         },
         6,
         method,
         {{VT_BSTR, L"rivers"}},
         true},
        {"Layers.LayersDlg()", [](LPDISPATCH d) { CMapXLayers(d).LayersDlg(); }, 11, method, {kOmitted, kOmitted}},
        {"Layers.Add(text)",
         [](LPDISPATCH d) { CMapXLayers(d).Add(L"a.tab"); },
         4,
         method,
         {{VT_BSTR, L"a.tab"}, kOmitted},
         true},
        {"Layers.CreateLayer",
         [](LPDISPATCH d) { CMapXLayers(d).CreateLayer(L"n", L"f", 4, 9); },
         10,
         method,
         {{VT_BSTR, L"n"}, {VT_BSTR, L"f"}, {VT_I4, L"4"}, {VT_I2, L"9"}, kOmitted},
         true},
        {"Layer.SetZoomMax", [](LPDISPATCH d) { CMapXLayer(d).SetZoomMax(1.5); }, 11, put, {{VT_R8, L"1.500000"}}},
        {"Layer.SetName", [](LPDISPATCH d) { CMapXLayer(d).SetName(L"towns"); }, 1, put, {{VT_BSTR, L"towns"}}},
        {"Layer.DrawLabelsAfter", [](LPDISPATCH d) { CMapXLayer(d).DrawLabelsAfter(); }, 37, get, {}},
        {"Layer.Invalidate()", [](LPDISPATCH d) { CMapXLayer(d).Invalidate(); }, 23, method, {kOmitted}},
        {"Layer.SearchWithinDistance",
         [](LPDISPATCH d) { CMapXLayer(d).SearchWithinDistance(nullptr, 2.25, 1, 3); },
         24,
         method,
         {{VT_DISPATCH, L"null"}, {VT_R8, L"2.250000"}, {VT_I2, L"1"}, {VT_I2, L"3"}},
         true},
        {"Layer.GetLabel", [](LPDISPATCH d) { CMapXLayer(d).GetLabel(); }, 5, get, {}, true},
        {"Style.SetLineColor",
         [](LPDISPATCH d) { CMapXStyle(d).SetLineColor(0xFF00FF); },
         2,
         put,
         {{VT_I4, L"16711935"}}},
        {"Style.SetRegionTransparent",
         [](LPDISPATCH d) { CMapXStyle(d).SetRegionTransparent(TRUE); },
         43,
         put,
         {{VT_BOOL, L"true"}}},
        {"Dataset.GetValue(long, text)",
         [](LPDISPATCH d) { CMapXDataset(d).GetValue(4L, L"pop"); },
         9,
         get,
         {{VT_I4, L"4"}, {VT_BSTR, L"pop"}}},
        {"Datasets.Add",
         [](LPDISPATCH d) { CMapXDatasets(d).Add(short{6}, AfxOptionalArgument(), L"n", 2); },
         2,
         method,
         {{VT_I4, L"6"}, kOmitted, {VT_BSTR, L"n"}, {VT_I4, L"2"}, kOmitted, kOmitted, kOmitted, kOmitted},
         true},
        {"Legend.GetCurrencyFormat", [](LPDISPATCH d) { CMapXLegend(d).GetCurrencyFormatW(); }, 8, get, {}},
        {"Legend.PrintLegend",
         [](LPDISPATCH d) { CMapXLegend(d).PrintLegend(reinterpret_cast<void*>(0x123456789), 1, 2, 3, 4); },
         20,
         method,
         {{VT_I4, L"591751049"}, {VT_I4, L"1"}, {VT_I4, L"2"}, {VT_I4, L"3"}, {VT_I4, L"4"}}},
        {"Geoset.GetUserName", [](LPDISPATCH d) { CMapXGeoset(d).GetUserNameW(); }, 3, get, {}},
        {"Themes.Add(short, long, text)",
         [](LPDISPATCH d) { CMapXThemes(d).Add(short{2}, 5L, L"t"); },
         2,
         method,
         {{VT_I2, L"2"}, {VT_I4, L"5"}, {VT_BSTR, L"t"}, kOmitted},
         true},
        {"FeatureFactory.CreateText(text, short)",
         [](LPDISPATCH d) { CMapXFeatureFactory(d).CreateText(L"hi", 3); },
         8,
         method,
         {kOmitted, {VT_BSTR, L"hi"}, {VT_I2, L"3"}, kOmitted},
         true},
        {"CoordSys.PickCoordSys(text, id)",
         [](LPDISPATCH d) { CMapXCoordSys(d).PickCoordSys(L"h.chm", 12); },
         16,
         method,
         {{VT_BSTR, L"h.chm"}, {VT_I4, L"12"}}},
        {"Datum.Set",
         [](LPDISPATCH d) { CMapXDatum(d).Set(1, 2, 3, 4, 5, 6, 7, 8, 9); },
         14,
         method,
         {{VT_I2, L"1"},
          {VT_R8, L"2.000000"},
          {VT_R8, L"3.000000"},
          {VT_R8, L"4.000000"},
          {VT_R8, L"5.000000"},
          {VT_R8, L"6.000000"},
          {VT_R8, L"7.000000"},
          {VT_R8, L"8.000000"},
          {VT_R8, L"9.000000"}}},
        {"Features.AddByID", [](LPDISPATCH d) { CMapXFeatures(d).AddByID(44); }, 9, method, {{VT_I4, L"44"}}},
        {"Fields.Add(long, text, short)",
         [](LPDISPATCH d) { CMapXFields(d).Add(1L, L"f", 2); },
         2,
         method,
         {{VT_I4, L"1"}, {VT_BSTR, L"f"}, {VT_I2, L"2"}, kOmitted},
         true},
    };
}

TEST(MapXWrappers, MembersSendTheirIdsKindsAndArguments)
{
    for (const Expected& expected : expectations()) {
        // A fresh recorder for each row keeps the invocation list and the reference count free of
        // what earlier rows did.
        Recorder object;
        object.AddRef(); // the wrapper takes one over
        if (expected.objectResult)
            object.answer = COleVariant(static_cast<IDispatch*>(nullptr));
        expected.call(&object);
        // Fatal, because the lines below index element 0. A failure here ends the whole test, so
        // the rows after it are not run.
        ASSERT_EQ(object.invocations.size(), 1u) << expected.member;
        EXPECT_EQ(object.invocations[0].id, expected.id) << expected.member;
        EXPECT_EQ(object.invocations[0].flags, expected.flags) << expected.member;
        EXPECT_EQ(object.invocations[0].arguments, expected.arguments) << expected.member;
        // The count starts at 1, the AddRef above makes it 2, and the wrapper's destructor must
        // bring it back to 1. A 2 would mean a leaked reference, a 0 one release too many.
        EXPECT_EQ(object.references(), 1) << expected.member;
    }
}

TEST(MapXWrappers, SelectionMembersAskForTheirIdByNameAtEveryCall)
{
    Recorder object;
    // The object hands out these ids itself, so finding 31 and 35 among the invocations shows that
    // they came from the look-up and not from a table in the wrapper.
    object.names = {{L"Count", 31}, {L"Remove", 35}};
    object.answer = COleVariant(9L);
    object.AddRef();
    CMapXSelection selection(&object);
    EXPECT_EQ(selection.GetCount(), 9);
    EXPECT_EQ(selection.GetCount(), 9);
    Recorder features;
    selection.Remove(static_cast<LPDISPATCH>(&features));
    // Count appears twice for two GetCount calls: the id is not kept between calls, even on the
    // same wrapper.
    EXPECT_THAT(object.namesAsked, testing::ElementsAre(L"Count", L"Count", L"Remove"));
    ASSERT_EQ(object.invocations.size(), 3u);
    EXPECT_EQ(object.invocations[0].id, 31);
    EXPECT_EQ(object.invocations[2].id, 35);
    EXPECT_THAT(object.invocations[2].arguments, testing::ElementsAre(Argument{VT_DISPATCH, L"object"}));
    EXPECT_EQ(features.references(), 1); // the VARIANT's reference went with it

    // A name the object does not know calls with DISPID_UNKNOWN, which fails as any unknown id does.
    object.failure = DISP_E_MEMBERNOTFOUND;
    // Clone is not in `names`, so its look-up fails, yet Invoke is still reached and the recorder
    // notes the call before it reports the failure. An HRESULT other than DISP_E_EXCEPTION
    // surfaces as a COleException; the next test covers the COleDispatchException case.
    EXPECT_TRUE(kxtest::throws<COleException>([&] { selection.Clone(); }));
    EXPECT_EQ(object.invocations.back().id, DISPID_UNKNOWN);
}

TEST(MapXWrappers, ObjectResultsOwnTheReferenceAndReferencesStayLevelAfterAThrow)
{
    Recorder layers;
    Recorder layer;
    layers.AddRef();
    CMapXLayers wrapper(&layers);
    // The answer holds a reference of its own, which takes the layer's count from 1 to 2 before
    // the wrapper is asked for anything.
    layers.answer = COleVariant(static_cast<IDispatch*>(&layer));
    {
        CMapXLayer item = wrapper.Item(2L);
        EXPECT_EQ(item.m_lpDispatch, &layer);
        EXPECT_EQ(layer.references(), 3); // the answer's, and the one handed to the wrapper
        // Copying a wrapper adds a reference, 3 to 4, because both copies release in their
        // destructors.
        CMapXLayer copy(item);
        EXPECT_EQ(layer.references(), 4);
    }
    EXPECT_EQ(layer.references(), 2); // both copies released theirs

    Recorder feature;
    Recorder features;
    features.AddRef();
    CMapXFeatures collection(&features);
    // The object now fails each call after the arguments have been packed, so the counts below
    // show whether the packed references are given back while the exception unwinds.
    features.failure = DISP_E_EXCEPTION;
    EXPECT_TRUE(kxtest::throws<COleDispatchException>([&] { collection.Remove(static_cast<LPDISPATCH>(&feature)); }));
    EXPECT_EQ(feature.references(), 1);
    // The count goes from 1 to 2 here, and byValue takes over the added reference. Level therefore
    // means 2 after the throw, not 1.
    feature.AddRef();
    CMapXFeature byValue(&feature);
    // The comma expression adds a reference to `features` before the temporary CMapXLayer takes it
    // over, since that temporary releases one when it is destroyed during unwinding. The recorder
    // answers to whichever id it is sent, so it can serve as a layer here although it was made for
    // a collection.
    EXPECT_TRUE(kxtest::throws<COleDispatchException>(
        [&] { CMapXLayer(static_cast<LPDISPATCH>((features.AddRef(), &features))).DeleteFeature(byValue); }));
    EXPECT_EQ(feature.references(), 2); // the wrapper's own, and the object's first
}

TEST(MapXWrappers, TheFontWrapperDrivesTheSystemsFontObject)
{
    // Sizes are CY values, scaled by 10000, so 90000 is 9 points. The starting values differ from
    // those set below, so a put that did nothing would show.
    FONTDESC description{
        sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {{90000, 0}}, FW_NORMAL, ANSI_CHARSET, FALSE, FALSE, FALSE};
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    // The wrapper takes over the reference that OleCreateFontIndirect returned, which is why
    // `dispatch` is not released here. It stays usable as long as `font` lives.
    COleFont font(dispatch);
    font.SetName(L"Liberation Serif");
    CY size{};
    size.int64 = 120000; // 12 points, a whole number of pixels
    font.SetSize(size);
    font.SetBold(TRUE);
    font.SetItalic(TRUE);
    // Bold and weight describe the same property of the font, so the exact weight goes in last; a
    // later SetBold(TRUE) would replace the 600.
    font.SetWeight(600);

    // Reading back through IFont bypasses the wrapper, so a put and a get that were wrong in the
    // same way could not hide each other.
    IFont* direct = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IFont, reinterpret_cast<void**>(&direct)), S_OK);
    BSTR name = nullptr;
    direct->get_Name(&name);
    EXPECT_STREQ(name, L"Liberation Serif");
    SysFreeString(name);
    CY read{};
    direct->get_Size(&read);
    // The tolerance of 10000 is one point: sizes from 11 to 13 points pass.
    EXPECT_NEAR(static_cast<double>(read.int64), 120000, 10000); // the font object keeps what its font realises
    BOOL italic = FALSE;
    direct->get_Italic(&italic);
    EXPECT_TRUE(italic);
    SHORT weight = 0;
    direct->get_Weight(&weight);
    EXPECT_EQ(weight, 600);
    direct->Release();

    EXPECT_EQ(font.GetName(), L"Liberation Serif");
    // Compared with what IFont reported and not with 120000, since the object may have rounded the
    // size. Both readings come from the same object and must agree exactly.
    EXPECT_EQ(font.GetSize().int64, read.int64);
    EXPECT_EQ(font.GetItalic(), TRUE);
    EXPECT_EQ(font.GetWeight(), 600);
    EXPECT_EQ(font.GetUnderline(), FALSE);
}

/// A compound file whose stream "Contents" holds `text`, written into `file`.
void writeStorage(CFile& file, const std::string& text)
{
    // The ASSERT macros return from the function they stand in, so a failure here leaves this
    // helper but not the test that called it; that test goes on with an incomplete file. TRUE in
    // the next call ties the memory block to `bytes`, which frees it on its last release.
    Microsoft::WRL::ComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    // Compound files require exclusive sharing for streams opened inside a storage, so one mode
    // serves for both the storage and the stream.
    constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
    Microsoft::WRL::ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), kMode, 0, &storage), S_OK);
    Microsoft::WRL::ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(L"Contents", kMode, 0, 0, &stream), S_OK);
    ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), nullptr), S_OK);
    // The stream is closed before the commit, so that nothing is still open in the storage when
    // its contents are flushed to the byte array.
    stream.Reset();
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    // The length comes from the byte array and not from GlobalSize, which may report a larger,
    // rounded-up block. STATFLAG_NONAME spares a name that would have to be freed.
    STATSTG status{};
    ASSERT_EQ(bytes->Stat(&status, STATFLAG_NONAME), S_OK);
    // The handle still belongs to `bytes`; it is locked for the copy and unlocked again, but must
    // not be freed here.
    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes.Get(), &block), S_OK);
    file.Write(GlobalLock(block), static_cast<UINT>(status.cbSize.QuadPart));
    GlobalUnlock(block);
}

class MapXControl : public testing::Test
{
protected:
    void SetUp() override
    {
        // A control is a child window and needs a real parent. A fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"map host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    }
    CWnd parent;
};

TEST_F(MapXControl, CreatesTheControlInBothFormsAndAnUnregisteredClassGivesZero)
{
    {
        // This block has to come before the registration below: Create must find no class object
        // for the control's id and report that as FALSE, without leaving a window.
        CMapX map;
        EXPECT_FALSE(map.Create(nullptr, L"map", WS_CHILD, CRect(0, 0, 100, 80), &parent, 11));
        EXPECT_EQ(map.GetSafeHwnd(), nullptr);
    }
    const kxtest::MapControlClass registration(CMapX::GetClsid());
    {
        CMapX map;
        // This form drops the class name and the creation context. The context pointer of 1 would
        // fault if something read through it.
        ASSERT_TRUE(map.Create(L"ignored class", L"map", WS_CHILD | WS_VISIBLE, CRect(5, 6, 105, 86), &parent, 11,
                               reinterpret_cast<CCreateContext*>(1)));
        EXPECT_TRUE(kxtest::MapControlClass::initialisedNew());
        EXPECT_EQ(::GetParent(map.GetSafeHwnd()), parent.GetSafeHwnd());
        EXPECT_EQ(map.GetDlgCtrlID(), 11);
        Recorder* control = kxtest::MapControlClass::lastControl();
        // The site holds several references whose number is its own affair, so the checks compare
        // with this starting count and not with a fixed one.
        const LONG before = control->references();
        EXPECT_EQ(map.GetDispatch(FALSE), static_cast<IDispatch*>(control));
        EXPECT_EQ(control->references(), before);
        // With TRUE the caller owns a reference, given back by the Release below; the FALSE form
        // above must leave the count as it was.
        LPDISPATCH owned = map.GetDispatch(TRUE);
        EXPECT_EQ(control->references(), before + 1);
        owned->Release();

        control->answer = COleVariant(2.5);
        EXPECT_EQ(map.GetZoom(), 2.5);
        map.ExportMap(L"out.bmp", 3);
        map.ExportMap(L"out.bmp", 3, 1.5, 2.0);
        // GetZoom and two ExportMap calls make three, so creating the control must not have
        // invoked a member on it.
        ASSERT_EQ(control->invocations.size(), 3u);
        EXPECT_EQ(control->invocations[0].id, 7);
        EXPECT_EQ(control->invocations[1].id, 39);
        EXPECT_EQ(control->invocations[1].arguments,
                  (std::vector<Argument>{{VT_BSTR, L"out.bmp"}, {VT_I2, L"3"}, kOmitted, kOmitted}));
        EXPECT_EQ(
            control->invocations[2].arguments,
            (std::vector<Argument>{{VT_BSTR, L"out.bmp"}, {VT_I2, L"3"}, {VT_R8, L"1.500000"}, {VT_R8, L"2.000000"}}));
    }
    {
        // From a stream, with a licence key.
        CMemFile state;
        state.Write("saved map", 9);
        // Writing left the position at 9, the end of the data. Without the rewind the control
        // would find nothing to load.
        state.SeekToBegin();
        CMapX map;
        BSTR key = SysAllocString(L"key-123");
        // FALSE says that the file is a plain stream and not a compound file. The key remains the
        // caller's and is freed right after the call.
        ASSERT_TRUE(map.Create(L"map", WS_CHILD, CRect(0, 0, 50, 50), &parent, 12, &state, FALSE, key));
        SysFreeString(key);
        EXPECT_EQ(kxtest::MapControlClass::lastState(), "saved map");
        EXPECT_EQ(kxtest::MapControlClass::lastLicence(), L"key-123");
        Recorder* control = kxtest::MapControlClass::lastControl();
        // Kept because the map no longer gives its handle once the window is destroyed.
        const HWND window = map.GetSafeHwnd();
        ASSERT_TRUE(map.DestroyWindow());
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(map.GetZoom(), -1.0);      // no control any more
        EXPECT_EQ(control->references(), 0); // every reference the site took was given back
    }
    {
        // From a structured storage, and new in a storage of the site's.
        CMemFile file;
        writeStorage(file, "stored map");
        file.SeekToBegin();
        CMapX stored;
        ASSERT_TRUE(stored.Create(L"map", WS_CHILD, CRect(0, 0, 50, 50), &parent, 14, &file, TRUE));
        EXPECT_EQ(kxtest::MapControlClass::lastState(), "stored map");
        // A control that loads its state must not be initialised as new as well.
        EXPECT_FALSE(kxtest::MapControlClass::initialisedNew());
        CMapX fresh;
        // TRUE without a file asks for storage but has nothing to load, so the control starts as
        // new. Both maps in this block live at once under one parent, hence the different ids 14
        // and 15.
        ASSERT_TRUE(fresh.Create(L"map", WS_CHILD, CRect(0, 0, 50, 50), &parent, 15, nullptr, TRUE));
        EXPECT_TRUE(kxtest::MapControlClass::initialisedNew());
    }
    {
        // An empty file holds no storage: the control is refused, and nothing is left behind.
        CMemFile empty;
        CMapX map;
        EXPECT_FALSE(map.Create(L"map", WS_CHILD, CRect(0, 0, 50, 50), &parent, 13, &empty, TRUE));
        EXPECT_EQ(map.GetSafeHwnd(), nullptr);
        // Besides the window, the site's hold on the control must be gone, or GetDispatch and the
        // members would still reach a control that was refused.
        EXPECT_EQ(map.GetControlUnknown(), nullptr);
        EXPECT_EQ(kxtest::MapControlClass::lastControl()->references(), 0);
    }
    {
        // A stored storage whose sector chain comes back on itself is refused before the system follows it.
        const kxtest::Bytes looping =
            kxtest::readFile(kxtest::sourcePath(L"fuzz\\findings\\document\\sector-chain-loops.kxd"));
        CMemFile file;
        file.Write(looping.data(), static_cast<UINT>(looping.size()));
        file.SeekToBegin();
        CMapX map;
        // A chain that loops has no end, so following it might not finish. The result wanted is an
        // ordinary FALSE, as for the empty file.
        EXPECT_FALSE(map.Create(L"map", WS_CHILD, CRect(0, 0, 50, 50), &parent, 16, &file, TRUE));
        EXPECT_EQ(map.GetSafeHwnd(), nullptr);
    }
}

} // namespace
