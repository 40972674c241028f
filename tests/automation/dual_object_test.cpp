// Dual objects driven through the type library of their module, their event, and the document they hold open.
#include <kxlib/kxdualobj.h>

#include "automation/com_fixture.h"
#include "automation/sketch_fixture.h"
#include "support/assertions.h"

using namespace KXLib300;
using afx::ComPtr;
using comtest::call;
using comtest::SketchServer;

namespace {

// Drives sketch objects by name through IDispatch and through their own interfaces, and checks
// that events, object identity and document lifetime agree with that. The sketch tests get their
// objects from a SketchServer and hold them in smart pointers, whose release order decides when
// the document closes. Small local classes stand in for objects without type information, for
// foreign objects and for an event sink.
VARIANT number(long value)
{
    VARIANT variant;
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

TEST(DualObject, LateBoundCallsGoThroughTheTypeLibrary)
{
    const SketchServer server;
    const ComPtr<ISketch> sketch = server.create();
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(sketch.As(&dispatch), S_OK);

    HRESULT status = E_FAIL;
    // The lower-case name still finds Add, since type library names are matched without regard to
    // case; 3 and 4 come back as 7.
    VARIANT sum = call(dispatch.Get(), L"add", DISPATCH_METHOD, {number(3), number(4)}, status);
    ASSERT_EQ(status, S_OK);
    EXPECT_EQ(sum.vt, VT_I4);
    EXPECT_EQ(sum.lVal, 7);

    const afx::UniqueBstr page(SysAllocString(L"page one"));
    VARIANT text;
    text.vt = VT_BSTR;
    // The variant only borrows the string, which page frees, so text must not be cleared. The name
    // read back below is the caller's own copy and is cleared.
    text.bstrVal = page.get();
    call(dispatch.Get(), L"Name", DISPATCH_PROPERTYPUT, {text}, status);
    ASSERT_EQ(status, S_OK);
    VARIANT name = call(dispatch.Get(), L"Name", DISPATCH_PROPERTYGET, {}, status);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(name.bstrVal, L"page one");
    VariantClear(&name);

    // The type library has no such name, so the call fails while the name is looked up and nothing
    // is invoked.
    call(dispatch.Get(), L"Erase", DISPATCH_METHOD, {}, status);
    EXPECT_EQ(status, DISP_E_UNKNOWNNAME);
    // The type library's own checks reach the caller unchanged.
    call(dispatch.Get(), L"Add", DISPATCH_METHOD, {number(3)}, status);
    EXPECT_EQ(status, DISP_E_BADPARAMCOUNT);

    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    afx::UniqueBstr interfaceName;
    // MEMBERID_NIL asks for the documentation of the interface itself instead of one of its
    // members.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, interfaceName.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(interfaceName.get(), L"ISketch");
}

TEST(DualObject, EveryInterfaceLeadsBackToItsObject)
{
    const SketchServer server;
    const ComPtr<ISketch> sketch = server.create();
    ComPtr<ISketchItems> items;
    ASSERT_EQ(sketch->get_Items(&items), S_OK);
    ComPtr<IEnumVARIANT> enumerator;
    ASSERT_EQ(items.As(&enumerator), S_OK);

    KXDualObject* collection = KXDualObject::FromInterface(items.Get());
    ASSERT_NE(collection, nullptr);
    // The collection's items interface and its enumerator are two faces of one object, so both
    // lead to the same pointer.
    EXPECT_EQ(KXDualObject::FromInterface(enumerator.Get()), collection);
    EXPECT_NE(KXDualObject::FromInterface(sketch.Get()), collection);
    EXPECT_EQ(KXDualObject::FromInterface(nullptr), nullptr);
    comtest::Sink foreign;
    EXPECT_EQ(KXDualObject::FromInterface(&foreign), nullptr);
    // A foreign object is only asked for the private interface, and the failed query leaves no
    // reference behind.
    EXPECT_EQ(foreign.references, 1u);
}

/// A dual object of a module that gives no type information for it.
class Undescribed : public KXDualObject
{
public:
    // The pointer is kept and not copied, so the IID must outlive the object; a null means that
    // there is no dual interface.
    explicit Undescribed(const IID* dual) : m_dual(dual) {}
    const IID* getDualIID() override { return m_dual; }
    KXCOMObject* getDocumentProxy() override { return nullptr; }
    using KXDualObject::getIDsOfNames;
    using KXDualObject::getTypeInfo;
    using KXDualObject::invoke;

private:
    const IID* m_dual;
};

TEST(DualObject, WithoutTypeInformationTheHelpersFail)
{
    kxtest::host();
    // The test host names no type library, and no object may name no dual interface.
    for (const IID* dual : {static_cast<const IID*>(nullptr), &IID_ISketch}) {
        Undescribed object(dual);
        auto* names = const_cast<LPOLESTR>(L"Add");
        DISPID id = 0;
        // Both cases give the same failure: one object names no interface to look up, and the
        // other names one for which the host has no type library.
        EXPECT_EQ(object.getIDsOfNames(IID_NULL, &names, 1, 0, &id), E_FAIL);
        DISPPARAMS none{};
        EXPECT_EQ(object.invoke(nullptr, 2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_FAIL);
        // Set to a non-null address that is never followed, so that the null checked below must
        // come from the call.
        ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&object);
        EXPECT_EQ(object.getTypeInfo(0, 0, &info), TYPE_E_ELEMENTNOTFOUND);
        EXPECT_EQ(info, nullptr);
    }
}

/// Answers the library's private interface, and hands out an object that is no dual object.
class Impostor : public IKXDualObject
{
public:
    explicit Impostor(KXDualObject* claimed) : m_claimed(claimed) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IKXDualObject) ? this : nullptr;
        // The comma makes AddRef run before S_OK becomes the result, so a successful query always
        // carries its reference.
        return *out ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    KXDualObject* STDMETHODCALLTYPE GetDualObject() override { return m_claimed; }

    ULONG references = 1;

private:
    // Handed out without a check and without a reference; finding out what it really is falls to
    // FromInterface.
    KXDualObject* m_claimed;
};

TEST(DualObject, BadRequestsAndImpostorsAreReported)
{
    kxtest::host();
    const kxtest::AssertionLog log;
    Undescribed object(&IID_ISketch);
    ITypeInfo* info = nullptr;
    // An object describes only one interface, so 0 is the only valid index; 1 is logged and
    // refused.
    EXPECT_EQ(object.getTypeInfo(1, 0, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(object.getTypeInfo(0, 0, nullptr), E_POINTER);

    comtest::Part notDual;
    // The cast makes a plain Part pass for a dual object. FromInterface must look at the object's
    // runtime class to notice, which gives the logged IsKindOf message.
    Impostor impostor(reinterpret_cast<KXDualObject*>(static_cast<KXCOMObject*>(&notDual)));
    EXPECT_EQ(KXDualObject::FromInterface(&impostor), nullptr);
    // The query for the private interface succeeded and added a reference, which must be returned
    // even though the answer is rejected.
    EXPECT_EQ(impostor.references, 1u);
    EXPECT_THAT(log.failures(), testing::ElementsAre("itinfo == 0", "pptinfo != 0", testing::HasSubstr("IsKindOf")));
}

/// The event sink of a sketch.
class EventSink : public ISketchEvents
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISketchEvents) ? this : nullptr;
        return *out ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP Changed(LONG what) override
    {
        heard.push_back(what);
        return S_OK;
    }

    ULONG references = 1;
    std::vector<long> heard;
};

TEST(DualObject, AnEventSinkHearsTheSketch)
{
    const SketchServer server;
    const ComPtr<ISketch> sketch = server.create();
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(sketch.As(&container), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_ISketchEvents, &point), S_OK);
    EventSink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // The sink is connected only for this call. The 8 sent after Unadvise must not reach it, so it
    // ends with just 7.
    EXPECT_EQ(sketch->Touch(7), S_OK);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sketch->Touch(8), S_OK);
    EXPECT_EQ(sink.heard, std::vector<long>{7});
    EXPECT_EQ(sink.references, 1u);
}

