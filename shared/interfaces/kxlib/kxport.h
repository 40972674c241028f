// The drawing port: documents laid out in twips, drawn on screens and printers.
#pragma once

#include <kxframe/dc.h>
#include <kxlib/kxdepend.h>
#include <kxlib/kxstring.h>
#include <kxlib/kxtwips.h>

#include <climits>

namespace KXLib300 {

class KXDIB;
class LogicalFont;

/// Twips to the logical units of a device context, and back. Scaling follows MulDiv: the 64-bit product, divided and
/// rounded to the nearest integer with halves away from zero; a zero divisor or a result outside 32 bits gives -1.
/// INT_MAX in a single coordinate or size stands for "unbounded" and passes the map operations unchanged.
/// A default-constructed transform has zero factors, so everything it maps is -1.
class KXLIB_API KXTransform
{
public:
    KXTransform() = default;
    KXTransform(const KXTransform& other) { *this = other; }

    /// Each factor must be above 0.
    void setParams(int xNum, int xDen, int yNum, int yDen);
    void setParams(int xNum, int xDen, int yNum, int yDen, const TwipSize& offset);
    void setOffset(const TwipSize& offset);

    /// With the offset: MulDiv(v, num, den) + the offset mapped on its own, so a point is the sum of two roundings.
    int mapX(long v) const;
    int mapY(long v) const;
    int mapXNoOffset(long v) const;
    int mapYNoOffset(long v) const;
    /// Maps `count` values of `in` into `out`, which may be the same array. With `runningSums` the values are
    /// advances: a running position starts at `start`, and out[i] is the mapped position after in[i] minus the mapped
    /// position before it, so the outputs add up exactly to the mapped total. No INT_MAX test here.
    void mapXNoOffset(const long* in, int* out, int count, bool runningSums, long start) const;
    void mapYNoOffset(const long* in, int* out, int count, bool runningSums, long start) const;

    long invertX(int v) const;
    long invertY(int v) const;
    long invertXNoOffset(int v) const;
    long invertYNoOffset(int v) const;
    /// `in` and `out` may be the same array.
    void invertXNoOffset(const int* in, long* out, int count) const;
    void invertYNoOffset(const int* in, long* out, int count) const;

    CPoint map(const TwipPoint& point) const;
    /// Without the offset.
    CSize map(const TwipSize& size) const;
    void map(const TwipRect& rect, CRect& out) const;
    /// The inverses test no INT_MAX.
    TwipPoint invert(const CPoint& point) const;
    TwipSize invert(const CSize& size) const;
    void invert(const CRect& rect, TwipRect& out) const;

    /// The factors and the twip offset; the cached device offset follows from them.
    KXBool operator==(const KXTransform& other) const;
    KXBool operator!=(const KXTransform& other) const;
    KXTransform& operator=(const KXTransform& other);

    int xNum = 0;
    int xDen = 0;
    int yNum = 0;
    int yDen = 0;
    TwipSize offset;
    /// `offset` mapped with the current factors: kept in step by every setter.
    POINT deviceOffset{};

private:
    void updateDeviceOffset();
};

/// A quarter turn about `origin`, which lands on `anchor`. Counter-clockwise as seen on a page whose y grows
/// downwards. Only 90 and 270 may be applied or inverted; 0 stands for none.
class KXLIB_API KXRotation
{
public:
    KXRotation() = default;
    KXRotation(TwipPoint anchorPoint, TwipPoint originPoint, unsigned short degrees)
        : anchor(anchorPoint), origin(originPoint), rotation(degrees)
    {}

    void apply(long x, long y, long& outX, long& outY) const;
    void apply(TwipPoint point, TwipPoint& out) const;
    /// The result is normalised: left <= right, top <= bottom.
    void apply(TwipRect rect, TwipRect& out) const;
    void invert(long x, long y, long& outX, long& outY) const;
    void invert(TwipPoint point, TwipPoint& out) const;
    void invert(TwipRect rect, TwipRect& out) const;
    unsigned short getRotation() const { return rotation; }

