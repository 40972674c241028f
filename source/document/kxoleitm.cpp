// OLE client items: creation from pictures, image files and storages, links and verbs, guarded drawing.
#include <kxlib/kxdib.h>
#include <kxlib/kxdoc.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>
#include <kxlib/kximage.h>
#include <kxlib/kxoleitm.h>
#include <kxlib/kxscrlvw.h>
#include <kxlib/winutil.h>

#include <kxframe/app.h>
#include <kxframe/data_source.h>
#include <kxframe/dc.h>
#include <kxframe/resource_ids.h>
#include <kxframe/scoped.h>

#include "core/kxassert.h"

#include <memory>

namespace KXLib300 {

// Makes OLE items out of bitmaps, metafiles, image files and storages, and wraps their links,
// verbs and drawing. The picture routes narrow down to createStatic: a WMF becomes an EMF, an EMF
// becomes a metafile picture, and an image file takes either the metafile or the DIB route.
// Handles are given away along the way, so a caller must not free what it passed in. Verbs and
// link updates share one remedy for a source whose class has changed: bind to it anyway, then try
// again.
IMPLEMENT_SERIAL(KXOleItem, COleClientItem, 1)

namespace {

/// A METAFILEPICT block for an enhanced metafile, in its natural size; null when the conversion fails. The
/// metafile stays the caller's.
HGLOBAL pictureOf(HENHMETAFILE metafile)
{
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(metafile, sizeof header, &header))
        return nullptr;
    const HDC screen = GetDC(nullptr);
    // The first call only asks for the size, where 0 means failure; the second must fill exactly
    // that many bytes to count as converted.
    const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, screen);
    std::vector<BYTE> bits(size);
    const bool converted = size && GetWinMetaFileBits(metafile, size, bits.data(), MM_ANISOTROPIC, screen) == size;
    ReleaseDC(nullptr, screen);
    const HMETAFILE windows = converted ? SetMetaFileBitsEx(size, bits.data()) : nullptr;
    if (!windows)
        return nullptr;
    // A frame 2540 wide and 1270 high gives those same extents, a picture of 25.4 by 12.7 mm. If
    // the allocation fails the view is null and control falls through to the cleanup.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (const afx::GlobalView<METAFILEPICT> picture(block); picture.get()) {
        // The frame is kept in hundredths of a millimetre, as the picture's extent must be in MM_ANISOTROPIC.
        *picture.get() = METAFILEPICT{MM_ANISOTROPIC, header.rclFrame.right - header.rclFrame.left,
                                      header.rclFrame.bottom - header.rclFrame.top, windows};
        return block;
    }
    // Freeing the block does not delete the metafile it would have held, so each needs its own
    // call.
    GlobalFree(block);
    DeleteMetaFile(windows);
    return nullptr;
}

} // namespace

KXOleItem::KXOleItem(KXDoc* document) : COleClientItem(document) {}

KXOleItem::~KXOleItem() = default;

// Null when the item has no document or its document is not a KXDoc.
KXDoc* KXOleItem::kxDocument() const
{
    return dynamic_cast<KXDoc*>(m_pDocument);
}

// Creation.

BOOL KXOleItem::createStatic(CLIPFORMAT format, STGMEDIUM& medium)
{
    // The source takes the medium; its data object is borrowed for the creation only.
    COleDataSource source;
    // From here the source owns the medium and releases it, also when the creation below fails.
    source.CacheData(format, &medium);
    afx::ComPtr<IDataObject> object;
    object.Attach(source.GetDataObject());
    if (!KX_VERIFY_TEXT(object, "iDataObject != 0"))
        return FALSE;
    COleDataObject data;
    // FALSE keeps `data` from releasing the interface, which the ComPtr already does.
    data.Attach(object.Get(), FALSE);
    // The picture is kept in the very form it was given: a cache told only to draw keeps nothing some systems can
    // show or save.
    return CreateStaticFromData(data, OLERENDER_FORMAT, format);
}

BOOL KXOleItem::createFromDIB(void* hDIB)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = static_cast<HGLOBAL>(hDIB);
    return createStatic(CF_DIB, medium);
}

BOOL KXOleItem::createFromDIB(KXDIB& dib)
{
    // Detach leaves `dib` without its bitmap whether or not the item is created.
    return createFromDIB(dib.Detach());
}

BOOL KXOleItem::createFromEMF(HENHMETAFILE metafile)
{
    // An enhanced metafile is kept as a metafile picture, the form every cache draws and saves.
    HGLOBAL picture = metafile ? pictureOf(metafile) : nullptr;
    // The metafile is used up on success and failure alike; `picture` holds a converted copy and
    // does not need it.
    if (metafile)
        DeleteEnhMetaFile(metafile);
    if (!picture)
        return FALSE;
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hMetaFilePict = picture;
    return createStatic(CF_METAFILEPICT, medium);
}

