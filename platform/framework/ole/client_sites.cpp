// The sites a client item gives its object: the client site, the advise sink and the in-place site. They are one
// COM object, owned by the item; its references do not keep it, since the item releases its object before it goes.
#include "ole/client_sites.h"

#include <kxframe/exception.h>
#include <kxframe/frame.h>
#include <kxframe/mdi.h>
#include <kxframe/view.h>

COleClientItem::Sites::Sites(COleClientItem& item) : m_item(item) {}

COleClientItem::Sites::~Sites()
{
    for (afx::ole::InPlaceWindow* window : {m_frame.Get(), m_document.Get()})
        if (window)
            window->detach();
}

void COleClientItem::Sites::endUI()
{
    if (m_frame)
        m_frame->restoreMenu();
    for (afx::ole::InPlaceWindow* window : {m_frame.Get(), m_document.Get()})
        if (CFrameWnd* frame = window ? window->frame() : nullptr)
            m_item.OnShowControlBars(frame, TRUE);
}

void COleClientItem::Sites::dropWindows()
{
    endUI();
    for (afx::ole::InPlaceWindow* window : {m_frame.Get(), m_document.Get()})
        if (window)
            window->detach();
    m_frame.Reset();
    m_document.Reset();
}

IOleInPlaceUIWindow* COleClientItem::Sites::windowFor(afx::ComPtr<afx::ole::InPlaceWindow>& held, CFrameWnd* frame,
                                                      bool topLevel)
{
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    if (!held || held->window() != frame->GetSafeHwnd()) {
        if (held)
            held->detach();
        held.Attach(new afx::ole::InPlaceWindow(m_item, frame->GetSafeHwnd(), topLevel));
    }
    held->AddRef();
    return held.Get();
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::QueryInterface(REFIID id, void** result)
{
    if (!result)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IOleClientSite)
        *result = static_cast<IOleClientSite*>(this);
    else if (id == IID_IAdviseSink)
        *result = static_cast<IAdviseSink*>(this);
    else if (id == IID_IOleWindow || id == IID_IOleInPlaceSite)
        *result = static_cast<IOleInPlaceSite*>(this);
    else {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE COleClientItem::Sites::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE COleClientItem::Sites::Release()
{
    return m_references > 0 ? --m_references : 0;
}

// The client site.

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::SaveObject()
{
    return afx::comMethod([&] {
        if (!m_item.m_lpObject || !m_item.m_lpStorage)
            return E_UNEXPECTED;
        const HRESULT result = m_item.saveInPlace();
        if (SUCCEEDED(result))
            m_item.OnChange(OLE_SAVED, 0);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::GetMoniker(DWORD assign, DWORD which, IMoniker** result)
{
    return afx::comMethod([&] { return m_item.moniker(assign, which, result); });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::GetContainer(IOleContainer** result)
{
    if (result)
        *result = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::ShowObject()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnShowWindow(BOOL show)
{
    return afx::comMethod([&] {
        if (!m_item.IsInPlaceActive())
            m_item.m_nItemState = show ? openState : loadedState;
        m_item.OnChange(OLE_CHANGED_STATE, m_item.m_nItemState);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// The advise sink; its notifications cannot fail.

void STDMETHODCALLTYPE COleClientItem::Sites::OnDataChange(FORMATETC*, STGMEDIUM*) {}

void STDMETHODCALLTYPE COleClientItem::Sites::OnViewChange(DWORD, LONG)
{
    afx::comMethod([&] {
        m_item.OnChange(OLE_CHANGED, 0);
        return S_OK;
    });
}

void STDMETHODCALLTYPE COleClientItem::Sites::OnRename(IMoniker*)
{
    afx::comMethod([&] {
        m_item.OnChange(OLE_RENAMED, 0);
        return S_OK;
    });
}

void STDMETHODCALLTYPE COleClientItem::Sites::OnSave()
{
    afx::comMethod([&] {
        m_item.OnChange(OLE_SAVED, 0);
        return S_OK;
    });
}

void STDMETHODCALLTYPE COleClientItem::Sites::OnClose()
{
    afx::comMethod([&] {
        m_item.m_nItemState = loadedState;
        m_item.m_pView = nullptr;
        m_item.OnChange(OLE_CLOSED, 0);
        return S_OK;
    });
}

// The in-place site.

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_item.m_pView ? m_item.m_pView->GetSafeHwnd() : nullptr;
    return *window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::CanInPlaceActivate()
{
    return afx::comMethod([&] { return m_item.m_pView && m_item.CanActivate() ? S_OK : S_FALSE; });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnInPlaceActivate()
{
    return afx::comMethod([&] {
        m_item.OnActivate();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnUIActivate()
{
    return afx::comMethod([&] {
        m_item.OnActivateUI();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::GetWindowContext(IOleInPlaceFrame** frame,
                                                                  IOleInPlaceUIWindow** document, RECT* position,
                                                                  RECT* clip, OLEINPLACEFRAMEINFO* info)
{
    if (!frame || !document || !position || !clip || !info)
        return E_POINTER;
    *frame = nullptr;
    *document = nullptr;
    return afx::comMethod([&] {
        CRect place;
        m_item.OnGetItemPosition(place);
        *position = place;
        *clip = place;
        CView* view = m_item.m_pView;
        if (view)
            ::GetClientRect(view->GetSafeHwnd(), clip);
        // The object's frame is the outermost one; a document frame inside it is its document window.
        CFrameWnd* parent = view ? view->GetParentFrame() : nullptr;
        auto* top = view ? dynamic_cast<CFrameWnd*>(view->GetTopLevelFrame()) : nullptr;
        if (!top)
            top = parent;
        if (!top)
            return E_FAIL;
        *frame = static_cast<IOleInPlaceFrame*>(windowFor(m_frame, top, true));
        if (parent && parent != top)
            *document = windowFor(m_document, parent, false);
        info->fMDIApp = dynamic_cast<CMDIFrameWnd*>(top) != nullptr;
        info->hwndFrame = top->GetSafeHwnd();
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::Scroll(SIZE)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnUIDeactivate(BOOL undoable)
{
    return afx::comMethod([&] {
        m_item.OnDeactivateUI(undoable);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnInPlaceDeactivate()
{
    return afx::comMethod([&] {
        dropWindows();
        m_item.OnDeactivate();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::DiscardUndoState()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::DeactivateAndUndo()
{
    return afx::comMethod([&] {
        m_item.Deactivate();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COleClientItem::Sites::OnPosRectChange(const RECT* position)
{
    if (!position)
        return E_POINTER;
    return afx::comMethod([&] { return m_item.OnChangeItemPosition(CRect(*position)) ? S_OK : E_FAIL; });
}
