// COM objects of the library and its hosts, and the connection points through which they fire events.
//
// Every object that clients of a document see derives from KXCOMObject. While any client holds one, the object holds
// one reference on its document proxy, the COM object that stands for its document, so that the document stays open.
// All of this runs on the apartment thread that made the objects.
#pragma once

#include <kxframe/array.h>
#include <kxframe/enum_array.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

class KXArchive;

/// A command target whose outside references are counted through virtual operations, so that subclasses can
/// redirect them. It starts with no reference (not the framework's one): a client's first reference locks the document
/// proxy, and the final release unlocks it and, for an auto-deleting object, deletes the object. Objects that are not
/// auto-deleting are deleted by their owners, and may live on the stack.
class KXLIB_API KXCOMObject : public CCmdTarget
{
    DECLARE_DYNAMIC(KXCOMObject)

    KXCOMObject();

    /// Locks the document proxy, then counts.
    virtual unsigned long externalAddRef();
    /// At zero, OnFinalRelease runs.
    virtual unsigned long externalRelease();
    /// Locks the document proxy when the interface is found.
    virtual HRESULT externalQueryInterface(REFIID iid, void** out);
    /// Null when the object has no such interface. With `addRef`, the caller gets a reference and the document lock.
    virtual IUnknown* getInterface(REFIID iid, KXBool addRef);
    virtual IDispatch* getIDispatch(KXBool addRef);
    /// Writes and reads nothing.
    virtual KXReturn serialize(KXArchive& archive);
    /// Whether the final release deletes the object. FALSE.
    virtual BOOL isAutoDelete();
    /// The COM object of the object's document; null for none. The lock is taken and given back through its own
    /// externalAddRef and externalRelease.
    virtual KXCOMObject* getDocumentProxy() = 0;

    /// Runs serialize on the archive and throws the current error chain when that fails; a failure that left the
    /// chain empty is thrown with its own status, so that it never passes as success.
    void Serialize(CArchive& archive) override;

    // A public reader of the framework's protected map, not an override of it.
    // NOLINTNEXTLINE(bugprone-virtual-near-miss)
    const AFX_CONNECTIONMAP* getConnectionMap() const { return GetConnectionMap(); }

    // The framework's forms of the operations above are hidden: every call of these is reported as a failed check,
    // and then goes to the virtual form.
    unsigned long ExternalAddRef();
    unsigned long ExternalRelease();
    HRESULT ExternalQueryInterface(REFIID iid, void** out);
    IUnknown* GetInterface(REFIID iid);
    IDispatch* GetIDispatch(BOOL addRef);

    /// The connection-point container of the object. A subclass with connection points lists it in its interface
    /// map under IID_IConnectionPointContainer (as ConnPtContainer) and calls enableConnections. Its IUnknown methods
    /// are the owner's external ones.
    class KXLIB_API KXOleConnPtContainer : public IConnectionPointContainer
    {
    public:
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
        STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

        CCmdTarget* m_pOwner = nullptr;                ///< Null until enableConnections.
        const AFX_CONNECTIONMAP* m_pConnMap = nullptr; ///< The map of an owner that is no KXCOMObject.

    private:
        const AFX_CONNECTIONMAP* connectionMap() const;
    } m_xConnPtContainer;

protected:
    /// Takes the one reference on the document proxy, unless it is held or there is no proxy.
    void lockDocument();
    /// Gives it back, when it is held and there is a proxy.
    void unlockDocument();
    /// Makes the connection-point container answer for this object.
    void enableConnections();
    /// Unlocks the document, and deletes the object when it is auto-deleting.
    void OnFinalRelease() override;

    KXBool documentLocked = FALSE;
};

/// One outgoing interface of an object: the sinks advised to it. The first sink is kept apart; a second moves them
/// to an array, which then stays. A point's IUnknown methods count on the point and, with a parent set (a
/// KXCOMObject), on the parent too. Declare points with BEGIN_CONNECTION_PART.
class KXLIB_API KXConnectionPoint : public CCmdTarget
{
    DECLARE_DYNAMIC(KXConnectionPoint)

