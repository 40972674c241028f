// Client items: creation, state and the object's storage.
#include "ole/client_sites.h"

#include <kxframe/app.h>
#include <kxframe/archive.h>
#include <kxframe/scoped.h>
#include <kxframe/view.h>

#include <utility>

IMPLEMENT_DYNAMIC(COleClientItem, CDocItem)

namespace {

// An item's sub-storage is transacted, so that a failed save leaves the document's copy of it as it was.
constexpr DWORD kCreateItemStorage = STGM_CREATE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kOpenItemStorage = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

/// The medium that a clipboard format travels in.
DWORD mediumOf(CLIPFORMAT format)
{
    switch (format) {
    case CF_METAFILEPICT:
        return TYMED_MFPICT;
    case CF_ENHMETAFILE:
        return TYMED_ENHMF;
    case CF_BITMAP:
        return TYMED_GDI;
    default:
        return TYMED_HGLOBAL;
    }
}

/// The description a creation passes: the caller's, one made from `format`, or none.
FORMATETC* describe(FORMATETC& made, CLIPFORMAT format, FORMATETC* given)
{
    if (given || !format)
        return given;
    made = FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, mediumOf(format)};
    return &made;
}

bool isPictureClass(const CLSID& id)
{
    return id == CLSID_Picture_Dib || id == CLSID_Picture_Metafile || id == CLSID_Picture_EnhMetafile ||
           id == CLSID_StaticDib || id == CLSID_StaticMetafile;
}

} // namespace

COleClientItem::COleClientItem(COleDocument* document) : m_sites(std::make_unique<Sites>(*this))
{
    if (document)
        document->AddItem(this);
}

COleClientItem::~COleClientItem()
{
    ReleaseAll();
}

COleDocument* COleClientItem::GetDocument() const
{
    return dynamic_cast<COleDocument*>(m_pDocument);
}

IOleClientSite* COleClientItem::GetClientSite() const
{
    return m_sites.get();
}

IStorage* COleClientItem::documentStorage() const
{
    const COleDocument* document = GetDocument();
    return document ? document->GetRootStorage() : nullptr;
}

DWORD COleClientItem::GetNewItemNumber()
{
    COleDocument* document = GetDocument();
    if (!document)
        AfxThrowOleException(E_UNEXPECTED);
    return document->m_dwNextItemNumber++;
}

void COleClientItem::GetItemStorage()
{
    if (IStorage* root = documentStorage()) {
        CheckGeneral(root->CreateStorage(GetItemName(), kCreateItemStorage, 0, 0, &m_lpStorage));
        return;
    }
    // A document without a compound file keeps its items in memory.
    CheckGeneral(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lpLockBytes));
    CheckGeneral(StgCreateDocfileOnILockBytes(m_lpLockBytes, kCreateItemStorage, 0, &m_lpStorage));
}

void COleClientItem::CheckGeneral(SCODE status)
{
    if (FAILED(status)) {
        m_scLast = status;
        AfxThrowOleException(status);
    }
}

BOOL COleClientItem::FinishCreate(SCODE status)
{
    m_scLast = status;
    if (FAILED(status) || !m_lpObject) {
        ReleaseAll();
        if (SUCCEEDED(m_scLast))
            m_scLast = E_UNEXPECTED;
        return FALSE;
    }
    if (const auto link = afx::queryInterface<IOleLink>(m_lpObject))
        m_nItemType = OT_LINK;
    else {
        CLSID id = CLSID_NULL;
        m_lpObject->GetUserClassID(&id);
        m_nItemType = isPictureClass(id) || id == CLSID_NULL ? OT_STATIC : OT_EMBEDDED;
    }
    listen();
    m_nItemState = loadedState;
    return TRUE;
}

