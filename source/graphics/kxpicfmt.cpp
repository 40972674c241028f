/*
 * Keeps a picture's crop values and scales, works out the size they lead to, and writes them to
 * archives and reads them back. Cropping comes before scaling throughout: apply subtracts the crop
 * values and then scales the rest, while calcScaling takes a wanted size and derives the scales
 * from what cropping leaves. correctCropping separately limits the crop values to a given size.
 * Plain archives use a version number and fixed field order; record archives hold compact crop
 * values followed by plain ones.
 */
#include <kxlib/kxpicfmt.h>

#include <kxlib/kxarch.h>
#include <kxlib/kxrecarc.h>

#include "core/failure.h"
#include "core/kxassert.h"

namespace KXLib300 {

namespace {

constexpr unsigned short kPictureFormatRecord = 9;
constexpr unsigned short kPictureFormatSchema = 0x0700;
// The record type at which the search for a picture format gives up.
constexpr unsigned short kPictureStopRecord = 101;
// Scales count in thousandths: 1000 leaves a size unchanged and 500 halves it.
constexpr unsigned long kFullScale = 1000;
// The part of a picture that cropping must leave visible.
constexpr long kLeastVisible = 180;
// The plain crop values behind the compact ones.
constexpr unsigned long kPlainRectBytes = 16;

// Limits one axis's crop values so that `size` less both keeps the least visible part.
void limitAxis(long size, long& nearSide, long& farSide)
{
    // Too small to crop at all: positive values are dropped, while negative ones, which enlarge
    // the picture, stay.
    if (size <= kLeastVisible) {
        for (long* side : {&nearSide, &farSide})
            if (*side > 0)
                *side = 0;
        return;
    }
    const long room = size - kLeastVisible;
    if (nearSide > 0 && farSide > 0) {
        if (nearSide + farSide > room) {
            // The near side has precedence. With size 1000 the room is 820: crops of 500 and 600
            // become 500 and 320, while 900 and 100 become 820 and 0.
            farSide = room - nearSide;
            if (farSide < 0) {
                farSide = 0;
                nearSide = room;
            }
        }
    } else if (nearSide > 0 && nearSide > room) {
        nearSide = room;
    } else if (farSide > 0 && farSide > room) {
        farSide = room;
    }
}

// Adding half the divisor rounds to the nearest thousandth: 1000 from 1500 gives 1000750 / 1500 =
// 667. The cropped size must not be zero, which calcScaling checks beforehand.
unsigned long scaleFor(long formatted, long cropped)
{
    const unsigned long base = static_cast<unsigned long>(cropped);
    return (static_cast<unsigned long>(formatted) * kFullScale + base / 2) / base;
}

} // namespace

// Negative values do not count as cropping, although applyCropping still applies them.
KXBool KXPictureFormat::isCropped() const
{
    return cropRect.left > 0 || cropRect.top > 0 || cropRect.right > 0 || cropRect.bottom > 0;
}

void KXPictureFormat::applyCropping(TwipSize& size) const
{
    size.cx -= cropRect.left + cropRect.right;
    size.cy -= cropRect.top + cropRect.bottom;
}

KXBool KXPictureFormat::isScaled() const
{
    return xScale != kFullScale || yScale != kFullScale;
}

// Rounded to whole twips, so a size may not return exactly: 1500 at scale 667 gives 1001, though
// that scale was derived for 1000.
void KXPictureFormat::applyScaling(TwipSize& size) const
{
    size.cx = (static_cast<long>(xScale) * size.cx + 500) / 1000;
    size.cy = (static_cast<long>(yScale) * size.cy + 500) / 1000;
}

void KXPictureFormat::apply(TwipSize& size) const
{
    applyCropping(size);
    applyScaling(size);
}

void KXPictureFormat::correctCropping(TwipSize size)
{
    limitAxis(size.cx, cropRect.left, cropRect.right);
    limitAxis(size.cy, cropRect.top, cropRect.bottom);
}

void KXPictureFormat::calcScaling(TwipSize originalSize, TwipSize formattedSize)
{
    // An unknown original size is taken to equal the formatted one, which gives full scale on an
    // uncropped axis.
    if (originalSize.cx == 0)
        originalSize.cx = formattedSize.cx;
    if (originalSize.cy == 0)
        originalSize.cy = formattedSize.cy;
    applyCropping(originalSize);
    // Nothing to scale from: the scales stay as they were rather than divide by a size that is not there.
    if (!KX_VERIFY(originalSize.cx > 0 && originalSize.cy > 0 && formattedSize.cx > 0 && formattedSize.cy > 0))
        return;
    xScale = scaleFor(formattedSize.cx, originalSize.cx);
    yScale = scaleFor(formattedSize.cy, originalSize.cy);
}

KXReturn KXPictureFormat::serialize(KXArchive& archive)
{
    // Storing and loading share this order of edges, followed by the two scales; changing it on
    // one side makes the archive unreadable.
    long* const edges[] = {&cropRect.left, &cropRect.top, &cropRect.right, &cropRect.bottom};
    if (archive.IsStoring()) {
        KX_RETURN_IF_FAILED(archive.store(KXArchiveVersion));
        for (const long* edge : edges)
            KX_RETURN_IF_FAILED(archive.store(*edge));
        KX_RETURN_IF_FAILED(archive.store(xScale));
        return archive.store(yScale);
    }
    unsigned short version = 0;
    KX_RETURN_IF_FAILED(archive.load(version));
    // Refused before any field has been overwritten.
    if (version != KXArchiveVersion)
        return recordFailure(KXRBadFormat);
    for (long* edge : edges)
        KX_RETURN_IF_FAILED(archive.load(*edge));
    KX_RETURN_IF_FAILED(archive.load(xScale));
    return archive.load(yScale);
}

KXReturn KXPictureFormat::store(KXRecordArchive& archive) const
{
    KX_RETURN_IF_FAILED(archive.startRecord(kPictureFormatRecord, kPictureFormatSchema, kOneByteLength));
    KX_RETURN_IF_FAILED(archive.store(cropRect));
    KX_RETURN_IF_FAILED(archive.store(xScale));
    KX_RETURN_IF_FAILED(archive.store(yScale));
    // The compact form cannot hold a negative crop; the plain values keep it.
    for (const long edge : {cropRect.left, cropRect.top, cropRect.right, cropRect.bottom})
        KX_RETURN_IF_FAILED(archive.store(edge));
    return archive.endRecord();
}

KXReturn KXPictureFormat::load(KXRecordArchive& archive)
{
    unsigned short schema = kPictureFormatSchema;
    unsigned long length = 0;
    KX_RETURN_IF_FAILED(archive.loadNextRecordHeader(kPictureFormatRecord, schema, kPictureStopRecord, length));
    KX_RETURN_IF_FAILED(archive.load(cropRect));
    KX_RETURN_IF_FAILED(archive.load(xScale));
    KX_RETURN_IF_FAILED(archive.load(yScale));
    // Records without the four plain values keep the compact ones read above; otherwise the plain
    // ones replace them, negative crops included.
    if (archive.getNBytesLeftInRecord() >= kPlainRectBytes)
        for (long* edge : {&cropRect.left, &cropRect.top, &cropRect.right, &cropRect.bottom})
            KX_RETURN_IF_FAILED(archive.load(*edge));
    // Passes over whatever else the record holds, so that the next read starts at a record
    // boundary.
    return archive.skipRestOfRecord();
}

} // namespace KXLib300
