// The application's documents: its templates, new and open, saving and closing them all, and the recent-file list.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/document.h>
#include <kxframe/recent_files.h>

#include <algorithm>

namespace {

constexpr wchar_t kRecentFileSection[] = L"Recent File List";
constexpr wchar_t kRecentFileEntry[] = L"File%d";
// Both ends of the id range belong to the list, hence the added one.
constexpr UINT kMostRecentFiles = ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1;

} // namespace

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The manager is made on first need and deleted by the application's destructor. Until then
    // the methods here treat a null manager as an application without documents.
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// The manager is not tested here: position must be a non-null one from
// GetFirstDocTemplatePosition, which gives null when there is no manager.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const
{
    return m_pDocManager->GetNextDocTemplate(position);
}

int CWinApp::GetOpenDocumentCount() const
{
    return m_pDocManager ? m_pDocManager->GetDocumentCount() : 0;
}

CDocument* CWinApp::OpenDocumentFile(const wchar_t* path)
{
    CDocument* document = m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
    // The list takes the path that the document reports, not the argument, and a document without
    // a path is left out.
    if (document && !document->GetPathName().IsEmpty())
        AddToRecentFileList(document->GetPathName());
    return document;
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, which counts as success.
    return !m_pDocManager || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, titleId, flags, open, docTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::LoadStdProfileSettings(UINT count)
{
    // The old list goes before the count is looked at, so a count of 0 turns the list off. Its
    // entries are not written out first.
    delete std::exchange(m_pRecentFileList, nullptr);
    count = std::min(count, kMostRecentFiles);
    if (count == 0)
        return;
    m_pRecentFileList =
        new CRecentFileList(ID_FILE_MRU_FILE1, kRecentFileSection, kRecentFileEntry, static_cast<int>(count));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(const wchar_t* path)
{
    if (m_pRecentFileList && path && *path)
        m_pRecentFileList->Add(path);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* update)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(update);
    else
        update->Enable(FALSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1)
        return FALSE;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    // A copy, because a successful open reorders the list, and a reference into it could then name
    // another file.
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty())
        return FALSE;
    // A failed open has added nothing to the list, so the index still fits the entry to drop. The
    // command counts as handled either way.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    return TRUE;
}
