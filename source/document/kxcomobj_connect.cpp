// Connection points and the enumerator of an object's connection points.
#include <kxlib/kxcomobj.h>

#include "core/kxassert.h"

#include <algorithm>
#include <memory>

namespace KXLib300 {
namespace {

/// The positions of GetStartPosition: the first sink apart, else 1-based indices into the array.
const POSITION kFirstSink = reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1));

POSITION positionOf(INT_PTR index)
{
    return reinterpret_cast<POSITION>(index);
}

/// A point's reference counting also counts on its parent, which must be a COM object of ours.
KXCOMObject* comParent(CCmdTarget* parent)
{
    if (!parent)
        return nullptr;
    auto* object = dynamic_cast<KXCOMObject*>(parent);
    KX_VERIFY_TEXT(object != nullptr, "0");
    return object;
}

} // namespace

IMPLEMENT_DYNAMIC(KXConnectionPoint, CCmdTarget)

KXConnectionPoint::KXConnectionPoint() = default;

KXConnectionPoint::~KXConnectionPoint()
{
    for (POSITION position = GetStartPosition(); position;)
        if (IUnknown* sink = GetNextConnection(position))
            sink->Release();
    delete m_pConnections;
}

IConnectionPointContainer* KXConnectionPoint::GetContainer()
{
    auto* container = reinterpret_cast<CCmdTarget*>(reinterpret_cast<BYTE*>(this) - m_nOffset);
    IConnectionPointContainer* found = nullptr;
    container->InternalQueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&found));
    KX_VERIFY_TEXT(found != nullptr, "pCPC != NULL");
    return found;
}

void KXConnectionPoint::OnAdvise(BOOL) {}

int KXConnectionPoint::GetMaxConnections()
{
    return -1;
}

IUnknown* KXConnectionPoint::QuerySinkInterface(IUnknown* sink)
{
    IUnknown* found = nullptr;
    if (FAILED(sink->QueryInterface(GetIID(), reinterpret_cast<void**>(&found))))
        return nullptr;
    return found;
}

int KXConnectionPoint::GetConnectionCount() const
{
    if (m_pUnkFirstConnection)
        return 1;
    return m_pConnections ? static_cast<int>(m_pConnections->GetSize()) : 0;
}

POSITION KXConnectionPoint::GetStartPosition() const
{
    KX_VERIFY_TEXT(m_pConnections == nullptr || m_pUnkFirstConnection == nullptr,
                   "m_pConnections == NULL || m_pUnkFirstConnection == NULL");
    if (m_pUnkFirstConnection)
        return kFirstSink;
    if (m_pConnections && m_pConnections->GetSize() > 0)
        return positionOf(1);
    return nullptr;
}

IUnknown* KXConnectionPoint::GetNextConnection(POSITION& position) const
{
    if (position == kFirstSink) {
        position = nullptr;
        return m_pUnkFirstConnection;
    }
    const auto index = reinterpret_cast<INT_PTR>(position);
    if (!m_pConnections)
        AfxThrowInvalidArgException();
    KX_VERIFY_TEXT(index > 0 && index <= m_pConnections->GetSize(),
                   "(int)pos > 0 && (int)pos <= m_pConnections->GetSize()");
    auto* sink = static_cast<IUnknown*>(m_pConnections->GetAt(index - 1));
    position = index < m_pConnections->GetSize() ? positionOf(index + 1) : nullptr;
    return sink;
}

const CPtrArray* KXConnectionPoint::GetConnections()
{
    if (!m_pConnections)
        CreateConnectionArray();
    return m_pConnections;
}

void KXConnectionPoint::CreateConnectionArray()
{
    if (!KX_VERIFY_TEXT(m_pConnections == nullptr, "m_pConnections == NULL"))
        return;
    // Built aside, so that running out of memory leaves the first sink where it was.
    auto connections = std::make_unique<CPtrArray>();
    if (m_pUnkFirstConnection) {
        connections->Add(m_pUnkFirstConnection);
        m_cookies.Add(m_firstCookie);
    }
    m_pConnections = connections.release();
    m_pUnkFirstConnection = nullptr;
}

void KXConnectionPoint::addSink(IUnknown* sink, DWORD cookie)
{
    if (m_pUnkFirstConnection)
        CreateConnectionArray();
    if (!m_pConnections) {
        m_pUnkFirstConnection = sink;
        m_firstCookie = cookie;
        return;
    }
    // The sink and its cookie go in together or not at all: Advise gives a refused sink back.
    m_cookies.Add(cookie);
    try {
        m_pConnections->Add(sink);
    } catch (CException*) {
        m_cookies.RemoveAt(m_cookies.GetUpperBound());
        throw;
    }
}

STDMETHODIMP KXConnectionPoint::XConnPt::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IConnectionPoint))
        return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) KXConnectionPoint::XConnPt::AddRef()
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    const auto count = static_cast<ULONG>(InterlockedIncrement(&pThis->m_dwRef));
    if (KXCOMObject* parent = comParent(pThis->m_pParent))
        parent->externalAddRef();
    return count;
}

