// Printers: choosing one, their modes and their information contexts, and what the base and the absent printer
// answer.
#include <kxlib/kxport.h>
#include <kxlib/kxprinter.h>
#include <kxlib/kxtwips.h>
#include <kxlib/pagemargins.h>

#include "core/kxassert.h"
#include "graphics/printer_profile.h"
#include "graphics/spooler.h"

#include <cstring>
#include <new>

namespace KXLib300 {
namespace {

constexpr wchar_t kDisplayDriver[] = L"DISPLAY";

/// The generic form of `mode`, owned.
using OwnedMode = std::unique_ptr<DEVMODEW, decltype(&deleteMode)>;
// The owner frees the generic form on every way out of the caller; a null mode gives an owner of
// null.
OwnedMode genericFormOf(const DEVMODEW* mode)
{
    return {mode ? KXLIB_makeGenericMode(mode) : nullptr, &deleteMode};
}

/// A plain copy: no paper fields are cleaned.
DEVMODEW* plainCopy(const DEVMODEW* mode)
{
    // Size 0 means there is nothing to copy. The caller frees the result with deleteMode.
    const unsigned long size = modeSize(mode);
    if (size == 0)
        return nullptr;
    auto* copy = reinterpret_cast<DEVMODEW*>(new (std::nothrow) BYTE[size]);
    if (copy)
        std::memcpy(copy, mode, size);
    return copy;
}

// Whether the field at `offset` starts inside the mode's own dmSize. A short mode ends before the
// later fields, and writing one of them would change bytes that are not that field.
bool reaches(const DEVMODEW* mode, std::size_t offset)
{
    return mode->dmSize > offset;
}

/// What every mode a printer takes is made to say: a scale, a print quality the drivers know, at least one copy.
void normalise(DEVMODEW* mode)
{
    // Only the value is set; the DM_SCALE bit stays off.
    if (!(mode->dmFields & DM_SCALE) && reaches(mode, offsetof(DEVMODEW, dmScale)))
        mode->dmScale = 100;
    // A quality of 0 is replaced and its bit cleared, so the mode does not claim a quality that
    // nobody chose.
    if (reaches(mode, offsetof(DEVMODEW, dmPrintQuality)) && mode->dmPrintQuality == 0) {
        mode->dmPrintQuality = DMRES_HIGH;
        mode->dmFields &= ~DM_PRINTQUALITY;
    }
    if ((mode->dmFields & DM_COPIES) && reaches(mode, offsetof(DEVMODEW, dmCopies)) && mode->dmCopies == 0)
        mode->dmCopies = 1;
}

/// The printer when it is valid; otherwise it is released and null returned.
Printer* ifValid(Printer* printer)
{
    // Takes over the printer. isValid opens the information context if there is none yet, so this
    // is where a printer just made is really tried.
    if (printer && printer->isValid())
        return printer;
    Printer::ReleasePrinter(printer);
    return nullptr;
}

} // namespace

IMPLEMENT_SERIAL(Printer, KXObject, 0)
IMPLEMENT_SERIAL(UnPrinter, Printer, 0)

// Choosing a printer.

Printer* Printer::GetPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port, const DEVMODEW* mode,
                             short exact)
{
    // UnPrinter describes itself under this driver name, so a stored description of an absent
    // printer comes back as one. The comparison heeds case.
    if (driver && std::wcscmp(driver, kDisplayDriver) == 0)
        return GetUnPrinter(mode);
    Printer* printer = nullptr;
    if (device && *device) {
        PrinterNames names{driver, device, port};
        // An exact request uses the names as given. Otherwise the profile must list the device,
        // and it may put another driver or port into `names`.
        if (exact || findInstalledPrinter(names)) {
            printer = GetSpecificPrinter(names.driver, names.device, names.port, mode);
            if (exact)
                return ifValid(printer);
        }
    }
    // Reached when no device is named or the device is not installed, also for an exact request
    // without a device. FALSE lets the absent printer stand in, so null here means that memory ran
    // out.
    if (!printer) {
        printer = GetDefaultPrinter(mode, FALSE);
        if (!printer)
            printer = GetDefaultPrinter(FALSE);
    }
    if (Printer* valid = ifValid(printer))
        return valid;
    // A printer that was made but cannot be opened gives way to the plain default printer, without
    // the mode asked for.
    return exact ? nullptr : GetDefaultPrinter(FALSE);
}

