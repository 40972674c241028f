#include "mapx_recorder.h"

#include <string>

namespace kxtest {

Recorder::Recorder() = default;
Recorder::~Recorder() = default;

STDMETHODIMP Recorder::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch)
        *out = static_cast<IDispatch*>(this);
    else if (!(*out = interfaceFor(iid)))
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) Recorder::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

// Never deletes itself: the test owns it and reads its counts afterwards.
STDMETHODIMP_(ULONG) Recorder::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&m_references));
}

STDMETHODIMP Recorder::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

STDMETHODIMP Recorder::GetTypeInfo(UINT, LCID, ITypeInfo** out)
{
    *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP Recorder::GetIDsOfNames(REFIID, LPOLESTR* asked, UINT count, LCID, DISPID* ids)
{
    HRESULT status = S_OK;
    for (UINT i = 0; i < count; ++i) {
        namesAsked.emplace_back(asked[i]);
        const auto found = names.find(asked[i]);
        ids[i] = found == names.end() ? DISPID_UNKNOWN : found->second;
        if (found == names.end())
            status = DISP_E_UNKNOWNNAME;
    }
    return status;
}

std::wstring render(const VARIANT& value)
{
    if (value.vt & VT_BYREF)
        return L"reference";
    switch (value.vt) {
    case VT_I2:
        return std::to_wstring(value.iVal);
    case VT_I4:
        return std::to_wstring(value.lVal);
    case VT_R4:
        return std::to_wstring(value.fltVal);
    case VT_R8:
        return std::to_wstring(value.dblVal);
    case VT_BOOL:
        return value.boolVal == VARIANT_TRUE ? L"true" : value.boolVal ? L"other" : L"false";
    case VT_BSTR:
        return value.bstrVal ? value.bstrVal : L"(null)";
    case VT_DISPATCH:
        return value.pdispVal ? L"object" : L"null";
    case VT_CY:
        return std::to_wstring(value.cyVal.int64);
    case VT_ERROR: {
        wchar_t text[16];
        swprintf(text, 16, L"%08lX", static_cast<unsigned long>(value.scode));
        return text;
    }
    }
    return L"?";
}

STDMETHODIMP Recorder::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                              EXCEPINFO* exception, UINT*)
{
    Invocation call{id, flags, {}, {}};
    for (UINT i = parameters->cArgs; i-- > 0;)
        call.arguments.push_back({parameters->rgvarg[i].vt, render(parameters->rgvarg[i])});
    call.named.assign(parameters->rgdispidNamedArgs, parameters->rgdispidNamedArgs + parameters->cNamedArgs);
    invocations.push_back(call);
    if (failure == DISP_E_EXCEPTION && exception) {
        *exception = EXCEPINFO{};
        exception->wCode = 1001;
        exception->bstrSource = SysAllocString(L"map");
        exception->bstrDescription = SysAllocString(description.c_str());
    }
    if (FAILED(failure))
        return failure;
    if (result)
        VariantCopy(result, &answer);
    return S_OK;
}

namespace {

/// The map control's stand-in: a recorder with a child window of its own while it is active in place. It keeps its
/// state in a stream, or in the stream "Contents" of a storage.
class MapControl final : public Recorder,
                         public IOleObject,
                         public IOleInPlaceObject,
                         public IPersistStreamInit,
                         public IPersistStorage
{
public:
    ~MapControl() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return Recorder::QueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return Recorder::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Recorder::Release(); }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        if (m_site)
            m_site->Release();
        m_site = site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** out) override
    {
        *out = m_site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override
    {
        if (m_window)
            DestroyWindow(std::exchange(m_window, nullptr));
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND parent, LPCRECT rect) override
    {
        if (verb != OLEIVERB_INPLACEACTIVATE || !parent || !rect)
            return E_NOTIMPL;
        m_window =
            CreateWindowExW(0, L"STATIC", L"map", WS_CHILD | WS_BORDER, rect->left, rect->top, rect->right - rect->left,
                            rect->bottom - rect->top, parent, nullptr, nullptr, nullptr);
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = OLEMISC_SETCLIENTSITEFIRST;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* out) override
    {
        *out = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override
    {
        deactivated = true;
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(IStream* stream) override
    {
        char buffer[256];
        ULONG read = 0;
        stream->Read(buffer, sizeof buffer, &read);
        state.assign(buffer, read);
        return S_OK;
    }
    STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override
    {
        initialisedNew = true;
        return S_OK;
    }

    // IPersistStorage
    STDMETHODIMP InitNew(IStorage* storage) override
    {
        initialisedNew = storage != nullptr;
        return storage ? S_OK : E_POINTER;
    }
    STDMETHODIMP Load(IStorage* storage) override
    {
        IStream* stream = nullptr;
        const HRESULT status = storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(status))
            return status;
        Load(stream);
        stream->Release();
        return S_OK;
    }
    STDMETHODIMP Save(IStorage*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

    std::string state;
    bool initialisedNew = false;
    bool deactivated = false;

private:
    void* interfaceFor(REFIID iid) override
    {
        if (iid == IID_IOleObject)
            return static_cast<IOleObject*>(this);
        if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
            return static_cast<IOleInPlaceObject*>(this);
        if (iid == IID_IPersistStreamInit)
            return static_cast<IPersistStreamInit*>(this);
        if (iid == IID_IPersistStorage)
            return static_cast<IPersistStorage*>(this);
        return nullptr;
    }

    IOleClientSite* m_site = nullptr;
    HWND m_window = nullptr;
};

MapControl* latest = nullptr;
std::wstring licence;

class Factory final : public IClassFactory2
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory || iid == IID_IClassFactory2) {
            *out = static_cast<IClassFactory2*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** out) override { return make(iid, out); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    STDMETHODIMP GetLicInfo(LICINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP RequestLicKey(DWORD, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateInstanceLic(IUnknown*, IUnknown*, REFIID iid, BSTR key, void** out) override
    {
        licence = key ? key : L"";
        return make(iid, out);
    }

private:
    // The controls are kept for the test to inspect: one a test, freed with the process.
    static HRESULT make(REFIID iid, void** out)
    {
        latest = new MapControl;
        const HRESULT status = latest->QueryInterface(iid, out);
        latest->Release();
        return status;
    }
};

Factory factory;

} // namespace

MapControlClass::MapControlClass(REFCLSID clsid)
{
    latest = nullptr;
    licence.clear();
    CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

MapControlClass::~MapControlClass()
{
    CoRevokeClassObject(m_cookie);
}

Recorder* MapControlClass::lastControl()
{
    return latest;
}

std::wstring MapControlClass::lastLicence()
{
    return licence;
}

std::string MapControlClass::lastState()
{
    return latest ? latest->state : std::string();
}

bool MapControlClass::initialisedNew()
{
    return latest && latest->initialisedNew;
}

} // namespace kxtest
