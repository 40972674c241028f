// Documents: path and title, the modified flag and the view list.
#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/document.h>
#include <kxframe/exception.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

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
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    return !IsModified();
}

BOOL CDocument::DoSave(const wchar_t* path, BOOL replace)
{
    const CString target = path ? CString(path) : m_strPathName;
    if (target.IsEmpty() || !OnSaveDocument(target))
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
