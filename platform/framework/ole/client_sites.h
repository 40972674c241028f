// The COM sites of a client item; see client_sites.cpp.
#pragma once

#include "ole/inplace_frame.h"

#include <kxframe/ole_client.h>

class COleClientItem::Sites final : public IOleClientSite, public IAdviseSink, public IOleInPlaceSite
{
public:
    explicit Sites(COleClientItem& item);
    Sites(const Sites&) = delete;
    /// Detaches the container windows that an object may still hold.
    ~Sites();

    /// The object's user interface is gone: the frames get their own menu and bars back.
    void endUI();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** result) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** result) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    void STDMETHODCALLTYPE OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
    void STDMETHODCALLTYPE OnViewChange(DWORD aspect, LONG index) override;
    void STDMETHODCALLTYPE OnRename(IMoniker* moniker) override;
    void STDMETHODCALLTYPE OnSave() override;
    void STDMETHODCALLTYPE OnClose() override;

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                               RECT* clip, OLEINPLACEFRAMEINFO* info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(const RECT* position) override;

private:
    /// The window of `frame` that the object is given, made again when the frame is another.
    IOleInPlaceUIWindow* windowFor(afx::ComPtr<afx::ole::InPlaceWindow>& held, CFrameWnd* frame, bool topLevel);
    /// The object is no longer active in place: it keeps only the references it holds itself.
    void dropWindows();

    COleClientItem& m_item;
    ULONG m_references = 0;
    /// While the object is active in place: the top-level frame and, inside it, the document frame.
    afx::ComPtr<afx::ole::InPlaceWindow> m_frame;
    afx::ComPtr<afx::ole::InPlaceWindow> m_document;
};
