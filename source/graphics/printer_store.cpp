// The stored forms of printers and of their generic modes: the archive form of older documents and the records.
#include <kxlib/kxarch.h>
#include <kxlib/kxerrinf.h>
#include <kxlib/kxprinter.h>
#include <kxlib/kxrecarc.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"
#include "graphics/load_object.h"
#include "graphics/papers.h"

#include <cstddef>
#include <memory>
#include <new>

namespace KXLib300 {
namespace {

// Writes and reads printers in two formats: a KXArchive form, where each class streams its values
// in a fixed order behind version numbers, and a KXRecordArchive form, where an opening record, an
// optional mode record and an empty closing record frame each printer. Both send the print
// settings through one table of 16-bit fields, and a bit mask written first decides which values
// follow. serialize chooses storing or loading from the archive's direction, while Printer::Load
// creates the object from the record type it meets and leaves the rest to loadRecords. Loading
// must consume values in exactly the order in which storing wrote them.
constexpr unsigned short kRecordSchema = 0x0700;
constexpr unsigned short kDefaultPrinterRecord = 1;
constexpr unsigned short kDefaultPrinterEnd = 2;
constexpr unsigned short kSpecificPrinterRecord = 3;
constexpr unsigned short kSpecificPrinterEnd = 4;
constexpr unsigned short kUnPrinterRecord = 5;
constexpr unsigned short kUnPrinterEnd = 6;
constexpr unsigned short kModeRecord = 7;

/// The 16-bit fields of a stored mode, in their stored order, with their bits.
struct StoredField
{
    DWORD bit;
    // Byte offset within DEVMODEW, which lets one loop reach differently named members; fieldOf
    // needs it to point at a 16-bit one.
    std::size_t offset;
};

short& fieldOf(DEVMODEW* mode, const StoredField& stored)
{
    return *reinterpret_cast<short*>(reinterpret_cast<BYTE*>(mode) + stored.offset);
}

short fieldOf(const DEVMODEW* mode, const StoredField& stored)
{
    return *reinterpret_cast<const short*>(reinterpret_cast<const BYTE*>(mode) + stored.offset);
}

// Table order is file order. The values carry no tags, so moving a row would make stored files
// load into the wrong fields. With only DM_ORIENTATION and DM_COPIES set, the mask is followed by
// two shorts, first dmOrientation, then dmCopies.
constexpr StoredField kStoredFields[] = {
    {DM_ORIENTATION, offsetof(DEVMODEW, dmOrientation)},
    {DM_PAPERSIZE, offsetof(DEVMODEW, dmPaperSize)},
    {DM_PAPERLENGTH, offsetof(DEVMODEW, dmPaperLength)},
    {DM_PAPERWIDTH, offsetof(DEVMODEW, dmPaperWidth)},
    {DM_SCALE, offsetof(DEVMODEW, dmScale)},
    {DM_COPIES, offsetof(DEVMODEW, dmCopies)},
    {DM_DEFAULTSOURCE, offsetof(DEVMODEW, dmDefaultSource)},
    {DM_PRINTQUALITY, offsetof(DEVMODEW, dmPrintQuality)},
    {DM_COLOR, offsetof(DEVMODEW, dmColor)},
    {DM_DUPLEX, offsetof(DEVMODEW, dmDuplex)},
    {DM_YRESOLUTION, offsetof(DEVMODEW, dmYResolution)},
    {DM_TTOPTION, offsetof(DEVMODEW, dmTTOption)},
    {DM_COLLATE, offsetof(DEVMODEW, dmCollate)},
};

/// The bits that older writers used, each followed by a 32-bit value that nothing reads any more, in their order.
constexpr DWORD kLegacyBits[] = {0x08000000, 0x10000000, 0x00800000, 0x01000000,
                                 0x02000000, 0x04000000, 0x20000000, 0x40000000};

// Callers pass their own __LINE__, so the recorded place is the check that failed and not this
// helper.
KXReturn fail(KXReturn code, unsigned long line)
{
    return KXRStoreError(code, line, __FILE_NAME__, KXRNoError, nullptr);
}

/// A new zero-filled generic mode, owned.
using OwnedMode = std::unique_ptr<DEVMODEW, decltype(&deleteMode)>;
OwnedMode newGenericMode()
{
    // The trailing parentheses zero the buffer, so a field whose bit is clear in the stored mask
    // stays 0 after loading. Exhausted memory gives a null here, which callers report as
    // KXRMemoryFull.
    auto* mode = reinterpret_cast<DEVMODEW*>(new (std::nothrow) BYTE[KXGenericModeSize]());
    if (mode)
        mode->dmSize = KXGenericModeSize;
    return {mode, &deleteMode};
}

void setFormName(DEVMODEW* mode, const CString& name)
{
    // The copy is given the capacity of dmFormName, since the name comes from a file and can have
    // any length.
    LStrCpy(mode->dmFormName, CCHFORMNAME, name);
}

/// The generic fields through either archive; `Source` is KXArchive or KXRecordArchive.
template <class Target>
KXReturn storeFields(Target& archive, const DEVMODEW* mode)
{
    // The mask is cut to KXStoredDevModeFields first, and the cut mask drives both the file and
    // the tests below, so a dropped bit leaves neither a mark nor a value behind.
    const unsigned long fields = mode->dmFields & KXStoredDevModeFields;
    KX_RETURN_IF_FAILED(archive.store(fields));
    for (const StoredField& stored : kStoredFields) {
        if (fields & stored.bit)
            KX_RETURN_IF_FAILED(archive.store(fieldOf(mode, stored)));
    }
    if (fields & DM_FORMNAME)
        KX_RETURN_IF_FAILED(archive.store(static_cast<const wchar_t*>(mode->dmFormName)));
    return KXRNoError;
}

// Counterpart of storeFields and of the field part of storeArchiveForm: mask, shorts in table
// order, form name, then legacy values. `Text` is the string type used to read the name. A failure
// leaves `mode` partly filled, so callers pass a fresh one and discard it on error.
template <class Source, class Text>
KXReturn loadFields(Source& archive, DEVMODEW* mode)
{
    unsigned long fields = 0;
    KX_RETURN_IF_FAILED(archive.load(fields));
    // Each bit set here needs a reader below, since a value left unread would shift everything
    // that comes after it.
    KX_ASSERT((fields & ~LoadableDevModeFields) == 0);
    mode->dmFields = fields;
    for (const StoredField& stored : kStoredFields) {
        if (fields & stored.bit)
            KX_RETURN_IF_FAILED(archive.load(fieldOf(mode, stored)));
    }
    if (fields & DM_FORMNAME) {
        Text name;
        KX_RETURN_IF_FAILED(archive.load(name));
        setFormName(mode, name);
    }
    // These values are read only to move the archive past them. With 0x08000000 and 0x01000000
    // set, two 32-bit values are consumed and dropped.
    for (const DWORD bit : kLegacyBits) {
        unsigned long ignored = 0;
        if (fields & bit)
            KX_RETURN_IF_FAILED(archive.load(ignored));
    }
    return KXRNoError;
}

/// Finds the record of `type`, stopping at the stop record.
KXReturn openRecord(KXRecordArchive& archive, unsigned short type)
{
    unsigned short schema = kRecordSchema;
    unsigned long length = 0;
    // The length that comes back is not used; callers finish the record with skipRestOfRecord
    // instead of counting bytes.
    return archive.loadNextRecordHeader(type, schema, KXStopRecord, length);
}

// Serves the closing records: their type alone tells loadRecords that the printer is complete, so
// they have a header and no content.
KXReturn storeEmptyRecord(KXRecordArchive& archive, unsigned short type)
{
    KX_RETURN_IF_FAILED(archive.startRecord(type, kRecordSchema, kNoLength));
    return archive.endRecord();
}

/// The printer that a stored opening record makes.
Printer* printerOfRecord(unsigned short type)
{
    switch (type) {
    case kDefaultPrinterRecord:
        return new (std::nothrow) DefaultPrinter;
    case kSpecificPrinterRecord:
        return new (std::nothrow) SpecificPrinter;
    case kUnPrinterRecord:
        return new (std::nothrow) UnPrinter;
    default:
        return nullptr;
    }
}

// Relies on each closing number being one above its opening number: 3, a specific printer, gives
// 4. A new kind of printer has to keep that pairing.
unsigned short closingRecordOf(unsigned short type)
{
    return static_cast<unsigned short>(type + 1);
}

} // namespace

// The archive form.

KXReturn Printer::storeArchiveForm(KXArchive& archive) const
{
    KX_RETURN_IF_FAILED(archive.store(KXArchiveVersion));
    // A flag of 0 ends the base part, so a printer without a mode stores just the version and this
    // short.
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(mode ? 1 : 0)));
    if (!mode)
        return KXRNoError;
    tracePaper(L"About to save", mode);
    // The archive writes the form name as its own kind of text.
    const unsigned long fields = mode->dmFields & KXStoredDevModeFields;
    KX_RETURN_IF_FAILED(archive.store(fields));
    for (const StoredField& stored : kStoredFields) {
        if (fields & stored.bit)
            KX_RETURN_IF_FAILED(archive.store(fieldOf(mode, stored)));
    }
    if (fields & DM_FORMNAME)
        KX_RETURN_IF_FAILED(archive.store(CString(mode->dmFormName)));
    return KXRNoError;
}

