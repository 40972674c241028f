// Starting, closing and asking before closing a document; its commands.
#include <kxlib/kxdoc.h>
#include <kxlib/kxscrlvw.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxsumminf.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/message_map.h>
#include <kxframe/resource_ids.h>
#include <kxframe/view.h>

#include <commdlg.h>

namespace KXLib300 {

namespace {

/// The characters that end a proposed file name.
constexpr wchar_t kNameStops[] = L"*?\"<>|:/\\";
/// The characters that end the short name proposed by the file prompt, and how long that name may be.
constexpr wchar_t kShortNameStops[] = L" .#%;/\\";
constexpr int kShortNameLength = 8;
/// What the file prompt asks of the chosen file.
constexpr DWORD kFilePromptFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

/// `text` up to the first of `stops`.
CString cutBefore(const CString& text, const wchar_t* stops)
{
    int end = 0;
    while (end < text.GetLength() && !std::wcschr(stops, text[end]))
        ++end;
    return text.Left(end);
}

/// The filter extension of the document's template; empty when it has none.
CString templateExtension(const CDocument& document)
{
    CString extension;
    if (const CDocTemplate* docTemplate = document.GetDocTemplate())
        docTemplate->GetDocString(extension, CDocTemplate::filterExt);
    return extension;
}

} // namespace

BEGIN_MESSAGE_MAP(KXDoc, COleDocument)
    ON_COMMAND(ID_FILE_SAVE, &KXDoc::OnFileSave)
    ON_COMMAND(ID_FILE_CLOSE, &KXDoc::OnFileClose)
    ON_COMMAND(ID_OLE_EDIT_CONVERT, &KXDoc::OnEditConvert)
END_MESSAGE_MAP()

BOOL KXDoc::OnNewDocument()
{
    KX_ASSERT(isMainDocument());
    initSummInfo();
    if (!COleDocument::OnNewDocument())
        return FALSE;
    return initDocument();
}

void KXDoc::OnCloseDocument()
{
    // Children are closed and deleted by their parent.
    if (isMainDocument())
        COleDocument::OnCloseDocument();
}

void KXDoc::closeDocument()
{
    if (isMainDocument() && SaveModified())
        OnCloseDocument();
}

void KXDoc::PreCloseFrame(CFrameWnd* frame)
{
    COleDocument::PreCloseFrame(frame);
    for (KXDoc* child : childrenOf(childList))
        child->PreCloseFrame(frame);
}

void KXDoc::disconnectViews()
{
    // The document must outlive its own view list.
    const BOOL autoDelete = std::exchange(m_bAutoDelete, FALSE);
    while (POSITION position = GetFirstViewPosition())
        RemoveView(GetNextView(position));
    m_bAutoDelete = autoDelete;
}

BOOL KXDoc::SaveModified()
{
    if (!isMainDocument() || !saveable)
        return TRUE;
    return onSaveModified();
}

BOOL KXDoc::onSaveModified()
{
    return COleDocument_SaveModified();
}

BOOL KXDoc::COleDocument_SaveModified()
{
    // Asked from inside another application's sent message, the document cannot have an object it embeds save
    // itself now; the user decides whether to go on without it.
    if (InSendMessage()) {
        for (KXOleItem* item : oleItemsOf(*this)) {
            const HRESULT upToDate = item->m_lpObject->IsUpToDate();
            if (FAILED(upToDate) && upToDate != OLE_E_NOTRUNNING)
                return askToDiscard();
        }
    }
    UpdateModifiedFlag();
    return CDocument_SaveModified();
}

KXString KXDoc::getSaveAsFileName(short forSaveAs)
{
    if (!forSaveAs || !GetPathName().IsEmpty())
        return KXString(GetPathName());
    CString name = cutBefore(GetTitle(), kNameStops);
    if (const CString extension = templateExtension(*this); !extension.IsEmpty()) {
        KX_ASSERT(extension[0] == L'.');
        if (!StringEndsWith(name, extension, LOCALE_USER_DEFAULT, FALSE))
            name += extension;
    }
    return KXString(name);
}

KXString KXDoc::getFileName(const wchar_t* name, unsigned int titleId)
{
    if (name && *name)
        return KXString(name);
    CString proposed;
    if (isMainDocument()) {
        proposed = GetPathName();
        if (proposed.IsEmpty())
            proposed = cutBefore(GetTitle().Left(kShortNameLength), kShortNameStops) + templateExtension(*this);
    }
    CWinApp* app = AfxGetApp();
    if (!KX_VERIFY(app != nullptr) ||
        !app->DoPromptFileName(proposed, titleId, kFilePromptFlags, FALSE, GetDocTemplate()))
        return KXString();
    return KXString(proposed);
}

KXBool KXDoc::closeAllViews()
{
    // The last view's going would delete an auto-deleting document under this loop.
    const BOOL autoDelete = std::exchange(m_bAutoDelete, FALSE);
    KXBool allClosed = TRUE;
    while (POSITION position = GetFirstViewPosition()) {
        CView* view = GetNextView(position);
        // The library's views close themselves; any other closes by destroying its window. Either way a closed view
        // leaves the list, and one that stays has refused.
        const int before = GetViewCount();
        auto* scrollView = dynamic_cast<KXScrollView*>(view);
        const BOOL closed = scrollView ? scrollView->closeView() : (view->m_hWnd && view->DestroyWindow());
        if (!closed || GetViewCount() >= before) {
            allClosed = FALSE;
            break;
        }
    }
    m_bAutoDelete = autoDelete;
    return allClosed;
}

} // namespace KXLib300
