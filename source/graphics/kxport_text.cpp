// The drawing port's text: selecting fonts, measuring on the attribute port, and output through the shaping library.
#include <kxframe/sync.h>
#include <kxlib/kxfontmanager.h>
#include <kxlib/kxport.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"
#include "graphics/kxport_scratch.h"

#include <cwchar>
#include <usp10.h>

namespace KXLib300 {

namespace {

// As a count this means everything up to the terminating null. extTextOut resolves it with wcslen,
// whereas drawString refuses it.
constexpr unsigned kWholeText = 0xFFFFFFFF;
/// The platform measures at most this far, in device units, when asked how much fits.
constexpr int kMeasureLimit = 32767;
constexpr int kMostMeasured = 8192;
// At this size one ScratchBuffer of int or long takes 8 KB of stack. drawString can hold two while
// getTextExtentExPoint adds a third, so raising the value costs three times over.
constexpr std::size_t kStackCharacters = 2048;
// ScriptStringOut draws the glyphs that the analysis generated, hence SSA_GLYPHS. Linking and
// fallback let other fonts supply characters that the selected one lacks.
constexpr DWORD kAnalyseFlags = SSA_LINK | SSA_GLYPHS | SSA_FALLBACK;
constexpr unsigned kOutputOptions = ETO_CLIPPED | ETO_OPAQUE;

/// Guards the one-time recording of the user's digit substitution.
CCriticalSection portLock;
// A NationalDigitLanguage of zero marks the record as not yet taken. It is read and written only
// under portLock.
SCRIPT_DIGITSUBSTITUTE recordedDigits{};

/// The user's digit substitution, recorded on the first call; false when it cannot be had.
bool userDigitSubstitution(SCRIPT_DIGITSUBSTITUTE& out)
{
    CSingleLock lock(&portLock, TRUE);
    if (recordedDigits.NationalDigitLanguage == 0 &&
        FAILED(::ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &recordedDigits))) {
        // Wipes whatever the failed call left behind, so that the next call tries again and does
        // not take a partial record for a complete one.
        recordedDigits = {};
        return false;
    }
    out = recordedDigits;
    return true;
}

int degreesToTenths(unsigned short degrees)
{
    // Font descriptions count angles in tenths of a degree: 90 becomes 900.
    return static_cast<int>(degrees) * 10;
}

/// Selects the stock font, which always succeeds, and gives the failure to return.
KXBool fallBack(CDC& dc, int stockFont)
{
    dc.SelectStockObject(stockFont);
    return FALSE;
}

} // namespace

// Selects a font at an angle and remembers both, or goes back to the stock font when `newFont` is
// null. The branch taken may still read the old currentFont, so the new values are stored only
// after it returns.
KXBool KXPort::selectFont(LogicalFont* newFont, unsigned short degrees)
{
    if (newFont == currentFont && degrees == rotation)
        return TRUE;
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT(degrees == 0 || degrees == 90 || degrees == 270);
    const KXBool selected = forPrinter ? selectPrinterFont(newFont, degrees) : selectScreenFont(newFont, degrees);
    if (selected) {
        currentFont = newFont;
        rotation = degrees;
    } else {
        // Every failing branch has already put a stock font into the context, so the state must
        // now read as "no font". The handle can be dropped because it is no longer selected.
        currentFont = nullptr;
        rotation = 0;
        font.reset();
    }
    return selected;
}

KXBool KXPort::selectPrinterFont(LogicalFont* newFont, unsigned short degrees)
{
    // The font selected so far goes only once another is in its place.
    OwnedFont previous;
    previous.take(font.release());
    if (!newFont) {
        outputDC->SelectStockObject(DEVICE_DEFAULT_FONT);
        return TRUE;
    }
    CFont& printerFont = newFont->getPrinterFont();
    // An upright font belongs to the LogicalFont and is selected as it is, which leaves `font`
    // empty. Only a turned copy is owned by this port.
    if (degrees == 0) {
        if (!outputDC->SelectObject(&printerFont))
            return fallBack(*outputDC, DEVICE_DEFAULT_FONT);
        return TRUE;
    }
    LOGFONTW description{};
    if (!printerFont.GetSafeHandle() || printerFont.GetLogFont(&description) == 0)
        return fallBack(*outputDC, DEVICE_DEFAULT_FONT);
    // Escapement turns the line and orientation the characters. In the default graphics mode the
    // two have to be equal.
    description.lfEscapement = description.lfOrientation = degreesToTenths(degrees);
    font.take(::CreateFontIndirectW(&description));
    if (!font.get() || !outputDC->SelectObject(font.get()))
        return fallBack(*outputDC, DEVICE_DEFAULT_FONT);
    return TRUE;
}

