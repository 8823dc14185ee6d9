#include "world/path_finder.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/sys/debug.h"
#include "engine/util/string.h"
#include "world/path.h"

PathFinder::PathFinder(const Grid<i8>& costs, PathFinderCaches& caches) : caches_(caches), costs_(costs) {
    buckets_.swap(caches.spareBuckets);
    PathStateGrid& spare = caches.spareState;
    if (spare.Width() == costs.Width() && spare.Height() == costs.Height() && spare.Cells() != nullptr) {
        state_.Swap(spare);
        return;
    }
    if (state_.Resize(costs.Width(), costs.Height())) state_.Fill(0xFFFFFFFFu);
}

PathFinder::~PathFinder() {
    ResetBuckets();
    buckets_.swap(caches_.spareBuckets);
    if (state_.Cells() == nullptr) return;
    if (writtenX0_ <= writtenX1_)
        for (i32 y = writtenY0_; y <= writtenY1_; ++y)
            std::fill_n(&state_.At(writtenX0_, y), writtenX1_ - writtenX0_ + 1, 0xFFFFFFFFu);
    caches_.spareState.Swap(state_);
}

// The cell and its eight neighbours, within the grid.
void PathFinder::Written(i32 x, i32 y) {
    const i32 x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
    const i32 x1 = std::min(state_.Width() - 1, x + 1), y1 = std::min(state_.Height() - 1, y + 1);
    if (writtenX0_ > writtenX1_) {
        writtenX0_ = x0;
        writtenY0_ = y0;
        writtenX1_ = x1;
        writtenY1_ = y1;
        return;
    }
    writtenX0_ = std::min(writtenX0_, x0);
    writtenY0_ = std::min(writtenY0_, y0);
    writtenX1_ = std::max(writtenX1_, x1);
    writtenY1_ = std::max(writtenY1_, y1);
}

i32 PathFinder::Heuristic(Point from, Point to) {
    i32 dx = std::abs(from.x - to.x);
    i32 dy = std::abs(from.y - to.y);
    i32 hi = dx > dy ? dx : dy;
    i32 lo = dx > dy ? dy : dx;
    return 5 * hi + 2 * lo;
}

int PathFinder::FindOpenNode(int x, int y) const {
    for (u32 i = 0; i < open_.Count(); ++i)
        if (open_[i].x == x && open_[i].y == y) return static_cast<int>(i);
    return -1;
}

// Before the first node whose f is greater: equal f are served in insertion order.
void PathFinder::InsertOpen(const PathNode& node) {
    const i32 f = node.g + node.h;
    u32 i = 0;
    while (i < open_.Count() && open_[i].g + open_[i].h <= f) ++i;
    open_.InsertAt(i, node);
}

void PathFinder::ResetBuckets() {
    for (i32 f = usedLo_; f <= usedHi_; ++f) {
        buckets_[static_cast<size_t>(f)].nodes.clear();
        buckets_[static_cast<size_t>(f)].head = 0;
    }
    usedLo_ = 0;
    usedHi_ = -1;
    queued_ = 0;
}

bool PathFinder::PopOpen(PathNode* node) {
    if (open_.IsEmpty()) return false;
    *node = open_[0];
    open_.RemoveAt(0);
    return true;
}

// The open node of the cell got a smaller g: it moves behind the nodes of its new f.
void PathFinder::LowerOpen(const PathNode& node) {
    const int at = FindOpenNode(node.x, node.y);
    if (at < 0) return;
    PathNode moved = open_[static_cast<u32>(at)];
    moved.g = node.g;
    open_.RemoveAt(static_cast<u32>(at));
    InsertOpen(moved);
}

