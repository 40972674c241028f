// The OLE server double: see ole_server.h.
#include "ole_server.h"
#include "support/com_objects.h"

#include <ole2.h>
#include <oleidl.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace oleserver;

constexpr wchar_t kStateStream[] = L"Double";
constexpr wchar_t kSourceName[] = L"C:\\sources\\drawing.dbl!part";
constexpr UINT kObjectCommand = 0x7000;

struct Forced
{
    HRESULT result = S_OK;
    int nth = 0;
    int count = 0;
    int calls = 0;
};

std::array<Forced, operationCount> forced;
std::wstring logText;
BOOL classChanged = FALSE;
DWORD miscStatus = 0;

void note(const std::wstring& line)
{
    logText += line;
    logText += L'\n';
}

/// The forced result of this call of `operation`, else S_OK.
HRESULT forcedResult(Operation operation)
{
    Forced& entry = forced[operation];
    ++entry.calls;
    if (entry.nth && entry.calls >= entry.nth && entry.calls < entry.nth + entry.count)
        return entry.result;
    return S_OK;
}

struct State
{
    int kind = embedded;
    COLORREF colour = RGB(0, 0, 0);
};

HRESULT writeState(IStorage* storage, const State& state)
{
    IStream* stream = nullptr;
    HRESULT result =
        storage->CreateStream(kStateStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(result))
        return result;
    result = stream->Write(&state, sizeof state, nullptr);
    stream->Release();
    if (SUCCEEDED(result))
        result = WriteClassStg(storage, kClassId);
    return result;
}

HRESULT readState(IStorage* storage, State& state)
{
    IStream* stream = nullptr;
    HRESULT result = storage->OpenStream(kStateStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(result))
        return result;
    ULONG read = 0;
    result = stream->Read(&state, sizeof state, &read);
    stream->Release();
    return SUCCEEDED(result) && read != sizeof state ? STG_E_READFAULT : result;
}

std::vector<class Object*> liveObjects;