STDMETHODIMP_(ULONG) KXConnectionPoint::XConnPt::Release()
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    // The parent's release may delete the parent, and the point with it: nothing of the point is touched after it.
    KXCOMObject* parent = comParent(pThis->m_pParent);
    const ULONG count = pThis->InternalRelease();
    if (parent)
        parent->externalRelease();
    return count;
}

STDMETHODIMP KXConnectionPoint::XConnPt::GetConnectionInterface(IID* iid)
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    if (!iid)
        return E_POINTER;
    *iid = pThis->GetIID();
    return S_OK;
}

STDMETHODIMP KXConnectionPoint::XConnPt::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    if (!out)
        return E_POINTER;
    *out = pThis->GetContainer();
    return *out ? S_OK : E_FAIL;
}

STDMETHODIMP KXConnectionPoint::XConnPt::Advise(IUnknown* sink, DWORD* cookie)
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    return afx::comMethod([&] { return pThis->advise(sink, cookie); });
}

STDMETHODIMP KXConnectionPoint::XConnPt::Unadvise(DWORD cookie)
{
    METHOD_PROLOGUE(KXConnectionPoint, ConnPt)
    return afx::comMethod([&] { return pThis->unadvise(cookie); });
}

HRESULT KXConnectionPoint::advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink)
        return E_POINTER;
    const int limit = GetMaxConnections();
    if (limit >= 0 && GetConnectionCount() == limit)
        return CONNECT_E_ADVISELIMIT;
    IUnknown* sinkInterface = QuerySinkInterface(sink);
    if (!sinkInterface)
        return E_NOINTERFACE;
    const DWORD issued = m_nextCookie++;
    try {
        addSink(sinkInterface, issued);
    } catch (CException* thrown) {
        afx::CaughtException caught(thrown);
        sinkInterface->Release();
        return E_OUTOFMEMORY;
    }
    OnAdvise(TRUE);
    if (cookie)
        *cookie = issued;
    return S_OK;
}

HRESULT KXConnectionPoint::unadvise(DWORD cookie)
{
    if (m_pUnkFirstConnection) {
        if (cookie != m_firstCookie)
            return CONNECT_E_NOCONNECTION;
        std::exchange(m_pUnkFirstConnection, nullptr)->Release();
        OnAdvise(FALSE);
        return S_OK;
    }
    if (!m_pConnections)
        return CONNECT_E_NOCONNECTION;
    for (INT_PTR index = 0; index < m_cookies.GetSize(); ++index)
        if (m_cookies[index] == cookie) {
            auto* sink = static_cast<IUnknown*>(m_pConnections->GetAt(index));
            m_pConnections->RemoveAt(index);
            m_cookies.RemoveAt(index);
            sink->Release();
            OnAdvise(FALSE);
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP KXConnectionPoint::XConnPt::EnumConnections(IEnumConnections** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

BEGIN_INTERFACE_MAP(KXEnumConnPoints, CEnumArray)
    INTERFACE_PART(KXEnumConnPoints, IID_IEnumConnectionPoints, EnumVOID)
END_INTERFACE_MAP()

KXEnumConnPoints::KXEnumConnPoints() : CEnumArray(sizeof(IConnectionPoint*), nullptr, 0, FALSE) {}

KXEnumConnPoints::~KXEnumConnPoints()
{
    // A clone shares its source's points; the source gives them back.
    if (m_pClonedFrom)
        return;
    auto** points = reinterpret_cast<IConnectionPoint**>(m_pvEnum);
    std::for_each(points, points + m_nSize, [](IConnectionPoint* point) { point->Release(); });
    delete[] points;
}

void KXEnumConnPoints::AddConnPoint(IConnectionPoint* point)
{
    KX_ASSERT(m_nSize <= m_nMaxSize);
    if (m_nSize == m_nMaxSize) {
        auto** grown = new IConnectionPoint*[m_nMaxSize + 2];
        auto** old = reinterpret_cast<IConnectionPoint**>(m_pvEnum);
        std::copy(old, old + m_nSize, grown);
        delete[] old;
        m_pvEnum = reinterpret_cast<BYTE*>(grown);
        m_nMaxSize += 2;
    }
    KX_ASSERT(m_nSize < m_nMaxSize);
    reinterpret_cast<IConnectionPoint**>(m_pvEnum)[m_nSize] = point;
    point->AddRef();
    ++m_nSize;
}

BOOL KXEnumConnPoints::OnNext(void* out)
{
    if (!CEnumArray::OnNext(out))
        return FALSE;
    (*static_cast<IConnectionPoint**>(out))->AddRef();
    return TRUE;
}

CEnumArray* KXEnumConnPoints::OnClone()
{
    auto* clone = new (std::nothrow) KXEnumConnPoints;
    if (!clone)
        return nullptr;
    clone->m_pvEnum = m_pvEnum;
    clone->m_nSize = m_nSize;
    clone->m_nMaxSize = m_nMaxSize;
    clone->SetSource(this);
    return clone;
}

} // namespace KXLib300
