// The update-links dialog and its link container.
#include <kxlib/kxoleitm.h>
#include <kxlib/kxoleupdatedialog.h>

#include "core/kxassert.h"

namespace KXLib300 {

KXOleUILinkInfo::KXOleUILinkInfo(COleDocument* document) : COleUILinkInfo(document) {}

// The base is built afresh on the same document, so the selected item, the enumeration position
// and both update flags have to be carried over one by one.
KXOleUILinkInfo::KXOleUILinkInfo(const COleUILinkInfo& other) : COleUILinkInfo(other.m_pDocument)
{
    m_pSelectedItem = other.m_pSelectedItem;
    m_pos = other.m_pos;
    m_bUpdateLinks = other.m_bUpdateLinks;
    m_bUpdateEmbeddings = other.m_bUpdateEmbeddings;
}

// Both flags are ignored. S_OK means the item was updated, and any other result is a failure code.
HRESULT KXOleUILinkInfo::UpdateLink(unsigned long linkNumber, KXBool, KXBool)
{
    COleClientItem* found = ItemOf(linkNumber);
    if (!found)
        return E_POINTER;
    auto* item = dynamic_cast<KXOleItem*>(found);
    if (!KX_VERIFY(item != nullptr))
        return E_UNEXPECTED;
    try {
        // A plain FALSE is turned into an OLE exception, so it takes the same path as an exception
        // thrown inside the update: the link is marked unavailable, reported and returned as a
        // status.
        if (!item->updateLink())
            AfxThrowOleException(item->GetLastStatus());
        item->m_bLinkUnavail = FALSE;
        return S_OK;
    } catch (CException* thrown) {
        const afx::CaughtException exception(thrown);
        item->m_bLinkUnavail = TRUE;
        const SCODE status = COleException::Process(exception.get());
        item->ReportError(status);
        return status;
    }
}

KXOleUpdateDialog::KXOleUpdateDialog(COleDocument* document, BOOL updateLinks, BOOL updateEmbeddings, CWnd* parent)
    : COleUpdateDialog(document, updateLinks, updateEmbeddings, parent), m_linkInfo(m_xLinkInfo)
{
    // The system dialog calls back through this pointer, so it now reaches the UpdateLink above.
    // m_linkInfo is a member and lives as long as the dialog does.
    m_el.lpOleUILinkContainer = &m_linkInfo;
}

} // namespace KXLib300
