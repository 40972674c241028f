// Print jobs on a printer port, and the page in twips.
#include <kxlib/kxport.h>

#include "core/kxassert.h"

namespace KXLib300 {

namespace {

/// What a port without a context reports as a page: one inch square, not offset.
constexpr TwipSize kInchSquare{TwipsPerInch, TwipsPerInch};

} // namespace

KXBool KXPort::startDoc(const wchar_t* docName, const wchar_t* output)
{
    KX_ASSERT(forPrinter && outputDC != nullptr && outputDC->GetSafeHdc() != nullptr);
    DOCINFOW job{};
    job.cbSize = sizeof job;
    job.lpszDocName = docName;
    job.lpszOutput = output;
    return outputDC->StartDoc(&job) > 0;
}

KXBool KXPort::endDoc(KXBool abort)
{
    KX_ASSERT(forPrinter && outputDC != nullptr && outputDC->GetSafeHdc() != nullptr);
    if (abort) {
        // The job is gone either way: a failed abort leaves nothing the caller could do.
        outputDC->AbortDoc();
        return TRUE;
    }
    return outputDC->EndDoc() >= 0;
}

KXBool KXPort::startPage()
{
    KX_ASSERT(forPrinter && outputDC != nullptr && outputDC->GetSafeHdc() != nullptr);
    selectFont(nullptr, 0);
    return outputDC->StartPage() > 0;
}

KXBool KXPort::endPage()
{
    KX_ASSERT(forPrinter && outputDC != nullptr && outputDC->GetSafeHdc() != nullptr);
    selectFont(nullptr, 0);
    return outputDC->EndPage() > 0;
}

TwipSize KXPort::capabilitySize(int xIndex, int yIndex, TwipSize fallback) const
{
    if (!outputDC || !outputDC->m_hAttribDC)
        return fallback;
    const HDC attribute = outputDC->m_hAttribDC;
    return viewSizeToDocSize(CSize(::GetDeviceCaps(attribute, xIndex), ::GetDeviceCaps(attribute, yIndex)));
}

TwipSize KXPort::getPhysPageSize()
{
    return capabilitySize(PHYSICALWIDTH, PHYSICALHEIGHT, kInchSquare);
}

TwipSize KXPort::getPrintableArea()
{
    return capabilitySize(HORZRES, VERTRES, kInchSquare);
}

TwipSize KXPort::getPhysicalOffset()
{
    return capabilitySize(PHYSICALOFFSETX, PHYSICALOFFSETY, TwipSize{});
}

} // namespace KXLib300
