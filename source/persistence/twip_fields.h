// The order in which every archive stores the coordinates of twip points, sizes and rectangles.
#pragma once

#include <kxlib/kxdefs.h>
#include <kxlib/kxtwips.h>

#include <array>
#include <type_traits>

namespace KXLib300::twips {

template <class T, class Twip>
concept TwipOf = std::is_same_v<std::remove_const_t<T>, Twip>;

template <TwipOf<TwipPoint> Point>
constexpr auto fieldsOf(Point& point)
{
    return std::array{&point.x, &point.y};
}

template <TwipOf<TwipSize> Size>
constexpr auto fieldsOf(Size& size)
{
    return std::array{&size.cx, &size.cy};
}

template <TwipOf<TwipRect> Rect>
constexpr auto fieldsOf(Rect& rect)
{
    return std::array{&rect.left, &rect.top, &rect.right, &rect.bottom};
}

/// Runs `step` on each coordinate of `value` in stored order, and stops at the first that fails.
template <class Value, class Step>
KXReturn forEachField(Value& value, Step step)
{
    for (auto* field : fieldsOf(value))
        KX_RETURN_IF_FAILED(step(*field));
    return KXRNoError;
}

} // namespace KXLib300::twips
