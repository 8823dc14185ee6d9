// The A* search over eight directions that fills a hero's Path with the cheapest route
// between two cells of a move-cost grid. Built for one search and destroyed after it.
#pragma once

#include "engine/util/types.h"
#include <vector>

#include "engine/util/array.h"
#include "engine/util/grid.h"
#include "engine/util/point.h"

class Path;
struct PathFinderCaches;

struct PathNode {
    i16 x;
    i16 y;
    i32 g;  // cost so far
    i32 h;  // estimate to the target
};

// One word per cell: bits 0-3 the direction back to the parent (0xF never reached), bits 4-17
// the cell's f (0x3FFF once closed), bits 18-31 its g. Every word starts all ones.
class PathStateGrid : public Grid<u32> {
public:
    static constexpr u32 kNoParent = 0xF;
    static constexpr u32 kClosed = 0x3FFF;

    static u32 Parent(u32 w) { return w & 0xF; }
    static u32 F(u32 w) { return (w >> 4) & 0x3FFF; }
    static u32 G(u32 w) { return w >> 18; }
    // An open cell's f is kept below the closed mark, so a very long estimate on a huge grid
    // can never read as closed.
    static u32 Pack(u32 parent, u32 f, u32 g) {
        if (f >= kClosed) f = kClosed - 1;
        return (parent & 0xF) | f << 4 | (g & 0x3FFF) << 18;
    }
    static u32 PackClosed(u32 parent, u32 g) { return (parent & 0xF) | kClosed << 4 | (g & 0x3FFF) << 18; }
};

class PathFinder {
public:
    // Routes whose cost so far reaches this are not expanded.
    static constexpr i32 kCostLimit = 2048;

    // The finder takes the grid and buckets the last one handed on to the caches, and hands its
    // own on when it goes.
    PathFinder(const Grid<i8>& costs, PathFinderCaches& caches);
    ~PathFinder();

    // 1 when a route was found and pushed into path (emptied by the caller, with start as its
    // start cell), -1 when not. Bit d of a mask allows direction d: the exit mask for the first
    // step out of the start, the entry mask for the step onto the target.
    int FindPath(Point start, Point target, Path& path, u8 exit_mask, u8 entry_mask);

    int FindOpenNode(int x, int y) const;
    static i32 Heuristic(Point from, Point to);

    // Nodes taken from the open list by the last search.
    int Iterations() const { return iterations_; }

    // An open node in a bucket: the cell and its g only, f is the bucket's (and eight bytes
    // index by a shift).
    struct OpenEntry {
        i16 x;
        i16 y;
        i32 g;
    };
    // The open nodes of one f, in the order they were opened (or last lowered): nodes leave by
    // least f, equal f first in first out, as from the sorted list. A lowered node's old entry
    // stays behind and is passed over when it comes up.
    struct OpenBucket {
        std::vector<OpenEntry> nodes;
        size_t head = 0;
    };

private:
    // The search itself: the straightforward form over the sorted open list, and the same
    // search on cell indices with the buckets of open nodes and no bounds tests away from the
    // edges. Both leave the cells' words for the route to be read back; true when the target
    // closed.
    bool SearchPlain(Point start, Point target, u8 exit_mask, u8 entry_mask);
    bool SearchFast(Point start, Point target, u8 exit_mask, u8 entry_mask);
    // The sorted open list.
    void InsertOpen(const PathNode& node);
    bool PopOpen(PathNode* node);
    void LowerOpen(const PathNode& node);

    PathFinderCaches& caches_;
    const Grid<i8>& costs_;
    Array<PathNode> open_;
    void ResetBuckets();

    std::vector<OpenBucket> buckets_;  // by f
    i32 leastF_ = 0;                   // no entry waits below
    i32 usedLo_ = 0, usedHi_ = -1;     // the buckets written since the last reset
    size_t queued_ = 0;                // entries waiting
    PathStateGrid state_;
    int iterations_ = 0;
    // The cells the searches may have written, inclusive (empty when x0 > x1): only they are
    // reset when the grid is kept for the next finder.
    i32 writtenX0_ = 0, writtenY0_ = 0, writtenX1_ = -1, writtenY1_ = -1;
    void Written(i32 x, i32 y);
};

// What the finders of the routes of one world's players hand on from one to the next, and the
// form their searches take: a finder is made for every route, and a whole-map grid allocated and filled
// each time costs more than most searches.
struct PathFinderCaches {
    // The straightforward sorted open list instead of the buckets (tests compare their routes).
    bool reference = false;
    // The grid of the last finder gone, all ones again, and its buckets, empty.
    PathStateGrid spareState;
    std::vector<PathFinder::OpenBucket> spareBuckets;
};
