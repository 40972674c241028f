// The object commands of a document in a compound file: the verb menu, the verbs and the links dialog.
#include <kxframe/document.h>
#include <kxframe/frame.h>
#include <kxframe/menu.h>
#include <kxframe/message_map.h>
#include <kxframe/ole_dialogs.h>
#include <kxframe/thread.h>
#include <kxframe/view.h>

// clang-format off
BEGIN_MESSAGE_MAP(COleDocument, CDocument)
    ON_UPDATE_COMMAND_UI(ID_OLE_VERB_FIRST, &COleDocument::OnUpdateObjectVerbMenu)
    ON_COMMAND_EX_RANGE(ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST, &COleDocument::OnObjectVerb)
    ON_COMMAND(ID_OLE_EDIT_LINKS, &COleDocument::OnEditLinks)
END_MESSAGE_MAP()
// clang-format on

CView* COleDocument::GetRoutingView() const
{
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
    CView* view = frame ? frame->GetActiveView() : nullptr;
    return view && view->GetDocument() == this ? view : nullptr;
}

void COleDocument::UpdateObjectVerbMenu(CCmdUI* commandUI, COleClientItem* item, BOOL convert)
{
    const HMENU menu = commandUI->m_pMenu->GetSafeHmenu();
    const bool usable = item && item->m_lpObject && item->GetType() != OT_STATIC;
    HMENU popup = nullptr;
    // The system puts the object's verbs, or a disabled entry, in the menu's place.
    if (OleUIAddVerbMenuW(usable ? item->m_lpObject : nullptr, nullptr, menu, commandUI->m_nIndex, ID_OLE_VERB_FIRST,
                          ID_OLE_VERB_LAST, convert, ID_OLE_EDIT_CONVERT, &popup) &&
        usable)
        return;
    commandUI->Enable(FALSE);
}

void COleDocument::OnUpdateObjectVerbMenu(CCmdUI* commandUI)
{
    if (!commandUI->m_pMenu || !commandUI->m_pParentMenu) {
        commandUI->ContinueRouting();
        return;
    }
    CView* view = GetRoutingView();
    UpdateObjectVerbMenu(commandUI, view ? GetPrimarySelectedItem(view) : nullptr, FALSE);
}

BOOL COleDocument::OnObjectVerb(UINT id)
{
    CView* view = GetRoutingView();
    COleClientItem* item = view ? GetPrimarySelectedItem(view) : nullptr;
    if (!item)
        return FALSE;
    item->DoVerb(static_cast<LONG>(id - ID_OLE_VERB_FIRST), view);
    return TRUE;
}

void COleDocument::OnEditLinks()
{
    COleLinksDialog dialog(this, GetRoutingView());
    dialog.DoModal();
}
