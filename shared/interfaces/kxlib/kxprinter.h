// Printers: the printer a document is laid out for, found by name, as the system's default or not at all, with its
// device mode and an information context on which fonts and pages are measured. Their stored forms, in the archive
// and as records, are here too.
//
// A printer object belongs to one thread at a time. Failures are FALSE or null results; nothing is recorded in the
// error chain, except by the stored forms, whose statuses are those of the archive or the record reader.
#pragma once

#include <kxframe/dc.h>
#include <kxlib/kxdevmode.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxstring.h>

namespace KXLib300 {

class KXArchive;
class KXPort;
class KXRecordArchive;
struct PageMargins;

/// What Printer::resetDC changes in the context's mode: the DM_COPIES, DM_COLLATE and DM_ORIENTATION bits of
/// `fields` say which of the three values apply.
struct DevModeFieldsToReset
{
    DWORD fields = 0;
    short nCopies = 1;
    short collate = 0;
    short orientation = 0;
};

/// The physical page in twips.
struct PageSize
{
    long width = 0;
    long height = 0;
};

/// The bits of a stored mode's field mask that a reader accepts: those written (LoadableDevModeFields without the
/// legacy ones) and eight legacy bits, each followed in older streams by a 32-bit value that is read and dropped.
inline constexpr DWORD KXStoredDevModeFields = 0x0001FF1F;
inline constexpr DWORD LoadableDevModeFields = 0x7F81FF1F;

/// Any printer. Its mode is generic or the driver's; its information context is made when first needed and lives
/// with the printer.
class KXLIB_API Printer : public KXObject
{
    DECLARE_SERIAL(Printer)

    // Choosing a printer. Each result is released with ReleasePrinter.

    /// The printer of that device when it is installed (or, with `exact`, whatever those names make), else the
    /// default printer, else an UnPrinter; with `exact`, null in place of any fallback. The driver "DISPLAY"
    /// (case-sensitive) gives an UnPrinter.
    static Printer* GetPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode,
                               short exact);
    /// The system's default printer, followed at each use; without one an UnPrinter, or null with `noFallback`.
    static Printer* GetDefaultPrinter(short noFallback);
    /// The default printer named as it is now, with the generic form of `mode`; without one an UnPrinter with
    /// that mode (null with `noFallback`). A null mode is the call above.
    static Printer* GetDefaultPrinter(const DEVMODEW* mode, short noFallback);
    static Printer* GetUnPrinter();
    /// With the generic form of `mode`.
    static Printer* GetUnPrinter(const DEVMODEW* mode);
    static void ReleasePrinter(Printer* printer);
    /// Reads one stored printer of any kind from its records; on failure `printer` is null.
    static KXReturn Load(KXRecordArchive& archive, Printer*& printer);

    Printer();
    ~Printer() override;

    /// Possibly null; the printer keeps it.
    const DEVMODEW* getMode() const { return mode; }
    /// A new copy (null for null or size 0) without a length and width where a standard paper code says the size.
    static DEVMODEW* copyMode(const DEVMODEW* mode);

    /// Whether the information context exists, made now if it does not.
    KXBool isValid();
    /// The port over the information context, made first if needed. A port of a printer that cannot make its
    /// context stays unattached.
    KXPort& getICPort();
    KXBool createDC(CDC& dc) { return createRawDC(dc); }
    KXBool createIC(CDC& dc) { return createRawIC(dc); }
    /// An information context whose logical unit is one twip.
    KXBool createTwipIC(CDC& dc);