class Object final : public kxtest::CountedObject<IOleObject, IPersistStorage, IViewObject2, IOleLink,
                                                  IOleInPlaceObject, IOleInPlaceActiveObject, IRunnableObject>
{
public:
    Object() { liveObjects.push_back(this); }
    ~Object() override
    {
        std::erase(liveObjects, this);
        if (m_window)
            DestroyWindow(m_window);
        for (IUnknown* held : std::initializer_list<IUnknown*>{m_storage, m_site, m_sink, m_viewSink, m_inPlaceSite,
                                                               m_frame, m_document})
            if (held)
                held->Release();
    }

    void touch() { m_dirty = m_running = TRUE; }

    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (id == IID_IUnknown || id == IID_IOleObject)
            *result = static_cast<IOleObject*>(this);
        else if (id == IID_IPersist || id == IID_IPersistStorage)
            *result = static_cast<IPersistStorage*>(this);
        else if (id == IID_IViewObject || id == IID_IViewObject2)
            *result = static_cast<IViewObject2*>(this);
        else if (id == IID_IOleLink && m_state.kind == link)
            *result = static_cast<IOleLink*>(this);
        else if (id == IID_IOleWindow || id == IID_IOleInPlaceObject)
            *result = static_cast<IOleInPlaceObject*>(this);
        else if (id == IID_IOleInPlaceActiveObject)
            *result = static_cast<IOleInPlaceActiveObject*>(this);
        else if (id == IID_IRunnableObject)
            *result = static_cast<IRunnableObject*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    // IOleObject.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override
    {
        hold(m_site, site);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = m_site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override
    {
        note(L"Close");
        m_running = FALSE;
        if (m_inPlace)
            InPlaceDeactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT place) override
    {
        note(L"DoVerb " + std::to_wstring(verb));
        if (const HRESULT result = forcedResult(doVerb); FAILED(result))
            return result;
        m_running = TRUE;
        if (m_state.kind == link && classChanged && !m_bound)
            return OLE_E_CLASSDIFF;
        if (verb == OLEIVERB_HIDE) {
            if (m_window)
                ShowWindow(m_window, SW_HIDE);
            return S_OK;
        }
        if (parent && place &&
            (verb == OLEIVERB_PRIMARY || verb == OLEIVERB_SHOW || verb == OLEIVERB_UIACTIVATE ||
             verb == OLEIVERB_INPLACEACTIVATE))
            return activateInPlace(parent, *place, verb != OLEIVERB_INPLACEACTIVATE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE Update() override
    {
        note(L"Update");
        if (const HRESULT result = forcedResult(update); FAILED(result))
            return result;
        return m_state.kind == link && classChanged && !m_bound ? OLE_E_CLASSDIFF : S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override
    {
        const HRESULT result = forcedResult(upToDate);
        return result != S_OK ? result : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = kClassId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override
    {
        return GetExtent(aspect, -1, nullptr, size);
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override
    {
        if (!sink || !connection)
            return E_INVALIDARG;
        hold(m_sink, sink);
        *connection = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override
    {
        if (connection != 1 || !m_sink)
            return OLE_E_NOCONNECTION;
        hold<IAdviseSink>(m_sink, nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        if (!status)
            return E_POINTER;
        *status = miscStatus;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return GetUserClassID(id); }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) override
    {
        hold(m_storage, storage);
        m_dirty = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override
    {
        const HRESULT result = readState(storage, m_state);
        if (SUCCEEDED(result))
            hold(m_storage, storage);
        return result;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override
    {
        note(L"Save " + std::to_wstring(sameAsLoad));
        if (const HRESULT result = forcedResult(save); FAILED(result))
            return result;
        return storage ? writeState(storage, m_state) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override
    {
        note(std::wstring(L"SaveCompleted ") + (storage ? L"1" : L"0"));
        if (const HRESULT result = forcedResult(saveComplete); FAILED(result))
            return result;
        if (storage)
            hold(m_storage, storage);
        m_dirty = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override
    {
        note(L"HandsOffStorage");
        if (const HRESULT result = forcedResult(handsOff); FAILED(result))
            return result;
        hold<IStorage>(m_storage, nullptr);
        return S_OK;
    }

    // IViewObject2.
    HRESULT STDMETHODCALLTYPE Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        note(L"Draw");
        if (!dc || !bounds)
            return E_INVALIDARG;
        const RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
        const HBRUSH brush = CreateSolidBrush(m_state.colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override
    {
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override
    {
        hold(m_viewSink, sink);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override
    {
        if (!sink)
            return S_OK;
        *sink = m_viewSink;
        if (m_viewSink)
            m_viewSink->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL size) override
    {
        if (!size)
            return E_POINTER;
        *size = SIZEL{2540, 2540};
        return S_OK;
    }

    // IOleLink.
    HRESULT STDMETHODCALLTYPE SetUpdateOptions(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUpdateOptions(DWORD* options) override
    {
        if (!options)
            return E_POINTER;
        *options = OLEUPDATE_ALWAYS;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSourceMoniker(IMoniker*, REFCLSID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSourceMoniker(IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSourceDisplayName(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSourceDisplayName(LPOLESTR* name) override
    {
        if (!name)
            return E_POINTER;
        const size_t bytes = sizeof kSourceName;
        *name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!*name)
            return E_OUTOFMEMORY;
        memcpy(*name, kSourceName, bytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindToSource(DWORD flags, IBindCtx*) override
    {
        note(L"BindToSource " + std::to_wstring(flags));
        if (const HRESULT result = forcedResult(oleserver::bind); FAILED(result))
            return result;
        if (classChanged && !(flags & OLELINKBIND_EVENIFCLASSDIFF))
            return OLE_E_CLASSDIFF;
        m_bound = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BindIfRunning() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBoundSource(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnbindSource() override
    {
        note(L"UnbindSource");
        m_bound = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Update(IBindCtx*) override { return Update(); }

    // IOleInPlaceObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override
    {
        note(L"InPlaceDeactivate");
        if (!m_inPlace)
            return S_OK;
        UIDeactivate();
        m_inPlace = FALSE;
        if (m_window)
            DestroyWindow(std::exchange(m_window, nullptr));
        if (IOleInPlaceSite* site = std::exchange(m_inPlaceSite, nullptr)) {
            site->OnInPlaceDeactivate();
            site->Release();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override
    {
        note(L"UIDeactivate");
        if (m_uiActive && m_inPlaceSite) {
            m_uiActive = FALSE;
            leaveContainer();
            m_inPlaceSite->OnUIDeactivate(FALSE);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT place, LPCRECT) override
    {
        note(L"SetObjectRects");
        if (m_window && place)
            MoveWindow(m_window, place->left, place->top, place->right - place->left, place->bottom - place->top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IRunnableObject: a loaded object runs once a verb or an edit needs it.
    HRESULT STDMETHODCALLTYPE GetRunningClass(CLSID* id) override { return GetUserClassID(id); }
    HRESULT STDMETHODCALLTYPE Run(IBindCtx*) override
    {
        m_running = TRUE;
        return S_OK;
    }
    BOOL STDMETHODCALLTYPE IsRunning() override { return m_running; }
    HRESULT STDMETHODCALLTYPE LockRunning(BOOL, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetContainedObject(BOOL) override { return S_OK; }

private:
    template <class Interface>
    static void hold(Interface*& slot, Interface* value)
    {
        if (value)
            value->AddRef();
        if (slot)
            slot->Release();
        slot = value;
    }

    HRESULT activateInPlace(HWND parent, const RECT& place, bool ui)
    {
        if (!m_inPlace) {
            IOleInPlaceSite* site = nullptr;
            if (!m_site || FAILED(m_site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site))))
                return S_OK; // not in place: the object opens in a window of its own
            if (site->CanInPlaceActivate() != S_OK) {
                site->Release();
                return S_OK;
            }
            m_inPlaceSite = site;
            site->OnInPlaceActivate();
            note(L"InPlaceActivate");
            m_inPlace = TRUE;
            m_window =
                CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent, nullptr, nullptr, nullptr);
        }
        if (ui && !m_uiActive) {
            m_uiActive = TRUE;
            note(L"UIActivate");
            m_inPlaceSite->OnUIActivate();
            enterContainer();
        }
        return S_OK;
    }

    /// What a server does as its interface appears: it takes the container's windows, puts its menu beside the
    /// frame's and asks for room for a toolbar; refused, it asks the container's tools away. Logged as
    /// "WindowContext <frame> <document> <MDI>", "InsertMenus <file> <container> <window>" and
    /// "BorderSpace granted" or "BorderSpace refused".
    void enterContainer()
    {
        RECT place{}, clip{};
        OLEINPLACEFRAMEINFO info{};
        info.cb = sizeof info;
        if (FAILED(m_inPlaceSite->GetWindowContext(&m_frame, &m_document, &place, &clip, &info)))
            return;
        note(L"WindowContext " + std::to_wstring(m_frame != nullptr) + L" " + std::to_wstring(m_document != nullptr) +
             L" " + std::to_wstring(info.fMDIApp));
        if (!m_frame)
            return;
        m_frame->SetActiveObject(this, L"Double");
        m_menu = CreateMenu();
        OLEMENUGROUPWIDTHS widths{};
        if (SUCCEEDED(m_frame->InsertMenus(m_menu, &widths))) {
            note(L"InsertMenus " + std::to_wstring(widths.width[0]) + L" " + std::to_wstring(widths.width[2]) + L" " +
                 std::to_wstring(widths.width[4]));
            const HMENU edit = CreatePopupMenu();
            AppendMenuW(edit, MF_STRING, kObjectCommand, L"Object command");
            InsertMenuW(m_menu, widths.width[0], MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(edit),
                        L"Object edit");
            widths.width[1] = 1;
            m_descriptor = OleCreateMenuDescriptor(m_menu, &widths);
            m_frame->SetMenu(m_menu, m_descriptor, m_window);
        }
        const BORDERWIDTHS toolbar{0, 24, 0, 0};
        const BORDERWIDTHS none{};
        if (SUCCEEDED(m_frame->RequestBorderSpace(&toolbar)) && SUCCEEDED(m_frame->SetBorderSpace(&toolbar))) {
            note(L"BorderSpace granted");
        } else {
            note(L"BorderSpace refused");
            m_frame->SetBorderSpace(&none);
        }
        m_frame->SetStatusText(L"Double active");
    }

    /// What a server does as its interface goes: it takes its menu back and lets go of the container's windows.
    void leaveContainer()
    {
        if (m_frame) {
            m_frame->SetMenu(nullptr, nullptr, nullptr);
            if (m_menu) {
                m_frame->RemoveMenus(m_menu);
                DestroyMenu(std::exchange(m_menu, nullptr));
            }
            m_frame->SetActiveObject(nullptr, nullptr);
        }
        if (m_descriptor)
            OleDestroyMenuDescriptor(std::exchange(m_descriptor, nullptr));
        if (m_frame)
            std::exchange(m_frame, nullptr)->Release();
        if (m_document)
            std::exchange(m_document, nullptr)->Release();
    }

    State m_state;
    BOOL m_dirty = FALSE;
    BOOL m_running = FALSE;
    BOOL m_bound = FALSE;
    BOOL m_inPlace = FALSE;
    BOOL m_uiActive = FALSE;
    HWND m_window = nullptr;
    IStorage* m_storage = nullptr;
    IOleClientSite* m_site = nullptr;
    IAdviseSink* m_sink = nullptr;
    IAdviseSink* m_viewSink = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleInPlaceFrame* m_frame = nullptr;
    IOleInPlaceUIWindow* m_document = nullptr;
    HMENU m_menu = nullptr;
    HOLEMENU m_descriptor = nullptr;
};

kxtest::StaticFactory<Object> factory;
DWORD registration = 0;

} // namespace

extern "C" {

__declspec(dllexport) HRESULT Register()
{
    return CoRegisterClassObject(kClassId, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration);
}

__declspec(dllexport) void Revoke()
{
    if (registration)
        CoRevokeClassObject(std::exchange(registration, 0));
    forced = {};
    logText.clear();
    classChanged = FALSE;
    miscStatus = 0;
}

__declspec(dllexport) HRESULT WriteObject(IStorage* storage, Kind kind, COLORREF colour)
{
    return storage ? writeState(storage, State{kind, colour}) : E_INVALIDARG;
}

__declspec(dllexport) void Force(Operation operation, HRESULT result, int nth, int count)
{
    forced[operation] = Forced{result, nth, count, 0};
}

__declspec(dllexport) void SetClassChanged(BOOL changed)
{
    classChanged = changed;
}

__declspec(dllexport) void SetMiscStatus(DWORD status)
{
    miscStatus = status;
}

__declspec(dllexport) void Touch()
{
    for (Object* object : liveObjects)
        object->touch();
}

__declspec(dllexport) int Log(wchar_t* buffer, int capacity)
{
    const int length = static_cast<int>(std::min<size_t>(logText.size(), capacity > 0 ? capacity - 1 : 0));
    if (capacity > 0) {
        logText.copy(buffer, length);
        buffer[length] = L'\0';
    }
    return length;
}

__declspec(dllexport) void ClearLog()
{
    logText.clear();
}

} // extern "C"
