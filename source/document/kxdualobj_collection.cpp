// Automation collections: a one-based IEnumVARIANT of VT_DISPATCH items whose position lives in the collection.
// The collection's operations are the host's and may throw: the enumerator turns that into its status, since no
// exception may reach a client.
#include <kxlib/kxdualobj.h>

namespace KXLib300 {

BEGIN_INTERFACE_MAP(KXCollection, KXDualObject)
    INTERFACE_PART(KXCollection, IID_IEnumVARIANT, EnumVARIANT)
END_INTERFACE_MAP()

KX_IMPLEMENT_PART_UNKNOWN(KXCollection, EnumVARIANT)

STDMETHODIMP KXCollection::XEnumVARIANT::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    METHOD_MANAGE_STATE(KXCollection, EnumVARIANT)
    return afx::comMethod([&]() -> HRESULT {
        if (fetched)
            *fetched = 0;
        else if (count > 1)
            return E_INVALIDARG;
        if (count > 0 && !items)
            return E_POINTER;
        for (ULONG each = 0; each < count; ++each)
            VariantInit(&items[each]);
        const int total = pThis->getCount();
        ULONG wanted = count;
        VARIANT* out = items;
        while (m_position < total && wanted > 0) {
            ++m_position;
            IDispatch* item = pThis->getItem(static_cast<int>(m_position));
            --wanted;
            if (!item)
                return E_UNEXPECTED;
            // The item's reference passes to the caller.
            out->vt = VT_DISPATCH;
            out->pdispVal = item;
            ++out;
            if (fetched)
                ++*fetched;
        }
        return wanted == 0 ? S_OK : S_FALSE;
    });
}

STDMETHODIMP KXCollection::XEnumVARIANT::Skip(ULONG count)
{
    METHOD_MANAGE_STATE(KXCollection, EnumVARIANT)
    return afx::comMethod([&]() -> HRESULT {
        const int total = pThis->getCount();
        ULONG passed = 0;
        while (passed < count && m_position < total) {
            ++m_position;
            ++passed;
        }
        return passed == count ? S_OK : S_FALSE;
    });
}

STDMETHODIMP KXCollection::XEnumVARIANT::Reset()
{
    METHOD_MANAGE_STATE(KXCollection, EnumVARIANT)
    m_position = 0;
    return S_OK;
}

STDMETHODIMP KXCollection::XEnumVARIANT::Clone(IEnumVARIANT** out)
{
    METHOD_MANAGE_STATE(KXCollection, EnumVARIANT)
    return afx::comMethod([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        KXCollection* clone = pThis->cloneCollection();
        if (!clone)
            return E_OUTOFMEMORY;
        // The query gives the new collection its first reference, which becomes the caller's.
        if (FAILED(clone->m_xEnumVARIANT.QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(out)))) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    });
}

} // namespace KXLib300