// Uses up the WMF in every case. The enhanced copy goes to createFromEMF, which deletes it.
BOOL KXOleItem::createFromWMF(HMETAFILE metafile)
{
    const HENHMETAFILE enhanced = KXImage::ConvertWMFToEMF(metafile);
    DeleteMetaFile(metafile);
    return enhanced ? createFromEMF(enhanced) : FALSE;
}

KXReturn KXOleItem::createFromImageFile(KXString path)
{
    HGLOBAL block = nullptr;
    {
        // The inner scope ends the use of the file before decoding starts. Others may read the
        // file meanwhile but not write to it.
        KXFile file;
        KX_RETURN_IF_FAILED(file.open(path, CFile::modeRead | CFile::shareDenyWrite));
        KX_RETURN_IF_FAILED(file.createAndFillGlobalBufferWithFileData(block));
        file.close();
    }
    // Data that is no known image gives KXRNotImplemented, which lets a caller tell it from the
    // later failures, reported as KXRProgrammingError.
    if (!KXImage::IsImage(block)) {
        GlobalFree(block);
        return KXRNotImplemented;
    }
    KXImage* image = KXImage::CreateImage(block);
    // The block goes before the image is used, so the image must not point into it.
    GlobalFree(block);
    if (!image)
        return KXRProgrammingError;
    BOOL created = FALSE;
    if (image->isMetafileImage()) {
        const HENHMETAFILE metafile = image->getMetafileHandle();
        created = KX_VERIFY_TEXT(metafile, "hEMF != NULL") && createFromEMF(metafile);
    } else {
        // A clone is needed because createFromDIB gives its handle away, while the image is
        // deleted below.
        void* dib = image->cloneDIB();
        created = KX_VERIFY_TEXT(dib, "dibHandle != NULL") && createFromDIB(dib);
    }
    delete image;
    return created ? KXRNoError : KXRProgrammingError;
}

// Copies `source` into a storage of the item's own and loads the object from the copy; the caller
// keeps `source`.
BOOL KXOleItem::createFromIStorage(IStorage* source)
{
    KX_ASSERT(m_lpObject == nullptr);
    if (!KX_VERIFY(m_pDocument != nullptr) || !KX_VERIFY(source != nullptr))
        return FALSE;
    // The number comes first, since the item's storage is named after it.
    m_dwItemNumber = GetNewItemNumber();
    GetItemStorage();
    if (!KX_VERIFY_TEXT(m_lpStorage, "m_lpStorage != NULL"))
        return FALSE;
    if (const HRESULT copied = source->CopyTo(0, nullptr, nullptr, m_lpStorage); FAILED(copied)) {
        m_scLast = copied;
        return FALSE;
    }
    return FinishCreate(OleLoad(m_lpStorage, IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&m_lpObject)));
}

// Links and verbs.

KXBool KXOleItem::getLinkSource(KXString& out)
{
    // `out` is written only on success. An item that is not a link, or is not loaded, gives FALSE.
    if (GetType() != OT_LINK || !m_lpObject)
        return FALSE;
    const auto link = afx::queryInterface<IOleLink>(m_lpObject);
    wchar_t* name = nullptr;
    if (!link || FAILED(link->GetSourceDisplayName(&name)) || !name)
        return FALSE;
    out = name;
    // The name was allocated by the link and is the caller's to free with the COM allocator.
    CoTaskMemFree(name);
    return TRUE;
}

KXBool KXOleItem::updateLink()
{
    if (UpdateLink())
        return TRUE;
    // Only a changed class of the source is worth a second try; other failures are final.
    if (GetLastStatus() != OLE_E_CLASSDIFF)
        return FALSE;
    const auto link = afx::queryInterface<IOleLink>(m_lpObject);
    if (!link || FAILED(link->BindToSource(OLELINKBIND_EVENIFCLASSDIFF, nullptr)))
        return FALSE;
    // The second update must come between the two calls: the binding made above lets it succeed,
    // and unbinding ends that connection whatever the result.
    const BOOL updated = UpdateLink();
    link->UnbindSource();
    return updated ? TRUE : FALSE;
}

