/*
 * Hosts one ActiveX control as the window of a CWnd. CreateControl makes a site, which creates the
 * object, gives it its client site, loads or resets its state and activates it in place; the
 * control's own window is then attached to the CWnd. Later method and property calls go through
 * the site's dispatch driver. If a step fails once the site exists, the site is destroyed, and its
 * destructor copes with whichever steps were completed.
 */
#include "ole/control_site.h"

#include <kxframe/compound_file.h>
#include <kxframe/file.h>
#include <kxframe/scoped.h>

using Microsoft::WRL::ComPtr;

namespace {

/// The rest of `file`, from its position, in a new movable memory block; null when it cannot be read.
HGLOBAL readRest(CFile& file)
{
    try {
        const ULONGLONG size = file.GetLength() - file.GetPosition();
        // The subtraction is unsigned, so a position beyond the end is refused here too: length 10
        // and position 12 wrap to a huge value. The limit also keeps the cast to UINT below from
        // losing bits.
        if (size > 0x7FFFFFFF)
            return nullptr;
        // A movable block of zero bytes cannot be locked, so an empty remainder still gets one
        // byte.
        afx::UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size ? size : 1)));
        if (!block)
            return nullptr;
        void* data = GlobalLock(block.get());
        const UINT read = file.Read(data, static_cast<UINT>(size));
        GlobalUnlock(block.get());
        // A short read counts as failure, and the block is then freed by its owner.
        return read == size ? block.release() : nullptr;
    } catch (CException* thrown) {
        thrown->Delete();
        return nullptr;
    }
}

} // namespace

// The order matters, because the control may call back into the site while it deactivates and
// closes, and its references to the site are not counted. The client site is therefore taken away
// only after Close, yet before this object is gone. The storage is let go last, since the control
// may use it until it is released. Each step tolerates a control that was never fully created.
COleControlSite::~COleControlSite()
{
    m_dispDriver.ReleaseDispatch();
    if (m_inPlace)
        m_inPlace->InPlaceDeactivate();
    m_inPlace.Reset();
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
    }
    m_object.Reset();
    m_storage.Reset();
}

HRESULT COleControlSite::instantiate(REFCLSID clsid, BSTR licenceKey)
{
    // A licence key can be passed only through IClassFactory2, so this path asks for the class
    // factory instead of using CoCreateInstance.
    if (licenceKey) {
        ComPtr<IClassFactory2> factory;
        HRESULT status =
            CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_PPV_ARGS(&factory));
        if (FAILED(status))
            return status;
        return factory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, licenceKey,
                                          reinterpret_cast<void**>(m_object.ReleaseAndGetAddressOf()));
    }
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&m_object));
}

HRESULT COleControlSite::initialise(CFile* persist, BOOL storage)
{
    afx::UniqueGlobal state(persist ? readRest(*persist) : nullptr);
    // Tells a failed read from a new control: without persist a null state is normal.
    if (persist && !state)
        return E_FAIL;
    if (storage) {
        ComPtr<IPersistStorage> persistStorage;
        HRESULT status = m_object.As(&persistStorage);
        if (FAILED(status))
            return status;
        ComPtr<ILockBytes> bytes;
        // A new control passes a null handle, and the call then allocates a block of its own. TRUE
        // makes the bytes free the block, so state gives it up only after success; earlier it
        // would leak on failure, and never doing so would free it twice.
        status = CreateILockBytesOnHGlobal(state.get(), TRUE, &bytes);
        if (FAILED(status))
            return status;
        state.release(); // the bytes own it now
        constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        if (persist) {
            // Only contents that came from the file are checked, and a failure keeps them from
            // being opened as a storage.
            status = afx::CheckCompoundFile(bytes.Get());
            if (FAILED(status))
                return status;
        }
        status = persist ? StgOpenStorageOnILockBytes(bytes.Get(), nullptr, kMode, nullptr, 0, &m_storage)
                         : StgCreateDocfileOnILockBytes(bytes.Get(), kMode | STGM_CREATE, 0, &m_storage);
        if (FAILED(status))
            return status;
        // The storage stays in m_storage because the control may go on using it after this call
        // returns.
        return persist ? persistStorage->Load(m_storage.Get()) : persistStorage->InitNew(m_storage.Get());
    }
    ComPtr<IPersistStreamInit> persistStream;
    HRESULT status = m_object.As(&persistStream);
    // Saved state with no interface to load it is an error.
    if (FAILED(status))
        return persist ? status : S_OK; // a control without a stream of its own starts as it is
    if (!persist)
        return persistStream->InitNew();
    ComPtr<IStream> stream;
    status = CreateStreamOnHGlobal(state.get(), TRUE, &stream);
    if (FAILED(status))
        return status;
    state.release();
    return persistStream->Load(stream.Get());
}

