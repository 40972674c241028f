// The sketch server: a page (the document's automation object, with an event), its items as a collection, and the
// entry points of an in-process server. Clients reach everything through the sketch's type library.
#include "sketch_server.h"

#include <kxlib/kxdoc.h>
#include <kxlib/kxdualobj.h>
#include <kxlib/kxmodule.h>

#include "sketch.h"
#include "sketch_i.c" // NOLINT(bugprone-suspicious-include): the interface compiler writes the ids as C

using namespace KXLib300;

namespace {

int openDocuments = 0;

/// The document that a sketch holds open while clients hold any of its objects.
class SketchDocument : public KXDoc
{
public:
    SketchDocument() { ++openDocuments; }
    ~SketchDocument() override { --openDocuments; }
};

class SketchModule : public KXModule
{
public:
    KXString getProductName() const override { return L"sketch server"; }
    const GUID& getTypeLibID() const override { return LIBID_KxSketchLib; }

    BOOL InitInstance() override
    {
        InitKXLIB();
        return KXModule::InitInstance();
    }
};

SketchModule theModule;

/// One value of the page.
class SketchItem : public KXDualWrapperObject
{
public:
    SketchItem(KXCOMObject* page, long value) : KXDualWrapperObject(page), m_value(value) {}

    const IID* getDualIID() override { return &IID_ISketchItem; }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Item, ISketchItem)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Value(LONG* value) override;
    END_INTERFACE_PART(Item)
    // clang-format on
    DECLARE_INTERFACE_MAP()

private:
    long m_value;
};

BEGIN_INTERFACE_MAP(SketchItem, KXDualWrapperObject)
    INTERFACE_PART(SketchItem, IID_ISketchItem, Item)
    INTERFACE_PART(SketchItem, IID_IDispatch, Item)
END_INTERFACE_MAP()
KX_IMPLEMENT_DUAL_DISPATCH(SketchItem, Item)

STDMETHODIMP SketchItem::XItem::get_Value(LONG* value)
{
    METHOD_PROLOGUE(SketchItem, Item)
    if (!value)
        return E_POINTER;
    *value = pThis->m_value;
    return S_OK;
}

/// The page's items: the values 1, 2 and 3.
class SketchItems : public KXCollection
{
public:
    explicit SketchItems(KXCOMObject* page) : KXCollection(page) {}

    const IID* getDualIID() override { return &IID_ISketchItems; }
    KXCollection* cloneCollection() override { return new SketchItems(getDocumentProxy()); }
    int getCount() override { return kCount; }
    IDispatch* getItem(int index) override
    {
        if (index < 1 || index > kCount)
            return nullptr;
        return (new SketchItem(getDocumentProxy(), index))->getIDispatch(TRUE);
    }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Items, ISketchItems)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Count(LONG* count) override;
        STDMETHODIMP Item(LONG index, ISketchItem** item) override;
        STDMETHODIMP get__NewEnum(IUnknown** enumerator) override; // NOLINT(bugprone-reserved-identifier)
    END_INTERFACE_PART(Items)
    // clang-format on
    DECLARE_INTERFACE_MAP()

private:
    static constexpr int kCount = 3;
};

BEGIN_INTERFACE_MAP(SketchItems, KXCollection)
    INTERFACE_PART(SketchItems, IID_ISketchItems, Items)
    INTERFACE_PART(SketchItems, IID_IDispatch, Items)
END_INTERFACE_MAP()
KX_IMPLEMENT_DUAL_DISPATCH(SketchItems, Items)

STDMETHODIMP SketchItems::XItems::get_Count(LONG* count)
{
    METHOD_PROLOGUE(SketchItems, Items)
    if (!count)
        return E_POINTER;
    *count = pThis->getCount();
    return S_OK;
}

STDMETHODIMP SketchItems::XItems::Item(LONG index, ISketchItem** item)
{
    METHOD_PROLOGUE(SketchItems, Items)
    if (!item)
        return E_POINTER;
    *item = static_cast<ISketchItem*>(pThis->getItem(index));
    return *item ? S_OK : E_INVALIDARG;
}

