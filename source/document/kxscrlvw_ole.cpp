// The scroll view as an OLE container: paste, paste special with the subclass's own formats, insert object, and the
// item active in place kept in step with the view.
#include <kxlib/kxoleitm.h>
#include <kxlib/kxscrlvw.h>

#include <kxframe/app.h>
#include <kxframe/data_source.h>
#include <kxframe/ole_dialogs.h>
#include <kxframe/resource_ids.h>

#include "core/kxassert.h"

#include <algorithm>

namespace KXLib300 {

namespace {

/// Fills `item` with a static picture of the dialog's chosen entry, taken from its data.
BOOL createStatic(KXOleItem& item, COleDataObject& data, CLIPFORMAT format)
{
    STGMEDIUM medium{};
    if (!data.GetData(format, &medium))
        return FALSE;
    // Bitmaps and enhanced metafiles go through the forms the item keeps; the item takes the handle.
    if (format == CF_DIB && medium.tymed == TYMED_HGLOBAL && !medium.pUnkForRelease)
        return item.createFromDIB(medium.hGlobal);
    if (format == CF_ENHMETAFILE && medium.tymed == TYMED_ENHMF && !medium.pUnkForRelease)
        return item.createFromEMF(medium.hEnhMetaFile);
    COleDataSource source;
    source.CacheData(format, &medium);
    COleDataObject cached;
    cached.Attach(source.GetDataObject(), TRUE);
    return item.CreateStaticFromData(cached, OLERENDER_FORMAT, format);
}

/// Fills `item` from the paste-special dialog's choice.
BOOL fillFromDialog(KXOleItem& item, COlePasteSpecialDialog& dialog)
{
    CWaitCursor wait;
    if (!KX_VERIFY(dialog.m_ps.lpSrcDataObj != nullptr))
        return FALSE;
    COleDataObject data;
    data.Attach(dialog.m_ps.lpSrcDataObj, FALSE);
    BOOL created = FALSE;
    switch (dialog.GetSelectionType()) {
    case COlePasteSpecialDialog::pasteLink:
        created = item.CreateLinkFromData(data);
        break;
    case COlePasteSpecialDialog::pasteStatic:
        created = createStatic(item, data, dialog.GetSelectedFormat());
        break;
    default:
        KX_ASSERT(dialog.GetSelectionType() == COlePasteSpecialDialog::pasteNormal);
        created = item.CreateFromData(data);
        break;
    }
    if (created && (dialog.m_ps.dwFlags & PSF_CHECKDISPLAYASICON)) {
        if (!item.SetIconicMetafile(dialog.GetIconicMetafile()))
            return FALSE;
        item.SetDrawAspect(DVASPECT_ICON);
    }
    return created;
}

/// Runs a creation that may throw; FALSE then.
template <class Creation>
BOOL attempt(Creation&& creation)
{
    BOOL created = FALSE;
    if (!afx::succeeds([&] { created = creation(); }))
        return FALSE;
    return created;
}

} // namespace

KXBool KXScrollView::canPaste()
{
    if (COleClientItem::CanPaste() || COleClientItem::CanPasteLink())
        return TRUE;
    COleDataObject data;
    return data.AttachClipboard() && isPrivateFormatAvailable(data);
}

void KXScrollView::OnUpdateEditPaste(CCmdUI* commandUI)
{
    commandUI->Enable(canPaste());
}

void KXScrollView::OnEditPaste()
{
    COleDataObject data;
    if (data.AttachClipboard())
        pasteObject(data, 0);
}

KXBool KXScrollView::isPrivateFormatAvailable(COleDataObject&)
{
    return FALSE;
}

void KXScrollView::addPrivateFormats(COlePasteSpecialDialog&) {}

KXBool KXScrollView::isPrivateFormat(unsigned short)
{
    return FALSE;
}

KXBool KXScrollView::doPasteSpecial(IDataObject* data, unsigned short format)
{
    if (!isPrivateFormat(format))
        return FALSE;
    COleDataObject wrapper;
    wrapper.Attach(data, FALSE);
    pasteObject(wrapper, format);
    return TRUE;
}

void KXScrollView::pasteObject(COleDataObject&, unsigned short) {}

KXBool KXScrollView::isPrivateFormatAvailable(COleDataObject& data, const KXClipboardFormat* table,
                                              unsigned short count)
{
    return table && std::any_of(table, table + count,
                                [&](const KXClipboardFormat& entry) { return data.IsDataAvailable(entry.format); });
}

void KXScrollView::addPrivateFormats(COlePasteSpecialDialog& dialog, const KXClipboardFormat* table,
                                     unsigned short count)
{
    for (unsigned short i = 0; table && i < count; ++i)
        dialog.AddFormat(table[i].format, table[i].tymed, table[i].descriptionId, table[i].enableIcon, table[i].link);
}

KXBool KXScrollView::isPrivateFormat(unsigned short format, const KXClipboardFormat* table, unsigned short count)
{
    return table && std::any_of(table, table + count, [format](const auto& entry) { return entry.format == format; });
}

void KXScrollView::OnInsertObject()
{
    COleInsertDialog dialog(IOF_SELECTCREATENEW);
    if (dialog.DoModal() != IDOK)
        return;
    BeginWaitCursor();
    KXOleItem* item = createOleItem();
    if (!KX_VERIFY_TEXT(item, "pItem")) {
        EndWaitCursor();
        return;
    }
    if (!attempt([&] { return dialog.CreateItem(item); })) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE);
        item->Delete();
        EndWaitCursor();
        return;
    }
    FlushMouseMessages();
    if (!insertOleItem(item)) {
        item->Delete();
        EndWaitCursor();
        return;
    }
    RestoreWaitCursor();
    if (isEditable() && dialog.GetSelectionType() == COleInsertDialog::createNewItem)
        item->DoVerb(OLEIVERB_SHOW, this, nullptr);
    EndWaitCursor();
}