    virtual KXBool canPrint() const;
    virtual KXBool isDefaultPrinter() const;
    /// Applies the copies, collation and orientation of `fields` to a copy of the driver's mode and resets `dc` with
    /// it. TRUE when the context took it.
    virtual KXBool resetDC(CDC& dc, const DevModeFieldsToReset& fields);
    virtual PageSize getPageSize();
    /// The unprintable edges of the page, in twips.
    virtual KXBool calcMargins(PageMargins& margins);
    virtual unsigned long getMaxCopies();
    virtual KXBool canCollate();
    /// The current names and a copy of the mode, which the caller frees (`mode` must come in null).
    virtual KXBool describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode);
    /// The names as a stored printer had them; `mode` becomes null.
    virtual KXBool savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode);
    /// The device, the spooler's driver name, the port and a copy of the driver's mode (`mode` must come in null).
    virtual KXBool getPrinterInfo(KXString& device, KXString& driver, KXString& port, DEVMODEW*& mode);
    virtual KXBool isFaxPrinter() const;
    /// A new movable global block holding a DEVNAMES of wide names; null when there is no printer name.
    virtual void* makeDevNames();
    /// A new movable global block holding a copy of the mode; null without a mode.
    virtual void* makeDevMode();
    /// Fits a paper given by length and width to a standard code, or clears the length and width of a standard
    /// code. The kinds that name a printer ask its driver first.
    virtual void standardisePaperSize(DEVMODEW* mode);
    /// The mode in a global block; FALSE when it cannot be locked.
    virtual KXBool setMode(void* hDevMode);
    /// Takes a normalised copy of `mode` (which may be the printer's own); null or size 0 leave no mode and FALSE.
    virtual KXBool setMode(const DEVMODEW* mode);
    virtual KXBool createRawIC(CDC& dc);
    virtual KXBool createRawDC(CDC& dc);
    virtual KXBool createRawDCorIC(CDC& dc, short isDC);

    /// The archive form, written or read by the archive's direction.
    KXReturn serialize(KXArchive& archive) override;
    /// The record form; the base writes nothing.
    KXReturn store(KXRecordArchive& archive) const override;

protected:
    explicit Printer(const DEVMODEW* mode);

    /// A new printer of that kind with these names (`device` not empty) and a copy of `mode`; null when memory runs
    /// out. Nothing is checked against the installed printers.
    static Printer* GetSpecificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                                       const DEVMODEW* mode);
    static Printer* GetDefaultPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                                      const DEVMODEW* mode);

    KXBool setupICPort();
    void resetICPort();

    /// The mode record.
    KXReturn storeMode(KXRecordArchive& archive) const;
    /// Replaces the mode with the one in the next mode record; without it (or on failure) there is no mode.
    KXReturn loadMode(KXRecordArchive& archive);
    /// The stored generic fields into `mode`, a zero-filled generic mode, and then the paper standardised.
    KXReturn loadGenericMode(KXArchive& archive, DEVMODEW* mode);
    KXReturn loadGenericMode(KXRecordArchive& archive, DEVMODEW* mode);
    /// The mode flag and, with a mode, its generic fields.
    KXReturn storeArchiveForm(KXArchive& archive) const;
    KXReturn loadArchiveForm(KXArchive& archive);
    /// Everything of a stored printer after the type of its opening record.
    KXReturn loadRecords(KXRecordArchive& archive, unsigned short type);

    /// Owned; null when there is none.
    DEVMODEW* mode = nullptr;
    /// The information context, empty until needed.
    CDC ic;
    /// Owned; attached to `ic` once that exists, and marked as a printer's.
    KXPort* icPort = nullptr;
};

// The three kinds of printer are the library's own: not exported, they are made only by Printer's factories and by
// the loaders of stored printers, and hosts use them through Printer's virtual operations.

/// A printer named by driver, device and port.
class SpecificPrinter : public Printer
{
    DECLARE_SERIAL(SpecificPrinter)

    SpecificPrinter();
    /// `device` must not be empty; the mode is copied.
    SpecificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode);
    ~SpecificPrinter() override;

    KXBool canPrint() const override;
    KXBool resetDC(CDC& dc, const DevModeFieldsToReset& fields) override;
    unsigned long getMaxCopies() override;
    KXBool canCollate() override;
    KXBool describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool getPrinterInfo(KXString& device, KXString& driver, KXString& port, DEVMODEW*& mode) override;
    KXBool isFaxPrinter() const override;
    void* makeDevNames() override;
    void standardisePaperSize(DEVMODEW* mode) override;
    KXBool createRawDCorIC(CDC& dc, short isDC) override;
    KXReturn serialize(KXArchive& archive) override;
    KXReturn store(KXRecordArchive& archive) const override;

    virtual KXString getPrinterName() const;
    virtual KXString getPortName() const;
    /// The mode in the driver's form; the printer keeps it.
    virtual const DEVMODEW* getDriverMode();
    /// A new copy of the driver's form, which the caller frees.
    virtual DEVMODEW* makeDriverModeCopy();