// Fills a separate mode and swaps it in once all its fields have arrived, so a failure midway
// leaves the printer's present mode as it was.
KXReturn Printer::loadArchiveForm(KXArchive& archive)
{
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    if (version != KXArchiveVersion)
        return fail(KXRBadFormat, __LINE__);
    short hasMode = 0;
    KX_RETURN_IF_FAILED(archive.load(hasMode));
    if (!hasMode) {
        setMode(static_cast<const DEVMODEW*>(nullptr));
        return KXRNoError;
    }
    OwnedMode loaded = newGenericMode();
    if (!loaded)
        return fail(KXRMemoryFull, __LINE__);
    KX_RETURN_IF_FAILED(loadGenericMode(archive, loaded.get()));
    // The old mode is freed only here, past the last step that can fail; release then hands the
    // new one to the raw member.
    deleteMode(mode);
    mode = loaded.release();
    return KXRNoError;
}

// Standardises the paper size itself, unlike the overload for records, whose caller loadMode takes
// that step later.
KXReturn Printer::loadGenericMode(KXArchive& archive, DEVMODEW* loaded)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    KX_RETURN_IF_FAILED((loadFields<KXArchive, CString>(archive, loaded)));
    standardisePaperSize(loaded);
    tracePaper(L"Done loading", loaded);
    return KXRNoError;
}