bool PathFinder::SearchPlain(Point start, Point target, u8 exit_mask, u8 entry_mask) {
    PathNode first{static_cast<i16>(start.x), static_cast<i16>(start.y), 0, Heuristic(start, target)};
    InsertOpen(first);
    state_.At(start.x, start.y) = PathStateGrid::Pack(PathStateGrid::kNoParent, static_cast<u32>(first.h), 0);
    Written(start.x, start.y);

    PathNode node{};
    while (PopOpen(&node)) {
        u32& word = state_.At(node.x, node.y);
        word = PathStateGrid::PackClosed(PathStateGrid::Parent(word), PathStateGrid::G(word));
        ++iterations_;
        if (node.x == target.x && node.y == target.y) return true;
        if (node.g >= kCostLimit) continue;
        // Its neighbours are written below.
        Written(node.x, node.y);
        const bool at_start = node.x == start.x && node.y == start.y;
        for (int d = 0; d < 8; ++d) {
            const int nx = node.x + kPathDirections[d].x;
            const int ny = node.y + kPathDirections[d].y;
            if (!costs_.InBounds(nx, ny) || !state_.InBounds(nx, ny)) continue;
            const int c = costs_.At(nx, ny);
            if (c < 0) continue;
            const bool is_target = nx == target.x && ny == target.y;
            if (is_target && !(entry_mask >> d & 1)) continue;
            if (at_start && !(exit_mask >> d & 1)) continue;
            // c is not negative here: half of it is a shift.
            const i32 step = (d & 1) ? c : c + (c >> 1);
            const i32 g = node.g + step;
            u32& n = state_.At(nx, ny);
            const u32 back = static_cast<u32>((d + 4) & 7);
            // The estimate only for a cell that is opened or lowered.
            if (PathStateGrid::Parent(n) == PathStateGrid::kNoParent) {
                const i32 h = Heuristic(Point(nx, ny), target);
                n = PathStateGrid::Pack(back, static_cast<u32>(g + h), static_cast<u32>(g));
                InsertOpen(PathNode{static_cast<i16>(nx), static_cast<i16>(ny), g, h});
            } else if (PathStateGrid::F(n) != PathStateGrid::kClosed && static_cast<u32>(g) < PathStateGrid::G(n)) {
                const i32 h = Heuristic(Point(nx, ny), target);
                n = PathStateGrid::Pack(back, static_cast<u32>(g + h), static_cast<u32>(g));
                LowerOpen(PathNode{static_cast<i16>(nx), static_cast<i16>(ny), g, h});
            }
        }
    }
    return false;
}

namespace {

// kPathDirections as constants, so that the unrolled neighbour loop folds them (the routes of
// the two forms are compared in the tests).
constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

}  // namespace

