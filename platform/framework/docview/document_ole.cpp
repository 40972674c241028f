// Documents in compound files, and their client items.
#include <kxframe/archive.h>
#include <kxframe/compound_file.h>
#include <kxframe/document.h>
#include <kxframe/exception.h>
#include <kxframe/ole_client.h>
#include <kxframe/resource_ids.h>
#include <kxframe/view.h>

#include <utility>

IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_SERIAL(CDocItem, CCmdTarget, 1)

namespace {

// A document's own file is opened transacted, so that nothing reaches it before a commit.
constexpr DWORD kOpenReadWrite = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE;
constexpr DWORD kOpenReadOnly = STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kCreateFile = STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE;
// A new document's storage lives in a temporary file that its last release removes.
constexpr DWORD kCreateTemporary =
    STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;

} // namespace

CDocItem::~CDocItem()
{
    if (auto* document = dynamic_cast<COleDocument*>(m_pDocument))
        document->RemoveItem(this);
}

COleDocument::~COleDocument()
{
    COleDocument::DeleteContents();
    ReleaseRootStorage();
    if (m_ptd)
        CoTaskMemFree(std::exchange(m_ptd, nullptr));
}

void COleDocument::SetRootStorage(IStorage* storage)
{
    if (storage)
        storage->AddRef();
    ReleaseRootStorage();
    m_lpRootStg = storage;
}

void COleDocument::ReleaseRootStorage()
{
    if (m_lpRootStg)
        std::exchange(m_lpRootStg, nullptr)->Release();
}

void COleDocument::AddItem(CDocItem* item)
{
    if (!item || item->m_pDocument == this)
        return;
    if (auto* previous = dynamic_cast<COleDocument*>(item->m_pDocument))
        previous->RemoveItem(item);
    m_docItemList.AddTail(item);
    item->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* item)
{
    if (const POSITION position = m_docItemList.Find(item)) {
        m_docItemList.RemoveAt(position);
        item->m_pDocument = nullptr;
    }
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const
{
    while (position) {
        if (auto* item = dynamic_cast<COleClientItem*>(GetNextItem(position)))
            return item;
    }
    return nullptr;
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd* view) const
{
    for (POSITION position = GetStartPosition(); position;) {
        COleClientItem* item = GetNextClientItem(position);
        if (item && item->IsInPlaceActive() && static_cast<CWnd*>(item->GetActiveView()) == view)
            return item;
    }
    return nullptr;
}

COleClientItem* COleDocument::GetPrimarySelectedItem(CView* view) const
{
    if (!view)
        return nullptr;
    COleClientItem* selected = nullptr;
    for (POSITION position = GetStartPosition(); position;) {
        COleClientItem* item = GetNextClientItem(position);
        if (item && view->IsSelected(item)) {
            if (selected)
                return nullptr;
            selected = item;
        }
    }
    return selected;
}

void COleDocument::CommitItems(BOOL success)
{
    for (POSITION position = GetStartPosition(); position;) {
        if (COleClientItem* item = GetNextClientItem(position))
            item->CommitItem(success);
    }
}

void COleDocument::fixupNextItemNumber(DWORD number)
{
    if (number >= m_dwNextItemNumber)
        m_dwNextItemNumber = number + 1;
}

CString COleDocument::GetItemStorageName(DWORD itemNumber)
{
    return CString::Formatted(L"Item %lu", itemNumber);
}

void COleDocument::UpdateModifiedFlag()
{
    for (POSITION position = GetStartPosition(); position;) {
        CDocItem* item = GetNextItem(position);
        if (!item->IsBlank() && item->IsModified()) {
            SetModifiedFlag(TRUE);
            return;
        }
    }
}

void COleDocument::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<DWORD>(m_docItemList.GetCount());
        for (POSITION position = GetStartPosition(); position;)
            archive.WriteObject(GetNextItem(position));
        return;
    }
    DWORD count = 0;
    archive >> count;
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = archive.ReadObject(RUNTIME_CLASS(CDocItem));
        auto* item = static_cast<CDocItem*>(object);
        if (item && item->m_pDocument != this)
            AddItem(item);
    }
}

BOOL COleDocument::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // An embedded document keeps the storage its container gave it; any other starts in a temporary file.
    if (!m_bCompoundFile || (m_bEmbedded && m_lpRootStg))
        return TRUE;
    ReleaseRootStorage();
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(nullptr, kCreateTemporary, 0, &storage)))
        return FALSE;
    SetRootStorage(storage);
    storage->Release();
    return TRUE;
}

BOOL COleDocument::OnOpenDocument(const wchar_t* path)
{
    DeleteContents();
    ReleaseRootStorage();
    IStorage* storage = nullptr;
    HRESULT result = afx::CheckCompoundFile(path);
    if (SUCCEEDED(result)) {
        result = StgOpenStorage(path, nullptr, kOpenReadWrite, nullptr, 0, &storage);
        if (FAILED(result))
            result = StgOpenStorage(path, nullptr, kOpenReadOnly, nullptr, 0, &storage);
    }
    try {
        if (FAILED(result))
            AfxThrowOleException(result);
        SetRootStorage(storage);
        storage->Release();
        LoadFromStorage();
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        DeleteContents();
        ReleaseRootStorage();
        // A report that fails in turn leaves the answer as it is.
        afx::succeeds([&] { ReportSaveLoadException(path, exception.get(), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC); });
        return FALSE;
    }
    m_bSameAsLoad = TRUE;
    m_bRemember = TRUE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL COleDocument::OnSaveDocument(const wchar_t* path)
{
    IStorage* previous = m_lpRootStg;
    IStorage* created = nullptr;
    try {
        if (path) {
            if (FAILED(StgCreateDocfile(path, kCreateFile, 0, &created)) || !created)
                AfxThrowFileException(CFileException::accessDenied, -1, path);
            m_lpRootStg = created;
        }
        SaveToStorage();
        CommitItems(created != nullptr);
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        if (created) {
            created->Release();
            m_lpRootStg = previous;
        }
        afx::succeeds([&] { ReportSaveLoadException(path, exception.get(), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC); });
        return FALSE;
    }
    if (created && previous)
        previous->Release();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void COleDocument::OnCloseDocument()
{
    // The storage goes before the document may delete itself.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    CDocument::OnCloseDocument();
    ReleaseRootStorage();
    m_bAutoDelete = autoDelete;
    if (autoDelete)
        delete this;
}

void COleDocument::DeleteContents()
{
    while (!m_docItemList.IsEmpty()) {
        CDocItem* item = m_docItemList.RemoveHead();
        item->m_pDocument = nullptr;
        delete item;
    }
}

void COleDocument::LoadFromStorage() {}

void COleDocument::SaveToStorage(CObject*) {}
