// Paper sizes of printers: copies without a redundant size, standard codes for sizes given by length and width, and
// the page of a printer that is not there.
#include <kxlib/kxprinter.h>

#include "core/kxassert.h"
#include "graphics/papers.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace KXLib300 {
namespace {

/// How far a length or width may be from the table's and still be that paper.
constexpr long kPaperTolerance = 56;

constexpr short kLandscape = DMORIENT_LANDSCAPE;

/// The first code of the table, from 1, whose paper has this length and width (tenths of a millimetre); 0 for none.
short matchingPaper(long length, long width)
{
    const long twipLength = tenthsOfMillimetreToTwips(length);
    const long twipWidth = tenthsOfMillimetreToTwips(width);
    for (std::size_t code = 1; code < kPaperTable.size(); ++code) {
        const PaperEntry& paper = kPaperTable[code];
        if (std::labs(paper.length - twipLength) <= kPaperTolerance &&
            std::labs(paper.width - twipWidth) <= kPaperTolerance)
            return static_cast<short>(code);
    }
    return 0;
}

/// Tenths of a millimetre in twips, truncated, as the display measures a page.
constexpr long pageTwips(long value)
{
    return value * TwipsPerCentimetre / 100;
}

} // namespace

DEVMODEW* Printer::copyMode(const DEVMODEW* mode)
{
    const unsigned long size = modeSize(mode);
    if (size == 0)
        return nullptr;
    auto* copy = reinterpret_cast<DEVMODEW*>(new (std::nothrow) BYTE[size]);
    if (!copy)
        return nullptr;
    std::memcpy(copy, mode, size);
    if ((copy->dmFields & DM_PAPERSIZE) && copy->dmPaperSize >= 1 && copy->dmPaperSize <= 255)
        clearPaperDimensions(copy);
    return copy;
}

void Printer::standardisePaperSize(DEVMODEW* mode)
{
    tracePaper(L"Printer::standardisePaperSize before", mode);
    if (mode->dmFields & DM_PAPERSIZE) {
        if (mode->dmPaperSize != 0 && mode->dmPaperSize != KXUserDefinedPaper)
            clearPaperDimensions(mode);
    } else if ((mode->dmFields & DM_PAPERLENGTH) && (mode->dmFields & DM_PAPERWIDTH)) {
        KX_ASSERT(mode->dmPaperLength > 0 && mode->dmPaperWidth > 0);
        mode->dmPaperSize = matchingPaper(mode->dmPaperLength, mode->dmPaperWidth);
        if (mode->dmPaperSize != 0)
            clearPaperDimensions(mode);
        mode->dmFields |= DM_PAPERSIZE;
    }
    tracePaper(L"Printer::standardisePaperSize after", mode);
}

void SpecificPrinter::standardisePaperSize(DEVMODEW* mode)
{
    const bool named = isDefaultPrinter() || !printerName.IsEmpty();
    if ((mode->dmFields & DM_PAPERSIZE) && mode->dmPaperSize != 0 && named && !unavailable) {
        const KXString device = getPrinterName();
        if (!device.IsEmpty() && setPaperSizeForPrinter(device, getPortName(), mode, unavailable))
            return;
    }
    Printer::standardisePaperSize(mode);
}

PageSize UnPrinter::getPageSize()
{
    PaperEntry paper = kPaperTable[DMPAPER_LETTER];
    if (!mode)
        return {paper.width, paper.length};
    const DWORD fields = mode->dmFields;
    if ((fields & DM_PAPERSIZE) && mode->dmPaperSize >= 0 && mode->dmPaperSize < short(kPaperTable.size()))
        paper = kPaperTable[static_cast<std::size_t>(mode->dmPaperSize)];
    if (fields & DM_PAPERWIDTH)
        paper.width = pageTwips(mode->dmPaperWidth);
    if (fields & DM_PAPERLENGTH)
        paper.length = pageTwips(mode->dmPaperLength);
    if ((fields & DM_ORIENTATION) && mode->dmOrientation == kLandscape)
        std::swap(paper.width, paper.length);
    return {paper.width, paper.length};
}

} // namespace KXLib300
