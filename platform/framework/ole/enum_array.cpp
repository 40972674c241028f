// Enumerators over arrays of fixed-size elements.
#include <kxframe/enum_array.h>

#include <cstring>
#include <new>

BEGIN_INTERFACE_MAP(CEnumArray, CCmdTarget)
    INTERFACE_PART(CEnumArray, IID_IUnknown, EnumVOID)
END_INTERFACE_MAP()

CEnumArray::CEnumArray(size_t elementSize, const void* elements, UINT count, BOOL needFree)
    : m_nSizeElem(elementSize),
      m_pvEnum(static_cast<BYTE*>(const_cast<void*>(elements))),
      m_nSize(count),
      m_bNeedFree(needFree)
{}

CEnumArray::~CEnumArray()
{
    if (m_pClonedFrom)
        m_pClonedFrom->InternalRelease();
    else if (m_bNeedFree)
        delete[] m_pvEnum;
}

void CEnumArray::SetSource(CEnumArray* source)
{
    m_pClonedFrom = source;
    source->InternalAddRef();
}

BOOL CEnumArray::OnNext(void* out)
{
    if (m_nCurPos >= m_nSize)
        return FALSE;
    std::memcpy(out, m_pvEnum + m_nCurPos * m_nSizeElem, m_nSizeElem);
    ++m_nCurPos;
    return TRUE;
}

BOOL CEnumArray::OnSkip()
{
    if (m_nCurPos >= m_nSize)
        return FALSE;
    ++m_nCurPos;
    return TRUE;
}

void CEnumArray::OnReset()
{
    m_nCurPos = 0;
}

CEnumArray* CEnumArray::OnClone()
{
    auto* clone = new (std::nothrow) CEnumArray(m_nSizeElem, m_pvEnum, m_nSize, FALSE);
    if (clone)
        clone->SetSource(this);
    return clone;
}

IMPLEMENT_PART_UNKNOWN(CEnumArray, EnumVOID)

STDMETHODIMP CEnumArray::XEnumVOID::Next(ULONG count, void* elements, ULONG* fetched)
{
    METHOD_PROLOGUE(CEnumArray, EnumVOID)
    if (fetched)
        *fetched = 0;
    if (!fetched && count > 1)
        return E_INVALIDARG;
    if (count > 0 && !elements)
        return E_POINTER;
    ULONG done = 0;
    for (auto* out = static_cast<BYTE*>(elements); done < count && pThis->OnNext(out); out += pThis->m_nSizeElem)
        ++done;
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumArray::XEnumVOID::Skip(ULONG count)
{
    METHOD_PROLOGUE(CEnumArray, EnumVOID)
    for (ULONG each = 0; each < count; ++each)
        if (!pThis->OnSkip())
            return S_FALSE;
    return S_OK;
}

STDMETHODIMP CEnumArray::XEnumVOID::Reset()
{
    METHOD_PROLOGUE(CEnumArray, EnumVOID)
    pThis->OnReset();
    return S_OK;
}

STDMETHODIMP CEnumArray::XEnumVOID::Clone(IEnumVOID** clone)
{
    METHOD_PROLOGUE(CEnumArray, EnumVOID)
    if (!clone)
        return E_POINTER;
    *clone = nullptr;
    CEnumArray* copy = pThis->OnClone();
    if (!copy)
        return E_OUTOFMEMORY;
    // The new enumerator's first reference is the caller's.
    copy->m_nCurPos = pThis->m_nCurPos;
    *clone = &copy->m_xEnumVOID;
    return S_OK;
}