HWND COleControlSite::create(REFCLSID clsid, const RECT& rect, CFile* persist, BOOL storage, BSTR licenceKey)
{
    // Set before activation, because GetWindowContext hands this rectangle to the control during
    // DoVerb.
    m_rect = rect;
    if (FAILED(instantiate(clsid, licenceKey)) || !m_object)
        return nullptr;
    // The client site comes first, so that the control can already reach its container while it
    // loads its state.
    if (FAILED(m_object->SetClientSite(this)) || FAILED(initialise(persist, storage)))
        return nullptr;
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_parent, &m_rect)))
        return nullptr;
    HWND window = nullptr;
    if (FAILED(m_object.As(&m_inPlace)) || FAILED(m_inPlace->GetWindow(&window)) || !window)
        return nullptr; // a control without a window of its own cannot stand in for one
    ComPtr<IDispatch> dispatch;
    // A control without IDispatch is still accepted; the driver then holds null and its calls do
    // nothing. Detach passes the reference on to the driver.
    if (SUCCEEDED(m_object.As(&dispatch)))
        m_dispDriver.AttachDispatch(dispatch.Detach());
    return window;
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The site has several COM bases, so each cast picks the one whose method table fits the IID,
    // and IUnknown always gives the same pointer. No AddRef is needed because the site's counts
    // are constants.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleControlSite)
        *out = static_cast<IOleControlSite*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::GetWindow(HWND* out)
{
    if (!out)
        return E_POINTER;
    *out = m_parent;
    return S_OK;
}

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                               RECT* clip, OLEINPLACEFRAMEINFO* info)
{
    if (!frame || !document || !position || !clip)
        return E_POINTER;
    *frame = nullptr; // no menus or tool bars to negotiate
    *document = nullptr;
    *position = m_rect;
    // The clip is the parent's whole client area, in the same coordinates as the position.
    GetClientRect(m_parent, clip);
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::OnPosRectChange(const RECT* rect)
{
    if (!rect)
        return E_POINTER;
    m_rect = *rect;
    // The control gets whatever rectangle it asks for. Before m_inPlace is set the rectangle is
    // only remembered.
    return m_inPlace ? m_inPlace->SetObjectRects(&m_rect, &m_rect) : S_OK;
}

STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

BOOL CWnd::CreateControl(REFCLSID clsid, const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id, CFile* persist, BOOL storage, BSTR licenceKey)
{
    // Refuses a window that already exists or already hosts a control, and a parent without a
    // window.
    if (m_hWnd || m_pCtrlSite || !parent || !parent->m_hWnd)
        return FALSE;
    m_pCtrlSite = new COleControlSite(parent->m_hWnd);
    const HWND window = m_pCtrlSite->create(clsid, rect, persist, storage, licenceKey);
    if (!window || !Attach(window)) {
        destroyControlSite();
        return FALSE;
    }
    // The control creates its window itself, so the id, the text and the visibility are applied
    // afterwards. Of style, only WS_VISIBLE is used.
    SetWindowLongPtrW(window, GWLP_ID, static_cast<LONG_PTR>(id));
    if (windowName)
        ::SetWindowTextW(window, windowName);
    ::ShowWindow(window, style & WS_VISIBLE ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

void CWnd::destroyControlSite()
{
    // The member is cleared before the destructor runs, so code called while the control closes
    // finds no site. Calling this without a site does nothing.
    delete std::exchange(m_pCtrlSite, nullptr);
}

IUnknown* CWnd::GetControlUnknown() const
{
    // The pointer is borrowed: a caller that keeps it must add its own reference.
    return m_pCtrlSite ? m_pCtrlSite->control() : nullptr;
}

void CWnd::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* parameters, ...)
{
    if (!m_pCtrlSite)
        return;
    va_list arguments;
    va_start(arguments, parameters);
    // Ends the argument list even when the call throws.
    struct End
    {
        va_list& list;
        ~End() { va_end(list); }
    } end{arguments};
    m_pCtrlSite->m_dispDriver.InvokeHelperV(id, flags, resultType, result, parameters, arguments);
}

void CWnd::GetProperty(DISPID id, VARTYPE type, void* value) const
{
    // Without a site, value is left as it was.
    if (m_pCtrlSite)
        m_pCtrlSite->m_dispDriver.GetProperty(id, type, value);
}