KXBool KXPort::selectScreenFont(LogicalFont* newFont, unsigned short degrees)
{
    OwnedFont previous;
    // On a screen port both upright and turned fonts are created here, so a current font has its
    // handle in `font`. A missing handle is treated as a failure.
    if (currentFont) {
        previous.take(font.release());
        if (!previous.get())
            return fallBack(*outputDC, SYSTEM_FONT);
    }
    if (!newFont) {
        outputDC->SelectStockObject(SYSTEM_FONT);
        return TRUE;
    }
    // The printer's realised face and cell height, at this port's scale: the screen shows the printer's layout.
    LOGFONTW description = newFont->getMappedLogFont();
    if (degrees != 0)
        description.lfEscapement = description.lfOrientation = degreesToTenths(degrees);
    const CSize scaled = docSizeToViewSize(TwipSize{description.lfWidth, description.lfHeight});
    description.lfWidth = scaled.cx;
    description.lfHeight = scaled.cy;
    font.take(::CreateFontIndirectW(&description));
    if (!font.get() || !outputDC->SelectObject(font.get()))
        return fallBack(*outputDC, SYSTEM_FONT);
    return TRUE;
}

// Follows the attributePort links to the last port and hands each one the font and angle of the
// port before it, so that measuring there uses the font selected here. Without `selectOnChain` it
// returns this port, which is enough for callers that have no text to measure.
KXPort& KXPort::measuringPort(bool selectOnChain)
{
    KXPort* port = this;
    while (selectOnChain && port->attributePort) {
        port->attributePort->selectFont(port->currentFont, port->rotation);
        port = port->attributePort;
    }
    return *port;
}

// The result is converted with the scale of the port that measured, because its pixels mean
// nothing in this port's mapping. An empty text and a failed call both give a zero size.
TwipSize KXPort::getTextExtent(const wchar_t* text, int count)
{
    KXPort& port = measuringPort(true);
    KX_ASSERT(port.outputDC != nullptr);
    SIZE size{};
    if (count > 0 && !::GetTextExtentPoint32W(port.outputDC->m_hAttribDC, text, count, &size))
        size = {};
    return port.viewSizeToDocSize(CSize(size));
}

TwipSize KXPort::getTextExtent(const KXString& text)
{
    return getTextExtent(text.GetString(), text.GetLength());
}

// Fills `positions` with the right edge of each character, in device units from the start of the
// text. Justification is cleared first, since a leftover setting would widen the spaces and shift
// the positions.
KXBool KXPort::measureBoundaries(const wchar_t* text, int count, int maxDeviceExtent, int* fit, int* positions,
                                 SIZE* size)
{
    SIZE extent{};
    ::SetTextJustification(outputDC->GetSafeHdc(), 0, 0);
    // Without a fit to report the platform writes every position, also those beyond the extent; how many fit is
    // then read from the positions themselves.
    if (!::GetTextExtentExPointW(outputDC->GetSafeHdc(), text, count, 0, nullptr, positions, &extent))
        return FALSE;
    // Counts the leading characters whose right edge lies within the limit: with edges 10, 20, 30
    // and a limit of 25, two fit.
    if (fit) {
        int fitting = 0;
        while (fitting < count && positions[fitting] <= maxDeviceExtent)
            ++fitting;
        *fit = fitting;
    }
    // This is the extent of the whole text, not of the part that fits.
    if (size)
        *size = extent;
    return TRUE;
}

