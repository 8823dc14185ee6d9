#include "ai/planner_flood.h"

#include <algorithm>
#include "engine/util/types.h"
#include <cstring>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "ai/flood_expansion.h"
#include "ai/flood_queue.h"
#include "ai/planner_ground.h"
#include "ai/steps_word.h"
#include "world/path.h"
#include "world/world.h"

namespace {
constexpr i32 kGrowth = 12;
}  // namespace

PlannerGrids::PlannerGrids(const World& world, PlannerCaches* caches) : world_(world), caches_(caches) {
    if (!caches_) {
        ownCaches_.reset(new PlannerCaches);
        caches_ = ownCaches_.get();
    }
    const Grid<i8>& terrain = world_.TerrainCosts();
    const i32 w = terrain.Width(), h = terrain.Height();
    if (!caches_->forms.reference) {
        if (const std::unique_ptr<PlannerCaches::SpareGrids> spare = caches_->TakeSpare(w, h)) {
            flood.Swap(spare->flood);
            cost.Swap(spare->cost);
            masks.Swap(spare->masks);
            targets.Swap(spare->targets);
            steps.Swap(spare->steps);
            queue_ = std::move(spare->queue);
            return;
        }
    }
    flood.Resize(w, h);
    cost.Resize(w, h);
    masks.Resize(w, h);
    targets.Resize(w, h);
    steps.Resize(w, h);
    flood.Fill(FloodCell::kFresh);
}

PlannerGrids::~PlannerGrids() {
    if (!caches_->WantsSpare() || flood.Cells() == nullptr) return;
    ResetFlood();
    std::unique_ptr<PlannerCaches::SpareGrids> spare(new PlannerCaches::SpareGrids);
    spare->flood.Swap(flood);
    spare->cost.Swap(cost);
    spare->masks.Swap(masks);
    spare->targets.Swap(targets);
    spare->steps.Swap(steps);
    spare->queue = std::move(queue_);
    caches_->KeepSpare(std::move(spare));
}

void PlannerGrids::ReachBox(i32* x0, i32* y0, i32* x1, i32* y1) const {
    *x0 = dirty_.x0;
    *y0 = dirty_.y0;
    *x1 = dirty_.x1;
    *y1 = dirty_.y1;
}

