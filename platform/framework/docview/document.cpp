// Documents and OLE documents.
#include <kxframe/doc_template.h>
#include <kxframe/document.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

CDocument::~CDocument()
{
    // A template lists its open documents; one that goes leaves the list, however it was closed.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const wchar_t* title)
{
    m_strTitle = title ? title : L"";
}

void CDocument::SetPathName(const wchar_t* path, BOOL)
{
    CString full(path ? path : L"");
    if (!full.IsEmpty()) {
        wchar_t* filePart = nullptr;
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetFullPathNameW(full, MAX_PATH, buffer, &filePart);
        if (length != 0 && length < MAX_PATH)
            full = buffer;
    }
    m_strPathName = full;
    const int separator = std::max(full.ReverseFind(L'\\'), full.ReverseFind(L'/'));
    SetTitle(full.Mid(separator + 1));
}

void CDocument::ClearPathName()
{
    m_strPathName.Empty();
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

COleDocument::~COleDocument()
{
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