// Gives the character boundaries in twips, measured on the last attribute port. `advances` must
// have room for count + 1 values, while `fit` and `size` may be null. The unnamed width is
// ignored, and `fit` is counted against kMeasureLimit.
KXBool KXPort::getTextExtentExPoint(const wchar_t* text, int count, int, int* fit, long* advances, TwipSize* size,
                                    KXBool differences)
{
    if (!KX_VERIFY(!IsWindows95()))
        return FALSE;
    KXPort& port = measuringPort(count > 0);
    if (!advances)
        return FALSE;
    advances[0] = 0;
    if (count <= 0) {
        if (fit)
            *fit = 0;
        if (size)
            *size = {};
        return TRUE;
    }
    if (!KX_VERIFY(count <= kMostMeasured))
        return FALSE;
    ScratchBuffer<int, kStackCharacters> positions(static_cast<std::size_t>(count));
    SIZE extent{};
    if (!positions.data() || !port.measureBoundaries(text, count, kMeasureLimit, fit, positions.data(), &extent))
        return FALSE;
    port.transform.invertXNoOffset(positions.data(), advances + 1, count);
    if (size)
        *size = port.viewSizeToDocSize(CSize(extent));
    // Turns boundaries into widths in place: 0, 10, 25, 45 becomes 10, 15, 20, 45, and the last
    // element keeps the total. The loop must run forwards, because each step reads the next
    // boundary before it is overwritten.
    if (differences)
        for (int i = 0; i < count; ++i)
            advances[i] = advances[i + 1] - advances[i];
    return TRUE;
}

// Returns how many leading characters fit into `maxWidth` twips and sets `fitWidth` to the width
// they take. Failure gives -1, so that it differs from 0, where nothing fits or the text is empty.
int KXPort::getNumFittingCharacters(const wchar_t* text, int count, int maxWidth, int& fitWidth)
{
    fitWidth = 0;
    if (!KX_VERIFY(!IsWindows95()))
        return -1;
    KXPort& port = measuringPort(count > 0);
    if (count <= 0)
        return 0;
    // The positions are in the measuring port's pixels, so the limit must be too. INT_MAX passes
    // through unscaled and acts as no limit.
    const int deviceWidth = port.transform.mapXNoOffset(maxWidth);
    ScratchBuffer<int, kStackCharacters> positions(static_cast<std::size_t>(count));
    int fitting = 0;
    if (!positions.data() || !port.measureBoundaries(text, count, deviceWidth, &fitting, positions.data(), nullptr))
        return -1;
    if (fitting >= 1 && fitting <= count)
        fitWidth = port.transform.invertXNoOffset(positions[static_cast<std::size_t>(fitting - 1)]);
    return fitting;
}

// Moves the output point by the difference between the font's own ascent and the ascent of the
// font in the context, both in twips. With ascents of 210 and 225, upright text moves up by 15.
void KXPort::correctBaseline(long& x, long& y, unsigned short degrees) const
{
    // Without a current font nothing says where the printer's baseline would be.
    if (!currentFont)
        return;
    TEXTMETRICW metrics{};
    if (!outputDC->GetTextMetrics(&metrics))
        return;
    const long deviceAscent = viewSizeToDocSize(CSize(0, metrics.tmAscent)).cy;
    const long shift = currentFont->getAscent() - deviceAscent;
    // The shift follows the text's own downward direction: to the right for text that runs up the
    // page at 90 degrees, to the left for text that runs down it at 270.
    switch (degrees) {
    case 90:
        x += shift;
        break;
    case 270:
        x -= shift;
        break;
    default:
        y += shift;
    }
}

