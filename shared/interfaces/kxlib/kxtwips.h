// Coordinates on a page, in twips.
#pragma once

namespace KXLib300 {

inline constexpr long TwipsPerInch = 1440;
inline constexpr long TwipsPerPoint = 20;
/// Rounded; stored layouts rest on this value.
inline constexpr long TwipsPerCentimetre = 567;

/// A point in twips.
struct TwipPoint
{
    long x = 0;
    long y = 0;

    friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};

/// A width and height in twips.
struct TwipSize
{
    long cx = 0;
    long cy = 0;

    friend bool operator==(const TwipSize&, const TwipSize&) = default;
};

/// A rectangle in twips.
struct TwipRect
{
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;

    constexpr long width() const { return right - left; }
    constexpr long height() const { return bottom - top; }
    constexpr TwipSize size() const { return {width(), height()}; }
    constexpr TwipPoint topLeft() const { return {left, top}; }
    constexpr TwipPoint bottomRight() const { return {right, bottom}; }

    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// Archives and records store each coordinate as 32 bits.
static_assert(sizeof(TwipPoint) == 8 && sizeof(TwipSize) == 8 && sizeof(TwipRect) == 16);

} // namespace KXLib300