KXReturn Printer::serialize(KXArchive& archive)
{
    // The base data comes first in both directions, and the derived overrides call this method
    // before adding their own values.
    KX_RETURN_IF_FAILED(KXObject::serialize(archive));
    return archive.IsStoring() ? storeArchiveForm(archive) : loadArchiveForm(archive);
}

KXReturn SpecificPrinter::serialize(KXArchive& archive)
{
    KX_RETURN_IF_FAILED(Printer::serialize(archive));
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(KXArchiveVersion));
        // The casts select the CString overload, so the names go out as plain CString text and not
        // in the flagged form that the wchar_t* overload writes.
        KX_RETURN_IF_FAILED(archive.store(static_cast<const CString&>(driverName)));
        KX_RETURN_IF_FAILED(archive.store(static_cast<const CString&>(printerName)));
        return archive.store(static_cast<const CString&>(portName));
    }
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    if (version != KXArchiveVersion)
        return fail(KXRBadFormat, __LINE__);
    KX_RETURN_IF_FAILED(archive.load(driverName));
    KX_RETURN_IF_FAILED(archive.load(printerName));
    KX_RETURN_IF_FAILED(archive.load(portName));
    // Runs only after all three names have been read.
    findInstalled();
    return KXRNoError;
}

KXReturn DefaultPrinter::serialize(KXArchive& archive)
{
    // Stored documents hold a default printer as the base's fields and a version, without a specific printer's.
    KX_RETURN_IF_FAILED(Printer::serialize(archive)); // NOLINT(bugprone-parent-virtual-call)
    if (archive.IsStoring())
        return archive.store(KXArchiveVersion);
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    if (version != KXArchiveVersion)
        return fail(KXRBadFormat, __LINE__);
    // adoptCurrentDefault is called only when loading produced a mode; loadRecords keeps to the
    // same condition.
    if (mode)
        adoptCurrentDefault();
    return KXRNoError;
}

