// Starting, closing and asking before closing a document; its commands.
#include <kxlib/kxdoc.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/kxsumminf.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/app.h>
#include <kxframe/doc_template.h>
#include <kxframe/message_map.h>
#include <kxframe/resource_ids.h>

namespace KXLib300 {

namespace {

/// The characters that end a proposed file name.
constexpr wchar_t kNameStops[] = L"*?\"<>|:/\\";

/// A short name proposed to the file prompt ends before any of these, and after this many characters.
constexpr wchar_t kShortNameStops[] = L" .#%;/\\";
constexpr int kShortNameLength = 8;
/// The file prompt of getFileName hides the read-only box and wants a folder that exists.
constexpr DWORD kFilePromptFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

/// The extension of the document's template, ".ext"; empty without a template or an extension.
CString filterExtensionOf(const CDocument& document)
{
    CString extension;
    if (const CDocTemplate* docTemplate = document.GetDocTemplate())
        if (!docTemplate->GetDocString(extension, CDocTemplate::filterExt))
            extension.Empty();
    KX_ASSERT(extension.IsEmpty() || extension[0] == L'.');
    return extension;
}

} // namespace

BEGIN_MESSAGE_MAP(KXDoc, COleDocument)
    ON_COMMAND(ID_FILE_SAVE, &KXDoc::OnFileSave)
    ON_COMMAND(ID_FILE_CLOSE, &KXDoc::OnFileClose)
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
    UpdateModifiedFlag();
    return CDocument_SaveModified();
}

void KXDoc::onUpdateObjectVerbMenu(CView*, CCmdUI* commandUI)
{
    if (!commandUI)
        return;
    if (!commandUI->m_pMenu || !commandUI->m_pParentMenu) {
        commandUI->ContinueRouting();
        return;
    }
    // A view of this library selects no client item yet, so there is no verb to offer.
    commandUI->Enable(FALSE);
}

KXString KXDoc::getSaveAsFileName(short forSaveAs)
{
    if (!forSaveAs || !GetPathName().IsEmpty())
        return KXString(GetPathName());
    const CString& title = GetTitle();
    int end = 0;
    while (end < title.GetLength() && !std::wcschr(kNameStops, title[end]))
        ++end;
    CString name = title.Left(end);
    const CString extension = filterExtensionOf(*this);
    if (!extension.IsEmpty() && !StringEndsWith(name, extension, LOCALE_USER_DEFAULT, FALSE))
        name += extension;
    return KXString(name);
}

KXString KXDoc::getFileName(const wchar_t* name, unsigned int titleId)
{
    if (name && *name)
        return KXString(name);
    CString proposed;
    if (isMainDocument()) {
        proposed = GetPathName();
        if (proposed.IsEmpty()) {
            const CString title = GetTitle().Left(kShortNameLength);
            int end = 0;
            while (end < title.GetLength() && !std::wcschr(kShortNameStops, title[end]))
                ++end;
            proposed = title.Left(end) + filterExtensionOf(*this);
        }
    }
    CWinApp* app = AfxGetApp();
    if (!KX_VERIFY(app != nullptr) ||
        !app->DoPromptFileName(proposed, titleId, kFilePromptFlags, FALSE, GetDocTemplate()))
        return KXString();
    return KXString(proposed);
}

} // namespace KXLib300
