// How a picture in a document is cropped and scaled.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxtwips.h>

namespace KXLib300 {

class KXArchive;
class KXRecordArchive;

/// The twips cut from each side of a picture's natural size (0 or below cuts nothing), and the scales in thousandths
/// applied to what remains.
struct KXLIB_API KXPictureFormat
{
    TwipRect cropRect;
    unsigned long xScale = 1000;
    unsigned long yScale = 1000;

    KXPictureFormat() = default;
    KXPictureFormat(const KXPictureFormat&) = default;
    KXPictureFormat& operator=(const KXPictureFormat&) = default;

    KXBool isCropped() const;
    void applyCropping(TwipSize& size) const;
    KXBool isScaled() const;
    void applyScaling(TwipSize& size) const;
    /// Cropping, then scaling.
    void apply(TwipSize& size) const;
    /// Lowers the cropping so that at least 180 twips of `size` stay visible in each direction.
    void correctCropping(TwipSize size);
    /// The scales that make the cropped `originalSize` show as `formattedSize`. A zero dimension of `originalSize`
    /// stands for the formatted one. When the cropped size or `formattedSize` has no extent, the scales are left.
    void calcScaling(TwipSize originalSize, TwipSize formattedSize);

    KXReturn serialize(KXArchive& archive);
    /// One record; the crop values are written twice, the second time as plain longs that keep negative values.
    KXReturn store(KXRecordArchive& archive) const;
    KXReturn load(KXRecordArchive& archive);
};

} // namespace KXLib300
