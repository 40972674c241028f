// The link container of a document for the OLE link dialogs, with an update that recovers links whose source
// changed its class, and the update-links dialog over it. Only the document uses them; they are not exported.
#pragma once

#include <kxframe/ole_dialogs.h>
#include <kxlib/kxdefs.h>

namespace KXLib300 {

/// The links of one document, which it does not own and which must outlive it. Used on the document's thread.
class KXOleUILinkInfo : public COleUILinkInfo
{
public:
    explicit KXOleUILinkInfo(COleDocument* document);
    /// For `other`'s document, with its selected item, walk position and both update flags.
    explicit KXOleUILinkInfo(const COleUILinkInfo& other);

    /// Updates link `linkNumber` (counted from 1 among all client items) through KXOleItem::updateLink. On failure the
    /// item is marked unavailable and reports the failure to the user; the result is its status. E_POINTER when no
    /// item has that number. The two flags are not used. The system's dialogs call the interface's own UpdateLink,
    /// which this does not replace.
    virtual HRESULT UpdateLink(unsigned long linkNumber, KXBool errorMessage, KXBool reserved);
    using COleUILinkInfo::UpdateLink;
};

/// The modal update-links dialog over a document's links, shown on the document's thread.
class KXOleUpdateDialog : public COleUpdateDialog
{
public:
    KXOleUpdateDialog(COleDocument* document, BOOL updateLinks = TRUE, BOOL updateEmbeddings = FALSE,
                      CWnd* parent = nullptr);

    /// The container the dialog hands to the system.
    KXOleUILinkInfo m_linkInfo;
};

} // namespace KXLib300