void COleClientItem::listen()
{
    if (m_nItemType != OT_STATIC)
        m_lpObject->Advise(static_cast<IAdviseSink*>(m_sites.get()), &m_dwConnection);
    if (const auto view = afx::queryInterface<IViewObject>(m_lpObject))
        view->SetAdvise(m_nDrawAspect, 0, static_cast<IAdviseSink*>(m_sites.get()));
    OleSetContainedObject(m_lpObject, TRUE);
    if (m_nItemType == OT_EMBEDDED) {
        const COleDocument* document = GetDocument();
        const wchar_t* application = AfxGetAppName();
        m_lpObject->SetHostNames(application ? application : L"", document ? document->GetTitle().GetString() : L"");
    }
}

void COleClientItem::ReleaseAll()
{
    if (m_lpObject) {
        if (m_dwConnection)
            m_lpObject->Unadvise(std::exchange(m_dwConnection, 0));
        if (const auto view = afx::queryInterface<IViewObject>(m_lpObject))
            view->SetAdvise(m_nDrawAspect, 0, nullptr);
        m_lpObject->Close(OLECLOSE_NOSAVE);
        m_lpObject->SetClientSite(nullptr);
        std::exchange(m_lpObject, nullptr)->Release();
    }
    for (IUnknown** held : {reinterpret_cast<IUnknown**>(&m_lpNewStorage), reinterpret_cast<IUnknown**>(&m_lpStorage),
                            reinterpret_cast<IUnknown**>(&m_lpLockBytes)}) {
        if (*held)
            std::exchange(*held, nullptr)->Release();
    }
    m_nItemState = emptyState;
    m_nItemType = OT_UNKNOWN;
    m_pView = nullptr;
    m_bNeedCommit = m_bSaveOpen = m_bSavedByCopy = FALSE;
}

// Creation.

