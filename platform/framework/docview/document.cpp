// Documents: path and title, the modified flag, the view list, and the standard save and close commands.
#include "docview/docview_internal.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/document.h>
#include <kxframe/exception.h>
#include <kxframe/message_map.h>

#include <commdlg.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

// clang-format off
BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
END_MESSAGE_MAP()
// clang-format on

namespace {

/// The characters that cannot stand in a file name; a proposed name ends before the first of them.
constexpr wchar_t kNotInFileNames[] = L"*?\"<>|:/\\";

/// The name a save proposes for a document that has no path yet: its title, cut before a character that no file name
/// holds, with the template's extension when it does not end in it already.
CString proposedFileName(const CDocument& document)
{
    const CString& title = document.GetTitle();
    int end = 0;
    while (end < title.GetLength() && !std::wcschr(kNotInFileNames, title[end]))
        ++end;
    CString name = title.Left(end);
    CString extension;
    if (const CDocTemplate* docTemplate = document.GetDocTemplate();
        docTemplate && docTemplate->GetDocString(extension, CDocTemplate::filterExt) && extension[0] == L'.' &&
        (name.GetLength() < extension.GetLength() || name.Right(extension.GetLength()).CompareNoCase(extension) != 0))
        name += extension;
    return name;
}

} // namespace

namespace afx {

ViewCalls& viewCalls()
{
    static ViewCalls calls;
    return calls;
}

} // namespace afx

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

void CDocument::SetPathName(const wchar_t* path, BOOL addToMRU)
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
    if (CWinApp* app = AfxGetApp(); addToMRU && app && !full.IsEmpty())
        app->AddToRecentFileList(full);
}

void CDocument::ClearPathName()
{
    m_strPathName.Empty();
}

void CDocument::AddView(CView* view)
{
    if (!view || m_viewList.Find(view))
        return;
    m_viewList.AddTail(view);
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const POSITION position = m_viewList.Find(view);
    if (!position)
        return;
    m_viewList.RemoveAt(position);
    if (const auto detach = afx::viewCalls().detach)
        detach(view);
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    const auto update = afx::viewCalls().update;
    if (!update)
        return;
    for (POSITION position = GetFirstViewPosition(); position;) {
        CView* view = GetNextView(position);
        if (view != sender)
            update(view, sender, hint, hintObject);
    }
}

void CDocument::SendInitialUpdate()
{
    const auto initialUpdate = afx::viewCalls().initialUpdate;
    if (!initialUpdate)
        return;
    for (POSITION position = GetFirstViewPosition(); position;)
        initialUpdate(GetNextView(position));
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const wchar_t*)
{
    return FALSE;
}

BOOL CDocument::OnSaveDocument(const wchar_t*)
{
    return FALSE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the last view would close and delete an auto-deleting document while its frames are still being
    // destroyed; it is kept alive until they are gone.
    const BOOL autoDelete = std::exchange(m_bAutoDelete, FALSE);
    for (CFrameWnd* frame : afx::docview::framesOf(*this)) {
        PreCloseFrame(frame);
        frame->DestroyWindow();
    }
    // A view outside any frame, or one whose frame did not go, must not keep pointing at this document.
    while (POSITION position = GetFirstViewPosition())
        RemoveView(GetNextView(position));
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoSave(const wchar_t* path, BOOL replace)
{
    CString target = path ? CString(path) : CString();
    if (target.IsEmpty()) {
        CWinApp* app = AfxGetApp();
        target = m_strPathName.IsEmpty() ? proposedFileName(*this) : m_strPathName;
        if (!app || !app->DoPromptFileName(target, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(target))
        return FALSE;
    if (replace)
        SetPathName(target);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<const wchar_t*>(m_strPathName));
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::ReportSaveLoadException(const wchar_t* path, CException* exception, BOOL, UINT defaultPrompt)
{
    CString prompt;
    if (exception) {
        wchar_t text[256] = {};
        if (exception->GetErrorMessage(text, 256))
            prompt = text;
    }
    if (prompt.IsEmpty())
        AfxFormatString1(prompt, defaultPrompt, path ? path : L"");
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, defaultPrompt);
}

void CDocument::PreCloseFrame(CFrameWnd*) {}
