// The sample's document and its commands.
#include "sketch_document.h"

#include "resource.h"

#include <kxlib/kxerrinf.h>
#include <kxlib/kxfile.h>
#include <kxlib/kxmodule.h>
#include <kxlib/kxrecarc.h>
#include <kxlib/progressbar.h>

#include <kxframe/app.h>
#include <kxframe/resource_ids.h>

using namespace KXLib300;

namespace {

/// The sample's own records: one for each text box. Their schema grows when a box gains fields: the first held the
/// place and the text, the second adds the font.
constexpr unsigned short kTextBoxRecord = 1;
// Boxes stored at 0x100 hold x, y and text only; at 0x101 the font follows. readBox compares a
// record's schema with both numbers, so another field needs a higher number, a store after the
// font and a load guarded by that number.
constexpr unsigned short kFirstTextBoxSchema = 0x100;
constexpr unsigned short kTextBoxSchema = 0x101;
/// A picture's record: its place on the page, then the item's own record form. Its object lies in the item's
/// sub-storage.
constexpr unsigned short kPictureRecord = 2;
// The highest picture schema that readRecords accepts; a record above it ends the load with
// KXRBadFormat.
constexpr unsigned short kPictureSchema = 0x100;
/// The schema of records without a schema word in the sample's streams.
constexpr unsigned short kStreamSchema = 0x700;

// modeCreate replaces the stream that an earlier save left, so a shorter sketch leaves no old tail
// behind. Compound storage requires exclusive sharing for the streams it opens.
constexpr UINT kCreateStream = CFile::modeCreate | CFile::shareExclusive | CFile::modeReadWrite;
constexpr UINT kOpenStream = CFile::shareExclusive | CFile::modeRead;

/// The share of the status bar's message pane that the save's progress bar takes, in percent.
constexpr int kProgressShare = 40;

CString loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

/// The style flags of a stored font.
constexpr long kBold = 1;
// Each style takes a bit of its own, and the bits lie in saved files, so their values must stay as
// they are.
constexpr long kItalic = 2;
constexpr long kUnderline = 4;

// Writes face, size and style in the order in which loadFont reads them. Bold with italic is
// stored as 1 | 2 = 3.
KXReturn storeFont(KXRecordArchive& archive, const BoxFont& font)
{
    const long style = (font.bold ? kBold : 0) | (font.italic ? kItalic : 0) | (font.underline ? kUnderline : 0);
    KX_RETURN_IF_FAILED(archive.store(font.face.c_str()));
    KX_RETURN_IF_FAILED(archive.store(font.twips));
    return archive.store(style);
}

// Fills `font` as it goes, so a failure may leave it half read; readBox then returns before the
// box joins the list. Style bits other than the three known ones are ignored.
KXReturn loadFont(KXRecordArchive& archive, BoxFont& font)
{
    KXString face;
    long style = 0;
    KX_RETURN_IF_FAILED(archive.load(face));
    KX_RETURN_IF_FAILED(archive.load(font.twips));
    KX_RETURN_IF_FAILED(archive.load(style));
    font.face = static_cast<const wchar_t*>(face);
    font.bold = (style & kBold) != 0;
    font.italic = (style & kItalic) != 0;
    font.underline = (style & kUnderline) != 0;
    return KXRNoError;
}

} // namespace

IMPLEMENT_DYNCREATE(SketchDocument, KXDoc)

BEGIN_MESSAGE_MAP(SketchDocument, KXDoc)
    ON_COMMAND(ID_FILE_SAVE_AS, &SketchDocument::OnFileSaveAs)
END_MESSAGE_MAP()

SketchDocument::SketchDocument() = default;

SketchDocument::SketchDocument(SketchDocument* parent, unsigned long childID) : KXDoc(parent, childID) {}

// `index` may be at most the number of boxes, and that number appends. As in the other changing
// methods, the views are notified last, so they find the new state. No undo is recorded here; that
// is the work of the command classes.
void SketchDocument::insertBox(size_t index, TextBox box)
{
    m_boxes.insert(m_boxes.begin() + static_cast<std::ptrdiff_t>(index), std::move(box));
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
}

// The box is moved out before erase destroys its slot. Later boxes move down by one, so an index
// that a command holds fits again only when commands are undone in reverse order.
TextBox SketchDocument::removeBox(size_t index)
{
    TextBox removed = std::move(m_boxes[index]);
    m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(index));
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
    return removed;
}

