// A position in pixels or cells; the none point (0x7FFF, 0x7FFF) means no position.
#pragma once

#include "engine/util/types.h"

struct Point {
    i32 x = 0;
    i32 y = 0;

    constexpr Point() = default;
    constexpr Point(i32 px, i32 py) : x(px), y(py) {}

    constexpr bool IsNone() const;
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }
    constexpr Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    constexpr Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
};

inline constexpr Point kNonePoint{0x7FFF, 0x7FFF};
constexpr bool Point::IsNone() const { return *this == kNonePoint; }

// max(|dx|, |dy|): the number of king's moves between two cells.
i32 ChebyshevDistance(const Point& a, const Point& b);
