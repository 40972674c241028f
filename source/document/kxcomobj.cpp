// COM objects: outside references that hold the document proxy, and the connection-point container.
#include <kxlib/kxarch.h>
#include <kxlib/kxcomobj.h>

#include "core/failure.h"
#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXCOMObject, CCmdTarget)

KXCOMObject::KXCOMObject()
{
    // Nobody references a new object until a client takes an interface.
    m_dwRef = 0;
}

unsigned long KXCOMObject::externalAddRef()
{
    lockDocument();
    return CCmdTarget::ExternalAddRef();
}

unsigned long KXCOMObject::externalRelease()
{
    return CCmdTarget::ExternalRelease();
}

HRESULT KXCOMObject::externalQueryInterface(REFIID iid, void** out)
{
    const HRESULT result = CCmdTarget::ExternalQueryInterface(iid, out);
    if (result == S_OK)
        lockDocument();
    return result;
}

IUnknown* KXCOMObject::getInterface(REFIID iid, KXBool addRef)
{
    IUnknown* found = CCmdTarget::GetInterface(iid);
    if (found && addRef) {
        lockDocument();
        found->AddRef();
    }
    return found;
}

IDispatch* KXCOMObject::getIDispatch(KXBool addRef)
{
    IDispatch* found = CCmdTarget::GetIDispatch(addRef);
    if (found && addRef)
        lockDocument();
    return found;
}

KXReturn KXCOMObject::serialize(KXArchive&)
{
    return KXRNoError;
}

void KXCOMObject::Serialize(CArchive& archive)
{
    throwIfFailed(serialize(KXArchive::Of(archive)));
}

BOOL KXCOMObject::isAutoDelete()
{
    return FALSE;
}

KXCOMObject* KXCOMObject::getDocumentProxy()
{
    KX_ASSERT(!"getDocumentProxy is pure");
    return nullptr;
}

void KXCOMObject::lockDocument()
{
    if (documentLocked)
        return;
    if (KXCOMObject* proxy = getDocumentProxy()) {
        proxy->externalAddRef();
        documentLocked = TRUE;
    }
}

void KXCOMObject::unlockDocument()
{
    if (!documentLocked)
        return;
    if (KXCOMObject* proxy = getDocumentProxy()) {
        documentLocked = FALSE;
        proxy->externalRelease();
    }
}

void KXCOMObject::OnFinalRelease()
{
    // Asked first: giving the lock back may end what the answer depends on.
    const BOOL autoDelete = isAutoDelete();
    if (documentLocked)
        unlockDocument();
    if (autoDelete)
        CCmdTarget::OnFinalRelease();
}

void KXCOMObject::enableConnections()
{
    m_xConnPtContainer.m_pOwner = this;
    m_xConnPtContainer.m_pConnMap = nullptr;
}

unsigned long KXCOMObject::ExternalAddRef()
{
    KX_ASSERT(FALSE);
    return externalAddRef();
}

unsigned long KXCOMObject::ExternalRelease()
{
    KX_ASSERT(FALSE);
    return externalRelease();
}

HRESULT KXCOMObject::ExternalQueryInterface(REFIID iid, void** out)
{
    KX_ASSERT(FALSE);
    return externalQueryInterface(iid, out);
}

IUnknown* KXCOMObject::GetInterface(REFIID iid)
{
    KX_ASSERT(FALSE);
    return getInterface(iid, FALSE);
}

IDispatch* KXCOMObject::GetIDispatch(BOOL addRef)
{
    KX_ASSERT(FALSE);
    return getIDispatch(static_cast<KXBool>(addRef != FALSE));
}

// The container's IUnknown methods go straight to the owner: a detour through the controlling IUnknown would count
// a reference that is never given back, and an AddRef at count 0 would pass through the final release.

STDMETHODIMP KXCOMObject::KXOleConnPtContainer::QueryInterface(REFIID iid, void** out)
{
    if (auto* object = dynamic_cast<KXCOMObject*>(m_pOwner))
        return object->externalQueryInterface(iid, out);
    if (m_pOwner)
        return m_pOwner->ExternalQueryInterface(iid, out);
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) KXCOMObject::KXOleConnPtContainer::AddRef()
{
    if (auto* object = dynamic_cast<KXCOMObject*>(m_pOwner))
        return object->externalAddRef();
    return m_pOwner ? m_pOwner->ExternalAddRef() : 1;
}

STDMETHODIMP_(ULONG) KXCOMObject::KXOleConnPtContainer::Release()
{
    if (auto* object = dynamic_cast<KXCOMObject*>(m_pOwner))
        return object->externalRelease();
    return m_pOwner ? m_pOwner->ExternalRelease() : 1;
}

const AFX_CONNECTIONMAP* KXCOMObject::KXOleConnPtContainer::connectionMap() const
{
    if (auto* object = dynamic_cast<const KXCOMObject*>(m_pOwner))
        return object->getConnectionMap();
    return m_pConnMap;
}

/// Calls `visit` with the connection point of every entry of the owner's maps, the derived class's first, until it
/// returns true; returns the point at which it did, else null.
template <class Visit>
static IConnectionPoint* walkPoints(CCmdTarget* owner, const AFX_CONNECTIONMAP* map, Visit&& visit)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_CONNECTIONMAP_ENTRY* entry = map->pEntry; entry->piid; ++entry) {
            auto* point = reinterpret_cast<KXConnectionPoint*>(reinterpret_cast<BYTE*>(owner) + entry->nOffset);
            if (visit(*entry->piid, &point->m_xConnPt))
                return &point->m_xConnPt;
        }
    return nullptr;
}

STDMETHODIMP KXCOMObject::KXOleConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    KXEnumConnPoints* enumerator = nullptr;
    try {
        enumerator = new KXEnumConnPoints;
        if (m_pOwner)
            walkPoints(m_pOwner, connectionMap(), [&](REFIID, IConnectionPoint* point) {
                enumerator->AddConnPoint(point);
                return false;
            });
    } catch (CException* thrown) {
        afx::CaughtException caught(thrown);
        delete enumerator;
        return CONNECT_E_NOCONNECTION;
    }
    // The enumerator's first reference is the caller's.
    *out = reinterpret_cast<IEnumConnectionPoints*>(enumerator->GetInterface(IID_IEnumConnectionPoints));
    return S_OK;
}

STDMETHODIMP KXCOMObject::KXOleConnPtContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!KX_VERIFY_TEXT(out != nullptr, "ppCP != NULL"))
        return E_POINTER;
    *out = nullptr;
    if (!KX_VERIFY_TEXT(m_pOwner != nullptr, "pThis != NULL"))
        return E_NOINTERFACE;
    IConnectionPoint* found = walkPoints(m_pOwner, connectionMap(),
                                         [&](REFIID each, IConnectionPoint*) { return IsEqualIID(each, iid) != 0; });
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}

} // namespace KXLib300
