// Automation proxies: what COM clients see of a part of a document, apart from the part itself, whose lifetime the
// document controls. A proxy that clients still hold when its part goes stays a valid COM object without a part.
#pragma once

#include <kxlib/kxdepend.h>
#include <kxlib/kxdualobj.h>

namespace KXLib300 {

class KXDoc;
class KXProxy;

/// A part of a document that clients reach through its proxy, made on first need. While the part lives it owns
/// the proxy; its end disconnects the proxy, which is deleted then when no client holds it, else at its final release.
class KXLIB_API KXObjectWithProxy : public KXObjectWithDependencies
{
    DECLARE_DYNAMIC(KXObjectWithProxy)

    KXObjectWithProxy() = default;
    ~KXObjectWithProxy() override;

    /// The document the part belongs to.
    virtual KXDoc* getDocument() const = 0;
    /// A new proxy for this part; null when none can be made.
    virtual KXProxy* createProxy() = 0;

    /// The proxy, made through createProxy on the first call; null when none can be made (the next call tries again).
    KXProxy* getProxy();

    // Clients get the proxy's interfaces, never one of the part's own.
    /// E_OUTOFMEMORY without a proxy.
    HRESULT externalQueryInterface(REFIID iid, void** out);
    IUnknown* getInterface(REFIID iid, KXBool addRef);
    IDispatch* getIDispatch(KXBool addRef);

private:
    KXProxy* m_proxy = nullptr;
};

/// The dual object that stands for a part of a document. It takes no document lock of its own, and deletes itself at
/// its final release once its part is gone. Operations of a subclass that need the part must fail gracefully when
/// getRealObject is null.
class KXLIB_API KXProxy : public KXDualObject
{
    DECLARE_DYNAMIC(KXProxy)

    /// `realObject` must not be null, nor its document.
    explicit KXProxy(KXObjectWithProxy* realObject);

    /// Null after disconnection.
    KXObjectWithProxy* getRealObject() const { return m_realObject; }
    KXDoc* getDocument() const { return m_document; }
    /// Forgets the part, when it is `realObject`.
    void disconnect(KXObjectWithProxy* realObject);

    /// The part behind an interface of a proxy of ours; null for a disconnected proxy, a null pointer, or an
    /// interface that is no proxy's.
    static KXObjectWithProxy* RealObjectFromInterface(IUnknown* unknown);

    BOOL isAutoDelete() override { return m_realObject == nullptr; }
    KXCOMObject* getDocumentProxy() override { return nullptr; }

private:
    KXDoc* m_document;
    KXObjectWithProxy* m_realObject;
};

/// A part with a proxy, a name registered with its document and a dispatch id. Name and dispatch id are kept in
/// side stream 257 of the document's main archive, one record per object in the order of serialisation: the name
/// as an archive string, the id as an archive long.
class KXLIB_API KXNamedObjectWithProxy : public KXObjectWithProxy, public KXObjectName
{
    DECLARE_DYNAMIC(KXNamedObjectWithProxy)

    KXNamedObjectWithProxy() = default;

    long getDispID() const { return m_dispID; }
    void setDispID(long id) { m_dispID = id; }

    /// The document's register; null without a document.
    KXObjectNameManager* getNameManager() override;

    /// Fills `id` with the class id of the object's coclass; FALSE, the default, for none (`id` is left alone).
    virtual KXBool getCoclassID(GUID& id);
    /// Writes the name (generated when empty) as a string.
    virtual KXReturn saveContentsIn(KXArchive& archive);
    /// Reads a name and takes it when it is valid and free; a read failure leaves the name.
    virtual KXReturn loadFrom(KXArchive& archive);
    /// `archive` must be a KXMainArchive. Name and dispatch id go to its side stream 257; storing without one fails
    /// with KXRMemoryFull, loading without one (a document written without it) leaves both as they were.
    KXReturn serialize(KXArchive& archive) override;

private:
    long m_dispID = -1;
};

} // namespace KXLib300
