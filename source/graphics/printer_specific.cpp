// Printers named by driver, device and port, and the system's default printer.
#include <kxlib/kxprinter.h>
#include <kxlib/kxstrutil.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"
#include "graphics/printer_profile.h"
#include "graphics/spooler.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace KXLib300 {
namespace {

/// The driver whose printers send faxes.
constexpr wchar_t kFaxDriver[] = L"Black Ice Printer Driver";
constexpr LCID kEnglish = 1033;

/// The orientation that a context made without a mode is given by escape.
struct OrientationBlock
{
    DWORD orientation;
    DWORD reserved[4];
};
// The escape is handed this block with its size, so the layout must not grow or shrink.
static_assert(sizeof(OrientationBlock) == 20);

/// Modes of drivers older than this are not passed to them.
constexpr WORD kFirstPassedSpecVersion = 0x300;

bool isDriverMode(const DEVMODEW* mode)
{
    return mode && !isGeneric(mode);
}

/// Level 1 of the printer's driver information, in the form the system answers.
KXString readDriverName(HANDLE printer)
{
    // The first call passes no buffer and is expected to fail; it only reports the size needed. If
    // that stays 0, the printer cannot be asked and the name is empty.
    DWORD needed = 0;
    const bool ansi = IsWindows95();
    if (ansi)
        spooler().getPrinterDriverA(printer, nullptr, 1, nullptr, 0, &needed);
    else
        spooler().getPrinterDriverW(printer, nullptr, 1, nullptr, 0, &needed);
    if (needed == 0)
        return {};
    std::vector<BYTE> data(needed);
    if (ansi) {
        if (!spooler().getPrinterDriverA(printer, nullptr, 1, data.data(), needed, &needed))
            return {};
        // pName points into `data`, so the text is copied into a string before the buffer goes.
        const char* name = reinterpret_cast<DRIVER_INFO_1A*>(data.data())->pName;
        return name ? KXString(name) : KXString();
    }
    if (!spooler().getPrinterDriverW(printer, nullptr, 1, data.data(), needed, &needed))
        return {};
    const wchar_t* name = reinterpret_cast<DRIVER_INFO_1W*>(data.data())->pName;
    return name ? KXString(name) : KXString();
}

/// Puts the mode's copies at 1 while a context is made, and its own number back afterwards.
class OneCopy
{
public:
    // Without a mode, or when the mode does not set copies, the pointer is null and both ends do
    // nothing. The mode is changed in place, so it must outlive this object.
    explicit OneCopy(DEVMODEW* mode) : m_mode(mode && (mode->dmFields & DM_COPIES) ? mode : nullptr)
    {
        if (m_mode) {
            m_copies = m_mode->dmCopies;
            m_mode->dmCopies = 1;
        }
    }
    OneCopy(const OneCopy&) = delete;
    ~OneCopy()
    {
        if (m_mode)
            m_mode->dmCopies = m_copies;
    }

private:
    DEVMODEW* m_mode;
    short m_copies = 0;
};

} // namespace

IMPLEMENT_SERIAL(SpecificPrinter, Printer, 0)
IMPLEMENT_SERIAL(DefaultPrinter, SpecificPrinter, 0)

// Named printers.

SpecificPrinter::SpecificPrinter() = default;

// The base copies the mode; the caller keeps its own.
SpecificPrinter::SpecificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                                 const DEVMODEW* mode)
    : Printer(mode), driverName(driver), printerName(device), portName(port)
{
    KX_ASSERT(device && *device);
}

SpecificPrinter::~SpecificPrinter() = default;

KXBool SpecificPrinter::canPrint() const
{
    return TRUE;
}

KXString SpecificPrinter::getPrinterName() const
{
    KX_ASSERT(!printerName.IsEmpty());
    return printerName;
}

KXString SpecificPrinter::getPortName() const
{
    return portName;
}

// This is the mode as it stands, which may be null, or generic until useDriverMode has replaced
// it. It stays the printer's.
const DEVMODEW* SpecificPrinter::getDriverMode()
{
    return mode;
}

// Needs a mode that is already the driver's. The caller frees the copy.
DEVMODEW* SpecificPrinter::makeDriverModeCopy()
{
    KX_ASSERT(!isGeneric(mode));
    return copyMode(mode);
}