    TwipPoint anchor;
    TwipPoint origin;
    unsigned short rotation = 0;
};

/// Draws on a device context that it does not own, taking twips and handing the context its logical units. A screen
/// port measures its text on an attribute port, normally the printer's information-context port, so that the screen
/// shows the printer's layout. One thread at a time.
///
/// Destruction: the port tells its dependents (the ports that measure on it) with changed(2), so that they let go of
/// it; leaves its own attribute port; puts a stock font into the context in place of its own; deletes its font.
class KXLIB_API KXPort : public KXObjectWithDependencies
{
    DECLARE_DYNAMIC(KXPort)

public:
    /// What a dependee's changed() tells: it is going away.
    static constexpr unsigned short kGoingAway = 2;

    KXPort();
    explicit KXPort(CDC& dc);
    KXPort(CDC& dc, unsigned short magNum, unsigned short magDen);
    KXPort(CDC& dc, TwipSize offset);
    KXPort(CDC& dc, unsigned short magNum, unsigned short magDen, TwipSize offset);
    KXPort(const KXPort&) = delete;
    KXPort& operator=(const KXPort&) = delete;
    ~KXPort() override;

    // Attaching. The port must be unattached and `dc` must not be the attribute port's context. Always TRUE.
    KXBool attach(CDC& dc);
    KXBool attach(CDC& dc, unsigned short magNum, unsigned short magDen);
    KXBool attach(CDC& dc, TwipSize offset);
    KXBool attach(CDC& dc, unsigned short magNum, unsigned short magDen, TwipSize offset);
    /// Deselects the font, leaves the attribute port and returns the context.
    CDC* detach();

    /// `port` must be attached, on another context, and this port must have no attribute port yet. Always TRUE.
    KXBool setAttributePort(KXPort& port);
    /// Lets go of the attribute port when it says it is going away.
    void dependeeChanged(KXObject* dependee, unsigned short code, void* data) override;

    CDC* getDC() const { return outputDC; }
    /// The attribute port's context when there is one, else the output context.
    CDC* getAttributeDC() const;
    KXPort* getAttributePort() const { return attributePort; }
    const KXTransform& getTransform() const { return transform; }
    void getMagnification(unsigned short& num, unsigned short& den) const;
    void setForPrinter(KXBool printer) { forPrinter = printer; }
    KXBool isForPrinter() const { return forPrinter; }
    void setOffset(const TwipSize& drawingOffset);

    // On the output context; each returns the previous value.
    COLORREF setTextColor(COLORREF color);
    COLORREF setBkColor(COLORREF color);
    int setBkMode(int mode);

    // Conversions. `toDevice` and `fromDevice` ask for device pixels in place of the context's logical units.
    void docPtToViewPt(const TwipPoint& point, CPoint& out, KXBool toDevice) const;
    CPoint docPtToViewPt(const TwipPoint& point, KXBool toDevice) const;
    /// Sizes are never offset and never in device pixels.
    CSize docSizeToViewSize(const TwipSize& size) const;
    void docSizeToViewSize(const TwipSize& size, CSize& out) const;
    void docRectToViewRect(const TwipRect& rect, CRect& out, KXBool toDevice) const;
    TwipPoint viewPtToDocPt(const CPoint& point, KXBool fromDevice) const;
    void viewPtToDocPt(const CPoint& point, TwipPoint& out, KXBool fromDevice) const;
    TwipSize viewSizeToDocSize(const CSize& size) const;
    void viewSizeToDocSize(const CSize& size, TwipSize& out) const;
    void viewRectToDocRect(const CRect& rect, TwipRect& out, KXBool fromDevice) const;

    /// On the Windows 95 family, which has 16-bit coordinates, clamps into -32000..32000 view units; elsewhere
    /// changes nothing.
    void limitRect(CRect& rect) const;
    void limitRect(TwipRect& rect) const;
    void limitRect(TwipPoint& first, TwipPoint& second) const;