KXReturn UnPrinter::serialize(KXArchive& archive)
{
    // No second version follows the base part here, unlike in the other two kinds, so loading must
    // not look for one.
    return Printer::serialize(archive);
}

// The record form.

KXReturn Printer::storeMode(KXRecordArchive& archive) const
{
    // Needs a mode, because storeFields reads through the pointer without a test; the store
    // methods call this only after checking `mode`.
    tracePaper(L"About to save", mode);
    KX_RETURN_IF_FAILED(archive.startRecord(kModeRecord, kRecordSchema, kTwoByteLength));
    KX_RETURN_IF_FAILED(storeFields(archive, mode));
    return archive.endRecord();
}

KXReturn Printer::loadGenericMode(KXRecordArchive& archive, DEVMODEW* loaded)
{
    return loadFields<KXRecordArchive, KXString>(archive, loaded);
}

KXReturn Printer::loadMode(KXRecordArchive& archive)
{
    // Here the present mode goes first, so a failure leaves the printer without one, unlike in
    // loadArchiveForm. Setting the member to null matters because the early returns below would
    // otherwise leave it pointing at freed memory.
    deleteMode(mode);
    mode = nullptr;
    OwnedMode loaded = newGenericMode();
    if (!loaded)
        return fail(KXRMemoryFull, __LINE__);
    KX_RETURN_IF_FAILED(openRecord(archive, kModeRecord));
    KX_RETURN_IF_FAILED(loadGenericMode(archive, loaded.get()));
    // Passes over content that loadFields did not take, so that the search for the closing record
    // starts at a record header.
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    standardisePaperSize(loaded.get());
    tracePaper(L"Done loading", loaded.get());
    mode = loaded.release();
    return KXRNoError;
}

// The base class has no record type of its own, so it writes nothing and reports success. A
// derived kind must override this to leave a record that Load can find.
KXReturn Printer::store(KXRecordArchive&) const
{
    return KXRNoError;
}

// With a mode the records are 1, 7, 2; without one, 1, 2. The short in the first record tells
// loadRecords whether to expect the 7.
KXReturn DefaultPrinter::store(KXRecordArchive& archive) const
{
    KX_RETURN_IF_FAILED(archive.startRecord(kDefaultPrinterRecord, kRecordSchema, kOneByteLength));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(mode ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.endRecord());
    if (mode)
        KX_RETURN_IF_FAILED(storeMode(archive));
    return storeEmptyRecord(archive, kDefaultPrinterEnd);
}

KXReturn SpecificPrinter::store(KXRecordArchive& archive) const
{
    // A printer that is not installed here keeps the names it was stored with, so that saving the document again
    // does not lose them.
    const bool installed = !printerName.IsEmpty();
    KX_RETURN_IF_FAILED(archive.startRecord(kSpecificPrinterRecord, kRecordSchema, kTwoByteLength));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(mode ? 1 : 0)));
    // One test governs all three names, so current and saved names are never mixed within a
    // record.
    KX_RETURN_IF_FAILED(archive.store(static_cast<const wchar_t*>(installed ? driverName : savedDriver)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<const wchar_t*>(installed ? printerName : savedPrinterName)));
    KX_RETURN_IF_FAILED(archive.store(static_cast<const wchar_t*>(installed ? portName : savedPort)));
    KX_RETURN_IF_FAILED(archive.endRecord());
    if (mode)
        KX_RETURN_IF_FAILED(storeMode(archive));
    return storeEmptyRecord(archive, kSpecificPrinterEnd);
}

// Same shape as DefaultPrinter::store, with records 5, 7 and 6.
KXReturn UnPrinter::store(KXRecordArchive& archive) const
{
    KX_RETURN_IF_FAILED(archive.startRecord(kUnPrinterRecord, kRecordSchema, kOneByteLength));
    KX_RETURN_IF_FAILED(archive.store(static_cast<short>(mode ? 1 : 0)));
    KX_RETURN_IF_FAILED(archive.endRecord());
    if (mode)
        KX_RETURN_IF_FAILED(storeMode(archive));
    return storeEmptyRecord(archive, kUnPrinterEnd);
}

