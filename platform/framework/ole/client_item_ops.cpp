// Client items: drawing, verbs, links, activation and the notifications of their objects.
#include "ole/client_sites.h"

#include <kxframe/app.h>
#include <kxframe/dc.h>
#include <kxframe/frame.h>
#include <kxframe/resource_ids.h>
#include <kxframe/scoped.h>
#include <kxframe/toolbar.h>
#include <kxframe/view.h>

#include <utility>

namespace {

/// The prompt that tells the user of a failed status, where there is one.
UINT promptFor(SCODE status)
{
    switch (status) {
    case E_OUTOFMEMORY:
        return AFX_IDS_MEMORY_EXCEPTION;
    case OLE_E_STATIC:
        return AFX_IDP_STATIC_OBJECT;
    case OLE_E_CANT_BINDTOSOURCE:
    case MK_E_NOOBJECT:
    case MK_E_UNAVAILABLE:
    case MK_E_EXCEEDEDDEADLINE:
    case MK_E_CANTOPENFILE:
        return AFX_IDP_FAILED_TO_CONNECT;
    case RPC_E_CALL_REJECTED:
    case RPC_E_SERVERCALL_RETRYLATER:
        return AFX_IDP_SERVER_BUSY;
    default:
        return 0;
    }
}

} // namespace

BOOL COleClientItem::Draw(CDC* dc, LPCRECT rect, DVASPECT aspect)
{
    if (!m_lpObject || !dc || !rect)
        return FALSE;
    if (aspect == static_cast<DVASPECT>(-1))
        aspect = m_nDrawAspect;
    const HRESULT drawn = OleDraw(m_lpObject, aspect, dc->GetSafeHdc(), rect);
    m_scLast = drawn;
    return SUCCEEDED(drawn);
}

void COleClientItem::Activate(LONG verb, CView* view, LPMSG message)
{
    if (!m_lpObject)
        AfxThrowOleException(E_UNEXPECTED);
    // The in-place site answers for the view while the verb runs.
    m_pView = view;
    CRect position;
    OnGetItemPosition(position);
    const HRESULT result =
        m_lpObject->DoVerb(verb, message, GetClientSite(), -1, view ? view->GetSafeHwnd() : nullptr, &position);
    if (!IsInPlaceActive())
        m_pView = nullptr;
    m_scLast = result;
    if (FAILED(result))
        AfxThrowOleException(result);
}

BOOL COleClientItem::DoVerb(LONG verb, CView* view, LPMSG message)
{
    try {
        Activate(verb, view, message);
        return TRUE;
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        const SCODE status = COleException::Process(exception.get());
        if (!ReportError(status))
            AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
}

BOOL COleClientItem::UpdateLink()
{
    if (!m_lpObject) {
        m_scLast = E_UNEXPECTED;
        return FALSE;
    }
    m_scLast = m_lpObject->Update();
    if (FAILED(m_scLast))
        return FALSE;
    m_bLinkUnavail = FALSE;
    return TRUE;
}

void COleClientItem::Close(OLECLOSE option)
{
    if (!m_lpObject)
        return;
    m_scLast = m_lpObject->Close(option);
    m_nItemState = loadedState;
    m_pView = nullptr;
}

void COleClientItem::Deactivate()
{
    if (const auto object = afx::queryInterface<IOleInPlaceObject>(m_lpObject))
        m_scLast = object->InPlaceDeactivate();
    if (IsInPlaceActive())
        OnDeactivate();
}

void COleClientItem::DeactivateUI()
{
    if (m_nItemState != activeUIState)
        return;
    if (const auto object = afx::queryInterface<IOleInPlaceObject>(m_lpObject))
        m_scLast = object->UIDeactivate();
}

BOOL COleClientItem::SetItemRects(LPCRECT position, LPCRECT clip)
{
    const auto object = afx::queryInterface<IOleInPlaceObject>(m_lpObject);
    if (!object)
        return FALSE;
    CRect place;
    if (!position) {
        OnGetItemPosition(place);
        position = &place;
    }
    CRect visible;
    if (!clip) {
        if (m_pView)
            ::GetClientRect(m_pView->GetSafeHwnd(), &visible);
        else
            visible = *position;
        clip = &visible;
    }
    m_scLast = object->SetObjectRects(position, clip);
    return SUCCEEDED(m_scLast);
}

BOOL COleClientItem::ConvertTo(REFCLSID classId)
{
    if (!m_lpObject || !m_lpStorage)
        return FALSE;
    // The object is saved as it stands, then read again under its new class.
    Close(OLECLOSE_SAVEIFDIRTY);
    HRESULT result = S_OK;
    if (const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject)) {
        if (persist->IsDirty() == S_OK) {
            result = OleSave(persist.Get(), m_lpStorage, TRUE);
            persist->SaveCompleted(nullptr);
        }
    }
    if (SUCCEEDED(result))
        result = WriteClassStg(m_lpStorage, classId);
    if (SUCCEEDED(result))
        result = m_lpStorage->Commit(STGC_DEFAULT);
    m_scLast = result;
    if (FAILED(result))
        return FALSE;
    IStorage* storage = std::exchange(m_lpStorage, nullptr);
    ILockBytes* bytes = std::exchange(m_lpLockBytes, nullptr);
    ReleaseAll();
    m_lpStorage = storage;
    m_lpLockBytes = bytes;
    return FinishCreate(OleLoad(m_lpStorage, IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&m_lpObject)));
}