// Turns the position and the clip, corrects the baseline, then has the shaping library analyse and
// draw the text. An empty text counts as drawn. Null `deviceAdvances` leaves the character widths
// to the library.
KXBool KXPort::extTextOut(long x, long y, unsigned options, TwipRect& clip, const wchar_t* text, unsigned count,
                          int* deviceAdvances, unsigned textAlign, KXRotation* turn)
{
    if (!text || !*text || count == 0)
        return TRUE;
    KX_ASSERT(outputDC != nullptr);
    KX_ASSERT((options & ~kOutputOptions) == 0);
    if (count == kWholeText)
        count = static_cast<unsigned>(std::wcslen(text));

    TwipRect clipRect = clip;
    // The turn comes before the baseline correction, which works along the directions of the
    // finished page. Only the copy of the clip is turned, so the caller's rectangle stays as it
    // was.
    if (turn) {
        turn->apply(x, y, x, y);
        turn->apply(clipRect, clipRect);
    }
    correctBaseline(x, y, rotation);

    const UINT previousAlign = outputDC->SetTextAlign(textAlign);
    const CPoint at = docPtToViewPt(TwipPoint{x, y}, FALSE);
    CRect viewClip;
    docRectToViewRect(clipRect, viewClip, FALSE);
    limitRect(viewClip);

    DWORD flags = kAnalyseFlags;
    int savedState = 0;
    // On this family the clip is also set on the context itself, inside a saved state, so that it
    // can be taken off again after the output.
    if (IsWindows95()) {
        flags |= SSA_METAFILE;
        savedState = outputDC->SaveDC();
        outputDC->IntersectClipRect(viewClip);
    }

    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    SCRIPT_DIGITSUBSTITUTE digits{};
    // Without a record, control and state stay zeroed and the text is analysed without the user's
    // digit setting.
    if (userDigitSubstitution(digits))
        ::ScriptApplyDigitSubstitution(&digits, &control, &state);

    KXBool drawn = FALSE;
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    // Allows one and a half glyphs per character plus one: 10 characters give room for 16.
    const int glyphs = static_cast<int>(count * 3 / 2 + 1);
    if (SUCCEEDED(::ScriptStringAnalyse(outputDC->GetSafeHdc(), text, static_cast<int>(count), glyphs, -1, flags, 0,
                                        &control, &state, deviceAdvances, nullptr, nullptr, &analysis))) {
        drawn = SUCCEEDED(::ScriptStringOut(analysis, at.x, at.y, options & kOutputOptions, &viewClip, 0, 0, FALSE));
        ::ScriptStringFree(&analysis);
    }

    // The state was saved after the alignment was changed, so restoring it does not bring back the
    // old alignment. That is done separately, afterwards.
    if (IsWindows95())
        outputDC->RestoreDC(savedState);
    outputDC->SetTextAlign(previousAlign);
    return drawn;
}

KXBool KXPort::drawString(long x, long y, unsigned options, TwipRect& clip, const wchar_t* text, unsigned count,
                          unsigned textAlign, long* twipAdvances, KXRotation* turn)
{
    // For this value count + 1 would wrap to zero below and the buffer would be sized for nothing.
    if (count == kWholeText)
        return FALSE;
    KX_ASSERT(outputDC != nullptr);
    const bool vertical = rotation == 90 || rotation == 270;
    const int characters = static_cast<int>(count);
    ScratchBuffer<int, kStackCharacters> advances(count + 1);
    if (!advances.data())
        return FALSE;
    int* deviceAdvances = nullptr;
    if (twipAdvances) {
        // Mapped positions along the run: the device advances add up to exactly the mapped length.
        if (vertical)
            transform.mapYNoOffset(twipAdvances, advances.data(), characters, true, y);
        else
            transform.mapXNoOffset(twipAdvances, advances.data(), characters, true, x);
        deviceAdvances = advances.data();
    } else if (!forPrinter && !IsWindows95() && characters > 0 && characters <= kMostMeasured) {
        // The printer's layout, each boundary rounded once. A longer text than the platform is asked to measure is
        // laid out by the shaping library on this context, as on a printer.
        ScratchBuffer<long, kStackCharacters> positions(count + 1);
        // If measuring fails, `deviceAdvances` stays null and the text is still drawn, with the
        // library's own widths.
        if (positions.data() && getTextExtentExPoint(text, characters, -1, nullptr, positions.data(), nullptr, FALSE)) {
            // At 96 pixels to 1440 twips, boundaries of 0, 100 and 200 map to 0, 7 and 13, which
            // gives advances of 7 and 6. Rounding each width by itself would give 7 and 7, one
            // pixel too long.
            int previous = vertical ? transform.mapYNoOffset(positions[0]) : transform.mapXNoOffset(positions[0]);
            for (std::size_t i = 0; i < count; ++i) {
                const long next = positions[i + 1];
                const int current = vertical ? transform.mapYNoOffset(next) : transform.mapXNoOffset(next);
                advances[i] = current - previous;
                previous = current;
            }
            deviceAdvances = advances.data();
        }
    }
    return extTextOut(x, y, options, clip, text, count, deviceAdvances, textAlign, turn);
}

} // namespace KXLib300