KXBool SpecificPrinter::canCollate()
{
    const DEVMODEW* driverMode = getDriverMode();
    return driverMode && (driverMode->dmFields & DM_COLLATE) ? TRUE : FALSE;
}

KXBool SpecificPrinter::describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& copy)
{
    driver = driverName;
    device = printerName;
    port = portName;
    copy = copyMode(mode);
    // Having no mode counts as success with a null copy; only a copy that failed gives FALSE.
    return !mode || copy ? TRUE : FALSE;
}

// Answers from the saved names, which are kept apart from the names in use, and gives no mode.
KXBool SpecificPrinter::savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& copy)
{
    driver = savedDriver;
    device = savedPrinterName;
    port = savedPort;
    copy = nullptr;
    return TRUE;
}

KXBool SpecificPrinter::getPrinterInfo(KXString& device, KXString& driver, KXString& port, DEVMODEW*& copy)
{
    // The pointer is overwritten, so a mode still held there would be lost. Device comes before
    // driver in this call, and the driver is the name the spooler reports, not driverName.
    KX_ASSERT(copy == nullptr);
    device = getPrinterName();
    driver = getSpoolerDriverName();
    port = getPortName();
    if (device.IsEmpty())
        return FALSE;
    const DEVMODEW* driverMode = getDriverMode();
    KX_ASSERT(isDriverMode(driverMode));
    copy = copyMode(driverMode);
    return copy != nullptr;
}

unsigned long SpecificPrinter::getMaxCopies()
{
    if (unavailable)
        return 1;
    const KXString device = getPrinterName();
    // -1 is the failure answer. It marks the printer unavailable, after which this method answers
    // 1 without asking again and createRawDCorIC refuses. Answers of -1, 0 and 1 all give 1; 99
    // gives 99.
    int copies = spooler().deviceCapabilities(device, getPortName(), DC_COPIES, nullptr, getDriverMode());
    if (copies == -1) {
        unavailable = TRUE;
        copies = 0;
    }
    return copies < 2 ? 1 : static_cast<unsigned long>(copies);
}

KXBool SpecificPrinter::isFaxPrinter() const
{
    // 0 means not yet asked, 1 a fax and 2 not a fax, so the spooler's driver name is compared
    // only once.
    if (faxState == 0) {
        const KXString& driver = getSpoolerDriverName();
        const bool fax =
            KXCompareString(NORM_IGNORECASE, driver, driver.GetLength(), kFaxDriver, -1, kEnglish) == CSTR_EQUAL;
        faxState = fax ? 1 : 2;
    }
    return faxState == 1;
}

const KXString& SpecificPrinter::getSpoolerDriverName() const
{
    // The name is kept after the first success. A failure leaves it empty, and the next call asks
    // again unless the printer is unavailable.
    if (!spoolerDriverName.IsEmpty() || unavailable)
        return spoolerDriverName;
    const KXString device = getPrinterName();
    HANDLE printer = nullptr;
    if (device.IsEmpty() ||
        !spooler().openPrinter(const_cast<wchar_t*>(static_cast<const wchar_t*>(device)), &printer, nullptr))
        return spoolerDriverName;
    spoolerDriverName = readDriverName(printer);
    KX_VERIFY(spooler().closePrinter(printer));
    return spoolerDriverName;
}

// Returns a movable global block that the caller must free with GlobalFree; null without a device
// name or memory.
void* SpecificPrinter::makeDevNames()
{
    const KXString device = getPrinterName();
    if (device.IsEmpty())
        return nullptr;
    KXString driver = driverName;
    // A default printer without names of its own takes the driver from the profile, as
    // getPrinterName and getPortName do by themselves for the other two.
    if (driver.IsEmpty() && isDefaultPrinter()) {
        PrinterNames current;
        if (currentDefaultPrinter(current))
            driver = current.driver;
    }
    const KXString port = getPortName();
    const std::size_t units = driver.GetLength() + 1 + device.GetLength() + 1 + port.GetLength() + 1;
    // The 40 bytes beyond the texts leave room for the DEVNAMES header in front of them.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t) + 40);
    if (!block)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (!names) {
        GlobalFree(block);
        return nullptr;
    }
    // Offsets count characters from the start of the block, not bytes. The header takes 8 bytes,
    // so the driver starts at 4; with "winspool" and "Laser" the device follows at 4 + 8 + 1 = 13
    // and the port at 13 + 5 + 1 = 19.
    names->wDriverOffset = sizeof(DEVNAMES) / sizeof(wchar_t);
    names->wDeviceOffset = static_cast<WORD>(names->wDriverOffset + driver.GetLength() + 1);
    names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + device.GetLength() + 1);
    names->wDefault = isDefaultPrinter() ? 1 : 0;
    auto* text = reinterpret_cast<wchar_t*>(names);
    std::wcscpy(text + names->wDriverOffset, driver);
    std::wcscpy(text + names->wDeviceOffset, device);
    std::wcscpy(text + names->wOutputOffset, port);
    GlobalUnlock(block);
    return block;
}