protected:
    friend class Printer;

    /// Replaces a generic mode by the driver's mode for `device`, when the driver gives one.
    void useDriverMode(const wchar_t* device);
    /// Makes the context with these names and the printer's mode.
    KXBool createContext(CDC& dc, short isDC, const wchar_t* driver, const wchar_t* device, const wchar_t* port);
    /// Looks the printer name up among the installed printers: driver and port from there, or all three emptied.
    void findInstalled();
    /// The names of the opening record, which also become the saved names.
    KXReturn loadNames(KXRecordArchive& archive);
    /// Read from the spooler when still empty.
    const KXString& getSpoolerDriverName() const;

    KXString driverName;
    mutable KXString spoolerDriverName;
    KXString printerName;
    KXString portName;
    KXString savedDriver;
    KXString savedPrinterName;
    KXString savedPort;
    /// 0 not yet known, 1 a fax, 2 not a fax.
    mutable long faxState = 0;
    /// Set once the spooler or the driver failed; no more calls are made for this printer then.
    mutable KXBool unavailable = FALSE;
};

/// Whatever the system's default printer is at each use, until it is given names of its own.
class DefaultPrinter : public SpecificPrinter
{
    DECLARE_SERIAL(DefaultPrinter)

    DefaultPrinter();
    DefaultPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode);
    ~DefaultPrinter() override;

    KXBool isDefaultPrinter() const override;
    KXBool describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool createRawDCorIC(CDC& dc, short isDC) override;
    KXReturn serialize(KXArchive& archive) override;
    KXReturn store(KXRecordArchive& archive) const override;

    KXString getPrinterName() const override;
    KXString getPortName() const override;
    const DEVMODEW* getDriverMode() override;
    DEVMODEW* makeDriverModeCopy() override;

    using Printer::setMode;
    /// As the base's; the driver's form made from the mode before is dropped with it.
    KXBool setMode(const DEVMODEW* mode) override;

protected:
    friend class Printer;

    /// Takes the current default printer's names as its own.
    void adoptCurrentDefault();

    /// Owned; made on first need when the mode is generic.
    DEVMODEW* driverMode = nullptr;
};

/// No printer: measures on the display, whose driver is "DISPLAY".
class UnPrinter : public Printer
{
    DECLARE_SERIAL(UnPrinter)

    UnPrinter() = default;
    explicit UnPrinter(const DEVMODEW* mode) : Printer(mode) {}

    PageSize getPageSize() override;
    KXBool calcMargins(PageMargins& margins) override;
    KXBool describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& mode) override;
    KXBool getPrinterInfo(KXString& device, KXString& driver, KXString& port, DEVMODEW*& mode) override;
    KXBool createRawDCorIC(CDC& dc, short isDC) override;
    KXReturn serialize(KXArchive& archive) override;
    KXReturn store(KXRecordArchive& archive) const override;
};

/// Read one object of the class through the archive's object protocol; the caller owns it.
KXLIB_API KXReturn LoadObject(KXArchive& archive, Printer*& printer);
KXLIB_API KXReturn LoadObject(KXArchive& archive, SpecificPrinter*& printer);
KXLIB_API KXReturn LoadObject(KXArchive& archive, DefaultPrinter*& printer);
KXLIB_API KXReturn LoadObject(KXArchive& archive, UnPrinter*& printer);

} // namespace KXLib300

/// Read an object of the class from a plain framework archive; they throw as the framework's extraction does.
KXLIB_API CArchive& operator>>(CArchive& archive, KXLib300::Printer*& printer);
KXLIB_API CArchive& operator>>(CArchive& archive, KXLib300::SpecificPrinter*& printer);
KXLIB_API CArchive& operator>>(CArchive& archive, KXLib300::DefaultPrinter*& printer);
KXLIB_API CArchive& operator>>(CArchive& archive, KXLib300::UnPrinter*& printer);
