// Sizes, points and rectangles that are the Windows structures with arithmetic added.
#pragma once

#include <kxframe/win32.h>

#include <utility>

/// A value, as SIZE is; any thread may use its own.
class CSize : public SIZE
{
public:
    constexpr CSize() : SIZE{} {}
    constexpr CSize(int width, int height) : SIZE{width, height} {}
    constexpr CSize(SIZE size) : SIZE(size) {}
    constexpr explicit CSize(POINT point) : SIZE{point.x, point.y} {}

    friend constexpr bool operator==(CSize a, CSize b) { return a.cx == b.cx && a.cy == b.cy; }
    constexpr CSize operator+(SIZE other) const { return {cx + other.cx, cy + other.cy}; }
    constexpr CSize operator-(SIZE other) const { return {cx - other.cx, cy - other.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
    constexpr CSize& operator+=(SIZE other) { return *this = *this + other; }
    constexpr CSize& operator-=(SIZE other) { return *this = *this - other; }
};

/// A value, as POINT is; any thread may use its own.
class CPoint : public POINT
{
public:
    constexpr CPoint() : POINT{} {}
    constexpr CPoint(int atX, int atY) : POINT{atX, atY} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    constexpr explicit CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    /// From the two signed 16-bit halves of a message parameter.
    constexpr explicit CPoint(LPARAM packed) : POINT{static_cast<short>(packed), static_cast<short>(packed >> 16)} {}

    constexpr void Offset(int dx, int dy) { *this += CSize(dx, dy); }

    friend constexpr bool operator==(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }
    constexpr CPoint operator+(SIZE by) const { return {x + by.cx, y + by.cy}; }
    constexpr CPoint operator+(POINT by) const { return {x + by.x, y + by.y}; }
    constexpr CPoint operator-(SIZE by) const { return {x - by.cx, y - by.cy}; }
    constexpr CSize operator-(POINT from) const { return {x - from.x, y - from.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(SIZE by) { return *this = *this + by; }
    constexpr CPoint& operator+=(POINT by) { return *this = *this + by; }
    constexpr CPoint& operator-=(SIZE by) { return *this = *this - by; }
    constexpr CPoint& operator-=(POINT by) { return *this -= CSize(by); }
};

/// The right and bottom edges lie outside the rectangle.
class CRect : public RECT
{
public:
    constexpr CRect() : RECT{} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(const RECT* rect) : RECT(*rect) {}
    constexpr CRect(POINT origin, SIZE size) : RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return *this == CRect(); }
    constexpr bool PtInRect(POINT at) const { return at.x >= left && at.x < right && at.y >= top && at.y < bottom; }

    constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    constexpr void SetRectEmpty() { *this = CRect(); }
    constexpr void InflateRect(int l, int t, int r, int b) { SetRect(left - l, top - t, right + r, bottom + b); }
    constexpr void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void OffsetRect(int dx, int dy) { InflateRect(-dx, -dy, dx, dy); }
    constexpr void OffsetRect(POINT by) { OffsetRect(by.x, by.y); }
    constexpr void OffsetRect(SIZE by) { OffsetRect(by.cx, by.cy); }
    constexpr void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }

    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.TopLeft() == b.TopLeft() && a.BottomRight() == b.BottomRight();
    }
    constexpr CRect operator+(POINT by) const { return {TopLeft() + by, Size()}; }
    constexpr CRect operator-(POINT by) const { return {TopLeft() - CSize(by), Size()}; }
};
