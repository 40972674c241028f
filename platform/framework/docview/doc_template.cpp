// Document templates: making documents with their frames and views, and keeping the list of those open.
#include "docview/docview_internal.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>

#include <algorithm>

namespace {

/// Absolute and spelt with backslashes; empty when it cannot be made absolute.
CString fullPath(const wchar_t* path)
{
    wchar_t full[MAX_PATH];
    if (!path || !*path || !_wfullpath(full, path, MAX_PATH))
        return {};
    std::replace(full, full + wcslen(full), L'/', L'\\');
    return full;
}

} // namespace

BOOL AfxComparePath(const wchar_t* first, const wchar_t* second)
{
    const CString one = fullPath(first);
    const CString other = fullPath(second);
    return !one.IsEmpty() && !other.IsEmpty() && CompareStringOrdinal(one, -1, other, -1, TRUE) == CSTR_EQUAL;
}

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    m_strDocStrings.LoadString(resourceId);
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    return AfxExtractSubString(text, m_strDocStrings, static_cast<int>(index)) && !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* document)
{
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    document->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const wchar_t* path, CDocument*& match)
{
    match = nullptr;
    for (POSITION position = GetFirstDocPosition(); position;) {
        CDocument* document = GetNextDoc(position);
        if (!document->GetPathName().IsEmpty() && AfxComparePath(document->GetPathName(), path)) {
            match = document;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt)) {
        const size_t length = wcslen(path);
        const auto extensionLength = static_cast<size_t>(extension.GetLength());
        if (length > extensionLength && _wcsicmp(path + length - extensionLength, extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    // The window title is the first of the template's strings, however the template came by them.
    if (CString title; GetDocString(title, windowTitle))
        frame->SetTitle(title);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION position = GetFirstDocPosition(); position;)
        if (!GetNextDoc(position)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Each document leaves the list as it closes.
    for (POSITION position = GetFirstDocPosition(); position; position = GetFirstDocPosition()) {
        CDocument* document = GetNextDoc(position);
        afx::docview::closeDocument(document);
        POSITION first = GetFirstDocPosition();
        if (first && GetNextDoc(first) == document)
            RemoveDocument(document); // A document that stays alive is no longer open.
    }
}

BOOL CDocTemplate::startDocument(CDocument* document, const wchar_t* path)
{
    if (!path) {
        SetDefaultTitle(document);
        return document->OnNewDocument();
    }
    CWaitCursor wait;
    if (!document->OnOpenDocument(path))
        return FALSE;
    document->SetPathName(path);
    return TRUE;
}

namespace {

/// Shows the standard prompt that a document or its frame could not be made.
void reportCreationFailure()
{
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
}

} // namespace

// Single-document templates.

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass)
{}

CSingleDocTemplate::~CSingleDocTemplate() = default;

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& position) const
{
    CDocument* document = position ? m_pOnlyDoc : nullptr;
    position = nullptr;
    return document;
}

void CSingleDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    CDocTemplate::RemoveDocument(document);
    if (m_pOnlyDoc == document)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const wchar_t* path, BOOL makeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (document) {
        // The one document is reused, once the user agreed to let its content go.
        if (!document->SaveModified())
            return nullptr;
        const std::vector<CFrameWnd*> frames = afx::docview::framesOf(*document);
        frame = frames.empty() ? nullptr : frames.front();
    } else {
        document = CreateNewDocument();
        if (!document) {
            reportCreationFailure();
            return nullptr;
        }
        created = true;
    }
    if (!frame) {
        // The frame is made before the document's content, and the document must not close with it on the way.
        const BOOL autoDelete = std::exchange(document->m_bAutoDelete, FALSE);
        frame = CreateNewFrame(document, nullptr);
        document->m_bAutoDelete = autoDelete;
        if (!frame) {
            reportCreationFailure();
            if (created) {
                RemoveDocument(document);
                delete document;
            }
            return nullptr;
        }
    }
    if (!startDocument(document, path)) {
        // A failed open has shown why. A document made here goes with its frame; an old one stays, emptied.
        if (created) {
            frame->DestroyWindow();
            if (m_pOnlyDoc == document) {
                RemoveDocument(document);
                delete document;
            }
        } else if (!path || !document->OnNewDocument()) {
            return nullptr;
        } else {
            SetDefaultTitle(document);
        }
        return nullptr;
    }
    if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, docName))
        title.LoadString(AFX_IDS_UNTITLED);
    document->SetTitle(title);
}

// Multiple-document templates.

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass)
{}

CMultiDocTemplate::~CMultiDocTemplate() = default;

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    return m_docList.GetNext(position);
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    if (!m_docList.Find(document))
        m_docList.AddTail(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    CDocTemplate::RemoveDocument(document);
    if (const POSITION position = m_docList.Find(document))
        m_docList.RemoveAt(position);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const wchar_t* path, BOOL makeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        reportCreationFailure();
        return nullptr;
    }
    const BOOL autoDelete = std::exchange(document->m_bAutoDelete, FALSE);
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        reportCreationFailure();
        RemoveDocument(document);
        delete document;
        return nullptr;
    }
    if (!startDocument(document, path)) {
        // Destroying the frame takes the last view, which closes an auto-deleting document.
        const HWND window = frame->m_hWnd;
        std::exchange(document->m_bAutoDelete, FALSE);
        ::DestroyWindow(window);
        RemoveDocument(document);
        delete document;
        return nullptr;
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, docName))
        title.LoadString(AFX_IDS_UNTITLED);
    title += CString::Formatted(L"%u", ++m_nUntitledCount);
    document->SetTitle(title);
}