// An attempt yields 1 for success, 0 for an OLE error kept in `status`, and -1 for other
// exceptions. For a link whose source changed class, the first attempt gives 0 with
// OLE_E_CLASSDIFF, the binding succeeds, and a second attempt giving 1 returns TRUE. On FALSE the
// user has already been told.
BOOL KXOleItem::DoVerb(LONG verb, CView* view, LPMSG message)
{
    KX_ASSERT(message == nullptr || !IsBadReadPtr(message, sizeof(MSG)));
    SCODE status = S_OK;
    // An exception other than an OLE one goes straight to the launch prompt.
    const auto attempt = [&]() -> int {
        try {
            Activate(verb, view, message);
            return 1;
        } catch (CException* thrown) {
            const afx::CaughtException exception(thrown);
            if (auto* ole = dynamic_cast<COleException*>(exception.get())) {
                status = ole->m_sc;
                return 0;
            }
            return -1;
        }
    };
    int outcome = attempt();
    if (outcome == 1)
        return TRUE;
    if (outcome == 0 && status == OLE_E_CLASSDIFF) {
        if (const auto link = afx::queryInterface<IOleLink>(m_lpObject)) {
            const HRESULT bound = link->BindToSource(OLELINKBIND_EVENIFCLASSDIFF, nullptr);
            if (SUCCEEDED(bound)) {
                outcome = attempt();
                if (outcome == 1)
                    return TRUE;
            } else {
                // The binding's own error replaces OLE_E_CLASSDIFF, so the report names the later
                // cause.
                status = bound;
            }
        }
    }
    // When ReportError has no message for the status, the general launch prompt appears instead.
    if (outcome == 0 && status != S_OK && ReportError(status))
        return FALSE;
    AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void KXOleItem::fixAfterConvert()
{
    // A static picture has no server to send changes, so the advisory connection is dropped.
    // Zeroing the number prevents a second Unadvise.
    if (GetType() == OT_STATIC && m_lpObject && m_dwConnection) {
        m_lpObject->Unadvise(m_dwConnection);
        m_dwConnection = 0;
    }
}

// Drawing.

BOOL KXOleItem::draw(CDC* dc, const RECT* rect, DVASPECT aspect) // NOLINT(bugprone-virtual-near-miss)
{
    // Drawing can come back here for the same item. The nested call reports success without
    // drawing, which ends the recursion.
    if (drawing)
        return TRUE;
    drawing = TRUE;
    const HDC hdc = dc->GetSafeHdc();
    const bool halftone = IsWindowsNT() != FALSE;
    POINT origin{};
    const int mode = SetStretchBltMode(hdc, halftone ? HALFTONE : COLORONCOLOR);
    // Setting HALFTONE requires the brush origin to be set afterwards; the old one is kept in
    // `origin` for restoring.
    if (halftone)
        SetBrushOrgEx(hdc, rect->left, rect->top, &origin);
    BOOL drawn = FALSE;
    try {
        drawn = Draw(dc, rect, aspect);
    } catch (CException* thrown) {
        // The exception stops here so that the lines below run. With `drawing` left set, later
        // calls would return TRUE and draw nothing.
        thrown->Delete();
        drawn = FALSE;
    }
    drawing = FALSE;
    if (halftone)
        SetBrushOrgEx(hdc, origin.x, origin.y, nullptr);
    SetStretchBltMode(hdc, mode);
    return drawn;
}

// Activation.

BOOL KXOleItem::CanActivate()
{
    if (!COleClientItem::CanActivate())
        return FALSE;
    // Only a KXScrollView can allow activation; in another kind of view, or in none, the item
    // stays inactive.
    auto* view = dynamic_cast<KXScrollView*>(m_pView);
    if (!KX_VERIFY(view != nullptr))
        return FALSE;
    return view->canActivateOleObject();
}

void KXOleItem::OnActivate()
{
    if (COleDocument* document = GetDocument()) {
        COleClientItem* active = document->GetInPlaceActiveItem(m_pView);
        // Another item active in the same view is closed before this one activates, with its
        // changes saved.
        if (active && active != this)
            active->Close(OLECLOSE_SAVEIFDIRTY);
    }
    COleClientItem::OnActivate();
}

void KXOleItem::OnDeactivateUI(BOOL undoable)
{
    COleClientItem::OnDeactivateUI(undoable);
    // Stays 0 without an object, which leads to Deactivate.
    DWORD status = 0;
    if (m_lpObject)
        m_lpObject->GetMiscStatus(m_nDrawAspect, &status);
    // An inside-out object is only hidden by its verb and may stay active in place; others are
    // deactivated fully.
    if (status & OLEMISC_INSIDEOUT)
        DoVerb(OLEIVERB_HIDE, nullptr, nullptr);
    else
        Deactivate();
}

BOOL KXOleItem::OnChangeItemPosition(const CRect& position)
{
    return COleClientItem::OnChangeItemPosition(position) ? TRUE : FALSE;
}

void KXOleItem::OnShowControlBars(CFrameWnd* frame, BOOL show)
{
    COleClientItem::OnShowControlBars(frame, show);
}

void KXOleItem::Serialize(CArchive& archive)
{
    COleClientItem::Serialize(archive);
}

} // namespace KXLib300
