/*
 * Grows, clips and aligns pixel boxes and lines. Intersects, ClipTo and ClipBlit widen edges to 64
 * bits, so sums near the i32 limits do not wrap. The clip functions edit their arguments in place
 * and return whether anything is left to draw.
 */
#include "engine/util/rect.h"

namespace {
i64 Min(i64 a, i64 b) { return a < b ? a : b; }
i64 Max(i64 a, i64 b) { return a > b ? a : b; }
i64 RightOf(const Rect& r) { return static_cast<i64>(r.x) + r.width - 1; }
i64 BottomOf(const Rect& r) { return static_cast<i64>(r.y) + r.height - 1; }
}  // namespace

void Rect::Inflate(i32 n) {
    x -= n;
    y -= n;
    width += 2 * n;
    height += 2 * n;
}

// Nothing is clamped: shrinking a width of 10 by 6 leaves -2, which IsEmpty reports as empty.
void Rect::Shrink(i32 n) {
    x += n;
    y += n;
    width -= 2 * n;
    height -= 2 * n;
}

bool Rect::Contains(const Point& p) const {
    return p.x >= x && p.y >= y && static_cast<i64>(p.x) < static_cast<i64>(x) + width &&
           static_cast<i64>(p.y) < static_cast<i64>(y) + height;
}

// With inclusive edges the shared span is right - left + 1: boxes at x 0 and x 10, the first 10
// wide, give 9 - 10 + 1 = 0, so they do not meet.
bool Rect::Intersects(const Rect& o) const {
    const i64 left = Max(x, o.x), top = Max(y, o.y);
    const i64 right = Min(RightOf(*this), RightOf(o)), bottom = Min(BottomOf(*this), BottomOf(o));
    return right - left + 1 > 0 && bottom - top + 1 > 0;
}

// Cuts left and top first, then right and bottom from the new edges. For x = -5, width 20 in
// bounds 0..9, the left cut leaves width 15 and the right cut 10. On false the rect may already be
// partly clipped.
bool Rect::ClipTo(const Rect& b) {
    if (width <= 0 || height <= 0) return false;
    if (x < b.x) {
        const i64 cut = static_cast<i64>(b.x) - x;
        if (width < cut) return false;
        width = static_cast<i32>(width - cut);
        x = b.x;
    }
    if (y < b.y) {
        const i64 cut = static_cast<i64>(b.y) - y;
        if (height < cut) return false;
        height = static_cast<i32>(height - cut);
        y = b.y;
    }
    const i64 over_x = RightOf(*this) - RightOf(b);
    if (over_x > 0) {
        if (width < over_x) return false;
        width = static_cast<i32>(width - over_x);
    }
    const i64 over_y = BottomOf(*this) - BottomOf(b);
    if (over_y > 0) {
        if (height < over_y) return false;
        height = static_cast<i32>(height - over_y);
    }
    return width > 0 && height > 0;
}

// Each half is rounded down by itself, so size 5 in box 10 starts at 5 - 2 = 3.
Rect Rect::Align(const Size& size, const Rect& box, u32 flags) {
    i32 top, left;
    if (flags & ALIGN_TOP)
        top = box.y;
    else if (flags & ALIGN_BOTTOM)
        top = box.y + box.height - size.height;
    else
        top = box.y + (box.height >> 1) - (size.height >> 1);
    if (flags & ALIGN_LEFT)
        left = box.x;
    else if (flags & ALIGN_RIGHT)
        left = box.x + box.width - size.width;
    else
        left = box.x + (box.width >> 1) - (size.width >> 1);
    return Rect(left, top, size.width, size.height);
}

// The copied size comes from s; d's own size matters only to the intersection test. Both rects
// stay untouched on false.
bool ClipBlit(Rect& d, const Rect& dst_bounds, Rect& s, const Rect& src_bounds) {
    i64 w = s.width, h = s.height;
    if (w <= 0 || h <= 0) return false;
    if (!d.Intersects(dst_bounds) || !s.Intersects(src_bounds)) return false;
    i64 dx = d.x, dy = d.y, sx = s.x, sy = s.y;
    // A cut on one side must shift the other, or pixels would land displaced: sx = -3 moves dx
    // right by 3 and shortens w by 3.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (sx + w > src_bounds.width) w = src_bounds.width - sx;
    if (sy + h > src_bounds.height) h = src_bounds.height - sy;
    if (dx < dst_bounds.x) {
        const i64 k = dst_bounds.x - dx;
        w -= k;
        sx += k;
        dx = dst_bounds.x;
    }
    if (dy < dst_bounds.y) {
        const i64 k = dst_bounds.y - dy;
        h -= k;
        sy += k;
        dy = dst_bounds.y;
    }
    if (dx + w - 1 > RightOf(dst_bounds)) w = static_cast<i64>(dst_bounds.x) + dst_bounds.width - dx;
    if (dy + h - 1 > BottomOf(dst_bounds)) h = static_cast<i64>(dst_bounds.y) + dst_bounds.height - dy;
    if (w <= 0 || h <= 0) return false;
    d = Rect(static_cast<i32>(dx), static_cast<i32>(dy), static_cast<i32>(w), static_cast<i32>(h));
    s = Rect(static_cast<i32>(sx), static_cast<i32>(sy), static_cast<i32>(w), static_cast<i32>(h));
    return true;
}

// A line wholly above or below r has both ends clamped to the same edge, and equal ends return
// false.
bool ClipVLine(Point& p, i32& y2, const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return false;
    if (p.x < r.x || p.x > r.Right()) return false;
    const i32 top = r.y, bottom = r.Bottom();
    p.y = p.y < top ? top : p.y > bottom ? bottom : p.y;
    y2 = y2 < top ? top : y2 > bottom ? bottom : y2;
    return p.y != y2;
}

bool ClipHLine(Point& p, i32& x2, const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return false;
    if (p.y < r.y || p.y > r.Bottom()) return false;
    const i32 left = r.x, right = r.Right();
    p.x = p.x < left ? left : p.x > right ? right : p.x;
    x2 = x2 < left ? left : x2 > right ? right : x2;
    return p.x != x2;
}
