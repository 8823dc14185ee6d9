/*
 * Coordinate differences are taken in 64 bits, so far-apart points cannot overflow the
 * subtraction.
 */
#include "engine/util/point.h"

i32 ChebyshevDistance(const Point& a, const Point& b) {
    const i64 dx = static_cast<i64>(a.x) - b.x;
    const i64 dy = static_cast<i64>(a.y) - b.y;
    const i64 ax = dx < 0 ? -dx : dx;
    const i64 ay = dy < 0 ? -dy : dy;
    return static_cast<i32>(ax > ay ? ax : ay);
}
