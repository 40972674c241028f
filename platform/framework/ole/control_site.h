// The site of an ActiveX control hosted in a CWnd: enough of a container for a control to be created, initialised,
// activated in place and closed again. It sinks no events and offers no ambient properties.
#pragma once

#include <kxframe/dispatch.h>
#include <kxframe/window.h>

#include <wrl/client.h>

/// Owned by the window object; the control's references to it are not counted, since it outlives them: it takes the
/// control's client site away before it goes.
class COleControlSite final : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite
{
public:
    explicit COleControlSite(HWND parent) : m_parent(parent) {}
    COleControlSite(const COleControlSite&) = delete;
    ~COleControlSite();

    /// Creates, initialises and activates the control at `rect` of the parent; its window on success, else null.
    HWND create(REFCLSID clsid, const RECT& rect, CFile* persist, BOOL storage, BSTR licenceKey);
    IUnknown* control() const { return m_object.Get(); }

    COleDispatchDriver m_dispDriver;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override;
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                                  OLEINPLACEFRAMEINFO* info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(const RECT* rect) override;
    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch** out) override;
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

private:
    HRESULT instantiate(REFCLSID clsid, BSTR licenceKey);
    HRESULT initialise(CFile* persist, BOOL storage);

    HWND m_parent;
    RECT m_rect{};
    Microsoft::WRL::ComPtr<IOleObject> m_object;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> m_inPlace;
    /// Where a control that keeps its state in a storage has it.
    Microsoft::WRL::ComPtr<IStorage> m_storage;
};
