// A width and height; the none size (0xFFFF, 0xFFFF) means no size.
#pragma once

#include "engine/util/types.h"

struct Size {
    i32 width = 0;
    i32 height = 0;

    constexpr Size() = default;
    constexpr Size(i32 w, i32 h) : width(w), height(h) {}

    constexpr bool IsNone() const;
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

inline constexpr Size kNoneSize{0xFFFF, 0xFFFF};
constexpr bool Size::IsNone() const { return *this == kNoneSize; }
