// Automation proxies of the parts of a document, and named parts that keep their names in side stream 257.
#include <kxlib/kxarch.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxproxy.h>

#include "core/kxassert.h"

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXObjectWithProxy, KXObjectWithDependencies)
IMPLEMENT_DYNAMIC(KXProxy, KXDualObject)
IMPLEMENT_DYNAMIC(KXNamedObjectWithProxy, KXObjectWithProxy)

KXObjectWithProxy::~KXObjectWithProxy()
{
    if (!m_proxy)
        return;
    // Disconnected, the proxy deletes itself at its final release; one that nobody holds goes now.
    m_proxy->disconnect(this);
    if (m_proxy->m_dwRef == 0)
        delete m_proxy;
}

KXProxy* KXObjectWithProxy::getProxy()
{
    if (!m_proxy)
        m_proxy = createProxy();
    return m_proxy;
}

HRESULT KXObjectWithProxy::externalQueryInterface(REFIID iid, void** out)
{
    KXProxy* proxy = getProxy();
    if (!proxy) {
        if (out)
            *out = nullptr;
        return E_OUTOFMEMORY;
    }
    return proxy->externalQueryInterface(iid, out);
}

IUnknown* KXObjectWithProxy::getInterface(REFIID iid, KXBool addRef)
{
    KXProxy* proxy = getProxy();
    return proxy ? proxy->getInterface(iid, addRef) : nullptr;
}

IDispatch* KXObjectWithProxy::getIDispatch(KXBool addRef)
{
    KXProxy* proxy = getProxy();
    return proxy ? proxy->getIDispatch(addRef) : nullptr;
}

KXProxy::KXProxy(KXObjectWithProxy* realObject)
    : m_document(realObject ? realObject->getDocument() : nullptr), m_realObject(realObject)
{
    KX_VERIFY_TEXT(realObject != nullptr, "realObject");
    KX_VERIFY_TEXT(m_document != nullptr, "document");
}

void KXProxy::disconnect(KXObjectWithProxy* realObject)
{
    if (realObject != m_realObject)
        return;
    KX_VERIFY_TEXT(m_document != nullptr, "document");
    m_realObject = nullptr;
}

KXObjectWithProxy* KXProxy::RealObjectFromInterface(IUnknown* unknown)
{
    KXDualObject* object = KXDualObject::FromInterface(unknown);
    if (!object)
        return nullptr;
    // A dual object of ours that is no proxy has no part behind it.
    auto* proxy = dynamic_cast<KXProxy*>(object);
    KX_ASSERT(proxy != nullptr);
    return proxy ? proxy->m_realObject : nullptr;
}

KXObjectNameManager* KXNamedObjectWithProxy::getNameManager()
{
    return getDocument();
}

KXBool KXNamedObjectWithProxy::getCoclassID(GUID&)
{
    return FALSE;
}

KXReturn KXNamedObjectWithProxy::saveContentsIn(KXArchive& archive)
{
    return archive.store(CString(getName()));
}

KXReturn KXNamedObjectWithProxy::loadFrom(KXArchive& archive)
{
    CString name;
    if (const KXReturn status = archive.load(name))
        return status;
    // A name that is invalid or taken is refused here without a word: the object keeps the name it had.
    setName(name);
    return KXRNoError;
}

KXReturn KXNamedObjectWithProxy::serialize(KXArchive& archive)
{
    if (const KXReturn status = KXObject::serialize(archive))
        return status;
    KXArchive* side = static_cast<KXMainArchive&>(archive).getSlipStream(KXNamedObjectsSlipStreamID);
    if (archive.IsLoading()) {
        if (!side)
            return KXRNoError;
        CString name;
        long dispID = -1;
        if (const KXReturn status = side->load(name))
            return status;
        if (const KXReturn status = side->load(dispID))
            return status;
        internalSetName(name);
        m_dispID = dispID;
        if (!name.IsEmpty()) {
            CDocument* document = archive.getCArchive().m_pDocument;
            auto* owner = dynamic_cast<KXDoc*>(document);
            KX_ASSERT(document == nullptr || owner != nullptr);
            enlist(owner ? static_cast<KXObjectNameManager*>(owner) : getNameManager());
        }
        return KXRNoError;
    }
    if (!side)
        return KXRMemoryFull;
    if (const KXReturn status = side->store(CString(getName())))
        return status;
    return side->store(m_dispID);
}

} // namespace KXLib300