void COleClientItem::Delete(BOOL autoDelete)
{
    const OLE_OBJTYPE type = m_nItemType;
    ReleaseAll();
    COleDocument* document = GetDocument();
    if (document && document->GetRootStorage() && m_dwItemNumber && type != OT_UNKNOWN)
        document->GetRootStorage()->DestroyElement(GetItemName());
    if (document)
        document->RemoveItem(this);
    if (autoDelete)
        delete this;
}

BOOL COleClientItem::ReportError(SCODE status) const
{
    const UINT prompt = promptFor(status);
    if (!prompt)
        return FALSE;
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

// Notifications.

void COleClientItem::OnChange(OLE_NOTIFICATION notification, DWORD)
{
    COleDocument* document = GetDocument();
    if (!document)
        return;
    if (notification == OLE_CHANGED && m_nItemType != OT_STATIC)
        document->SetModifiedFlag(TRUE);
    updateViews();
}

BOOL COleClientItem::CanActivate()
{
    if (!m_pView || !::IsWindow(m_pView->GetSafeHwnd()))
        return FALSE;
    const HWND top = ::GetAncestor(m_pView->GetSafeHwnd(), GA_ROOT);
    return !::IsIconic(top);
}

void COleClientItem::OnActivate()
{
    m_nItemState = activeState;
    updateViews();
}

void COleClientItem::OnActivateUI()
{
    m_nItemState = activeUIState;
}

void COleClientItem::OnDeactivateUI(BOOL)
{
    if (m_nItemState == activeUIState)
        m_nItemState = activeState;
    m_sites->endUI();
}

void COleClientItem::OnDeactivate()
{
    m_nItemState = loadedState;
    m_pView = nullptr;
    updateViews();
}

BOOL COleClientItem::OnChangeItemPosition(const CRect& position)
{
    return SetItemRects(&position);
}

void COleClientItem::OnGetItemPosition(CRect& position)
{
    position.SetRectEmpty();
}

void COleClientItem::OnShowControlBars(CFrameWnd* frame, BOOL show)
{
    if (!frame || !frame->GetSafeHwnd())
        return;
    const HWND window = frame->GetSafeHwnd();
    bool changed = false;
    if (show) {
        // Only the bars hidden here come back: one the user closed meanwhile stays closed.
        std::erase_if(m_hiddenBars, [&](HWND bar) {
            if (!::IsWindow(bar))
                return true;
            if (::GetParent(bar) != window)
                return false;
            ::ShowWindow(bar, SW_SHOWNOACTIVATE);
            changed = true;
            return true;
        });
    } else {
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (::IsWindowVisible(child) && dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) {
                ::ShowWindow(child, SW_HIDE);
                m_hiddenBars.push_back(child);
                changed = true;
            }
        }
    }
    if (changed)
        frame->RecalcLayout();
}
