// Generic and driver modes: merging the printer-independent fields, and asking the driver for its own form.
#include <kxlib/diaglog.h>
#include <kxlib/kxdevmode.h>
#include <kxlib/kxstrutil.h>

#include "core/kxassert.h"
#include "graphics/papers.h"
#include "graphics/spooler.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace KXLib300 {
namespace {

/// A generic field: its bit and where it lies.
struct GenericField
{
    DWORD bit;
    std::size_t offset;
    std::size_t size;
};

// Takes offset and size from the same member, so the two cannot disagree.
#define KX_GENERIC_FIELD(bit, member) {bit, offsetof(DEVMODEW, member), sizeof(DEVMODEW::member)}

/// The fields that mergeGenericFields copies after the paper, in its order.
constexpr GenericField kGenericFields[] = {
    KX_GENERIC_FIELD(DM_ORIENTATION, dmOrientation),
    KX_GENERIC_FIELD(DM_SCALE, dmScale),
    KX_GENERIC_FIELD(DM_COPIES, dmCopies),
    KX_GENERIC_FIELD(DM_DEFAULTSOURCE, dmDefaultSource),
    KX_GENERIC_FIELD(DM_PRINTQUALITY, dmPrintQuality),
    KX_GENERIC_FIELD(DM_YRESOLUTION, dmYResolution),
    KX_GENERIC_FIELD(DM_COLOR, dmColor),
    KX_GENERIC_FIELD(DM_DUPLEX, dmDuplex),
    KX_GENERIC_FIELD(DM_TTOPTION, dmTTOption),
    KX_GENERIC_FIELD(DM_COLLATE, dmCollate),
    KX_GENERIC_FIELD(DM_ICMMETHOD, dmICMMethod),
    KX_GENERIC_FIELD(DM_ICMINTENT, dmICMIntent),
    KX_GENERIC_FIELD(DM_MEDIATYPE, dmMediaType),
    KX_GENERIC_FIELD(DM_DITHERTYPE, dmDitherType),
};

#undef KX_GENERIC_FIELD

/// Whether `mode`'s own bytes reach past the field at `offset`.
bool reaches(const DEVMODEW* mode, std::size_t offset)
{
    // dmSize is taken to end between fields, so one byte inside is enough: with a dmSize of 100,
    // dmTTOption at offset 98 is reached and dmCollate at 100 is not.
    return mode->dmSize > offset;
}

// Checks neither mode: the caller makes sure with reaches that the target holds the field.
void copyField(DEVMODEW* target, const DEVMODEW* source, const GenericField& field)
{
    std::memcpy(reinterpret_cast<BYTE*>(target) + field.offset, reinterpret_cast<const BYTE*>(source) + field.offset,
                field.size);
    target->dmFields |= field.bit;
}

/// Zeroes the target's length and width where its bytes reach them.
void zeroDimensions(DEVMODEW* target)
{
    if (reaches(target, offsetof(DEVMODEW, dmPaperLength)))
        target->dmPaperLength = 0;
    if (reaches(target, offsetof(DEVMODEW, dmPaperWidth)))
        target->dmPaperWidth = 0;
}

DEVMODEW* allocateMode(unsigned long size)
{
    // Allocates zeroed bytes rather than a DEVMODEW, because a driver's mode can run on past the
    // structure. The result is null when memory runs out.
    auto* bytes = new (std::nothrow) BYTE[size]();
    return reinterpret_cast<DEVMODEW*>(bytes);
}

DEVMODEW* copyOf(const DEVMODEW* mode)
{
    const unsigned long size = modeSize(mode);
    if (size == 0)
        return nullptr;
    DEVMODEW* copy = allocateMode(size);
    if (copy)
        std::memcpy(copy, mode, size);
    return copy;
}

/// The driver's default mode for an open printer, or null.
DEVMODEW* driverDefaults(HANDLE printer, const wchar_t* device)
{
    auto* name = const_cast<wchar_t*>(device);
    // Without a buffer the call returns the number of bytes needed, the driver's private part
    // included.
    const LONG size = spooler().documentProperties(nullptr, printer, name, nullptr, nullptr, 0);
    if (size <= 0)
        return nullptr;
    KX_ASSERT(size >= KXGenericModeSize);
    DEVMODEW* mode = allocateMode(static_cast<unsigned long>(size));
    if (!mode)
        return nullptr;
    KX_VERIFY(spooler().documentProperties(nullptr, printer, name, mode, nullptr, DM_OUT_BUFFER) == IDOK);
    return mode;
}

} // namespace

