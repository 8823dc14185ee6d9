// Per-unit reach of a move: for each cell and each facing the step count from the unit's start
// and how the unit arrived there.
#pragma once

#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "engine/util/types.h"

// An arrival code holds in bit 0 the facing the unit had when it stepped into the cell and in
// bits 1 and up the number 2 - j of the forward neighbour j it stepped through.
struct ReachState {
    u8 count;  // 255: not reached in this facing
    u8 code;
};

struct ReachCell {
    ReachState facing[2];
};

constexpr u8 kNotReached = 255;

class ReachMap : public Grid<ReachCell> {
public:
    // Allocates width x height cells, every byte 255.
    bool Resize(i32 width, i32 height);
    void Reset();
    u8 Count(const Point& p, i32 f) const { return At(p.x, p.y).facing[f].count; }
    u8 Code(const Point& p, i32 f) const { return At(p.x, p.y).facing[f].code; }
    // 255 outside the map.
    u8 CountOrNone(const Point& p, i32 f) const {
        return InBounds(p.x, p.y) ? At(p.x, p.y).facing[f].count : kNotReached;
    }
};
