// The twip-to-device mapping and the quarter-turn rotation.
#include <kxlib/kxport.h>

#include "core/kxassert.h"
#include "graphics/kxport_math.h"

namespace KXLib300 {

namespace {

// Stands for a coordinate without limit. The single-value map methods pass it on as INT_MAX, since
// scaling it or adding an offset would turn it into an ordinary number or overflow.
constexpr long kUnbounded = INT_MAX;

// Twips to pixels: at 96/1440, 100 twips are 6.67 pixels and give 7.
int scaled(long v, int num, int den)
{
    return MulDivRounded(v, num, den);
}

// The same ratio turned round. It does not undo the rounding: 100 twips become 7 pixels, and those
// come back as 105 twips.
long unscaled(int v, int num, int den)
{
    return MulDivRounded(v, den, num);
}

// Maps a run of values. With `runningSums` the inputs are advances, and `start` matters because it
// decides where the boundaries fall on the pixel grid.
void mapRun(const long* in, int* out, int count, bool runningSums, long start, int num, int den)
{
    if (!runningSums) {
        for (int i = 0; i < count; ++i)
            out[i] = scaled(in[i], num, den);
        return;
    }
    // Mapped positions, not mapped advances: each boundary is rounded once, so the error never adds up.
    long position = start;
    // With a start of 10 and two advances of 100 at 96/1440, the boundaries 10, 110 and 210 map to
    // 1, 7 and 14, so the advances are 6 and 7.
    int previous = scaled(position, num, den);
    for (int i = 0; i < count; ++i) {
        position += in[i];
        const int current = scaled(position, num, den);
        out[i] = current - previous;
        previous = current;
    }
}

} // namespace

// Each term must be positive, because the numerators become divisors when a value is inverted. The
// twip offset is kept, and its device form is worked out again for the new scale.
void KXTransform::setParams(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    KX_ASSERT(xNumerator > 0 && xDenominator > 0 && yNumerator > 0 && yDenominator > 0);
    xNum = xNumerator;
    xDen = xDenominator;
    yNum = yNumerator;
    yDen = yDenominator;
    updateDeviceOffset();
}

void KXTransform::setParams(int xNumerator, int xDenominator, int yNumerator, int yDenominator,
                            const TwipSize& twipOffset)
{
    setParams(xNumerator, xDenominator, yNumerator, yDenominator);
    setOffset(twipOffset);
}

void KXTransform::setOffset(const TwipSize& twipOffset)
{
    offset = twipOffset;
    updateDeviceOffset();
}

// Must run after every change of scale or offset, since mapX, mapY and their inverses read only
// the stored device offset.
void KXTransform::updateDeviceOffset()
{
    deviceOffset = {scaled(offset.cx, xNum, xDen), scaled(offset.cy, yNum, yDen)};
}

// Value and offset are rounded separately, so a change of offset moves everything by the same
// whole number of pixels. At 96/1440 a value and an offset of 100 give 7 + 7 = 14, although 200
// twips alone give 13.
int KXTransform::mapX(long v) const
{
    return v == kUnbounded ? INT_MAX : scaled(v, xNum, xDen) + deviceOffset.x;
}

int KXTransform::mapY(long v) const
{
    return v == kUnbounded ? INT_MAX : scaled(v, yNum, yDen) + deviceOffset.y;
}

int KXTransform::mapXNoOffset(long v) const
{
    return v == kUnbounded ? INT_MAX : scaled(v, xNum, xDen);
}

int KXTransform::mapYNoOffset(long v) const
{
    return v == kUnbounded ? INT_MAX : scaled(v, yNum, yDen);
}

void KXTransform::mapXNoOffset(const long* in, int* out, int count, bool runningSums, long start) const
{
    mapRun(in, out, count, runningSums, start, xNum, xDen);
}

void KXTransform::mapYNoOffset(const long* in, int* out, int count, bool runningSums, long start) const
{
    mapRun(in, out, count, runningSums, start, yNum, yDen);
}

// The device offset comes off before scaling, in the reverse order of mapX.
long KXTransform::invertX(int v) const
{
    return unscaled(v - deviceOffset.x, xNum, xDen);
}

long KXTransform::invertY(int v) const
{
    return unscaled(v - deviceOffset.y, yNum, yDen);
}

long KXTransform::invertXNoOffset(int v) const
{
    return unscaled(v, xNum, xDen);
}

long KXTransform::invertYNoOffset(int v) const
{
    return unscaled(v, yNum, yDen);
}

// Each position is inverted by itself, so rounding errors do not build up along the run.
void KXTransform::invertXNoOffset(const int* in, long* out, int count) const
{
    for (int i = 0; i < count; ++i)
        out[i] = invertXNoOffset(in[i]);
}

void KXTransform::invertYNoOffset(const int* in, long* out, int count) const
{
    for (int i = 0; i < count; ++i)
        out[i] = invertYNoOffset(in[i]);
}

CPoint KXTransform::map(const TwipPoint& point) const
{
    return {mapX(point.x), mapY(point.y)};
}

// Sizes and distances leave the offset out; only positions carry it.
CSize KXTransform::map(const TwipSize& size) const
{
    return {mapXNoOffset(size.cx), mapYNoOffset(size.cy)};
}

// Edges are mapped as positions, so rectangles that share an edge in twips share it in pixels too.
// The width can therefore differ from a mapped size: 100 to 200 at 96/1440 becomes 7 to 13, which
// is 6 wide, while a size of 100 gives 7.
void KXTransform::map(const TwipRect& rect, CRect& out) const
{
    out = CRect(mapX(rect.left), mapY(rect.top), mapX(rect.right), mapY(rect.bottom));
}

TwipPoint KXTransform::invert(const CPoint& point) const
{
    return {invertX(point.x), invertY(point.y)};
}

TwipSize KXTransform::invert(const CSize& size) const
{
    return {invertXNoOffset(size.cx), invertYNoOffset(size.cy)};
}

void KXTransform::invert(const CRect& rect, TwipRect& out) const
{
    out = {invertX(rect.left), invertY(rect.top), invertX(rect.right), invertY(rect.bottom)};
}

// Compares the terms of the ratios and not their values, so 96/1440 and 1/15 count as different.
// The device offset follows from the other fields and needs no comparison.
KXBool KXTransform::operator==(const KXTransform& other) const
{
    return xNum == other.xNum && xDen == other.xDen && yNum == other.yNum && yDen == other.yDen &&
           offset == other.offset;
}

KXBool KXTransform::operator!=(const KXTransform& other) const
{
    return !(*this == other);
}

KXTransform& KXTransform::operator=(const KXTransform& other)
{
    xNum = other.xNum;
    xDen = other.xDen;
    yNum = other.yNum;
    yDen = other.yDen;
    offset = other.offset;
    deviceOffset = other.deviceOffset;
    return *this;
}

// Turns a point about `origin` and places the result relative to `anchor`, so the origin itself
// lands on the anchor. With origin (100, 100) and anchor (500, 500), the point (130, 110) goes to
// (510, 470) at 90 degrees and to (490, 530) at 270. The outputs may be the caller's input
// variables, since x and y are copies.
void KXRotation::apply(long x, long y, long& outX, long& outY) const
{
    const TwipPoint a = anchor;
    const TwipPoint o = origin;
    switch (rotation) {
    case 90:
        outX = a.x + y - o.y;
        outY = o.x + a.y - x;
        return;
    case 270:
        outX = o.y + a.x - y;
        outY = a.y + x - o.x;
        return;
    default:
        KX_ASSERT(!"a rotation of 90 or 270 degrees");
        outX = x;
        outY = y;
    }
}

// Solves the equations of apply for the original point, so the two methods must change together.
// With the same origin and anchor, (510, 470) at 90 degrees gives (130, 110) again.
void KXRotation::invert(long x, long y, long& outX, long& outY) const
{
    const TwipPoint a = anchor;
    const TwipPoint o = origin;
    switch (rotation) {
    case 90:
        outX = o.x + a.y - y;
        outY = o.y + x - a.x;
        return;
    case 270:
        outX = o.x + y - a.y;
        outY = o.y + a.x - x;
        return;
    default:
        KX_ASSERT(!"a rotation of 90 or 270 degrees");
        outX = x;
        outY = y;
    }
}

void KXRotation::apply(TwipPoint point, TwipPoint& out) const
{
    apply(point.x, point.y, out.x, out.y);
}

void KXRotation::invert(TwipPoint point, TwipPoint& out) const
{
    invert(point.x, point.y, out.x, out.y);
}

namespace {

/// The rectangle spanned by two points.
TwipRect spanned(TwipPoint a, TwipPoint b)
{
    // Sorting the coordinates keeps left <= right and top <= bottom, whichever of the two points
    // is the upper left one.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// A quarter turn takes one diagonal onto the other; which corner lands top-left depends on the direction.
void KXRotation::apply(TwipRect rect, TwipRect& out) const
{
    TwipPoint first;
    TwipPoint second;
    apply(TwipPoint{rect.right, rect.top}, first);
    apply(TwipPoint{rect.left, rect.bottom}, second);
    // With the origin and anchor of the point example, (100, 100, 130, 110) at 90 degrees gives
    // the corners (500, 470) and (510, 500): 30 by 10 becomes 10 by 30.
    out = spanned(first, second);
}

void KXRotation::invert(TwipRect rect, TwipRect& out) const
{
    TwipPoint first;
    TwipPoint second;
    invert(TwipPoint{rect.left, rect.bottom}, first);
    invert(TwipPoint{rect.right, rect.top}, second);
    out = spanned(first, second);
}

} // namespace KXLib300