// The index is not checked here; EditTextBox::execute does that before it calls.
void SketchDocument::setBoxText(size_t index, std::wstring text)
{
    m_boxes[index].text = std::move(text);
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
}

void SketchDocument::moveBox(size_t index, long x, long y)
{
    m_boxes[index].x = x;
    m_boxes[index].y = y;
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
}

void SketchDocument::setBoxFont(size_t index, BoxFont font)
{
    m_boxes[index].font = std::move(font);
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
}

// Children must be SketchDocument objects, because child() casts them with an unchecked
// static_cast.
KXDoc* SketchDocument::createEmptyChild(unsigned long childID)
{
    return new SketchDocument(this, childID);
}

// Writes the sketch's own records, then its children, and commits last. A failed status becomes an
// exception, so the commit is not reached after a failed write.
void SketchDocument::saveToStorage(unsigned long hostValue, short hostFlag)
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    KXRThrowException(writeRecords(m_lpRootStg));
    KXRThrowException(storeChildren(hostValue, hostFlag));
    // STGC_ONLYIFCURRENT makes the commit fail, rather than overwrite, when someone else has
    // committed changes to the storage since it was opened.
    if (const HRESULT committed = m_lpRootStg->Commit(STGC_ONLYIFCURRENT); FAILED(committed))
        AfxThrowOleException(committed);
}

void SketchDocument::LoadFromStorage()
{
    loadFromStorage(0);
}

// The mirror of saveToStorage: own records first, then the children. The flags matter only to
// loadChildren, since readRecords ignores them.
void SketchDocument::loadFromStorage(int loadFlags)
{
    if (!m_lpRootStg)
        AfxThrowOleException(E_UNEXPECTED);
    KXRThrowException(readRecords(m_lpRootStg, loadFlags));
    KXRThrowException(loadChildren(loadFlags));
}

/// "Contents" as one compressed stream of records, encrypted with the document's key: the document's header record,
/// then a record for each box.
KXReturn SketchDocument::writeRecords(IStorage* storage)
{
    // Until the archive is told to close its file, the stream belongs to this method, which is why
    // a failed createStream deletes it by hand. After setCloseOwnFile(TRUE), the early returns
    // below need no cleanup of their own.
    auto* stream = new KXOleStreamFile;
    if (!stream->createStream(storage, KXContentsStreamName, kCreateStream)) {
        delete stream;
        return KXRStoreError(FEGeneric, KXRNoError, L"the sketch's stream");
    }
    KXRecordArchive archive(stream, kStreamSchema, 0);
    archive.setCloseOwnFile(TRUE);
    archive.setDocument(this);
    KX_RETURN_IF_FAILED(archive.storeStreamHeader());
    // The document's header record comes before the boxes, and readRecords takes it with load
    // before its loop.
    KX_RETURN_IF_FAILED(store(archive));
    // Shown in the main window's status bar, when there is one; a sketch saved without a window shows nothing.
    KXProgressBar progress;
    // The bar has one step for each box; pictures are not counted, and the bar is cleared before
    // they are written.
    if (progress.Create(kProgressShare, static_cast<int>(m_boxes.size())))
        progress.SetText(loaded(IDS_SKETCHPAD_SAVING));
    for (const TextBox& box : m_boxes) {
        // The field order up to endRecord is the file format: x, y, text, font. readBox must read
        // the same order.
        KX_RETURN_IF_FAILED(archive.startRecord(kTextBoxRecord, kTextBoxSchema, kTwoByteLength));
        KX_RETURN_IF_FAILED(archive.store(box.x));
        KX_RETURN_IF_FAILED(archive.store(box.y));
        KX_RETURN_IF_FAILED(archive.store(box.text.c_str()));
        KX_RETURN_IF_FAILED(storeFont(archive, box.font));
        KX_RETURN_IF_FAILED(archive.endRecord());
        progress.StepIt();
    }
    progress.Clear();
    for (const PagePicture& picture : m_pictures) {
        KX_RETURN_IF_FAILED(archive.startRecord(kPictureRecord, kPictureSchema, kTwoByteLength));
        // The place goes before the item's own form, in the order that readPicture expects.
        for (const long field : {picture.x, picture.y, picture.width, picture.height})
            KX_RETURN_IF_FAILED(archive.store(field));
        KX_RETURN_IF_FAILED(picture.item->store(archive));
        KX_RETURN_IF_FAILED(archive.endRecord());
    }
    // The reader's loop has no count of records and ends normally only at this one, so it must
    // follow the last box and picture.
    KX_RETURN_IF_FAILED(archive.startRecord(KXStopRecord, kTextBoxSchema, kNoLength));
    KX_RETURN_IF_FAILED(archive.endRecord());
    // Compression waits until the stop record is written. The flush comes last, and its status is
    // the result of the whole write.
    KX_RETURN_IF_FAILED(archive.compress());
    return archive.flushBuffer();
}

