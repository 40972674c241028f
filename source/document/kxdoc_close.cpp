// Starting, closing and asking before closing a document; its commands.
#include <kxlib/kxdoc.h>
#include <kxlib/kxsumminf.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/message_map.h>
#include <kxframe/resource_ids.h>

namespace KXLib300 {

namespace {

/// The characters that end a proposed file name.
constexpr wchar_t kNameStops[] = L"*?\"<>|:/\\";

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
    return KXString(title.Left(end));
}

} // namespace KXLib300