STDMETHODIMP SketchItems::XItems::get__NewEnum(IUnknown** enumerator)
{
    METHOD_PROLOGUE(SketchItems, Items)
    if (!enumerator)
        return E_POINTER;
    *enumerator = pThis->getInterface(IID_IEnumVARIANT, TRUE);
    return *enumerator ? S_OK : E_NOINTERFACE;
}

/// The page: the automation object of its document, which it holds open until its own final release.
class Sketch : public KXDualObject
{
public:
    Sketch() : m_document(new SketchDocument)
    {
        m_document->addRef();
        m_xEvents.setParent(this);
        enableConnections();
    }
    ~Sketch() override { m_document->release(); }

    const IID* getDualIID() override { return &IID_ISketch; }
    KXCOMObject* getDocumentProxy() override { return nullptr; }
    BOOL isAutoDelete() override { return TRUE; }

protected:
    // clang-format off
    BEGIN_INTERFACE_PART(Sketch, ISketch)
        KX_DECLARE_DUAL_DISPATCH()
        STDMETHODIMP get_Name(BSTR* name) override;
        STDMETHODIMP put_Name(BSTR name) override;
        STDMETHODIMP Add(LONG first, LONG second, LONG* sum) override;
        STDMETHODIMP get_Items(ISketchItems** items) override;
        STDMETHODIMP Touch(LONG what) override;
    END_INTERFACE_PART(Sketch)
    // clang-format on

    BEGIN_CONNECTION_PART(Sketch, Events)
        CONNECTION_IID(IID_ISketchEvents)
    END_CONNECTION_PART(Events)

    DECLARE_INTERFACE_MAP()
    DECLARE_CONNECTION_MAP()

private:
    SketchDocument* m_document;
    CString m_name;
};

BEGIN_INTERFACE_MAP(Sketch, KXDualObject)
    INTERFACE_PART(Sketch, IID_ISketch, Sketch)
    INTERFACE_PART(Sketch, IID_IDispatch, Sketch)
    INTERFACE_PART(Sketch, IID_IConnectionPointContainer, ConnPtContainer)
END_INTERFACE_MAP()

BEGIN_CONNECTION_MAP(Sketch, KXDualObject)
    CONNECTION_PART(Sketch, IID_ISketchEvents, Events)
END_CONNECTION_MAP()

KX_IMPLEMENT_DUAL_DISPATCH(Sketch, Sketch)

STDMETHODIMP Sketch::XSketch::get_Name(BSTR* name)
{
    METHOD_PROLOGUE(Sketch, Sketch)
    if (!name)
        return E_POINTER;
    *name = SysAllocString(pThis->m_name);
    return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP Sketch::XSketch::put_Name(BSTR name)
{
    METHOD_PROLOGUE(Sketch, Sketch)
    pThis->m_name = name ? name : L"";
    return S_OK;
}

STDMETHODIMP Sketch::XSketch::Add(LONG first, LONG second, LONG* sum)
{
    if (!sum)
        return E_POINTER;
    *sum = first + second;
    return S_OK;
}

STDMETHODIMP Sketch::XSketch::get_Items(ISketchItems** items)
{
    METHOD_PROLOGUE(Sketch, Sketch)
    if (!items)
        return E_POINTER;
    auto* collection = new SketchItems(pThis);
    return collection->externalQueryInterface(IID_ISketchItems, reinterpret_cast<void**>(items));
}

STDMETHODIMP Sketch::XSketch::Touch(LONG what)
{
    METHOD_PROLOGUE(Sketch, Sketch)
    for (POSITION position = pThis->m_xEvents.GetStartPosition(); position;)
        static_cast<ISketchEvents*>(pThis->m_xEvents.GetNextConnection(position))->Changed(what);
    return S_OK;
}

/// Makes sketches for COM. It lives as long as the DLL.
class SketchFactory : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        auto* sketch = new (std::nothrow) Sketch;
        if (!sketch)
            return E_OUTOFMEMORY;
        const HRESULT result = sketch->externalQueryInterface(iid, out);
        if (FAILED(result))
            delete sketch;
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

SketchFactory theFactory;

} // namespace

extern "C" HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(classId, CLSID_Sketch))
        return CLASS_E_CLASSNOTAVAILABLE;
    return theFactory.QueryInterface(iid, out);
}

/// The sketches' documents and the library stay loaded until the process ends.
extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

extern "C" int sketchOpenDocuments()
{
    return openDocuments;
}
