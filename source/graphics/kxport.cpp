// The drawing port: attaching, the attribute port, the mapping and the conversions.
#include <kxlib/kxport.h>
#include <kxlib/winutil.h>

#include "core/kxassert.h"

#include <algorithm>

namespace KXLib300 {

IMPLEMENT_DYNAMIC(KXPort, KXObjectWithDependencies)

namespace {

/// What the Windows 95 family's 16-bit coordinates hold, with a margin for pens and rounding.
constexpr int kCoordinateLimit = 32000;

/// The unit of the mapping's denominator: factors are logical units per inch over twips per inch.
constexpr int kTwipsPerInch = static_cast<int>(TwipsPerInch);

} // namespace

KXPort::KXPort() = default;

KXPort::KXPort(CDC& dc)
{
    KX_VERIFY(attach(dc));
}

KXPort::KXPort(CDC& dc, unsigned short num, unsigned short den)
{
    KX_VERIFY(attach(dc, num, den));
}

KXPort::KXPort(CDC& dc, TwipSize drawingOffset)
{
    KX_VERIFY(attach(dc, drawingOffset));
}

KXPort::KXPort(CDC& dc, unsigned short num, unsigned short den, TwipSize drawingOffset)
{
    KX_VERIFY(attach(dc, num, den, drawingOffset));
}

KXPort::~KXPort()
{
    // Every port that measures on this one hears that it goes, printer port or not: a screen port may serve as an
    // attribute port too, and a dependent left holding it would measure on a dead port.
    changed(kGoingAway, nullptr);
    if (attributePort) {
        attributePort->removeDependent(this);
        attributePort = nullptr;
    }
    // GDI will not delete a font that is still selected, so the stock font replaces it before the
    // font object is let go. The handle test covers a context object that has already lost its
    // handle.
    if (currentFont && outputDC && outputDC->GetSafeHdc())
        outputDC->SelectStockObject(SYSTEM_FONT);
    font.reset();
}

// The shorter overloads all end in the four-argument one, filling in magnification 1/1 and a zero
// offset.
KXBool KXPort::attach(CDC& dc)
{
    return attach(dc, 1, 1, TwipSize{});
}

KXBool KXPort::attach(CDC& dc, unsigned short num, unsigned short den)
{
    return attach(dc, num, den, TwipSize{});
}

KXBool KXPort::attach(CDC& dc, TwipSize drawingOffset)
{
    return attach(dc, 1, 1, drawingOffset);
}

// Keeps only a pointer: the port never deletes the context, which must stay alive until detach or
// the port's destruction. A port that already has a context must be detached first.
KXBool KXPort::attach(CDC& dc, unsigned short num, unsigned short den, TwipSize drawingOffset)
{
    KX_ASSERT(outputDC == nullptr);
    KX_ASSERT(attributePort == nullptr || attributePort->outputDC != &dc);
    outputDC = &dc;
    offset = drawingOffset;
    magNum = num;
    magDen = den;
    // Comes last because it reads the magnification and offset just stored.
    setupTransform(transform, &dc, TRUE);
    return TRUE;
}

CDC* KXPort::detach()
{
    // Done while the port still has its context, since that is where the font is selected.
    selectFont(nullptr, 0);
    CDC* previous = std::exchange(outputDC, nullptr);
    if (attributePort) {
        attributePort->removeDependent(this);
        attributePort = nullptr;
    }
    return previous;
}

// The attribute port is not owned. Registering as its dependent is what brings the kGoingAway
// notice to dependeeChanged, so the pointer is dropped before that port dies. Its context must
// differ from this port's own.
KXBool KXPort::setAttributePort(KXPort& port)
{
    KX_ASSERT(attributePort == nullptr);
    KX_ASSERT(port.outputDC != nullptr);
    KX_ASSERT(port.outputDC != outputDC);
    attributePort = &port;
    port.addDependent(this);
    return TRUE;
}

void KXPort::dependeeChanged(KXObject* dependee, unsigned short code, void*)
{
    if (code != kGoingAway)
        return;
    if (!KX_VERIFY(dependee == attributePort && attributePort != nullptr))
        return;
    attributePort->removeDependent(this);
    // From here on getAttributeDC falls back to the output context.
    attributePort = nullptr;
}

// Finds how many logical units make an inch and sets that over 1440 twips. At 96 dpi in MM_TEXT
// the factor is 96/1440, so 1440 twips map to 96 units; a magnification of 2/1 makes it 192/1440.
KXBool KXPort::setupTransform(KXTransform& target, CDC* dc, KXBool withMagnification)
{
    // MFC keeps a separate handle for queries, which may differ from the one drawn on, so
    // resolution and mapping are both read from it.
    const HDC attribute = dc->m_hAttribDC;
    const int dpiX = ::GetDeviceCaps(attribute, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(attribute, LOGPIXELSY);
    KX_ASSERT(dpiX >= 1 && dpiX <= 65534 && dpiY >= 1 && dpiY <= 65534);
    // One inch of device pixels seen through the context's own mapping mode; the port never sets one.
    POINT inch[2] = {{dpiX, dpiY}, {0, 0}};
    ::DPtoLP(attribute, inch, 2);
    // Subtracting the converted origin cancels any window or viewport origin. In mapping modes
    // whose y axis points up lpiY is negative, which keeps the picture upright.
    const int lpiX = inch[0].x - inch[1].x;
    const int lpiY = inch[0].y - inch[1].y;
    // This form leaves out the drawing offset as well as the magnification.
    if (!withMagnification) {
        target.setParams(lpiX, kTwipsPerInch, lpiY, kTwipsPerInch);
        return TRUE;
    }
    // Checked in 64 bits, because the int products below could overflow before a comparison saw
    // them.
    KX_ASSERT(static_cast<long long>(lpiX) * magNum < INT_MAX && static_cast<long long>(lpiY) * magNum < INT_MAX &&
              static_cast<long long>(magDen) * kTwipsPerInch < INT_MAX);
    target.setParams(lpiX * magNum, magDen * kTwipsPerInch, lpiY * magNum, magDen * kTwipsPerInch, offset);
    return TRUE;
}

// Goes one step only: an attribute port's own attribute port is not followed.
CDC* KXPort::getAttributeDC() const
{
    return attributePort ? attributePort->outputDC : outputDC;
}

void KXPort::getMagnification(unsigned short& num, unsigned short& den) const
{
    num = magNum;
    den = magDen;
}

// Both copies must change: the transform's serves conversions from now on, and the member serves
// the next setupTransform.
void KXPort::setOffset(const TwipSize& drawingOffset)
{
    offset = drawingOffset;
    transform.setOffset(drawingOffset);
}

COLORREF KXPort::setTextColor(COLORREF color)
{
    KX_ASSERT(outputDC != nullptr);
    return outputDC->SetTextColor(color);
}

COLORREF KXPort::setBkColor(COLORREF color)
{
    KX_ASSERT(outputDC != nullptr);
    return outputDC->SetBkColor(color);
}

int KXPort::setBkMode(int mode)
{
    KX_ASSERT(outputDC != nullptr);
    return outputDC->SetBkMode(mode);
}

// The transform yields logical units; toDevice adds the context's own mapping on top. Without a
// context the result stays logical.
void KXPort::docPtToViewPt(const TwipPoint& point, CPoint& out, KXBool toDevice) const
{
    out = transform.map(point);
    if (toDevice && KX_VERIFY(outputDC != nullptr))
        outputDC->LPtoDP(&out);
}

CPoint KXPort::docPtToViewPt(const TwipPoint& point, KXBool toDevice) const
{
    CPoint out;
    docPtToViewPt(point, out, toDevice);
    return out;
}

CSize KXPort::docSizeToViewSize(const TwipSize& size) const
{
    return transform.map(size);
}

void KXPort::docSizeToViewSize(const TwipSize& size, CSize& out) const
{
    out = transform.map(size);
}

void KXPort::docRectToViewRect(const TwipRect& rect, CRect& out, KXBool toDevice) const
{
    transform.map(rect, out);
    if (toDevice && KX_VERIFY(outputDC != nullptr))
        outputDC->LPtoDP(static_cast<RECT*>(&out));
}

TwipPoint KXPort::viewPtToDocPt(const CPoint& point, KXBool fromDevice) const
{
    TwipPoint out;
    viewPtToDocPt(point, out, fromDevice);
    return out;
}

void KXPort::viewPtToDocPt(const CPoint& point, TwipPoint& out, KXBool fromDevice) const
{
    // The reverse of docPtToViewPt, so the steps run backwards: device to logical first, then
    // logical to twips. The caller's point is left unchanged.
    CPoint logical = point;
    if (fromDevice && KX_VERIFY(outputDC != nullptr))
        outputDC->DPtoLP(&logical);
    out = transform.invert(logical);
}

TwipSize KXPort::viewSizeToDocSize(const CSize& size) const
{
    return transform.invert(size);
}

void KXPort::viewSizeToDocSize(const CSize& size, TwipSize& out) const
{
    out = transform.invert(size);
}

void KXPort::viewRectToDocRect(const CRect& rect, TwipRect& out, KXBool fromDevice) const
{
    CRect logical = rect;
    if (fromDevice && KX_VERIFY(outputDC != nullptr))
        outputDC->DPtoLP(static_cast<RECT*>(&logical));
    transform.invert(logical, out);
}

void KXPort::limitRect(CRect& rect) const
{
    if (!IsWindows95())
        return;
    // Each edge is limited by itself, so a rectangle wholly outside collapses: a left of 40000 and
    // a right of 50000 both become 32000.
    for (LONG* coordinate : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *coordinate = std::clamp<LONG>(*coordinate, -kCoordinateLimit, kCoordinateLimit);
}

void KXPort::limitRect(TwipRect& rect) const
{
    if (!IsWindows95())
        return;
    // The limit applies to logical units, not twips, hence the way there and back. At 96/1440 with
    // no offset, 32000 units are 480000 twips.
    CRect view;
    transform.map(rect, view);
    limitRect(view);
    transform.invert(view, rect);
}

void KXPort::limitRect(TwipPoint& first, TwipPoint& second) const
{
    if (!IsWindows95())
        return;
    // The two points serve as opposite corners and are not sorted first; they are read back from
    // the same corners of the limited rectangle.
    TwipRect rect{first.x, first.y, second.x, second.y};
    limitRect(rect);
    first = rect.topLeft();
    second = rect.bottomRight();
}

} // namespace KXLib300