    KXConnectionPoint();
    /// Releases every sink.
    ~KXConnectionPoint() override;

    CCmdTarget* getParent() const { return m_pParent; }
    void setParent(CCmdTarget* parent) { m_pParent = parent; }

    /// The container of the object that embeds the point, with a reference.
    virtual IConnectionPointContainer* GetContainer();
    /// The outgoing interface.
    virtual REFIID GetIID() = 0;
    /// Told TRUE after every Advise, FALSE after every Unadvise. Does nothing.
    virtual void OnAdvise(BOOL advise);
    /// The most sinks the point takes; -1, the default, for no limit.
    virtual int GetMaxConnections();
    /// The sink's outgoing interface, with a reference; null when it has none.
    virtual IUnknown* QuerySinkInterface(IUnknown* sink);

    int GetConnectionCount() const;
    /// Walks the sinks: GetNextConnection hands out each (without a reference) and sets `position` null after the
    /// last. A position that is no sink's throws the invalid-argument exception.
    POSITION GetStartPosition() const;
    IUnknown* GetNextConnection(POSITION& position) const;
    /// The sinks, moved into the array first.
    const CPtrArray* GetConnections();
    void CreateConnectionArray();

    size_t m_nOffset = 0;                      ///< Of the point inside the object that embeds it.
    IUnknown* m_pUnkFirstConnection = nullptr; ///< The one sink while there is no array.
    CPtrArray* m_pConnections = nullptr;

    /// The point's IConnectionPoint. Each reference on it is also one on the parent COM object, so the parent lives
    /// while a client holds the point. Advise and Unadvise turn what the overridable steps throw into a status.
    class KXLIB_API XConnPt : public IConnectionPoint
    {
    public:
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP GetConnectionInterface(IID* iid) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
        STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
        STDMETHODIMP Unadvise(DWORD cookie) override;
        STDMETHODIMP EnumConnections(IEnumConnections** out) override;
    } m_xConnPt;

private:
    // What XConnPt's Advise and Unadvise do; the overridable steps may throw, which those turn into a status.
    HRESULT advise(IUnknown* sink, DWORD* cookie);
    HRESULT unadvise(DWORD cookie);
    void addSink(IUnknown* sink, DWORD cookie);

    CCmdTarget* m_pParent = nullptr;
    /// Cookies come from a counter, so no two live connections share one. The first sink's, then the array's.
    DWORD m_nextCookie = 1;
    DWORD m_firstCookie = 0;
    CArray<DWORD, DWORD> m_cookies;
};

/// The IEnumConnectionPoints that a container hands out: it owns a reference on each point, and each point it hands
/// out gets one for the caller. A clone shares its source's points.
class KXLIB_API KXEnumConnPoints : public CEnumArray
{
public:
    KXEnumConnPoints();
    ~KXEnumConnPoints() override;

    /// Takes a reference on the point. Throws the memory exception when the array cannot grow.
    void AddConnPoint(IConnectionPoint* point);

    UINT m_nMaxSize = 0; ///< The entries allocated.

protected:
    BOOL OnNext(void* out) override;
    CEnumArray* OnClone() override;

    DECLARE_INTERFACE_MAP()
};

} // namespace KXLib300

// clang-format off

/// Declares the connection point m_x<localClass> of `Class`; close it with CONNECTION_IID and END_CONNECTION_PART.
#define BEGIN_CONNECTION_PART(Class, localClass) \
    class X##localClass : public ::KXLib300::KXConnectionPoint \
    { \
    public: \
        X##localClass() { m_nOffset = AFX_MEMBER_OFFSET(Class, m_x##localClass); }

#define CONNECTION_IID(iid) \
        REFIID GetIID() override { return iid; }

#define END_CONNECTION_PART(localClass) \
    } m_x##localClass; \
    friend class X##localClass;

// clang-format on