void PlannerGrids::MarkEdges(Box before, Box now) {
    const i32 w = steps.Width(), h = steps.Height();
    u32* const cells = steps.Cells();
    // Rows and columns of cells, clipped to the map less its edge.
    auto row = [&](i32 y, i32 x0, i32 x1, bool mark) {
        if (y < 1 || y > h - 2) return;
        u32* __restrict const at = cells + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (i32 x = std::max(x0, 1); x <= std::min(x1, w - 2); ++x) at[x] = StepsWord(at[x]).WithCore(mark).bits;
    };
    auto column = [&](i32 x, i32 y0, i32 y1, bool mark) {
        if (x < 1 || x > w - 2) return;
        for (i32 y = std::max(y0, 1); y <= std::min(y1, h - 2); ++y) {
            u32& word = cells[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            word = StepsWord(word).WithCore(mark).bits;
        }
    };
    const Box& b = before;
    const Box& n = now;
    if (b.x0 > b.x1 || b.y0 > b.y1) {
        row(n.y0, n.x0, n.x1, false);
        row(n.y1, n.x0, n.x1, false);
        column(n.x0, n.y0, n.y1, false);
        column(n.x1, n.y0, n.y1, false);
        return;
    }
    // The old edges on the sides that moved lie inside now.
    if (n.y0 < b.y0) row(b.y0, std::max(b.x0, n.x0 + 1), std::min(b.x1, n.x1 - 1), true);
    if (n.y1 > b.y1) row(b.y1, std::max(b.x0, n.x0 + 1), std::min(b.x1, n.x1 - 1), true);
    if (n.x0 < b.x0) column(b.x0, std::max(b.y0, n.y0 + 1), std::min(b.y1, n.y1 - 1), true);
    if (n.x1 > b.x1) column(b.x1, std::max(b.y0, n.y0 + 1), std::min(b.y1, n.y1 - 1), true);
    // The new edges: whole where they moved, else the cells newly built on them.
    for (const i32 y : {n.y0, n.y1}) {
        if (y != b.y0 && y != b.y1) {
            row(y, n.x0, n.x1, false);
        } else {
            row(y, n.x0, b.x0 - 1, false);
            row(y, b.x1 + 1, n.x1, false);
        }
    }
    for (const i32 x : {n.x0, n.x1}) {
        if (x != b.x0 && x != b.x1) {
            column(x, n.y0, n.y1, false);
        } else {
            column(x, n.y0, b.y0 - 1, false);
            column(x, b.y1 + 1, n.y1, false);
        }
    }
}

void PlannerGrids::ResetFlood() {
    if (dirty_.x0 > dirty_.x1 || dirty_.y0 > dirty_.y1) return;
    const size_t n = static_cast<size_t>(dirty_.x1 - dirty_.x0 + 1);
    for (i32 y = dirty_.y0; y <= dirty_.y1; ++y) std::fill_n(&flood.At(dirty_.x0, y), n, FloodCell::kFresh);
    dirty_ = Box{0, 0, -1, -1};
}

void PlannerGrids::Flood(Point origin, u32 strength, i32 pf, i32 owner, i32 limit, FloodWatch* watch) {
    FloodUntil(origin, strength, pf, owner, limit, limit, watch);
}

void PlannerGrids::FloodUntil(Point origin, u32 strength, i32 pf, i32 owner, i32 limit, i32 stop, FloodWatch* watch) {
    ResetFlood();
    fastFlood_ = false;
    origin_ = origin;
    limit = std::max(0, std::min(kMaxFloodLimit, limit));
    const Box whole{0, 0, cost.Width() - 1, cost.Height() - 1};
    if (!flood.InBounds(origin.x, origin.y) || caches_->forms.reference) {
        BuildCostGrid(origin, strength, pf, owner);
        built_ = whole;
        if (flood.InBounds(origin.x, origin.y)) {
            dirty_ = whole;
            FloodReference(origin, limit);
        }
        return;
    }
    floodStrength_ = strength;
    floodPathfinding_ = pf;
    floodOwner_ = owner;
    built_ = Box{origin.x, origin.y, origin.x - 1, origin.y - 1};
    StartFast(origin, limit);
    RunFast(stop, watch);
}

void PlannerGrids::FloodReading(Point origin, u32 strength, i32 pf, i32 owner, i32 limit, i32* x0, i32* y0, i32* x1,
                                i32* y1) {
    Flood(origin, strength, pf, owner, limit);
    *x0 = *y0 = 0;
    *x1 = *y1 = -1;
    if (caches_->forms.reference || built_.x0 > built_.x1 || dirty_.x0 > dirty_.x1) return;
    // The cells it expanded: the origin and every reached cell a route may go on from, as it
    // ran to its limit. Each row is read from its ends inwards to the first such cell: only
    // those decide the box.
    auto expanded = [this](i32 x, i32 y) {
        return FloodCell::Walk(flood.At(x, y)) != FloodCell::kUnreached && !(TargetAt(x, y) & kEntryOnly);
    };
    Box read{origin.x, origin.y, origin.x, origin.y};
    for (i32 y = dirty_.y0; y <= dirty_.y1; ++y) {
        i32 rx0 = dirty_.x0, rx1 = dirty_.x1;
        while (rx0 <= rx1 && !expanded(rx0, y)) ++rx0;
        if (rx0 > rx1) continue;
        while (!expanded(rx1, y)) --rx1;
        read.x0 = std::min(read.x0, rx0);
        read.y0 = std::min(read.y0, y);
        read.x1 = std::max(read.x1, rx1);
        read.y1 = std::max(read.y1, y);
    }
    dirty_ = Box{std::max(read.x0 - 1, built_.x0), std::max(read.y0 - 1, built_.y0), std::min(read.x1 + 1, built_.x1),
                 std::min(read.y1 + 1, built_.y1)};
    *x0 = dirty_.x0, *y0 = dirty_.y0, *x1 = dirty_.x1, *y1 = dirty_.y1;
}

void PlannerGrids::GrowBuiltBox(Box wanted) {
    wanted.x0 = std::max(0, wanted.x0);
    wanted.y0 = std::max(0, wanted.y0);
    wanted.x1 = std::min(cost.Width() - 1, wanted.x1);
    wanted.y1 = std::min(cost.Height() - 1, wanted.y1);
    Box& b = built_;
    auto build = [this](i32 x0, i32 y0, i32 x1, i32 y1) {
        if (x0 <= x1 && y0 <= y1)
            BuildCostGridIn(origin_, floodStrength_, floodPathfinding_, floodOwner_, x0, y0, x1, y1, false);
    };
    if (b.x0 > b.x1 || b.y0 > b.y1) {
        build(wanted.x0, wanted.y0, wanted.x1, wanted.y1);
        MarkEdges(b, wanted);
        b = wanted;
    } else {
        const Box n{std::min(b.x0, wanted.x0), std::min(b.y0, wanted.y0), std::max(b.x1, wanted.x1),
                    std::max(b.y1, wanted.y1)};
        build(n.x0, n.y0, n.x1, b.y0 - 1);  // above
        build(n.x0, b.y1 + 1, n.x1, n.y1);  // below
        build(n.x0, b.y0, b.x0 - 1, b.y1);  // left
        build(b.x1 + 1, b.y0, n.x1, b.y1);  // right
        MarkEdges(b, n);
        b = n;
    }
    // Flood cells are written only inside the built box.
    Box& d = dirty_;
    if (d.x0 > d.x1 || d.y0 > d.y1)
        d = b;
    else
        d = Box{std::min(d.x0, b.x0), std::min(d.y0, b.y0), std::max(d.x1, b.x1), std::max(d.y1, b.y1)};
}

// Dijkstra over a binary heap: cells leave the heap by least walk distance, and a cell is
// expanded once, when it leaves with its final one. The order of equal distances does not
// matter: the flood keeps distances only.
void PlannerGrids::FloodReference(Point origin, i32 limit) {
    using Open = std::pair<i32, Point>;  // walk distance, cell
    auto later = [](const Open& a, const Open& b) { return a.first > b.first; };
    std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
    flood.At(origin.x, origin.y) = FloodCell::WithWalk(FloodCell::kFresh, 0);
    open.push({0, origin});
    while (!open.empty()) {
        const i32 d = open.top().first;
        const Point p = open.top().second;
        open.pop();
        if (static_cast<u32>(d) != WalkAt(p.x, p.y)) continue;  // lowered since
        const u8 here = masks.At(p.x, p.y);
        for (u32 i = 0; i < 8; ++i) {
            if (!(here >> i & 1)) continue;
            const Point n = p + kPathDirections[i];
            if (!cost.InBounds(n.x, n.y)) continue;
            const i32 c = cost.At(n.x, n.y);
            if (c < 0 || !(masks.At(n.x, n.y) >> ((i + 4) & 7) & 1)) continue;
            const bool diagonal = (i & 1) == 0;
            const u8 flag = targets.At(n.x, n.y);
            u32& cell = flood.At(n.x, n.y);
            // Acting on a target from here costs 5, or 7 on a diagonal; walking onto it the same
            // again on top of the step.
            const i32 b = flag & kTargetCell ? (diagonal ? 7 : 5) : 0;
            if (b && d + b <= limit && static_cast<u32>(d + b) < FloodCell::Interaction(cell))
                cell = FloodCell::WithInteraction(cell, static_cast<u32>(d + b));
            const i32 e = d + c + (diagonal ? c >> 1 : 0) + b;
            if (e > limit || static_cast<u32>(e) >= FloodCell::Walk(cell)) continue;
            cell = FloodCell::WithWalk(cell, static_cast<u32>(e));
            // A construction is a place to end a route at, never to pass through.
            if (!(flag & kEntryOnly)) open.push({e, n});
        }
    }
}

// The same least costs by taking cells in order of distance: each cell is expanded once, with
// its final distance. The cost cells are built as the flood spreads: a cell is expanded only
// once its neighbours are built.
void PlannerGrids::StartFast(Point origin, i32 limit) {
    // Cells beyond the built box by this much are built at once when the flood needs them.
    GrowBuiltBox(Box{origin.x - kGrowth, origin.y - kGrowth, origin.x + kGrowth, origin.y + kGrowth});
    const i32 w = cost.Width();
    if (!queue_) queue_.reset(new BucketQueue);
    if (queue_->held)
        for (Bucket& b : queue_->buckets) b.count = 0;
    flood.Cells()[origin.y * w + origin.x] = FloodCell::WithWalk(FloodCell::kFresh, 0);
    Push(queue_->buckets[0], static_cast<u32>(origin.y * w + origin.x));
    fastFlood_ = true;
    floodLimit_ = limit;
    nextDistance_ = 0;
    waiting_ = 1;
}

bool PlannerGrids::CanGoOn(Point origin, u32 strength, i32 pf, i32 owner, i32 limit) const {
    limit = std::max(0, std::min(kMaxFloodLimit, limit));
    return fastFlood_ && !caches_->forms.reference && origin == origin_ && strength == floodStrength_ &&
           pf == floodPathfinding_ && owner == floodOwner_ && limit == floodLimit_;
}

void PlannerGrids::GoOnFlood(i32 stop, FloodWatch* watch) { RunFast(stop, watch); }

void PlannerGrids::RunFast(i32 stop, FloodWatch* watch) {
    using namespace floodloop;
    const i32 limit = floodLimit_;
    const i32 w = cost.Width(), h = cost.Height();
    FloodLoop f{Expansion{flood.Cells(), steps.Cells(), queue_->buckets, w, limit, {}, {}, {}, {}},
                h,
                std::min(stop, limit),
                watch,
                waiting_,
                nextDistance_,
                Rect{},
                nullptr,
                this};
    for (i32 i = 0; i < 8; ++i) {
        f.x.next[i] = kDy[kLaneDirection[i]] * w + kDx[kLaneDirection[i]];
        f.x.limits[i] = limit + 1;
        f.x.walkBits[i] = 0x3FFFu << 4;
    }
    // Grows the built box around a cell the loop is to expand.
    void (*const grow)(void*, i32, i32, FloodLoop*) = [](void* grids, i32 x, i32 y, FloodLoop* loop) {
        PlannerGrids& g = *static_cast<PlannerGrids*>(grids);
        g.GrowBuiltBox(Box{x - kGrowth, y - kGrowth, x + kGrowth, y + kGrowth});
        const Box& b = g.built_;
        SetInner(loop, b.x0, b.y0, b.x1, b.y1, g.cost.Width(), g.cost.Height());
    };
    f.grow = grow;
    SetInner(&f, built_.x0, built_.y0, built_.x1, built_.y1, w, h);
    if (HasAvx2() && !caches_->forms.narrowExpansion)
        RunBucketsWide(f);
    else
        RunBucketsNarrow(f);
    waiting_ = f.waiting;
    nextDistance_ = f.d;
    // Every bucket is emptied as it is expanded: none holds a cell once none waits.
    queue_->held = waiting_ != 0;
}

u32 PlannerGrids::BackTo(Point cell, u32 target, bool byAct) const {
    // What the cell stepped onto gives, read once for every direction.
    const StepsWord onto(steps.At(cell.x, cell.y));
    const i32 c = onto.Cost();
    if (c < 0) return FloodCell::kNoDirection;
    const u32 ontoMask = onto.Mask();
    const bool ontoTarget = onto.IsTarget();
    for (u32 i = 0; i < 8; ++i) {
        const Point from = cell - kPathDirections[i];
        if (!cost.InBounds(from.x, from.y)) continue;
        const u32 w = WalkAt(from.x, from.y);
        if (w == FloodCell::kUnreached) continue;
        const StepsWord step(steps.At(from.x, from.y));
        // A construction is a place to end a route at, never to pass through.
        if (from != origin_ && step.IsEntryOnly()) continue;
        if (!(step.Mask() >> i & 1) || !(ontoMask >> ((i + 4) & 7) & 1)) continue;
        const bool diagonal = (i & 1) == 0;
        const i32 b = ontoTarget ? (diagonal ? 7 : 5) : 0;
        const i32 v = byAct ? static_cast<i32>(w) + b : static_cast<i32>(w) + c + (diagonal ? c >> 1 : 0) + b;
        if (static_cast<u32>(v) == target) return (i + 4) & 7;
    }
    return FloodCell::kNoDirection;
}

u32 PlannerGrids::WalkBack(Point cell) const {
    const u32 target = WalkAt(cell.x, cell.y);
    if (cell == origin_ || target == FloodCell::kUnreached) return FloodCell::kNoDirection;
    return BackTo(cell, target, false);
}

u32 PlannerGrids::ActBack(Point cell) const {
    const u32 target = InteractionAt(cell.x, cell.y);
    if (target == FloodCell::kUnreached || !(TargetAt(cell.x, cell.y) & kTargetCell)) return FloodCell::kNoDirection;
    return BackTo(cell, target, true);
}

i64 PlannerGrids::LeastFloodDistance(Point from, Point to, i32 pathfinding) {
    return LeastDistance(from, to, caches_->LeastGroundCost(world_, pathfinding));
}