BOOL COleClientItem::CreateStaticFromData(COleDataObject& data, OLERENDER render, CLIPFORMAT format,
                                          FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreateStaticFromData(data.GetIDataObject(FALSE), IID_IOleObject, render,
                                                describe(made, format, description), GetClientSite(), m_lpStorage,
                                                reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CreateFromData(COleDataObject& data, OLERENDER render, CLIPFORMAT format, FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreateFromData(data.GetIDataObject(FALSE), IID_IOleObject, render,
                                          describe(made, format, description), GetClientSite(), m_lpStorage,
                                          reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CreateLinkFromData(COleDataObject& data, OLERENDER render, CLIPFORMAT format,
                                        FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreateLinkFromData(data.GetIDataObject(FALSE), IID_IOleObject, render,
                                              describe(made, format, description), GetClientSite(), m_lpStorage,
                                              reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CreateNewItem(REFCLSID classId, OLERENDER render, CLIPFORMAT format, FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreate(classId, IID_IOleObject, render, describe(made, format, description), GetClientSite(),
                                  m_lpStorage, reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CreateFromFile(const wchar_t* path, REFCLSID classId, OLERENDER render, CLIPFORMAT format,
                                    FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreateFromFile(classId, path, IID_IOleObject, render, describe(made, format, description),
                                          GetClientSite(), m_lpStorage, reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CreateLinkFromFile(const wchar_t* path, OLERENDER render, CLIPFORMAT format,
                                        FORMATETC* description)
{
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    FORMATETC made{};
    return FinishCreate(OleCreateLinkToFile(path, IID_IOleObject, render, describe(made, format, description),
                                            GetClientSite(), m_lpStorage, reinterpret_cast<void**>(&m_lpObject)));
}

BOOL COleClientItem::CanPaste()
{
    afx::ComPtr<IDataObject> clipboard;
    return SUCCEEDED(OleGetClipboard(clipboard.GetAddressOf())) && OleQueryCreateFromData(clipboard.Get()) == S_OK;
}

BOOL COleClientItem::CanPasteLink()
{
    afx::ComPtr<IDataObject> clipboard;
    return SUCCEEDED(OleGetClipboard(clipboard.GetAddressOf())) && OleQueryLinkFromData(clipboard.Get()) == S_OK;
}

// State.

void COleClientItem::SetDrawAspect(DVASPECT aspect)
{
    if (const auto view = afx::queryInterface<IViewObject>(m_lpObject))
        view->SetAdvise(aspect, 0, static_cast<IAdviseSink*>(m_sites.get()));
    m_nDrawAspect = aspect;
    updateViews();
}

BOOL COleClientItem::SetIconicMetafile(HGLOBAL metafile)
{
    const auto cache = afx::queryInterface<IOleCache>(m_lpObject);
    if (!cache || !metafile)
        return FALSE;
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
    DWORD connection = 0;
    const HRESULT cached = cache->Cache(&format, ADVF_NODATA, &connection);
    if (FAILED(cached) && cached != CACHE_S_SAMECACHE)
        return FALSE;
    // The cache takes a copy: the block stays the caller's.
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hMetaFilePict = metafile;
    return SUCCEEDED(cache->SetData(&format, &medium, FALSE));
}

BOOL COleClientItem::IsRunning() const
{
    return m_lpObject && OleIsRunning(m_lpObject);
}

HWND COleClientItem::GetInPlaceWindow() const
{
    HWND window = nullptr;
    if (IsInPlaceActive()) {
        if (const auto object = afx::queryInterface<IOleInPlaceObject>(m_lpObject))
            object->GetWindow(&window);
    }
    return window;
}

BOOL COleClientItem::IsModified()
{
    const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject);
    return persist && persist->IsDirty() == S_OK;
}

void COleClientItem::updateViews()
{
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, 0, this);
}

// The object's storage.

HRESULT COleClientItem::SaveObject()
{
    COleDocument* document = GetDocument();
    IStorage* root = documentStorage();
    if (!document || !root || !m_lpObject || !m_lpStorage)
        return E_UNEXPECTED;
    m_bSavedByCopy = FALSE;
    const bool sameAsLoad = document->m_bSameAsLoad != FALSE;
    if (!sameAsLoad) {
        if (m_lpNewStorage)
            std::exchange(m_lpNewStorage, nullptr)->Release();
        const HRESULT created = root->CreateStorage(GetItemName(), kCreateItemStorage, 0, 0, &m_lpNewStorage);
        if (FAILED(created))
            return created;
        m_bNeedCommit = TRUE;
    }
    const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject);
    if (!persist)
        return E_NOINTERFACE;
    const bool dirty = persist->IsDirty() == S_OK;
    HRESULT saved = S_OK;
    if (sameAsLoad) {
        if (dirty)
            saved = OleSave(persist.Get(), m_lpStorage, TRUE);
    } else if (!dirty && !IsRunning()) {
        // A clean object's storage already holds all of it. Copying it, rather than having a loaded object write
        // itself again, keeps pictures that some systems only write back once they have been drawn.
        saved = m_lpStorage->CopyTo(0, nullptr, nullptr, m_lpNewStorage);
        m_bSavedByCopy = SUCCEEDED(saved);
    } else {
        saved = OleSave(persist.Get(), m_lpNewStorage, FALSE);
    }
    if (FAILED(saved))
        return saved;
    m_bSaveOpen = (sameAsLoad ? dirty : !m_bSavedByCopy) ? TRUE : FALSE;
    m_bNeedCommit = TRUE;
    return (sameAsLoad ? m_lpStorage : m_lpNewStorage)->Commit(STGC_ONLYIFCURRENT);
}

HRESULT COleClientItem::saveInPlace()
{
    const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject);
    if (!persist)
        return E_NOINTERFACE;
    HRESULT result = OleSave(persist.Get(), m_lpStorage, TRUE);
    persist->SaveCompleted(nullptr);
    if (SUCCEEDED(result))
        result = m_lpStorage->Commit(STGC_ONLYIFCURRENT);
    return result;
}

HRESULT COleClientItem::LoadObject(BOOL reassignMoniker)
{
    COleDocument* document = GetDocument();
    IStorage* root = documentStorage();
    if (!document || !root || m_lpObject || m_lpStorage || m_lpLockBytes)
        return E_UNEXPECTED;
    HRESULT result = root->OpenStorage(GetItemName(), nullptr, kOpenItemStorage, nullptr, 0, &m_lpStorage);
    if (FAILED(result))
        return result;
    afx::ComPtr<IUnknown> loaded;
    result = OleLoad(m_lpStorage, IID_IUnknown, GetClientSite(), reinterpret_cast<void**>(loaded.GetAddressOf()));
    if (FAILED(result))
        return m_scLast = result;
    result = loaded->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_lpObject));
    if (FAILED(result))
        return m_scLast = result;
    if (!FinishCreate(S_OK))
        return E_FAIL;
    if (reassignMoniker) {
        afx::ComPtr<IMoniker> assigned;
        m_sites->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_OBJREL, assigned.GetAddressOf());
    }
    document->fixupNextItemNumber(m_dwItemNumber);
    return S_OK;
}

void COleClientItem::CommitItem(BOOL success)
{
    if (!m_bNeedCommit)
        return;
    if (m_lpNewStorage && !success)
        std::exchange(m_lpNewStorage, nullptr)->Release();
    if (const auto persist = afx::queryInterface<IPersistStorage>(m_lpObject)) {
        // After a copy the object first lets go of its storage, then moves to the one it was copied into.
        if (m_bSaveOpen || (m_lpNewStorage && SUCCEEDED(persist->HandsOffStorage())))
            persist->SaveCompleted(m_lpNewStorage);
    }
    if (m_lpNewStorage) {
        if (m_lpStorage)
            m_lpStorage->Release();
        m_lpStorage = std::exchange(m_lpNewStorage, nullptr);
    }
    m_bNeedCommit = m_bSaveOpen = m_bSavedByCopy = FALSE;
}

HRESULT COleClientItem::moniker(DWORD assign, DWORD which, IMoniker** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    const COleDocument* document = GetDocument();
    afx::ComPtr<IMoniker> relative;
    afx::ComPtr<IMoniker> container;
    if (which != OLEWHICHMK_CONTAINER) {
        const HRESULT made = CreateItemMoniker(L"!", GetItemName(), relative.GetAddressOf());
        if (FAILED(made))
            return made;
    }
    if (which != OLEWHICHMK_OBJREL) {
        if (!document || document->GetPathName().IsEmpty())
            return MK_E_UNAVAILABLE;
        const HRESULT made = CreateFileMoniker(document->GetPathName(), container.GetAddressOf());
        if (FAILED(made))
            return made;
    }
    if (which == OLEWHICHMK_OBJREL && assign != OLEGETMONIKER_ONLYIFTHERE)
        m_bMoniker = TRUE;
    if (which == OLEWHICHMK_OBJREL && assign == OLEGETMONIKER_ONLYIFTHERE && !m_bMoniker)
        return MK_E_UNAVAILABLE;
    switch (which) {
    case OLEWHICHMK_OBJREL:
        *result = relative.Detach();
        return S_OK;
    case OLEWHICHMK_CONTAINER:
        *result = container.Detach();
        return S_OK;
    default:
        return CreateGenericComposite(container.Get(), relative.Get(), result);
    }
}

void COleClientItem::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << m_dwItemNumber << static_cast<DWORD>(m_nDrawAspect) << static_cast<DWORD>(m_bMoniker);
        CheckGeneral(SaveObject());
        return;
    }
    // The document reading its items adds each one after it has been read; its storage is needed before.
    if (!m_pDocument)
        if (auto* document = dynamic_cast<COleDocument*>(archive.m_pDocument))
            document->AddItem(this);
    DWORD aspect = 0, moniker = 0;
    archive >> m_dwItemNumber >> aspect >> moniker;
    m_nDrawAspect = static_cast<DVASPECT>(aspect);
    CheckGeneral(LoadObject(moniker != 0));
}