    // Text.

    /// Selects `font` with a rotation of 0, 90 or 270 for output; null deselects. A printer port selects the font's
    /// printer font (a rotated copy of its own for 90 and 270); a screen port makes a font of the printer's realised
    /// face and cell height at its own scale. Selecting what is selected already does nothing. On failure a stock
    /// font is selected, the port has no current font, and the result is FALSE.
    KXBool selectFont(LogicalFont* font, unsigned short degrees);
    /// Measured on the attribute port when there is one; (0, 0) for no text or when the platform cannot measure it.
    TwipSize getTextExtent(const wchar_t* text, int count);
    TwipSize getTextExtent(const KXString& text);
    /// Twip positions of the count + 1 character boundaries into `advances` (or, with `differences`, each
    /// character's advance and the total last), measured on the attribute port. `maxExtent` is not used. `fit`
    /// and `size` may be null. FALSE on the Windows 95 family, without `advances`, above 8192 characters, or when the
    /// platform fails; after a failure nothing but advances[0], which is then 0, has been written.
    KXBool getTextExtentExPoint(const wchar_t* text, int count, int maxExtent, int* fit, long* advances, TwipSize* size,
                                KXBool differences);
    /// How many characters fit into `maxWidth` twips, and their width; -1 when it cannot be measured, `fitWidth`
    /// then 0.
    int getNumFittingCharacters(const wchar_t* text, int count, int maxWidth, int& fitWidth);
    /// Draws through the shaping library at (x, y) with the current font, its baseline where the printer puts it.
    /// `options` holds at most ETO_CLIPPED and ETO_OPAQUE. A `count` of 0xFFFFFFFF takes the whole text.
    /// `deviceAdvances`, when given, holds `count` advances in logical units. `textAlign` holds for this call only.
    /// FALSE when the analysis or the output fails; the context's alignment is put back in every case.
    KXBool extTextOut(long x, long y, unsigned options, TwipRect& clip, const wchar_t* text, unsigned count,
                      int* deviceAdvances, unsigned textAlign, KXRotation* rotation);
    /// As extTextOut, with twip advances from the caller or else the attribute port's layout (on a screen port, for
    /// up to 8192 characters). `count` is required.
    KXBool drawString(long x, long y, unsigned options, TwipRect& clip, const wchar_t* text, unsigned count,
                      unsigned textAlign, long* twipAdvances, KXRotation* rotation);

    // Drawing tools. Each failed selection selects the stock object named and gives null or FALSE.

    /// A stock object 0..8; TRUE when a previous object came back.
    KXBool selectStockObject(int index);
    /// Only on a port without attribute port; leaves the current LogicalFont's selection record alone.
    /// DEVICE_DEFAULT_FONT on failure.
    CFont* selectFontObject(CFont* font);
    /// BLACK_PEN on failure.
    CPen* selectPen(CPen* pen);
    /// WHITE_BRUSH on failure.
    CBrush* selectBrush(CBrush* brush);

    // Shapes.

    /// Returns the previous current position in twips.
    TwipPoint moveTo(long x, long y);
    TwipPoint moveTo(TwipPoint point);
    KXBool lineTo(long x, long y);
    KXBool lineTo(TwipPoint point);
    KXBool rectangle(const TwipRect& rect);
    KXBool rectangle(long left, long top, long right, long bottom);
    /// Without selecting the brush.
    KXBool fillRect(const TwipRect& rect, CBrush& brush);
    /// Rotated first when a rotation is given.
    KXBool setPixel(TwipPoint point, COLORREF color, KXRotation* rotation);

    // Images.

    /// Stretched into the mapped rectangle, with halftone stretching where the system has it.
    KXBool drawDIB(KXDIB* dib, TwipRect rect);
    /// One bitmap pixel to one device pixel, at the mapped point, whatever the magnification.
    KXBool drawUnscaledBitmap(CBitmap* bitmap, TwipPoint topLeft);
    /// The whole bitmap stretched to the mapped size; the context's stretch mode is left as it is.
    KXBool drawScaledBitmap(CBitmap* bitmap, TwipSize size, TwipPoint topLeft);

