// Data offered to OLE through IDataObject: global memory blocks cached by format.
#include <kxframe/data_source.h>
#include <kxframe/scoped.h>

#include <shlobj.h>

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {

/// A copy of a global block, for a receiver that frees it; null when memory runs out.
HGLOBAL copyOf(HGLOBAL block)
{
    // This is the size of the allocation, which can exceed what was asked for, so a copy may carry
    // extra bytes at its end.
    const SIZE_T size = GlobalSize(block);
    const afx::GlobalView<BYTE> source(block);
    // A block that cannot be locked, such as an empty movable one, also gives null.
    if (!source.get())
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    const afx::GlobalView<BYTE> target(copy);
    if (!target.get()) {
        GlobalFree(copy);
        return nullptr;
    }
    std::copy_n(source.get(), size, target.get());
    return copy;
}

/// A copy of a medium's handle, for a receiver that releases it; null when it cannot be made.
HANDLE copyOf(const STGMEDIUM& medium, CLIPFORMAT format)
{
    switch (medium.tymed) {
    case TYMED_HGLOBAL:
        return copyOf(medium.hGlobal);
    case TYMED_ENHMF:
        return CopyEnhMetaFileW(medium.hEnhMetaFile, nullptr);
    // The block holds a METAFILEPICT that refers to a second handle. Copying only the bytes would
    // leave two owners of one metafile, so hMF is replaced by a copy of its own.
    case TYMED_MFPICT: {
        HGLOBAL copy = copyOf(medium.hMetaFilePict);
        const afx::GlobalView<METAFILEPICT> picture(copy);
        if (METAFILEPICT* const header = picture.get()) {
            header->hMF = CopyMetaFileW(header->hMF, nullptr);
            if (header->hMF)
                return copy;
        }
        GlobalFree(copy);
        return nullptr;
    }
    default:
        return OleDuplicateData(medium.hGlobal, format, GMEM_MOVEABLE);
    }
}

// The media are bit masks that need only overlap: a held TYMED_HGLOBAL (1) satisfies a request for
// TYMED_HGLOBAL | TYMED_ISTREAM (5). A wanted lindex of -1 accepts any held index, but a held -1
// does not satisfy a wanted 0.
bool matches(const FORMATETC& held, const FORMATETC& wanted)
{
    return held.cfFormat == wanted.cfFormat && (held.tymed & wanted.tymed) != 0 && held.dwAspect == wanted.dwAspect &&
           (wanted.lindex == -1 || held.lindex == wanted.lindex);
}

} // namespace

/// The interface of the source; every call stays on the thread that uses the source.
class COleDataSource::DataObject final : public IDataObject
{
public:
    explicit DataObject(COleDataSource& source) : m_source(source) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** result) override
    {
        if (!result)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDataObject) {
            *result = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // Reaching zero deletes nothing, because the source holds this object through m_object. The
    // test keeps an extra Release from wrapping the count.
    ULONG STDMETHODCALLTYPE Release() override { return m_references > 0 ? --m_references : 0; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override
    {
        if (!wanted || !medium)
            return E_INVALIDARG;
        const Entry* entry = m_source.find(*wanted);
        if (!entry)
            return DV_E_FORMATETC;
        // Each request gets its own copy, so the cached medium stays with the source and can be
        // given out again.
        HANDLE copy = copyOf(entry->medium, entry->format.cfFormat);
        if (!copy)
            return E_OUTOFMEMORY;
        // Reports the medium that is held, which may be just one of several that were asked for.
        medium->tymed = entry->medium.tymed;
        medium->hGlobal = static_cast<HGLOBAL>(copy);
        // Null tells the receiver to free the medium itself.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override
    {
        if (!wanted)
            return E_INVALIDARG;
        // Uses the same search as GetData, so the two agree on which formats exist.
        return m_source.find(*wanted) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* result) override
    {
        // The held formats have no target device, so the canonical form has none either.
        if (result)
            result->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) override
    {
        if (!result)
            return E_INVALIDARG;
        *result = nullptr;
        // Only formats that can be read are listed; SetData is not supported.
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        formats.reserve(m_source.m_entries.size());
        for (const Entry& entry : m_source.m_entries)
            formats.push_back(entry.format);
        // The enumerator keeps its own copy of the formats, so the local vector may go. It is a
        // snapshot, and formats cached later do not appear in it.
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), result);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    COleDataSource& m_source;
    ULONG m_references = 0;
};

COleDataSource::COleDataSource() : m_object(std::make_unique<DataObject>(*this)) {}

COleDataSource::~COleDataSource()
{
    Empty();
}

// The block passes to the source, as the medium does in CacheData, and the caller must not free
// it.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, const FORMATETC* description)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    CacheData(format, &medium, description);
}

// Takes the medium over whether it returns or throws. Afterwards the caller must neither release
// nor change it.
void COleDataSource::CacheData(CLIPFORMAT format, STGMEDIUM* medium, const FORMATETC* description)
{
    FORMATETC held = description ? *description : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, medium->tymed};
    held.cfFormat = format;
    held.ptd = nullptr; // a target device is not kept
    // The medium decides, whatever tymed the description gave, because find and the copying rely
    // on the real kind.
    held.tymed = medium->tymed;
    // There is one entry for each format, aspect and index. The kind of medium is not compared, so
    // caching a stream replaces a memory block held under the same three values.
    for (Entry& entry : m_entries) {
        if (entry.format.cfFormat == format && entry.format.dwAspect == held.dwAspect &&
            entry.format.lindex == held.lindex) {
            ReleaseStgMedium(&entry.medium);
            entry.medium = *medium;
            entry.format = held;
            return;
        }
    }
    try {
        m_entries.push_back({held, *medium});
    } catch (...) {
        ReleaseStgMedium(medium); // taken, so freed
        throw;
    }
}

void COleDataSource::Empty()
{
    for (Entry& entry : m_entries)
        ReleaseStgMedium(&entry.medium);
    m_entries.clear();
}

IDataObject* COleDataSource::GetDataObject()
{
    // The caller receives a counted pointer, but it is valid only as long as the source lives.
    m_object->AddRef();
    return m_object.get();
}

// Returns the first match. The pointer leads into m_entries, so it must not be kept across
// CacheData or Empty, which may move or remove entries.
const COleDataSource::Entry* COleDataSource::find(const FORMATETC& wanted) const
{
    for (const Entry& entry : m_entries) {
        if (matches(entry.format, wanted))
            return &entry;
    }
    return nullptr;
}
