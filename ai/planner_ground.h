// The ground under a flood: what no flood distance can be less than.
#pragma once

#include <algorithm>
#include "engine/util/types.h"
#include <cstdlib>

#include "engine/util/point.h"

constexpr i8 kConstructionCost = 5;

// No flood distance, walk or interaction, to a cell is less than the steps onto cells a route
// may pass to its nearest neighbour, and a last step of at least the least ground cost or 5 (a
// construction, or the extra of acting on a target). A cell a route passes costs at least the
// least ground cost, half as much again on a diagonal, or 10 and 14 for a hero on a
// construction (5 or 7 and the same again for meeting him).
inline i64 LeastDistance(Point origin, Point cell, i32 leastGround) {
    const i64 dx = std::abs(cell.x - origin.x), dy = std::abs(cell.y - origin.y);
    if (dx == 0 && dy == 0) return 0;
    const i64 straight = std::min(10, leastGround);
    const i64 diagonal = std::min(14, leastGround + (leastGround >> 1));
    const i64 far = std::max<i64>(0, std::max(dx, dy) - 1), near = std::max<i64>(0, std::min(dx, dy) - 1);
    return (far - near) * straight + near * diagonal + std::min<i32>(kConstructionCost, leastGround);
}