void KXScrollView::OnEditPasteSpecial()
{
    COlePasteSpecialDialog dialog(PSF_SELECTPASTE, nullptr, nullptr);
    addPrivateFormats(dialog);
    dialog.AddStandardFormats(TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    BeginWaitCursor();
    FlushMouseMessages();
    if (!doPasteSpecial(dialog.m_ps.lpSrcDataObj, dialog.GetSelectedFormat())) {
        KXOleItem* item = createOleItem();
        if (KX_VERIFY_TEXT(item, "pItem")) {
            if (!attempt([&] { return fillFromDialog(*item, dialog); })) {
                AfxMessageBox(AFX_IDP_FAILED_TO_CREATE);
                item->Delete();
            } else if (insertOleItem(item)) {
                RestoreWaitCursor();
            } else {
                item->Delete();
            }
        }
    }
    EndWaitCursor();
}

void KXScrollView::OnCancelEditCntr()
{
    if (COleClientItem* item = getInPlaceActiveItem())
        item->Close(OLECLOSE_SAVEIFDIRTY);
    KX_ASSERT(getInPlaceActiveItem() == nullptr);
}

void KXScrollView::disconnectDocument()
{
    if (COleClientItem* item = getInPlaceActiveItem())
        item->Close(OLECLOSE_SAVEIFDIRTY);
    m_pDocument = nullptr;
}

void KXScrollView::updateInPlaceActiveItem()
{
    COleClientItem* item = getInPlaceActiveItem();
    if (item && item->GetItemState() == activeUIState)
        item->SetItemRects();
}

void KXScrollView::OnSetFocus(CWnd* previous)
{
    COleClientItem* item = getInPlaceActiveItem();
    if (item && item->GetItemState() == activeUIState) {
        if (const HWND window = item->GetInPlaceWindow()) {
            ::SetFocus(window);
            return;
        }
    }
    CScrollView::OnSetFocus(previous);
}

} // namespace KXLib300