TEST(DualObject, TheLastReleaseClosesTheDocument)
{
    const SketchServer server;
    ComPtr<ISketch> sketch = server.create();
    // Creating the sketch opened one document, and the counts below follow that document.
    ASSERT_EQ(server.openDocuments(), 1);
    ComPtr<ISketchItems> items;
    ASSERT_EQ(sketch->get_Items(&items), S_OK);
    ComPtr<IEnumVARIANT> enumerator;
    ASSERT_EQ(items.As(&enumerator), S_OK);
    ComPtr<ISketchItem> item;
    // Items are numbered from one, so this is the second, whose value is 2.
    ASSERT_EQ(items->Item(2, &item), S_OK);

    // Every part holds the sketch, and so its document, until the last of them goes.
    sketch.Reset();
    items.Reset();
    EXPECT_EQ(server.openDocuments(), 1);
    // The enumerator was the collection's last reference; from here on the item alone keeps the
    // document open.
    enumerator.Reset();
    EXPECT_EQ(server.openDocuments(), 1);
    LONG value = 0;
    // The item must still work with every other pointer gone, not merely exist.
    EXPECT_EQ(item->get_Value(&value), S_OK);
    EXPECT_EQ(value, 2);
    item.Reset();
    EXPECT_EQ(server.openDocuments(), 0);
}

} // namespace