KXReturn SketchDocument::readRecords(IStorage* storage, int)
{
    auto* stream = new KXOleStreamFile;
    if (!stream->openStream(storage, KXContentsStreamName, kOpenStream)) {
        // A sketch without its stream is an empty one.
        delete stream;
        return KXRNoError;
    }
    KXRecordArchive archive(stream, kStreamSchema, 0);
    archive.setCloseOwnFile(TRUE);
    archive.setDocument(this);
    KX_RETURN_IF_FAILED(archive.loadStreamHeader());
    unsigned long count = 0;
    KX_RETURN_IF_FAILED(load(archive, count));
    // Cleared before the loop because readBox and readPicture append; without this, a second load
    // would double the boxes.
    m_boxes.clear();
    m_pictures.clear();
    for (;;) {
        unsigned short type = 0, schema = 0;
        unsigned long length = 0;
        KX_RETURN_IF_FAILED(archive.loadTSLVHeader(type, schema, length));
        // Tested before skipRestOfRecord, as the stop record is written without a length to skip
        // by.
        if (type == KXStopRecord)
            break;
        if (type == kTextBoxRecord)
            KX_RETURN_IF_FAILED(readBox(archive, schema));
        else if (type == kPictureRecord)
            KX_RETURN_IF_FAILED(schema > kPictureSchema ? KXRBadFormat : readPicture(archive));
        // Records of other kinds, and what newer schemas add, are passed over.
        KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    }
    return archive.endDecompress();
}

// A schema above 0x101 is refused, while a 0x100 record stops after the text. The box is appended
// only when all its fields were read, so a failure adds no partial box.
KXReturn SketchDocument::readBox(KXRecordArchive& archive, unsigned short schema)
{
    if (schema > kTextBoxSchema)
        return KXRBadFormat;
    TextBox box;
    KXString text;
    KX_RETURN_IF_FAILED(archive.load(box.x));
    KX_RETURN_IF_FAILED(archive.load(box.y));
    KX_RETURN_IF_FAILED(archive.load(text));
    box.text = static_cast<const wchar_t*>(text);
    // A box of the first schema keeps the default font.
    if (schema > kFirstTextBoxSchema)
        KX_RETURN_IF_FAILED(loadFont(archive, box.font));
    m_boxes.push_back(std::move(box));
    return KXRNoError;
}

KXReturn SketchDocument::readPicture(KXRecordArchive& archive)
{
    // The picture joins m_pictures only after its item has loaded, so the list holds no picture
    // whose load failed.
    PagePicture picture;
    for (long* field : {&picture.x, &picture.y, &picture.width, &picture.height})
        KX_RETURN_IF_FAILED(archive.load(*field));
    // The item belongs to the document from here on, also when its object cannot be read.
    picture.item = new KXOleItem(this);
    unsigned long counter = 0;
    KX_RETURN_IF_FAILED(picture.item->load(archive, counter));
    m_pictures.push_back(picture);
    return KXRNoError;
}

// Only the place is used from `place`; its item pointer is replaced. The picture is added
// directly, not through a command, so it brings no undo step of its own.
KXReturn SketchDocument::addPicture(const wchar_t* path, const PagePicture& place)
{
    PagePicture picture = place;
    picture.item = new KXOleItem(this);
    if (const KXReturn made = picture.item->createFromImageFile(path); made != KXRNoError) {
        // The item was made with this document as its container, so it is taken out with Delete
        // rather than a plain delete.
        picture.item->Delete();
        return made;
    }
    m_pictures.push_back(picture);
    SetModifiedFlag(TRUE, 0, TRUE);
    notifyAllViews(nullptr, 0, nullptr);
    return KXRNoError;
}