KXBool SpecificPrinter::resetDC(CDC& dc, const DevModeFieldsToReset& fields)
{
    // The changes go into a copy, so the printer's own mode stays as it was for the next context.
    DEVMODEW* copy = makeDriverModeCopy();
    if (!copy)
        return FALSE;
    if (fields.nCopies > 1 && (fields.fields & DM_COPIES)) {
        KX_ASSERT(static_cast<unsigned long>(fields.nCopies) <= getMaxCopies());
        copy->dmFields |= DM_COPIES;
        copy->dmCopies = fields.nCopies;
    }
    // canCollate is true only when the driver's mode has the DM_COLLATE bit, so the bit need not
    // be added to the copy.
    if (canCollate() && (fields.fields & DM_COLLATE))
        copy->dmCollate = fields.collate;
    if (fields.fields & DM_ORIENTATION) {
        copy->dmFields |= DM_ORIENTATION;
        copy->dmOrientation = fields.orientation;
        // A paper of the user's own is given upright, shorter side as width, and the orientation
        // does the turning: 2970 wide by 2100 long becomes 2100 by 2970. Both sides are read from
        // `mode`, because the copy's width is already overwritten when its length is worked out.
        if (copy->dmPaperSize == KXUserDefinedPaper && mode) {
            copy->dmPaperWidth = std::min(mode->dmPaperWidth, mode->dmPaperLength);
            copy->dmPaperLength = std::max(mode->dmPaperWidth, mode->dmPaperLength);
        }
    }
    const HDC reset = spooler().resetDC(dc.GetSafeHdc(), copy);
    deleteMode(copy);
    return reset != nullptr;
}

// Replaces a generic mode by one the driver made from it; a mode that is already the driver's
// stays. When none can be made the generic one stays too, and callers look at `unavailable` next.
void SpecificPrinter::useDriverMode(const wchar_t* device)
{
    if (!isGeneric(mode))
        return;
    DEVMODEW* driverMode = makeDriverMode(device, mode, unavailable);
    if (!driverMode)
        return;
    setMode(driverMode);
    // setMode took a copy, so this one is freed here.
    deleteMode(driverMode);
}

KXBool SpecificPrinter::createRawDCorIC(CDC& dc, short isDC)
{
    // findInstalled empties the name of a printer that is not installed, and such a printer gets
    // no context.
    if (printerName.IsEmpty())
        return FALSE;
    // This comes before the test of `unavailable`, since making the driver's mode may be what
    // finds the printer out of reach.
    useDriverMode(printerName);
    if (unavailable)
        return FALSE;
    return createContext(dc, isDC, driverName, printerName, portName);
}

KXBool SpecificPrinter::createContext(CDC& dc, short isDC, const wchar_t* driver, const wchar_t* device,
                                      const wchar_t* port)
{
    // Contexts start with one copy; resetDC is where a larger number is asked for. The mode's own
    // number is back on every return.
    const OneCopy oneCopy(mode);
    // Version 0x200 counts as old and 0x401 does not. A version of 0 is not counted as old either,
    // so that mode is passed.
    const bool oldDriver = mode && mode->dmSpecVersion >= 1 && mode->dmSpecVersion < kFirstPassedSpecVersion;
    const DEVMODEW* passed = oldDriver ? nullptr : mode;
    const HDC context =
        isDC ? spooler().createDC(driver, device, port, passed) : spooler().createIC(driver, device, port, passed);
    if (!context)
        return FALSE;
    // The driver was given no mode, so the orientation is the one setting that still reaches it,
    // and it needs the context to exist first.
    if (oldDriver && (mode->dmFields & DM_ORIENTATION)) {
        OrientationBlock block{static_cast<DWORD>(mode->dmOrientation), {}};
        spooler().escape(context, GETSETPRINTORIENT, sizeof block, reinterpret_cast<LPCSTR>(&block), nullptr);
    }
    // From here the context belongs to `dc`.
    return dc.Attach(context);
}

