// The loop of a fast flood: the cells taken by distance from the bucket queue, their neighbours
// relaxed one at a time or, where the processor can, eight at once.
#pragma once

#include <cstddef>
#include "engine/util/types.h"

#include "ai/flood_queue.h"

class FloodWatch;

// The eight move directions (as kPathDirections), known to the compiler.
constexpr i32 kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr i32 kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// The direction of each lane of the wide expansion, in the order the neighbours lie in memory.
constexpr i32 kLaneDirection[8] = {0, 1, 2, 3, 7, 6, 5, 4};

namespace floodloop {

// What a fast flood's expansion reads and writes, kept together so that it stays in registers.
struct Expansion {
    u32* cells;
    const u32* steps;
    Bucket* buckets;
    i32 w;
    i32 limit;
    // The offset of the neighbour in each lane of the wide form (kLaneDirection).
    i32 next[8];
    // For the wide form, lane by lane: limit + 1, and the masks of a walk distance's bits. Kept
    // here, they are read as they are rather than made again at every cell.
    alignas(32) i32 limits[8];
    alignas(32) u32 walkBits[8];
    // The distance being expanded, in every lane.
    alignas(32) i32 distance[8];
};

// A rectangle of cells, inclusive.
struct Rect {
    i32 x0, y0, x1, y1;
    bool Holds(i32 x, i32 y) const { return x >= x0 && y >= y0 && x <= x1 && y <= y1; }
};

// What the loop of a fast flood reads and updates.
struct FloodLoop {
    Expansion x;
    i32 h;
    i32 stop;
    FloodWatch* watch;
    size_t waiting;
    i32 d;
    // The cells whose neighbours are all built (or off the map). Those of them whose neighbours
    // are all on the map are marked in their steps words (StepsWord::kCoreBit).
    Rect inner;
    // Builds the cells around the cell and sets inner again.
    void (*grow)(void* grids, i32 x, i32 y, FloodLoop* loop);
    void* grids;
};

// The loop's inner cells for the built box (x0, y0)-(x1, y1) on a map of w x h.
void SetInner(FloodLoop* loop, i32 x0, i32 y0, i32 x1, i32 y1, i32 w, i32 h);

// Runs the loop until the flood stops or nothing waits: with the eight-at-once expansion, or
// with one neighbour at a time.
void RunBucketsWide(FloodLoop& f);
void RunBucketsNarrow(FloodLoop& f);
// Whether the processor can take eight neighbours at once.
bool HasAvx2();

}  // namespace floodloop