    // Clipping.

    /// `rgn` must be empty: it gets the clip box in device pixels.
    KXBool getClipRgn(CRgn& rgn);
    KXBool setClipRgn(const CRgn& rgn);
    /// Returns the region type.
    int intersectClipRect(const TwipRect& rect);
    int intersectClipRect(long left, long top, long right, long bottom);
    KXBool isRectVisible(const TwipRect& rect);
    KXBool getVisibleRect(TwipRect& rect);

    /// The drag rectangle of interactive editing: (new, null) shows it, (new, previous) moves it, (null, previous)
    /// erases it. Drawn by inversion in the theme's guideline colour, so drawing it twice leaves the screen as it was.
    void drawDragRect(const TwipRect* rect, const TwipRect* lastRect);

    // Printing, on a port marked for a printer. startPage and endPage deselect the font.

    KXBool startDoc(const wchar_t* docName, const wchar_t* output);
    /// An aborted job always reports TRUE.
    KXBool endDoc(KXBool abort);
    KXBool startPage();
    KXBool endPage();

    // The page in twips, from the attribute context's capabilities and so scaled by a magnification.
    TwipSize getPhysPageSize();
    TwipSize getPrintableArea();
    TwipSize getPhysicalOffset();

protected:
    /// Sets `target` from the resolution of `dc` as its mapping mode sees it. Always TRUE.
    KXBool setupTransform(KXTransform& target, CDC* dc, KXBool withMagnification);

private:
    /// Owns at most one GDI font.
    class OwnedFont
    {
    public:
        OwnedFont() = default;
        OwnedFont(const OwnedFont&) = delete;
        OwnedFont& operator=(const OwnedFont&) = delete;
        ~OwnedFont() { reset(); }

        /// Takes `handle` only while empty.
        bool take(HFONT handle)
        {
            if (m_handle)
                return false;
            m_handle = handle;
            return true;
        }
        /// Gives the handle up without deleting it.
        HFONT release()
        {
            HFONT handle = m_handle;
            m_handle = nullptr;
            return handle;
        }
        /// Deletes the handle, leaving the thread's last error alone.
        void reset()
        {
            if (HFONT handle = release()) {
                const DWORD lastError = ::GetLastError();
                ::DeleteObject(handle);
                ::SetLastError(lastError);
            }
        }
        HFONT get() const { return m_handle; }

    private:
        HFONT m_handle = nullptr;
    };

    KXBool selectPrinterFont(LogicalFont* font, unsigned short degrees);
    KXBool selectScreenFont(LogicalFont* font, unsigned short degrees);
    /// The last port of the attribute chain, with this port's font selected on it.
    KXPort& measuringPort(bool selectOnChain);
    KXBool measureBoundaries(const wchar_t* text, int count, int maxDeviceExtent, int* fit, int* positions, SIZE* size);
    void correctBaseline(long& x, long& y, unsigned short degrees) const;
    KXBool drawBitmap(CBitmap* bitmap, const TwipSize* size, TwipPoint topLeft);
    TwipSize capabilitySize(int xIndex, int yIndex, TwipSize fallback) const;

    CDC* outputDC = nullptr;
    KXPort* attributePort = nullptr;
    unsigned short magNum = 0;
    unsigned short magDen = 0;
    TwipSize offset;
    KXTransform transform;
    KXBool forPrinter = FALSE;
    LogicalFont* currentFont = nullptr;
    OwnedFont font;
    unsigned short rotation = 0;
};

/// Finds and loads the shaping DLL: the family's "BINDIR" folder, then the office shared folders, then the
/// system's search. Null when none loads.
KXLIB_API HINSTANCE LoadUniscribe();

} // namespace KXLib300
