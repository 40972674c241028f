// The COM side of command targets: reference counting, interface look-up through the maps, and automation.
#include <kxframe/exception.h>
#include <kxframe/interface_map.h>
#include <kxframe/typelib_cache.h>

namespace {

// Searches a chain of maps from the most derived class towards the root and returns the first
// entry that visit accepts, so a derived entry hides a base entry with the same IID. A table ends
// at a null piid and the chain ends at a null pfnGetBaseMap. Without those end marks the loops
// would run off the data.
template <class Map, class Visit>
auto findEntry(const Map* map, Visit&& visit) -> decltype(map->pEntry)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (auto entry = map->pEntry; entry->piid; ++entry)
            if (visit(*entry))
                return entry;
    return nullptr;
}

// The same walk for dispatch maps, except that a table ends at a null name. An entry therefore
// needs a name even if clients reach it only by id.
const AFX_DISPMAP_ENTRY* findMember(const AFX_DISPMAP* map, auto&& matches)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_DISPMAP_ENTRY* entry = map->pEntry; entry->name; ++entry)
            if (matches(*entry))
                return entry;
    return nullptr;
}

} // namespace

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap()
{
    // The root tables hold just their end mark and the root maps have no base getter, so a search
    // that climbs this far finds nothing and stops.
    static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, 0}};
    static const AFX_INTERFACEMAP map{nullptr, entries};
    return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const
{
    return GetThisInterfaceMap();
}

const AFX_CONNECTIONMAP* CCmdTarget::GetThisConnectionMap()
{
    static const AFX_CONNECTIONMAP_ENTRY entries[] = {{nullptr, 0}};
    static const AFX_CONNECTIONMAP map{nullptr, entries};
    return &map;
}

const AFX_CONNECTIONMAP* CCmdTarget::GetConnectionMap() const
{
    return GetThisConnectionMap();
}

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap()
{
    static const AFX_DISPMAP_ENTRY entries[] = {{nullptr, DISPID_UNKNOWN, nullptr}};
    static const AFX_DISPMAP map{nullptr, entries};
    return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const
{
    return GetThisDispatchMap();
}

// Reached from InternalRelease when the count falls to zero, so a counted target must have been
// created with new.
void CCmdTarget::OnFinalRelease()
{
    delete this;
}

ULONG CCmdTarget::InternalAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_dwRef));
}

ULONG CCmdTarget::InternalRelease()
{
    // The result is kept in a local because OnFinalRelease may delete the object, after which
    // m_dwRef can no longer be read.
    const long count = InterlockedDecrement(&m_dwRef);
    if (count == 0)
        OnFinalRelease();
    return static_cast<ULONG>(count);
}

// Returns a borrowed pointer; InternalQueryInterface adds the reference. An entry's nOffset is the
// distance in bytes from this object to the interface, so an offset of 24 gives self + 24. The
// maps are searched before the built-in dispatch, so a class that maps IID_IDispatch itself
// overrides it.
LPUNKNOWN CCmdTarget::GetInterface(REFIID iid)
{
    auto* self = reinterpret_cast<BYTE*>(this);
    // COM clients compare IUnknown pointers to tell whether two interfaces belong to one object,
    // so this answer must not vary between calls. Maps whose table is empty are passed over.
    if (IsEqualIID(iid, IID_IUnknown)) {
        // One identity: the first interface of the most derived map that lists any.
        for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
            if (map->pEntry->piid)
                return reinterpret_cast<LPUNKNOWN>(self + map->pEntry->nOffset);
        // With no mapped interface the built-in dispatch serves as the identity. A null owner
        // means that automation is not enabled for this target.
        return m_xDispatch.owner ? &m_xDispatch : nullptr;
    }
    if (auto entry = findEntry(GetInterfaceMap(), [&](auto& each) { return IsEqualIID(*each.piid, iid) != 0; }))
        return reinterpret_cast<LPUNKNOWN>(self + entry->nOffset);
    if (IsEqualIID(iid, IID_IDispatch) && m_xDispatch.owner)
        return &m_xDispatch;
    return nullptr;
}

HRESULT CCmdTarget::InternalQueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The result is stored before the test, so the caller's pointer is null whenever E_NOINTERFACE
    // is returned.
    LPUNKNOWN found = GetInterface(iid);
    *out = found;
    if (!found)
        return E_NOINTERFACE;
    InternalAddRef();
    return S_OK;
}

LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef)
{
    if (!m_xDispatch.owner)
        return nullptr;
    // Counted through ExternalAddRef because the returned interface gives its references back
    // through ExternalRelease.
    if (addRef)
        ExternalAddRef();
    return &m_xDispatch;
}

// Tries the cheapest source first: cached type info, then the cached library, then GetTypeLib,
// then the library bound into the module's own file. What is found is cached by locale, so a later
// request stops at an earlier step.
HRESULT CCmdTarget::GetTypeInfoOfGuid(LCID locale, REFGUID guid, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    CTypeLibCache* cache = GetTypeLibCache();
    if (!cache)
        return TYPE_E_CANTLOADLIBRARY;
    if (cache->LookupTypeInfo(locale, guid, info))
        return S_OK;
    afx::ComPtr<ITypeLib> library;
    if (!cache->Lookup(locale, &library)) {
        if (FAILED(GetTypeLib(locale, &library))) {
            // Drops anything the failed call may have left behind, so that the null test further
            // down stays meaningful.
            library.Reset();
            // Makes AfxGetInstanceHandle name the module this target belongs to instead of the
            // caller's. The earlier state returns at the end of this block.
            AFX_MANAGE_STATE(m_pModuleState);
            wchar_t path[MAX_PATH];
            const DWORD length = GetModuleFileNameW(AfxGetInstanceHandle(), path, MAX_PATH);
            // A length of MAX_PATH means that the path was cut off, so it is refused like a
            // failure. REGKIND_NONE loads the library without registering it.
            if (length == 0 || length >= MAX_PATH || FAILED(LoadTypeLibEx(path, REGKIND_NONE, &library)))
                library.Reset();
        }
        if (!library)
            return TYPE_E_CANTLOADLIBRARY;
        cache->Cache(locale, library.Get());
    }
    const HRESULT result = library->GetTypeInfoOfGuid(guid, info);
    if (SUCCEEDED(result))
        cache->CacheTypeInfo(locale, guid, *info);
    return result;
}

namespace afx {

// The three IUnknown methods forward to the owner, so a client sees one identity and one count
// whichever interface it holds.
STDMETHODIMP BuiltInDispatch::QueryInterface(REFIID iid, void** out)
{
    return owner->ExternalQueryInterface(iid, out);
}

STDMETHODIMP_(ULONG) BuiltInDispatch::AddRef()
{
    return owner->ExternalAddRef();
}

STDMETHODIMP_(ULONG) BuiltInDispatch::Release()
{
    return owner->ExternalRelease();
}

STDMETHODIMP BuiltInDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = owner->GetDispatchIID() ? owner->GetTypeInfoCount() : 0;
    return S_OK;
}

STDMETHODIMP BuiltInDispatch::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    const IID* iid = owner->GetDispatchIID();
    // An object has at most one type description here, so zero is the only valid index.
    if (index != 0 || !iid || !owner->IsTypeLibEnabled())
        return DISP_E_BADINDEX;
    return owner->GetTypeInfoOfGuid(locale, *iid, info);
}

STDMETHODIMP BuiltInDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (count == 0)
        return S_OK;
    if (!names || !ids)
        return E_POINTER;
    // Filled in before the search, so that every id is defined even when the call fails.
    for (UINT each = 0; each < count; ++each)
        ids[each] = DISPID_UNKNOWN;
    // Only the member's name is known: a named argument never is.
    const AFX_DISPMAP_ENTRY* member = findMember(
        owner->GetDispatchMap(), [&](const AFX_DISPMAP_ENTRY& entry) { return _wcsicmp(entry.name, names[0]) == 0; });
    if (!member)
        return DISP_E_UNKNOWNNAME;
    ids[0] = member->id;
    // With two names and a known member, ids becomes {member id, DISPID_UNKNOWN} and the call
    // still reports DISP_E_UNKNOWNNAME, because the second name was not resolved.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP BuiltInDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT*)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!parameters)
        return E_POINTER;
    const AFX_DISPMAP_ENTRY* member =
        findMember(owner->GetDispatchMap(), [&](const AFX_DISPMAP_ENTRY& entry) { return entry.id == id; });
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    // The member's code runs with the module state of its owner, not with that of the calling
    // client.
    AFX_MANAGE_STATE(owner->m_pModuleState);
    // The caller's variant may be uninitialised. Setting it to VT_EMPTY first also gives a defined
    // result when the member returns nothing.
    if (result)
        VariantInit(result);
    try {
        return member->invoke(*owner, flags, parameters, result);
    } catch (CException* exception) {
        // No exception may reach the client.
        exception->Delete();
        return E_FAIL;
    }
}

} // namespace afx
