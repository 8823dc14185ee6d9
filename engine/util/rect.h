// A box in pixels: x, y, width, height; the right edge is x + width - 1, the bottom edge
// y + height - 1. The none rect (the none point with the none size) means no box. Also the
// clipping helpers that image, text and UI code share.
#pragma once

#include "engine/util/point.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

// Rect::Align flags; a flag of each pair wins over the other (top over bottom, left over
// right); without either the size is centred on that axis.
enum AlignFlags : u32 {
    ALIGN_CENTER = 0,
    ALIGN_TOP = 1,
    ALIGN_RIGHT = 2,
    ALIGN_BOTTOM = 4,
    ALIGN_LEFT = 8,
};

struct Rect {
    i32 x = 0;
    i32 y = 0;
    i32 width = 0;
    i32 height = 0;

    constexpr Rect() = default;
    constexpr Rect(i32 px, i32 py, i32 w, i32 h) : x(px), y(py), width(w), height(h) {}
    constexpr Rect(const Point& p, const Size& s) : x(p.x), y(p.y), width(s.width), height(s.height) {}

    constexpr i32 Right() const { return x + width - 1; }
    constexpr i32 Bottom() const { return y + height - 1; }
    constexpr Point Origin() const { return Point(x, y); }
    constexpr Size GetSize() const { return Size(width, height); }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool IsNone() const;
    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    // x -= n, y -= n, width += 2n, height += 2n.
    void Inflate(i32 n);
    // x += n, y += n, width -= 2n, height -= 2n.
    void Shrink(i32 n);
    // The right and bottom edges are exclusive.
    bool Contains(const Point& p) const;
    // True when the two share at least one pixel (touching edges do not).
    bool Intersects(const Rect& other) const;
    // Clips this rect to bounds in place; false when nothing is left (a rect with a width or
    // height of 0 or less is empty from the start).
    bool ClipTo(const Rect& bounds);
    // The rect of size placed in box by AlignFlags.
    static Rect Align(const Size& size, const Rect& box, u32 flags);
};

inline constexpr Rect kNoneRect{0x7FFF, 0x7FFF, 0xFFFF, 0xFFFF};
constexpr bool Rect::IsNone() const { return *this == kNoneRect; }

// Clips a copy of source rect src (inside an image of src_bounds' size; its origin counts as
// 0, 0) to dst inside dst_bounds, in place on both; false when nothing is to be copied.
bool ClipBlit(Rect& dst, const Rect& dst_bounds, Rect& src, const Rect& src_bounds);
// Clamps a vertical line from (p.x, p.y) to row y2 into r; false when nothing is left.
bool ClipVLine(Point& p, i32& y2, const Rect& r);
// Clamps a horizontal line from (p.x, p.y) to column x2 into r; false when nothing is left.
bool ClipHLine(Point& p, i32& x2, const Rect& r);