KXBool isGeneric(const DEVMODEW* mode)
{
    return !mode || (mode->dmSize == KXGenericModeSize && mode->dmDriverExtra == 0);
}

// A null mode gives an empty generic mode, all zero but for dmSize. The caller owns the result.
DEVMODEW* KXLIB_makeGenericMode(const DEVMODEW* mode)
{
    DEVMODEW* generic = allocateMode(KXGenericModeSize);
    if (!generic)
        return nullptr;
    generic->dmSize = KXGenericModeSize;
    mergeGenericFields(generic, mode);
    return generic;
}

// Takes over the first description of the paper that the source gives: a number, then length and
// width, then a form name. What the target held of the other descriptions is cleared, or replaced
// by KXUserDefinedPaper beside dimensions, so that no two disagree. If the source gives none, the
// target keeps its paper.
void mergePaperSizes(DEVMODEW* target, const DEVMODEW* source)
{
    tracePaper(L"mergePaperSizes from", source);
    const DWORD fields = source->dmFields;
    // A number of 0 or KXUserDefinedPaper names no paper by itself, so such a source goes on to
    // its dimensions.
    if ((fields & DM_PAPERSIZE) && source->dmPaperSize != 0 && source->dmPaperSize != KXUserDefinedPaper) {
        if (reaches(target, offsetof(DEVMODEW, dmPaperSize))) {
            target->dmFields |= DM_PAPERSIZE;
            target->dmPaperSize = source->dmPaperSize;
        }
        target->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
        zeroDimensions(target);
    } else if ((fields & DM_PAPERLENGTH) && (fields & DM_PAPERWIDTH)) {
        if (reaches(target, offsetof(DEVMODEW, dmPaperLength)))
            target->dmPaperLength = source->dmPaperLength;
        if (reaches(target, offsetof(DEVMODEW, dmPaperWidth)))
            target->dmPaperWidth = source->dmPaperWidth;
        if (reaches(target, offsetof(DEVMODEW, dmPaperSize)))
            target->dmPaperSize = KXUserDefinedPaper;
        target->dmFields &= ~DM_FORMNAME;
        target->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    } else if (fields & DM_FORMNAME) {
        // Unlike the numbers, the name has to fit whole, so its last byte is tested, not its
        // first.
        if (reaches(target, offsetof(DEVMODEW, dmFormName) + sizeof target->dmFormName - 1)) {
            target->dmFields |= DM_FORMNAME;
            LStrCpy(target->dmFormName, CCHFORMNAME, source->dmFormName);
        }
        target->dmFields &= ~(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
        if (reaches(target, offsetof(DEVMODEW, dmPaperSize)))
            target->dmPaperSize = 0;
        zeroDimensions(target);
    }
    tracePaper(L"mergePaperSizes to", target);
}

void mergeGenericFields(DEVMODEW* target, const DEVMODEW* source)
{
    if (!source)
        return;
    mergePaperSizes(target, source);
    for (const GenericField& field : kGenericFields) {
        // A field that the source does not mark keeps the target's value, which is how the
        // driver's defaults survive in makeDriverMode.
        if ((source->dmFields & field.bit) && reaches(target, field.offset))
            copyField(target, source, field);
    }
}

// Fits the paper of mode, which it changes, to the printer's list. FALSE means that nothing was
// compared; TRUE does not mean that the paper was found. unavailable is set when there is no list
// and is never cleared here.
KXBool setPaperSizeForPrinter(const wchar_t* device, const wchar_t* port, DEVMODEW* mode, short& unavailable)
{
    if (!(mode->dmFields & DM_PAPERSIZE) || mode->dmPaperSize == 0)
        return FALSE;
    tracePaper(L"setPaperSizeForPrinter before", mode);
    const int count = spooler().deviceCapabilities(device, port, DC_PAPERS, nullptr, mode);
    DiagnosticLogger logger;
    logger.InitDiagnosticLogger(L"devmode.cpp", __LINE__, L"setPaperSizeForPrinter", L"numPaperSizes",
                                std::to_wstring(count).c_str());
    if (count <= 0) {
        unavailable = TRUE;
        return FALSE;
    }
    std::vector<WORD> papers(static_cast<std::size_t>(count));
    const int read =
        spooler().deviceCapabilities(device, port, DC_PAPERS, reinterpret_cast<wchar_t*>(papers.data()), mode);
    // The second call may return -1 or another count than the first; -1 becomes an empty list, in
    // which nothing is found.
    papers.resize(static_cast<std::size_t>(std::clamp(read, 0, count)));
    const bool found = std::find(papers.begin(), papers.end(), static_cast<WORD>(mode->dmPaperSize)) != papers.end();
    logger.addInformation(L"devmode.cpp", __LINE__, L"Papersize found", static_cast<short>(found));
    if (found) {
        if (mode->dmPaperSize != KXUserDefinedPaper)
            clearPaperDimensions(mode);
    } else if ((mode->dmFields & DM_PAPERLENGTH) && (mode->dmFields & DM_PAPERWIDTH)) {
        // DM_PAPERSIZE stays set, but with the number 0 mergePaperSizes passes over it and takes
        // the length and width instead.
        mode->dmPaperSize = 0;
        mode->dmFields &= ~DM_FORMNAME;
    }
    tracePaper(L"setPaperSizeForPrinter after", mode);
    return TRUE;
}

// Starts from the driver's defaults, lays the generic fields over them and lets the driver
// complete the result, which the caller owns. If unavailable is set on entry, the printer is not
// opened at all. It can also come back set together with a mode, when only the paper list could
// not be had.
DEVMODEW* makeDriverMode(const wchar_t* device, const DEVMODEW* genericMode, short& unavailable)
{
    KX_ASSERT(isGeneric(genericMode));
    DEVMODEW* generic = nullptr;
    if (genericMode) {
        // setPaperSizeForPrinter changes the mode it is given, so it gets a copy and the caller's
        // mode stays as it was.
        generic = copyOf(genericMode);
        if (!generic)
            return nullptr;
    }
    const std::unique_ptr<DEVMODEW, decltype(&deleteMode)> ownedGeneric(generic, &deleteMode);
    if (unavailable)
        return nullptr;
    HANDLE printer = nullptr;
    if (!spooler().openPrinter(const_cast<wchar_t*>(device), &printer, nullptr)) {
        unavailable = TRUE;
        return nullptr;
    }
    DEVMODEW* result = driverDefaults(printer, device);
    if (result) {
        if (generic) {
            // Has to come before the merge, which reads the adjusted paper.
            setPaperSizeForPrinter(device, nullptr, generic, unavailable);
            mergeGenericFields(result, generic);
        }
        // The user-defined number says nothing without the dimensions, so their bits are set along
        // with it.
        if (result->dmPaperSize == KXUserDefinedPaper)
            result->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        // The same buffer goes in and out: the driver checks the merged fields and brings its
        // private part into line with them.
        KX_VERIFY(spooler().documentProperties(nullptr, printer, const_cast<wchar_t*>(device), result, result,
                                               DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
    }
    // Also reached when driverDefaults returned null, so the printer is closed on every path after
    // it was opened.
    KX_VERIFY(spooler().closePrinter(printer));
    return result;
}

void tracePaper(const wchar_t* event, const DEVMODEW* mode)
{
    DiagnosticLogger logger;
    if (!logger.isLoggingEnabled())
        return;
    const auto address = static_cast<unsigned __int64>(reinterpret_cast<std::uintptr_t>(mode));
    logger.InitDiagnosticLogger(L"devmode.cpp", __LINE__, event, L"mode", std::to_wstring(address).c_str());
    // A null mode is logged as address 0 and nothing more.
    if (!mode)
        return;
    logger.addInformation(L"devmode.cpp", __LINE__, L"mode->dmFields", static_cast<unsigned long>(mode->dmFields));
    logger.addInformation(L"devmode.cpp", __LINE__, L"mode->dmPaperSize",
                          static_cast<unsigned short>(mode->dmPaperSize));
    logger.addInformation(L"devmode.cpp", __LINE__, L"mode->dmPaperWidth",
                          static_cast<unsigned short>(mode->dmPaperWidth));
    logger.addInformation(L"devmode.cpp", __LINE__, L"mode->dmPaperLength",
                          static_cast<unsigned short>(mode->dmPaperLength));
}

} // namespace KXLib300