void SpecificPrinter::findInstalled()
{
    PrinterNames names{driverName, printerName, portName};
    // An installed device gets its listed driver, and a listed port if its own is not among them.
    // Otherwise all three names are emptied together.
    if (findInstalledPrinter(names)) {
        driverName = names.driver;
        portName = names.port;
    } else {
        driverName.Empty();
        printerName.Empty();
        portName.Empty();
    }
}

// The default printer.

DefaultPrinter::DefaultPrinter() = default;

DefaultPrinter::DefaultPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode)
    : SpecificPrinter(driver, device, port, mode)
{}

DefaultPrinter::~DefaultPrinter()
{
    // Only the cached driver mode is freed here; the base frees `mode`.
    deleteMode(driverMode);
}

KXBool DefaultPrinter::isDefaultPrinter() const
{
    return TRUE;
}

// The three names are left as the caller passed them, whereas savedPrinter empties them.
KXBool DefaultPrinter::describePrinter(KXString&, KXString&, KXString&, DEVMODEW*& copy)
{
    copy = copyMode(mode);
    return !mode || copy ? TRUE : FALSE;
}

KXBool DefaultPrinter::savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& copy)
{
    driver.Empty();
    device.Empty();
    port.Empty();
    copy = nullptr;
    return TRUE;
}

// A name of its own wins. Without one the profile is read at each call, so the printer follows a
// change of the system's default; the result is empty when there is no default.
KXString DefaultPrinter::getPrinterName() const
{
    if (!printerName.IsEmpty())
        return printerName;
    PrinterNames current;
    return currentDefaultPrinter(current) ? current.device : KXString();
}

KXString DefaultPrinter::getPortName() const
{
    if (!portName.IsEmpty())
        return portName;
    PrinterNames current;
    return currentDefaultPrinter(current) ? current.port : KXString();
}

const DEVMODEW* DefaultPrinter::getDriverMode()
{
    if (isDriverMode(mode))
        return mode;
    // The mode made for the driver is cached until setMode drops it, and it stays the printer's. A
    // failed attempt leaves null, so the next call tries again.
    if (!driverMode)
        driverMode = makeDriverModeCopy();
    return driverMode;
}

// Unlike the base, this accepts a generic or missing mode and has one made for the device in
// force. The caller frees the result.
DEVMODEW* DefaultPrinter::makeDriverModeCopy()
{
    if (isDriverMode(mode))
        return copyMode(mode);
    const KXString device = getPrinterName();
    return device.IsEmpty() ? nullptr : makeDriverMode(device, mode, unavailable);
}

KXBool DefaultPrinter::setMode(const DEVMODEW* newMode)
{
    // The new mode may be the cached one, which the base copies before anything else.
    const KXBool result = SpecificPrinter::setMode(newMode);
    // The cache was made from the former mode, so it goes even when the base reports failure. The
    // member is null before the block is freed, so the destructor cannot free it twice.
    deleteMode(std::exchange(driverMode, nullptr));
    return result;
}

KXBool DefaultPrinter::createRawDCorIC(CDC& dc, short isDC)
{
    if (!printerName.IsEmpty())
        return SpecificPrinter::createRawDCorIC(dc, isDC);
    // Driver, device and port come from a single reading of the profile, so they belong to the
    // same printer even if the default changes meanwhile.
    PrinterNames current;
    if (!currentDefaultPrinter(current))
        return FALSE;
    useDriverMode(current.device);
    if (unavailable)
        return FALSE;
    return createContext(dc, isDC, current.driver, current.device, current.port);
}

// Ties the printer to the present default: once the names are filled in, the getters and
// createRawDCorIC stop following the profile. Without a default the names stay as they are.
void DefaultPrinter::adoptCurrentDefault()
{
    PrinterNames current;
    if (!currentDefaultPrinter(current))
        return;
    driverName = current.driver;
    printerName = current.device;
    portName = current.port;
}

} // namespace KXLib300
