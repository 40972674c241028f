// The document's OLE objects: the link update after opening, the verb menu, Convert To and the question asked when
// an object cannot be updated before closing.
#include <kxlib/kxdoc.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxoleitm.h>
#include <kxlib/kxoleupdatedialog.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"
#include "document/kxdoc_internal.h"

#include <kxframe/app.h>
#include <kxframe/menu.h>
#include <kxframe/resource_ids.h>
#include <kxframe/thread.h>

#include <string>

namespace KXLib300 {

namespace {

// An unreadable link and a link that is not automatic both give false; `readable` tells the caller
// which of the two it met.
bool updatesAlways(COleUILinkInfo& links, DWORD link, bool& readable)
{
    DWORD options = 0;
    readable = SUCCEEDED(links.GetLinkUpdateOptions(link, &options));
    return readable && options == OLEUPDATE_ALWAYS;
}

/// The system's prompt for a link that cannot be updated; its answer.
int promptLinkUnavailable()
{
    CWnd* main = AfxGetMainWnd();
    const HWND parent = main ? main->GetSafeHwnd() : nullptr;
    const wchar_t* application = AfxGetAppName();
    const std::wstring name = application ? application : L"";
    if (IsWindows95()) {
        // The length of -1 makes the count include the terminator, so `size` fits the buffer
        // exactly. A failed count gives 0, and the single zero byte kept then reads as an empty
        // name.
        const int size = WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string narrow(size > 0 ? size : 1, '\0');
        WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, narrow.data(), size, nullptr, nullptr);
        return OleUIPromptUserA(IDD_CANNOTUPDATELINK, parent, narrow.c_str());
    }
    return OleUIPromptUserW(IDD_CANNOTUPDATELINK, parent, name.c_str());
}

} // namespace

KXBool KXDoc::updateOleLinks()
{
    if (!isMainDocument() || linksUpdated)
        return TRUE;
    // Set before the work starts: while the flag stands, a later call returns TRUE even if this
    // pass failed or was turned down.
    linksUpdated = TRUE;
    KXBool updated = updateOwnLinks();
    for (KXDoc* child : childrenOf(childList)) {
        if (!updated)
            break;
        updated = child->updateOwnLinks();
    }
    return updated;
}

KXBool KXDoc::updateOwnLinks()
{
    KXOleUILinkInfo links(this);
    bool readable = true;
    // With no module, or a silent one, no dialog is shown: automatic links are updated directly,
    // and the first link that cannot be read or updated ends the pass with FALSE.
    if (KXModule::GetModule() == nullptr || KXModule::GetModule()->RunSilent()) {
        for (DWORD link = links.GetNextLink(0); link; link = links.GetNextLink(link)) {
            const bool always = updatesAlways(links, link, readable);
            if (!readable)
                return FALSE;
            if (always && FAILED(links.UpdateLink(link, KXBool(FALSE), KXBool(FALSE))))
                return FALSE;
        }
        return TRUE;
    }
    bool anyAutomatic = false;
    // One automatic link is enough to need the dialog, so the search stops there. An unreadable
    // link counts as not automatic here, unlike in the silent pass.
    for (DWORD link = links.GetNextLink(0); link && !anyAutomatic; link = links.GetNextLink(link))
        anyAutomatic = updatesAlways(links, link, readable);
    if (!anyAutomatic)
        return TRUE;
    KXOleUpdateDialog dialog(this, TRUE, FALSE);
    const INT_PTR answer = dialog.DoModal();
    // Cancelling counts as done. Other answers lead to the prompt, where only the links button,
    // followed by OK in the links dialog, gives TRUE.
    if (answer == IDOK || answer == IDCANCEL)
        return TRUE;
    if (promptLinkUnavailable() != IDC_PU_LINKS)
        return FALSE;
    COleLinksDialog editor(this, nullptr);
    return editor.DoModal() == IDOK;
}

void KXDoc::onUpdateObjectVerbMenu(CView* view, CCmdUI* commandUI)
{
    if (!commandUI)
        return;
    if (!commandUI->m_pMenu || !commandUI->m_pParentMenu) {
        commandUI->ContinueRouting();
        return;
    }
    // Given a handler record, OnCmdMsg looks the handler up without running it, so this asks
    // whether Convert is available and does not start it.
    AFX_CMDHANDLERINFO handler{};
    const BOOL convert = OnCmdMsg(ID_OLE_EDIT_CONVERT, CN_COMMAND, nullptr, &handler);
    UpdateObjectVerbMenu(commandUI, view ? GetPrimarySelectedItem(view) : nullptr, convert);
}

void KXDoc::OnEditConvert()
{
    CView* view = GetRoutingView();
    COleClientItem* selected = view ? GetPrimarySelectedItem(view) : nullptr;
    if (!selected)
        return;
    auto* item = dynamic_cast<KXOleItem*>(selected);
    if (!KX_VERIFY(item != nullptr))
        return;
    COleConvertDialog dialog(item, CF_SELECTCONVERTTO);
    if (dialog.DoModal() == IDOK && dialog.DoConvert(item))
        item->fixAfterConvert();
}

BOOL KXDoc::askToDiscard()
{
    CString name = GetPathName();
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_DISCARD, name);
    // The second button, Cancel, is the default, so pressing Enter at once discards nothing.
    return AfxMessageBox(prompt, MB_OKCANCEL | MB_DEFBUTTON2, AFX_IDP_ASK_TO_DISCARD) == IDOK;
}

} // namespace KXLib300
