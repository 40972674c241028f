// The OLE client item of a KXDoc: an embedded or linked OLE object, or a static picture made from a DIB, a metafile
// or an image file. Its object lives in a sub-storage of the document's compound file named after the item's
// number; its record form (number, moniker flag, draw aspect and a reserved word) goes into the host's record
// stream. An item belongs to its document's user-interface thread.
#pragma once

#include <kxframe/ole_client.h>
#include <kxlib/kxdefs.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

class KXDIB;
class KXDoc;
class KXRecordArchive;

/// Listed with its document, which deletes the items it still holds when its contents are deleted or it goes. The
/// create and load operations each fill an empty item.
class KXLIB_API KXOleItem : public COleClientItem
{
    DECLARE_SERIAL(KXOleItem)

public:
    explicit KXOleItem(KXDoc* document = nullptr);
    ~KXOleItem() override;

    // Creation; each fills an empty item of a document.

    /// A static picture of a packed DIB in the movable block `hDIB`, which the item takes in every case.
    BOOL createFromDIB(void* hDIB);
    /// The DIB's memory passes to the item.
    BOOL createFromDIB(KXDIB& dib);
    /// A static picture of an enhanced metafile, which the item takes in every case.
    BOOL createFromEMF(HENHMETAFILE metafile);
    /// Converts the Windows metafile, which is deleted in every case; FALSE when the conversion gives nothing.
    BOOL createFromWMF(HMETAFILE metafile);
    /// A static picture of an image file of any kind the library reads: KXRNotImplemented for a file that holds
    /// none, KXRProgrammingError when it cannot be placed, the file's status when it cannot be read.
    KXReturn createFromImageFile(KXString path);
    /// An object loaded from a copy of `source`; a failed copy leaves its result in the last status.
    BOOL createFromIStorage(IStorage* source);

    // Links and verbs.

    /// The display name of a link's source; FALSE, and `out` unchanged, for other items or on failure.
    KXBool getLinkSource(KXString& out);
    /// Updates a link, binding once more with the class-difference option when its source changed its class.
    KXBool updateLink();
    /// Runs the verb with the same recovery; failures are reported to the user.
    BOOL DoVerb(LONG verb, CView* view, LPMSG message = nullptr) override;
    /// After a successful Convert To: a now static item stops listening to its object.
    void fixAfterConvert();

    /// Draws the item, guarded against re-entry (a draw in progress answers TRUE at once), stretching with halftone.
    BOOL draw(CDC* dc, const RECT* rect, DVASPECT aspect); // NOLINT(bugprone-virtual-near-miss): beside Draw

    // Framework overrides.

    void Serialize(CArchive& archive) override;
    BOOL CanActivate() override;
    void OnActivate() override;
    void OnDeactivateUI(BOOL undoable) override;
    BOOL OnChangeItemPosition(const CRect& position) override;
    void OnShowControlBars(CFrameWnd* frame, BOOL show) override;

    // Added operations, in slot order.

    /// Lets go of the object's storage before the document releases its own; throws COleException*.
    virtual void handsOffStorage();
    /// Opens the item's sub-storage again in the document's root storage and gives it to the object; throws
    /// COleException*.
    virtual void handsOnStorage();
    /// Writes the record form, then the object into its sub-storage.
    virtual KXReturn store(KXRecordArchive& archive);

    /// Reads the record form (not the reserved word) and loads the object; `counter` grows by what was read.
    KXReturn load(KXRecordArchive& archive, unsigned long& counter);

protected:
    KXReturn storeOleObject();
    KXReturn loadOleObject();

    /// Set while draw runs.
    KXBool drawing = FALSE;

private:
    BOOL createStatic(CLIPFORMAT format, STGMEDIUM& medium);
    KXDoc* kxDocument() const;
};

} // namespace KXLib300