Printer* Printer::GetDefaultPrinter(const DEVMODEW* mode, short noFallback)
{
    PrinterNames names;
    if (mode && currentDefaultPrinter(names)) {
        // The mode may stem from another printer's driver, so only its generic form is handed on;
        // SpecificPrinter::useDriverMode turns it into one of this driver before a context is
        // made. The printer copies it, and the owner frees this one.
        const OwnedMode generic = genericFormOf(mode);
        if (generic) {
            if (Printer* valid = ifValid(GetDefaultPrinter(names.driver, names.device, names.port, generic.get())))
                return valid;
        }
    }
    // The absent printer keeps the mode, and with it the paper asked for. With `noFallback` the
    // default printer is tried once more without the mode.
    if (mode && !noFallback)
        return GetUnPrinter(mode);
    return GetDefaultPrinter(noFallback);
}

Printer* Printer::GetDefaultPrinter(short noFallback)
{
    PrinterNames names;
    if (currentDefaultPrinter(names)) {
        // Made without names of its own, this printer looks them up in the profile whenever it
        // needs them.
        if (Printer* valid = ifValid(new (std::nothrow) DefaultPrinter))
            return valid;
    }
    return noFallback ? nullptr : GetUnPrinter();
}

Printer* Printer::GetSpecificPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                                     const DEVMODEW* mode)
{
    return new (std::nothrow) SpecificPrinter(driver, device, port, mode);
}

Printer* Printer::GetDefaultPrinter(const wchar_t* driver, const wchar_t* device, const wchar_t* port,
                                    const DEVMODEW* mode)
{
    return new (std::nothrow) DefaultPrinter(driver, device, port, mode);
}

Printer* Printer::GetUnPrinter()
{
    return new (std::nothrow) UnPrinter;
}

Printer* Printer::GetUnPrinter(const DEVMODEW* mode)
{
    const OwnedMode generic = genericFormOf(mode);
    return new (std::nothrow) UnPrinter(generic.get());
}

void Printer::ReleasePrinter(Printer* printer)
{
    delete printer;
}

// The base.

Printer::Printer() : icPort(new KXPort) {}

Printer::Printer(const DEVMODEW* mode) : Printer()
{
    // During construction this runs the base's setMode, not that of a derived class.
    setMode(mode);
}

Printer::~Printer()
{
    // The port lets go of its font, and of the screen ports that measure on it, while the context still exists.
    delete icPort;
    deleteMode(mode);
}

// The old mode goes even when the new one cannot be copied; the printer then has none and FALSE is
// returned. An open context is not touched: it keeps the former settings until resetICPort.
KXBool Printer::setMode(const DEVMODEW* newMode)
{
    // The new mode may be the printer's own, so it is copied before the old one goes.
    DEVMODEW* copy = plainCopy(newMode);
    deleteMode(mode);
    mode = copy;
    if (!mode)
        return FALSE;
    normalise(mode);
    return TRUE;
}

KXBool Printer::setMode(void* hDevMode)
{
    const auto* locked = static_cast<const DEVMODEW*>(GlobalLock(hDevMode));
    if (!locked)
        return FALSE;
    // The block stays the caller's, and is locked only while its mode is copied.
    const KXBool result = setMode(locked);
    GlobalUnlock(hDevMode);
    return result;
}

// Returns a movable global block, unlocked, which the caller must free with GlobalFree; null
// without a mode or memory.
void* Printer::makeDevMode()
{
    const unsigned long size = modeSize(mode);
    if (size == 0)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return nullptr;
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, mode, size);
    GlobalUnlock(block);
    return block;
}

KXBool Printer::isValid()
{
    // The first call opens the context and later ones find it open. After a failure each call
    // tries again.
    return ic.GetSafeHdc() != nullptr || setupICPort();
}

// The port is returned even when no context could be made for it; isValid tells whether there is
// one.
KXPort& Printer::getICPort()
{
    if (!ic.GetSafeHdc())
        setupICPort();
    return *icPort;
}

KXBool Printer::setupICPort()
{
    // createRawIC ends in createRawDCorIC, which each kind of printer answers in its own way. The
    // port is attached only once a context exists.
    if (!createRawIC(ic))
        return FALSE;
    icPort->attach(ic);
    icPort->setForPrinter(TRUE);
    return TRUE;
}

void Printer::resetICPort()
{
    // Detaching first makes the port forget the font it has selected there, which goes with the context.
    if (ic.GetSafeHdc()) {
        icPort->detach();
        KX_VERIFY(ic.DeleteDC());
    }
    setupICPort();
}

KXBool Printer::createTwipIC(CDC& dc)
{
    if (!createRawIC(dc))
        return FALSE;
    // The mapping mode comes first, since Windows ignores extents set in a fixed mode. At 600 dots
    // an inch, 1440 units then cover 600 pixels, and 720 units cover 300.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TwipsPerInch, TwipsPerInch);
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    return TRUE;
}

