// The ground under a flood: what no flood distance can be less than.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/util/point.h"

constexpr int8_t kConstructionCost = 5;

// No flood distance, walk or interaction, to a cell is less than the steps onto cells a route
// may pass to its nearest neighbour, and a last step of at least the least ground cost or 5 (a
// construction, or the extra of acting on a target). A cell a route passes costs at least the
// least ground cost, half as much again on a diagonal, or 10 and 14 for a hero on a
// construction (5 or 7 and the same again for meeting him).
inline int64_t LeastDistance(Point origin, Point cell, int32_t leastGround) {
    const int64_t dx = std::abs(cell.x - origin.x), dy = std::abs(cell.y - origin.y);
    if (dx == 0 && dy == 0) return 0;
    const int64_t straight = std::min(10, leastGround);
    const int64_t diagonal = std::min(14, leastGround + (leastGround >> 1));
    const int64_t far = std::max<int64_t>(0, std::max(dx, dy) - 1), near = std::max<int64_t>(0, std::min(dx, dy) - 1);
    return (far - near) * straight + near * diagonal + std::min<int32_t>(kConstructionCost, leastGround);
}