// On success the caller owns `printer`; on failure it is null, and the unique_ptr has deleted a
// printer that was only partly loaded.
KXReturn Printer::Load(KXRecordArchive& archive, Printer*& printer)
{
    printer = nullptr;
    unsigned short type = 0;
    unsigned short schema = 0;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadTSLVHeader(type, schema, length));
    // Lower schemas pass and are read in the same way as the current one.
    if (schema > kRecordSchema)
        return fail(KXRBadFormat, __LINE__);
    // Tested before creating the object, so that a null from printerOfRecord can only mean
    // exhausted memory.
    if (type != kDefaultPrinterRecord && type != kSpecificPrinterRecord && type != kUnPrinterRecord)
        return fail(KXRProgrammingError, __LINE__);
    std::unique_ptr<Printer> loaded(printerOfRecord(type));
    if (!loaded)
        return fail(KXRMemoryFull, __LINE__);
    KX_RETURN_IF_FAILED(loaded->loadRecords(archive, type));
    printer = loaded.release();
    return KXRNoError;
}

// Starts inside the opening record, whose header Load has already consumed, and ends past the
// closing one. The object was made from the same `type`, which is why `named` is used without a
// null test.
KXReturn Printer::loadRecords(KXRecordArchive& archive, unsigned short type)
{
    auto* named = dynamic_cast<SpecificPrinter*>(this);
    auto* asDefault = dynamic_cast<DefaultPrinter*>(this);
    short hasMode = 0;
    KX_RETURN_IF_FAILED(archive.load(hasMode));
    if (type == kSpecificPrinterRecord)
        KX_RETURN_IF_FAILED(named->loadNames(archive));
    // The mode record begins after this one, so the rest has to be skipped before loadMode looks
    // for it.
    KX_RETURN_IF_FAILED(archive.skipRestOfRecord());
    if (type == kSpecificPrinterRecord)
        named->findInstalled();
    if (hasMode)
        KX_RETURN_IF_FAILED(loadMode(archive));
    if (asDefault && mode)
        asDefault->adoptCurrentDefault();
    KX_RETURN_IF_FAILED(openRecord(archive, closingRecordOf(type)));
    return archive.skipRestOfRecord();
}

KXReturn SpecificPrinter::loadNames(KXRecordArchive& archive)
{
    KX_RETURN_IF_FAILED(archive.load(driverName));
    KX_RETURN_IF_FAILED(archive.load(printerName));
    KX_RETURN_IF_FAILED(archive.load(portName));
    // These copies must be taken before findInstalled runs, because store falls back on them when
    // printerName is empty.
    savedDriver = driverName;
    savedPrinterName = printerName;
    savedPort = portName;
    return KXRNoError;
}

// Reading objects through the archive's object protocol.

namespace {

// ReadObject throws when the stored object is not of the expected class, which makes the
// static_cast valid. After an exception `object` keeps its earlier value.
template <class Class>
CArchive& extract(CArchive& archive, Class*& object)
{
    object = static_cast<Class*>(archive.ReadObject(RUNTIME_CLASS(Class)));
    return archive;
}

} // namespace

// The pointer's type selects the template instance. The outcome is a KXReturn, whereas the >>
// operators below let archive exceptions through.
KXReturn LoadObject(KXArchive& archive, Printer*& printer)
{
    return loadTypedObject(archive, printer);
}

KXReturn LoadObject(KXArchive& archive, SpecificPrinter*& printer)
{
    return loadTypedObject(archive, printer);
}

KXReturn LoadObject(KXArchive& archive, DefaultPrinter*& printer)
{
    return loadTypedObject(archive, printer);
}

KXReturn LoadObject(KXArchive& archive, UnPrinter*& printer)
{
    return loadTypedObject(archive, printer);
}

} // namespace KXLib300

CArchive& operator>>(CArchive& archive, KXLib300::Printer*& printer)
{
    return KXLib300::extract(archive, printer);
}

CArchive& operator>>(CArchive& archive, KXLib300::SpecificPrinter*& printer)
{
    return KXLib300::extract(archive, printer);
}

CArchive& operator>>(CArchive& archive, KXLib300::DefaultPrinter*& printer)
{
    return KXLib300::extract(archive, printer);
}

CArchive& operator>>(CArchive& archive, KXLib300::UnPrinter*& printer)
{
    return KXLib300::extract(archive, printer);
}