KXBool Printer::canPrint() const
{
    return FALSE;
}

KXBool Printer::isDefaultPrinter() const
{
    return FALSE;
}

KXBool Printer::resetDC(CDC&, const DevModeFieldsToReset&)
{
    return FALSE;
}

PageSize Printer::getPageSize()
{
    const TwipSize page = getICPort().getPhysPageSize();
    return {page.cx, page.cy};
}

// The far margins are what the page leaves after the near margin and the printable area: a page
// 12240 wide with 11520 printable at offset 360 has 360 left and 12240 - 11520 - 360 = 360 right.
KXBool Printer::calcMargins(PageMargins& margins)
{
    KXPort& port = getICPort();
    const TwipSize page = port.getPhysPageSize();
    TwipSize printable = port.getPrintableArea();
    const TwipSize offset = port.getPhysicalOffset();
    long left = offset.cx < 0 ? 0 : offset.cx;
    // The printable area is cut where it would pass the page's edge, so that the far margin is 0
    // and not negative: page 12240, printable 12240 and offset 360 give 11880 printable. An offset
    // as large as the page counts as 0.
    if (page.cx < printable.cx + left) {
        if (left >= page.cx)
            left = 0;
        printable.cx = page.cx - left;
    }
    long top = offset.cy < 0 ? 0 : offset.cy;
    if (page.cy < printable.cy + top) {
        if (top >= page.cy)
            top = 0;
        printable.cy = page.cy - top;
    }
    margins = PageMargins(left, page.cx - printable.cx - left, top, page.cy - printable.cy - top);
    return TRUE;
}

unsigned long Printer::getMaxCopies()
{
    return 1;
}

KXBool Printer::canCollate()
{
    return FALSE;
}

KXBool Printer::describePrinter(KXString&, KXString&, KXString&, DEVMODEW*&)
{
    return FALSE;
}

KXBool Printer::savedPrinter(KXString&, KXString&, KXString&, DEVMODEW*&)
{
    return FALSE;
}

KXBool Printer::getPrinterInfo(KXString&, KXString&, KXString&, DEVMODEW*&)
{
    return FALSE;
}

KXBool Printer::isFaxPrinter() const
{
    return FALSE;
}

void* Printer::makeDevNames()
{
    return nullptr;
}

KXBool Printer::createRawIC(CDC& dc)
{
    return createRawDCorIC(dc, FALSE);
}

KXBool Printer::createRawDC(CDC& dc)
{
    return createRawDCorIC(dc, TRUE);
}

KXBool Printer::createRawDCorIC(CDC&, short)
{
    // The base can open nothing, so a printer is valid only if its class overrides this.
    return FALSE;
}

// The absent printer.

KXBool UnPrinter::calcMargins(PageMargins& margins)
{
    margins = PageMargins(0, 0, 0, 0);
    return TRUE;
}

KXBool UnPrinter::describePrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& copy)
{
    driver = kDisplayDriver;
    device.Empty();
    port.Empty();
    // The copy is the caller's to free. TRUE is returned even when it is null.
    copy = plainCopy(mode);
    return TRUE;
}

KXBool UnPrinter::savedPrinter(KXString& driver, KXString& device, KXString& port, DEVMODEW*& copy)
{
    driver = kDisplayDriver;
    device.Empty();
    port.Empty();
    copy = nullptr;
    return TRUE;
}

// Device comes before driver here, the other way round than in describePrinter and savedPrinter.
// All are strings, so the compiler does not notice a swap.
KXBool UnPrinter::getPrinterInfo(KXString& device, KXString& driver, KXString& port, DEVMODEW*& copy)
{
    device.Empty();
    driver = kDisplayDriver;
    port.Empty();
    if (mode) {
        copy = plainCopy(mode);
        return copy != nullptr;
    }
    // A portrait letter page; the size field stays 0, as callers of this answer have always had it.
    copy = reinterpret_cast<DEVMODEW*>(new (std::nothrow) BYTE[KXGenericModeSize]());
    if (!copy)
        return FALSE;
    // The block was allocated zeroed, so fields not set here are 0 and their bits are off.
    copy->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    copy->dmOrientation = DMORIENT_PORTRAIT;
    copy->dmPaperSize = DMPAPER_LETTER;
    return TRUE;
}

KXBool UnPrinter::createRawDCorIC(CDC& dc, short isDC)
{
    // The absent printer can be measured on, through the display, but never printed on. Attach
    // answers FALSE for a null context.
    if (isDC)
        return FALSE;
    return dc.Attach(spooler().createIC(kDisplayDriver, nullptr, nullptr, nullptr));
}

} // namespace KXLib300