// TRUE lets the close go on, FALSE keeps the sketch open. A save that fails therefore also keeps
// it open, and the changes are not lost.
BOOL SketchDocument::CDocument_SaveModified()
{
    if (!getModifiedFlag())
        return TRUE;
    // With nobody to ask, a modified sketch is saved when it has a name and otherwise stays open.
    if (KXModule::GetModule()->RunSilent())
        return !GetPathName().IsEmpty() && DoFileSave();
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, GetTitle());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

// An empty name, as when the user cancels, returns FALSE before anything is written.
BOOL SketchDocument::CDocument_DoSave(const wchar_t* path, int replace, unsigned long hostValue, short hostFlag)
{
    // Without a name, the user is asked for one.
    const CString target = static_cast<const wchar_t*>(getFileName(path, AFX_IDS_SAVEFILE));
    if (target.IsEmpty() || !onSaveDocument(target, hostValue, hostFlag))
        return FALSE;
    // With `replace` the sketch takes the new name; without it, the file is a copy and the sketch
    // keeps its old name. FALSE keeps the name off the recent file list.
    if (replace)
        SetPathName(target, FALSE);
    return TRUE;
}

void SketchDocument::DeleteContents()
{
    m_boxes.clear();
    // The document deletes its client items.
    m_pictures.clear();
    KXDoc::DeleteContents();
}

AddTextBox::AddTextBox(SketchDocument* document, TextBox box)
    : KXCommand(document, IDS_SKETCHPAD_ADD_TEXT_BOX), m_box(std::move(box))
{}

// The index is taken at execution, not construction: with three boxes the new one gets index 3.
// m_box is copied, not moved, so that it is still there if insertion fails.
KXReturn AddTextBox::execute()
{
    m_index = sketch().boxes().size();
    sketch().insertBox(m_index, m_box);
    return KXRNoError;
}

// Takes the removed box back into the command, ready for execute to insert it again on redo.
KXReturn AddTextBox::undo()
{
    m_box = sketch().removeBox(m_index);
    return KXRNoError;
}

EditTextBox::EditTextBox(SketchDocument* document, size_t index, std::wstring text)
    : KXCommand(document, IDS_SKETCHPAD_EDIT_TEXT_BOX), m_index(index), m_text(std::move(text))
{}

// The old text is read at each execution, so a redo saves it afresh. A bad index is refused before
// anything changes.
KXReturn EditTextBox::execute()
{
    if (m_index >= sketch().boxes().size())
        return KXRProgrammingError;
    m_previous = sketch().boxes()[m_index].text;
    sketch().setBoxText(m_index, m_text);
    return KXRNoError;
}

// Relies on an earlier successful execute, which checked the index and filled m_previous.
KXReturn EditTextBox::undo()
{
    sketch().setBoxText(m_index, m_previous);
    return KXRNoError;
}

MoveTextBox::MoveTextBox(SketchDocument* document, size_t index, long x, long y)
    : KXCommand(document, IDS_SKETCHPAD_MOVE_TEXT_BOX), m_index(index), m_x(x), m_y(y)
{}

KXReturn MoveTextBox::execute()
{
    if (m_index >= sketch().boxes().size())
        return KXRProgrammingError;
    // Both coordinates must be saved before moveBox overwrites them.
    m_previousX = sketch().boxes()[m_index].x;
    m_previousY = sketch().boxes()[m_index].y;
    sketch().moveBox(m_index, m_x, m_y);
    return KXRNoError;
}

KXReturn MoveTextBox::undo()
{
    sketch().moveBox(m_index, m_previousX, m_previousY);
    return KXRNoError;
}

SetBoxFont::SetBoxFont(SketchDocument* document, size_t index, BoxFont font)
    : KXCommand(document, IDS_SKETCHPAD_FORMAT_TEXT_BOX), m_index(index), m_font(std::move(font))
{}

KXReturn SetBoxFont::execute()
{
    if (m_index >= sketch().boxes().size())
        return KXRProgrammingError;
    // The whole font is kept, so undo restores face, size and style together.
    m_previous = sketch().boxes()[m_index].font;
    sketch().setBoxFont(m_index, m_font);
    return KXRNoError;
}

KXReturn SetBoxFont::undo()
{
    sketch().setBoxFont(m_index, m_previous);
    return KXRNoError;
}

void SketchDocument::OnFileSaveAs()
{
    // A null path means no name is given, so the user is asked for one even if the sketch already
    // has a name.
    DoSave(nullptr);
}