// The cells and grids as the plain form has them, read through cell indices: a node in from
// the edges has all eight neighbours on the grid, and away from the start and the target no
// mask applies. The open list's counters live in locals (stores into the buckets could
// otherwise alias them). The box of written cells is that of the start and the nodes
// expanded, one cell wider, as Written makes it.
bool PathFinder::SearchFast(Point start, Point target, u8 exit_mask, u8 entry_mask) {
    const i32 w = costs_.Width(), h = costs_.Height();
    const i8* cost = costs_.Cells();
    u32* state = state_.Cells();
    const i64 startIndex = static_cast<i64>(start.y) * w + start.x;
    const bool targetOnGrid = costs_.InBounds(target.x, target.y);
    const i64 targetIndex = targetOnGrid ? static_cast<i64>(target.y) * w + target.x : -1;
    i32 minX = start.x, minY = start.y, maxX = start.x, maxY = start.y;
    i32 leastF = leastF_, usedLo = usedLo_, usedHi = usedHi_;
    size_t queued = queued_;
    int iterations = 0;
    OpenBucket* buckets = buckets_.data();
    size_t bucketCount = buckets_.size();

    auto push = [&](i32 x, i32 y, i32 g, i32 est) {
        const i32 f = std::max(0, g + est);
        if (static_cast<size_t>(f) >= bucketCount) {
            buckets_.resize(static_cast<size_t>(f) + 1);
            buckets = buckets_.data();
            bucketCount = buckets_.size();
        }
        buckets[f].nodes.push_back(OpenEntry{static_cast<i16>(x), static_cast<i16>(y), g});
        // The start's entry is pushed first, onto no written buckets.
        usedLo = std::min(usedLo, f);
        usedHi = std::max(usedHi, f);
        if (queued == 0 || f < leastF) leastF = f;
        ++queued;
    };
    // The step onto neighbour d of the node: opens the cell or lowers its g. Masked for the
    // start's exits and the target's entries.
    auto relax = [&](int d, i32 x, i32 y, i32 g0, i64 index, bool masked) {
        const i64 n = index + static_cast<i64>(kDy[d]) * w + kDx[d];
        const int c = cost[n];
        if (c < 0) return;
        if (masked && ((index == startIndex && !(exit_mask >> d & 1)) || (n == targetIndex && !(entry_mask >> d & 1))))
            return;
        const i32 g = g0 + ((d & 1) ? c : c + (c >> 1));
        const u32 was = state[n];
        if (PathStateGrid::Parent(was) != PathStateGrid::kNoParent &&
            (PathStateGrid::F(was) == PathStateGrid::kClosed || static_cast<u32>(g) >= PathStateGrid::G(was)))
            return;
        const i32 nx = x + kDx[d], ny = y + kDy[d];
        const i32 est = Heuristic(Point(nx, ny), target);
        state[n] = PathStateGrid::Pack(static_cast<u32>((d + 4) & 7), static_cast<u32>(g + est), static_cast<u32>(g));
        push(nx, ny, g, est);
    };

    const i32 firstH = Heuristic(start, target);
    usedLo = usedHi = std::max(0, firstH);
    push(start.x, start.y, 0, firstH);
    state[startIndex] = PathStateGrid::Pack(PathStateGrid::kNoParent, static_cast<u32>(firstH), 0);

    bool reached = false;
    while (queued > 0) {
        OpenBucket* bucket = &buckets[leastF];
        while (bucket->head == bucket->nodes.size()) bucket = &buckets[++leastF];
        const OpenEntry node = bucket->nodes[bucket->head++];
        --queued;
        const i32 x = node.x, y = node.y, g0 = node.g;
        const i64 index = static_cast<i64>(y) * w + x;
        const u32 word = state[index];
        // Only a node's latest entry carries the cell's g; its older ones, and those of closed
        // cells, are passed over.
        if (PathStateGrid::F(word) == PathStateGrid::kClosed || PathStateGrid::G(word) != static_cast<u32>(g0))
            continue;
        state[index] = PathStateGrid::PackClosed(PathStateGrid::Parent(word), PathStateGrid::G(word));
        ++iterations;
        if (index == targetIndex) {
            reached = true;
            break;
        }
        if (g0 >= kCostLimit) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        const bool inside = x > 0 && y > 0 && x < w - 1 && y < h - 1;
        const bool masked = index == startIndex || (std::abs(x - target.x) <= 1 && std::abs(y - target.y) <= 1);
        if (inside && !masked) {
#pragma GCC unroll 8
            for (int d = 0; d < 8; ++d) relax(d, x, y, g0, index, false);
        } else {
            for (int d = 0; d < 8; ++d) {
                const i32 nx = x + kDx[d], ny = y + kDy[d];
                if (nx >= 0 && ny >= 0 && nx < w && ny < h) relax(d, x, y, g0, index, true);
            }
        }
    }
    leastF_ = leastF;
    usedLo_ = usedLo;
    usedHi_ = usedHi;
    queued_ = queued;
    iterations_ += iterations;
    Written(minX, minY);
    Written(maxX, maxY);
    return reached;
}

int PathFinder::FindPath(Point start, Point target, Path& path, u8 exit_mask, u8 entry_mask) {
    iterations_ = 0;
    open_.Truncate(0);
    ResetBuckets();
    if (!state_.InBounds(start.x, start.y)) return -1;
    const bool fast = !caches_.reference && state_.Width() == costs_.Width() && state_.Height() == costs_.Height();
    const bool reached =
        fast ? SearchFast(start, target, exit_mask, entry_mask) : SearchPlain(start, target, exit_mask, entry_mask);

    if (sys::DebugListening()) sys::DebugOutput(String::Format(u"Total iterations: %d\n", iterations_).Chars());

    if (!reached || PathStateGrid::G(state_.At(target.x, target.y)) >= static_cast<u32>(kCostLimit)) return -1;
    Point cell = target;
    while (cell != start) {
        const u32 w = state_.At(cell.x, cell.y);
        const Point parent = cell + kPathDirections[PathStateGrid::Parent(w)];
        const u32 pg = PathStateGrid::G(state_.At(parent.x, parent.y));
        path.PushFront(cell.x, cell.y, static_cast<i32>(PathStateGrid::G(w) - pg), 1);
        cell = parent;
    }
    return 1;
}
