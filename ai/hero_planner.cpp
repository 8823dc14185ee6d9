#include "ai/hero_planner.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <queue>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "ai/castle_planner.h"
#include "ai/danger_map.h"
#include "ai/ai_player.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/path.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {

constexpr uint8_t kCastleMask = 40;        // directions 3 and 5
constexpr uint8_t kConstructionMask = 56;  // directions 3, 4 and 5
constexpr int8_t kBlocked = -1;
constexpr int8_t kConstructionCost = 5;
// Distances live in 14 bits, 0x3FFF meaning unreached.
constexpr int32_t kMaxLimit = 0x3FFE;
// How far a castle's value looks.
constexpr int32_t kCastleReach = 300;

int32_t ReducedCost(int32_t c, int32_t pf) {
    if (pf != 0 && c > 8) return c - pf * (c - 8) / 100;
    return c;
}

uint32_t PowerOf(const Army& army) { return static_cast<uint32_t>(army.Power()); }

// A cell's steps word (PlannerGrids::steps).
constexpr uint32_t kStepTarget = static_cast<uint32_t>(kTargetCell) << 24;
constexpr uint32_t kStepEntryOnly = static_cast<uint32_t>(kEntryOnly) << 24;
// The directions a cell may be entered in from those it may be left in, and back.
constexpr uint32_t TurnMask(uint32_t mask) { return ((mask >> 4) | (mask << 4)) & 0xFFu; }
constexpr uint32_t PackSteps(int32_t c, uint8_t mask, uint8_t flag) {
    const uint32_t flags = static_cast<uint32_t>(flag) << 24;
    if (c < 0) return static_cast<uint32_t>(mask) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | flags;
    return TurnMask(mask) | static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(c + (c >> 1)) << 16 | flags;
}
// The cells a steps word was packed from.
constexpr int8_t StepsCost(uint32_t s) {
    return static_cast<int8_t>(static_cast<uint8_t>((s & 0xFFu) ? s >> 8 : s >> 16));
}
constexpr uint8_t StepsMask(uint32_t s) { return static_cast<uint8_t>((s & 0xFFu) ? TurnMask(s & 0xFFu) : s >> 8 & 0xFFu); }
constexpr uint8_t StepsTarget(uint32_t s) { return static_cast<uint8_t>(s >> 24 & 3u); }
// Set while a fast flood runs on a cell of the core that may be left in every direction.
constexpr uint32_t kStepCore = 1u << 26;
constexpr uint32_t kWideCell = kStepCore | 0xFFu;
// The steps word of every cost byte on open ground.
struct GroundSteps {
    uint32_t of[256];
    constexpr GroundSteps() : of() {
        for (int32_t c = -128; c < 128; ++c) of[static_cast<uint8_t>(c)] = PackSteps(c, 255, 0);
    }
};
constexpr GroundSteps kGroundSteps;

uint32_t GuardPower(const MapGuard* guard) {
    if (!IsCreatureType(guard->stack.creature)) return 0;
    const uint64_t p = static_cast<uint64_t>(static_cast<uint32_t>(std::max(0, guard->stack.count))) *
                       kCreatureInfo[guard->stack.creature].power;
    return p > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(p);
}

// The direction mask of a construction, 0 when the object is none.
uint8_t ConstructionMask(const Object* object) {
    if (!object) return 0;
    if (ObjectAs<Castle>(object)) return kCastleMask;
    if (ObjectAs<OwnCnst>(object) || ObjectAs<VisCnst>(object)) return kConstructionMask;
    return 0;
}

Point Neighbour(Point p, uint32_t direction) { return p + kPathDirections[direction & 7]; }

}  // namespace

// One step costs at most 127 + 63 + 7, so every cell waiting to be expanded lies within this many
// distances of the one being expanded: a ring of buckets by distance replaces a heap.
constexpr int32_t kBucketRing = 256;
// Waiting cells by their index, y * width + x, in a bare array that only grows: a push is a
// store and a count.
struct Bucket {
    Bucket() = default;
    ~Bucket() { delete[] cells; }
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    [[gnu::noinline]] void Enlarge() {
        const uint32_t larger = std::max<uint32_t>(256, room * 2);
        uint32_t* store = new uint32_t[larger];
        if (count) std::memcpy(store, cells, count * sizeof(uint32_t));
        delete[] cells;
        cells = store;
        room = larger;
    }
    uint32_t* cells = nullptr;
    uint32_t count = 0;
    uint32_t room = 0;
};
// The buckets of one flood, and whether it left cells waiting in them.
struct BucketQueue {
    Bucket buckets[kBucketRing];
    bool held = false;
};

namespace {

inline void Push(Bucket& b, uint32_t waiting) {
    if (b.count == b.room) b.Enlarge();
    b.cells[b.count++] = waiting;
}

constexpr int32_t kGrowth = 12;

}  // namespace

// ReducedCost of every cost byte for one pathfinding value: the cost grids are built in many
// small boxes, mostly for the same pathfinding.
const int8_t* PlannerCaches::ReducedCostTable(int32_t pf) {
    if (tablePf_ != pf) {
        for (int32_t c = -128; c < 128; ++c) table_[static_cast<uint8_t>(c)] = static_cast<int8_t>(ReducedCost(c, pf));
        tablePf_ = pf;
    }
    return table_;
}

const PlannerCaches::GroundCells& PlannerCaches::GroundFor(const Grid<int8_t>& terrain, uint64_t version, int32_t pf) {
    const int32_t w = terrain.Width(), h = terrain.Height();
    for (const GroundCells& g : ground_)
        if (g.version == version && g.pf == pf && g.w == w && g.h == h) return g;
    GroundCells& g = ground_[groundNext_++ % kGroundKept];
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    g.cost.resize(n);
    g.steps.resize(n);
    const int8_t* reduced = ReducedCostTable(pf);
    const int8_t* cells = terrain.Cells();
    // Plain loops the compiler makes wide: a copy or a look-up, then the steps words and the
    // least cost by arithmetic.
    int8_t* cost = g.cost.data();
    uint32_t* steps = g.steps.data();
    uint8_t least = 127;  // a blocked cost is above 127 as a byte
    if (pf == 0)
        std::memcpy(cost, cells, n);
    else
        for (size_t k = 0; k < n; ++k) cost[k] = reduced[static_cast<uint8_t>(cells[k])];
    for (size_t k = 0; k < n; ++k) {
        const int32_t c = cost[k];
        const uint32_t packed = 0xFFu | static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(c + (c >> 1)) << 16;
        const uint32_t blocked = 0xFF00u | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16;
        steps[k] = (c < 0 ? blocked : packed) | kStepCore;
        least = std::min(least, static_cast<uint8_t>(c));
    }
    // The cells at the map's edge are never of the core.
    for (int32_t x = 0; x < w && h > 0; ++x) {
        steps[static_cast<size_t>(x)] &= ~kStepCore;
        steps[static_cast<size_t>(h - 1) * static_cast<size_t>(w) + static_cast<size_t>(x)] &= ~kStepCore;
    }
    for (int32_t y = 0; y < h && w > 0; ++y) {
        steps[static_cast<size_t>(y) * static_cast<size_t>(w)] &= ~kStepCore;
        steps[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(w - 1)] &= ~kStepCore;
    }
    g.least = least;
    g.version = version;
    g.pf = pf;
    g.w = w;
    g.h = h;
    return g;
}

int32_t PlannerCaches::LeastGroundCost(int32_t pf) {
    const World& world = TheGameCore.GetWorld();
    return GroundFor(world.TerrainCosts(), world.TerrainVersion(), std::max(0, std::min(100, pf))).least;
}

namespace {

// No flood distance, walk or interaction, to a cell is less than the steps onto cells a route
// may pass to its nearest neighbour, and a last step of at least the least ground cost or 5 (a
// construction, or the extra of acting on a target). A cell a route passes costs at least the
// least ground cost, half as much again on a diagonal, or 10 and 14 for a hero on a
// construction (5 or 7 and the same again for meeting him).
int64_t LeastDistance(Point origin, Point cell, int32_t leastGround) {
    const int64_t dx = std::abs(cell.x - origin.x), dy = std::abs(cell.y - origin.y);
    if (dx == 0 && dy == 0) return 0;
    const int64_t straight = std::min(10, leastGround);
    const int64_t diagonal = std::min(14, leastGround + (leastGround >> 1));
    const int64_t far = std::max<int64_t>(0, std::max(dx, dy) - 1), near = std::max<int64_t>(0, std::min(dx, dy) - 1);
    return (far - near) * straight + near * diagonal + std::min<int32_t>(kConstructionCost, leastGround);
}

// The eight move directions (as kPathDirections), known to the compiler.
constexpr int32_t kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// The direction of each lane of the wide expansion, in the order the neighbours lie in memory.
constexpr int32_t kLaneDirection[8] = {0, 1, 2, 3, 7, 6, 5, 4};

}  // namespace

// The cost, mask and target cells are never read outside what a flood built, so they are
// handed on as they are; the bucket queue goes with them, its memory grown.
struct PlannerCaches::SpareGrids {
    Grid<uint32_t> flood;
    Grid<int8_t> cost;
    Grid<uint8_t> masks;
    Grid<uint8_t> targets;
    Grid<uint32_t> steps;
    std::unique_ptr<BucketQueue> queue;
};

namespace {
constexpr size_t kSpareGrids = 4;
}  // namespace

PlannerCaches::PlannerCaches() = default;
PlannerCaches::~PlannerCaches() = default;

std::unique_ptr<PlannerCaches::SpareGrids> PlannerCaches::TakeSpare(int32_t w, int32_t h) {
    while (!spares_.empty()) {
        std::unique_ptr<SpareGrids> spare = std::move(spares_.back());
        spares_.pop_back();
        if (spare->flood.Width() == w && spare->flood.Height() == h) return spare;
    }
    return nullptr;
}

bool PlannerCaches::WantsSpare() const { return spares_.size() < kSpareGrids; }

void PlannerCaches::KeepSpare(std::unique_ptr<SpareGrids> spare) { spares_.push_back(std::move(spare)); }

PlannerGrids::PlannerGrids(PlannerCaches* caches) : caches_(caches) {
    if (!caches_) {
        ownCaches_.reset(new PlannerCaches);
        caches_ = ownCaches_.get();
    }
    const Grid<int8_t>& terrain = std::as_const(TheGameCore.GetWorld()).TerrainCosts();
    const int32_t w = terrain.Width(), h = terrain.Height();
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

void PlannerGrids::BuildCostGrid(Point origin, uint32_t strength, int32_t pf, int32_t owner) {
    BuildCostGridIn(origin, strength, pf, owner, 0, 0, cost.Width() - 1, cost.Height() - 1, true);
}

int8_t PlannerGrids::CostAt(int32_t x, int32_t y) const { return StepsCost(steps.At(x, y)); }
uint8_t PlannerGrids::MaskAt(int32_t x, int32_t y) const { return StepsMask(steps.At(x, y)); }
uint8_t PlannerGrids::TargetAt(int32_t x, int32_t y) const { return StepsTarget(steps.At(x, y)); }

namespace {

// The cost, mask and target cells of a cell whose object stands on it, from the ground's cost
// c. The kinds of object are tried likeliest first: an object is of one kind only.
void ObjectCells(MapObject* object, bool atOrigin, uint32_t strength, int32_t owner, int32_t* cost, uint8_t* mask,
                 uint8_t* flag) {
    int32_t c = *cost;
    auto construction = [&]() {
        if (Castle* castle = ObjectAs<Castle>(object)) {
            *mask = kCastleMask;
            *flag = kEntryOnly;
            c = castle->Owner() != owner && PowerOf(castle->Garrison()) > strength ? kBlocked : kConstructionCost;
        } else if (OwnCnst* own = ObjectAs<OwnCnst>(object)) {
            *mask = kConstructionMask;
            *flag = kEntryOnly;
            c = own->Owner() != owner && PowerOf(own->Guards()) > strength ? kBlocked : kConstructionCost;
        } else if (VisCnst* site = ObjectAs<VisCnst>(object)) {
            *mask = kConstructionMask;
            *flag = kEntryOnly;
            c = PowerOf(site->Guards()) > strength ? kBlocked : kConstructionCost;
        } else {
            return false;
        }
        return true;
    };
    auto movable = [&]() {
        if (MapItem* item = AsMapItem(object)) {
            if (PowerOf(item->guards) > strength) {
                c = kBlocked;
            } else {
                *flag = kTargetCell;
            }
        } else if (MapGuard* guard = ObjectAs<MapGuard>(object)) {
            if (GuardPower(guard) > strength) {
                c = kBlocked;
            } else {
                *flag = kTargetCell;
            }
        } else if (Hero* hero = ObjectAs<Hero>(object)) {
            const uint8_t under = ConstructionMask(hero->objectUnder);
            if (atOrigin) {
                c = kBlocked;
                if (under) *mask = under;
            } else if ((hero->Owner() && hero->Owner()->ColourId() == owner) || PowerOf(hero->GetArmy()) > strength) {
                c = kBlocked;
            } else {
                *flag = kTargetCell;
                if (under) {
                    *mask = under;
                    c = kConstructionCost;
                }
            }
        } else {
            return false;
        }
        return true;
    };
    if (object->movable) {
        if (!movable()) construction();
    } else {
        if (!construction()) movable();
    }
    *cost = c;
}

}  // namespace

uint32_t PlannerGrids::ObjectStepsAt(MapObject* object, Point origin, uint32_t strength, int32_t pf, int32_t owner) {
    const World& world = TheGameCore.GetWorld();
    const Grid<int8_t>& terrain = world.TerrainCosts();
    const int32_t x = object->x, y = object->y;
    if (!terrain.InBounds(x, y)) return 0;
    pf = std::max(0, std::min(100, pf));
    int32_t c = ReducedCost(terrain.At(x, y), pf);
    uint8_t mask = 255, flag = 0;
    ObjectCells(object, Point(x, y) == origin, strength, owner, &c, &mask, &flag);
    return PackSteps(static_cast<int8_t>(std::max(-128, std::min(127, c))), mask, flag);
}

void PlannerGrids::BuildCostGridIn(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t x0, int32_t y0,
                                   int32_t x1, int32_t y1, bool allCells) {
    World& world = TheGameCore.GetWorld();
    const Grid<int8_t>& terrain = std::as_const(world).TerrainCosts();
    const Grid<MapObject*>& objects = std::as_const(world).ObjectGrid();
    pf = std::max(0, std::min(100, pf));
    const size_t n = static_cast<size_t>(x1 - x0 + 1);
    if (allCells) {
        for (int32_t y = y0; y <= y1; ++y) {
            std::memset(&masks.At(x0, y), 255, n);
            std::memset(&targets.At(x0, y), 0, n);
        }
    }
    const bool objectsCover = objects.Width() == cost.Width() && objects.Height() == cost.Height();
    const bool sameSize = terrain.Width() == cost.Width() && terrain.Height() == cost.Height();
    const bool reference = caches_->forms.reference;
    const PlannerCaches::GroundCells* ground =
        reference || !sameSize ? nullptr : &caches_->GroundFor(terrain, world.TerrainVersion(), pf);
    // Most cells hold no object: the fast form takes those that do from the world's bits.
    const bool rowObjects = !reference && objectsCover;
    std::vector<int32_t>& found = caches_->rowObjects;
    if (found.size() < n) found.resize(n);
    if (ground && !allCells && rowObjects) {
        // The common case of a fast flood: only steps words, in one pass.
        const size_t area = n * static_cast<size_t>(y1 - y0 + 1);
        if (found.size() < area) found.resize(area);
        const int32_t w = steps.Width();
        // The ground's words of the box copied, and the cells holding an object listed by index
        // from the world's bits of each row.
        uint32_t count = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
            std::memcpy(steps.Cells() + row + x0, ground->steps.data() + row + x0, n * sizeof(uint32_t));
            std::as_const(world).ForEachObjectCell(
                y, x0, x1, [&](int32_t x) { found[count++] = static_cast<int32_t>(row) + x; });
        }
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t x = found[k] % w, y = found[k] / w;
            MapObject* object = objects.At(x, y);
            if (!object || object->x != x || object->y != y) continue;
            uint32_t& word = steps.At(x, y);
            int32_t c = StepsCost(word);
            uint8_t mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            word = PackSteps(static_cast<int8_t>(std::max(-128, std::min(127, c))), mask, flag) | (word & kStepCore);
        }
        return;
    }
    for (int32_t y = y0; y <= y1; ++y) {
        // The ground first, copied or in a loop without branches; then the few cells that hold
        // an object. A reduced cost stays within the terrain cost's range.
        const int8_t* terrainRow = &terrain.At(0, y);
        int8_t* costRow = &cost.At(0, y);
        uint32_t* stepRow = &steps.At(0, y);
        if (ground) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(ground->w) + static_cast<size_t>(x0);
            if (allCells) std::memcpy(costRow + x0, &ground->cost[at], n);
            std::memcpy(stepRow + x0, &ground->steps[at], n * sizeof(uint32_t));
        } else {
            for (int32_t x = x0; x <= x1; ++x) costRow[x] = static_cast<int8_t>(ReducedCost(terrainRow[x], pf));
            for (int32_t x = x0; x <= x1; ++x) stepRow[x] = kGroundSteps.of[static_cast<uint8_t>(costRow[x])];
        }
        uint32_t count = 0;
        if (rowObjects) {
            std::as_const(world).ForEachObjectCell(y, x0, x1, [&](int32_t x) { found[count++] = x; });
        } else {
            for (int32_t x = x0; x <= x1; ++x) found[count++] = x;
        }
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t x = found[k];
            MapObject* object = objectsCover ? objects.At(x, y) : objects.InBounds(x, y) ? objects.At(x, y) : nullptr;
            if (!object || object->x != x || object->y != y) continue;
            // The ground's cost: the steps word of a blocked ground cell keeps it too.
            int32_t c = ground && !allCells ? StepsCost(stepRow[x]) : costRow[x];
            uint8_t mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            const int8_t stored = static_cast<int8_t>(std::max(-128, std::min(127, c)));
            if (allCells) {
                costRow[x] = stored;
                masks.At(x, y) = mask;
                targets.At(x, y) = flag;
            }
            stepRow[x] = PackSteps(stored, mask, flag) | (stepRow[x] & kStepCore);
        }
    }
}

void PlannerGrids::ReachBox(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) const {
    *x0 = dirty_.x0;
    *y0 = dirty_.y0;
    *x1 = dirty_.x1;
    *y1 = dirty_.y1;
}

void PlannerGrids::MarkEdges(Box before, Box now) {
    const int32_t w = steps.Width(), h = steps.Height();
    uint32_t* const cells = steps.Cells();
    // Rows and columns of cells, clipped to the map less its edge.
    auto row = [&](int32_t y, int32_t x0, int32_t x1, bool mark) {
        if (y < 1 || y > h - 2) return;
        uint32_t* __restrict const at = cells + static_cast<size_t>(y) * static_cast<size_t>(w);
        const uint32_t set = mark ? kStepCore : 0u;
        for (int32_t x = std::max(x0, 1); x <= std::min(x1, w - 2); ++x) at[x] = (at[x] & ~kStepCore) | set;
    };
    auto column = [&](int32_t x, int32_t y0, int32_t y1, bool mark) {
        if (x < 1 || x > w - 2) return;
        const uint32_t set = mark ? kStepCore : 0u;
        for (int32_t y = std::max(y0, 1); y <= std::min(y1, h - 2); ++y) {
            uint32_t& word = cells[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            word = (word & ~kStepCore) | set;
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
    for (const int32_t y : {n.y0, n.y1}) {
        if (y != b.y0 && y != b.y1) {
            row(y, n.x0, n.x1, false);
        } else {
            row(y, n.x0, b.x0 - 1, false);
            row(y, b.x1 + 1, n.x1, false);
        }
    }
    for (const int32_t x : {n.x0, n.x1}) {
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
    for (int32_t y = dirty_.y0; y <= dirty_.y1; ++y) std::fill_n(&flood.At(dirty_.x0, y), n, FloodCell::kFresh);
    dirty_ = Box{0, 0, -1, -1};
}

void PlannerGrids::Flood(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t limit, FloodWatch* watch) {
    FloodUntil(origin, strength, pf, owner, limit, limit, watch);
}

void PlannerGrids::FloodUntil(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t limit, int32_t stop,
                              FloodWatch* watch) {
    ResetFlood();
    fastFlood_ = false;
    origin_ = origin;
    limit = std::max(0, std::min(kMaxLimit, limit));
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

void PlannerGrids::FloodOrReplay(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t limit,
                                 FloodRecord* r) {
    const int32_t w = cost.Width(), h = cost.Height();
    const bool same = !caches_->forms.reference && r->origin == origin && r->strength == strength &&
                      r->pathfinding == pf && r->owner == owner && r->limit == limit && r->width == w &&
                      r->height == h && r->bx0 <= r->bx1 && flood.InBounds(origin.x, origin.y);
    if (same) {
        ResetFlood();
        BuildCostGridIn(origin, strength, pf, owner, r->bx0, r->by0, r->bx1, r->by1, false);
        const size_t n = static_cast<size_t>(r->bx1 - r->bx0 + 1);
        bool unchanged = true;
        for (int32_t y = r->by0; y <= r->by1 && unchanged; ++y) {
            const size_t at = static_cast<size_t>(y - r->by0) * n;
            unchanged = std::memcmp(&steps.At(r->bx0, y), &r->steps[at], n * sizeof(uint32_t)) == 0;
        }
        if (unchanged) {
            const size_t m = static_cast<size_t>(r->dx1 - r->dx0 + 1);
            for (int32_t y = r->dy0; y <= r->dy1; ++y)
                std::copy_n(&r->cells[static_cast<size_t>(y - r->dy0) * m], m, &flood.At(r->dx0, y));
            fastFlood_ = false;
            origin_ = origin;
            built_ = Box{r->bx0, r->by0, r->bx1, r->by1};
            dirty_ = Box{r->dx0, r->dy0, r->dx1, r->dy1};
            return;
        }
    }
    Flood(origin, strength, pf, owner, limit);
    // Emptied, keeping their memory for the next record.
    r->bx1 = r->bx0 - 1;
    r->steps.clear();
    r->cells.clear();
    if (caches_->forms.reference || built_.x0 > built_.x1 || dirty_.x0 > dirty_.x1) return;
    // What the flood read: the cells it expanded (the origin and every reached cell a route
    // may go on from, as it ran to its limit) and their neighbours. It wrote only there too.
    Box read{origin.x, origin.y, origin.x, origin.y};
    for (int32_t y = dirty_.y0; y <= dirty_.y1; ++y)
        for (int32_t x = dirty_.x0; x <= dirty_.x1; ++x)
            if (FloodCell::Walk(flood.At(x, y)) != FloodCell::kUnreached && !(TargetAt(x, y) & kEntryOnly)) {
                read.x0 = std::min(read.x0, x);
                read.y0 = std::min(read.y0, y);
                read.x1 = std::max(read.x1, x);
                read.y1 = std::max(read.y1, y);
            }
    read = Box{std::max(read.x0 - 1, built_.x0), std::max(read.y0 - 1, built_.y0), std::min(read.x1 + 1, built_.x1),
               std::min(read.y1 + 1, built_.y1)};
    r->origin = origin;
    r->strength = strength;
    r->pathfinding = pf;
    r->owner = owner;
    r->limit = limit;
    r->width = w;
    r->height = h;
    r->bx0 = read.x0, r->by0 = read.y0, r->bx1 = read.x1, r->by1 = read.y1;
    r->dx0 = read.x0, r->dy0 = read.y0, r->dx1 = read.x1, r->dy1 = read.y1;
    dirty_ = read;
    for (int32_t y = r->by0; y <= r->by1; ++y)
        r->steps.insert(r->steps.end(), &steps.At(r->bx0, y), &steps.At(r->bx1, y) + 1);
    // The record holds the words as they are built, before the flood took the marks of its
    // built box's edge away.
    const size_t n = static_cast<size_t>(r->bx1 - r->bx0 + 1);
    for (int32_t y = r->by0; y <= r->by1; ++y) {
        uint32_t* __restrict const row = &r->steps[static_cast<size_t>(y - r->by0) * n];
        const uint32_t set = y == 0 || y == h - 1 ? 0u : kStepCore;
        for (size_t k = 0; k < n; ++k) row[k] = (row[k] & ~kStepCore) | set;
        if (r->bx0 == 0) row[0] &= ~kStepCore;
        if (r->bx1 == w - 1) row[n - 1] &= ~kStepCore;
    }
    for (int32_t y = r->dy0; y <= r->dy1; ++y)
        r->cells.insert(r->cells.end(), &flood.At(r->dx0, y), &flood.At(r->dx1, y) + 1);
}

void PlannerGrids::GrowBuiltBox(Box wanted) {
    wanted.x0 = std::max(0, wanted.x0);
    wanted.y0 = std::max(0, wanted.y0);
    wanted.x1 = std::min(cost.Width() - 1, wanted.x1);
    wanted.y1 = std::min(cost.Height() - 1, wanted.y1);
    Box& b = built_;
    auto build = [this](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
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
        build(n.x0, n.y0, n.x1, b.y0 - 1);            // above
        build(n.x0, b.y1 + 1, n.x1, n.y1);            // below
        build(n.x0, b.y0, b.x0 - 1, b.y1);            // left
        build(b.x1 + 1, b.y0, n.x1, b.y1);            // right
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
void PlannerGrids::FloodReference(Point origin, int32_t limit) {
    using Open = std::pair<int32_t, Point>;  // walk distance, cell
    auto later = [](const Open& a, const Open& b) { return a.first > b.first; };
    std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
    flood.At(origin.x, origin.y) = FloodCell::WithWalk(FloodCell::kFresh, 0);
    open.push({0, origin});
    while (!open.empty()) {
        const int32_t d = open.top().first;
        const Point p = open.top().second;
        open.pop();
        if (static_cast<uint32_t>(d) != WalkAt(p.x, p.y)) continue;  // lowered since
        const uint8_t here = masks.At(p.x, p.y);
        for (uint32_t i = 0; i < 8; ++i) {
            if (!(here >> i & 1)) continue;
            const Point n = p + kPathDirections[i];
            if (!cost.InBounds(n.x, n.y)) continue;
            const int32_t c = cost.At(n.x, n.y);
            if (c < 0 || !(masks.At(n.x, n.y) >> ((i + 4) & 7) & 1)) continue;
            const bool diagonal = (i & 1) == 0;
            const uint8_t flag = targets.At(n.x, n.y);
            uint32_t& cell = flood.At(n.x, n.y);
            // Acting on a target from here costs 5, or 7 on a diagonal; walking onto it the same
            // again on top of the step.
            const int32_t b = flag & kTargetCell ? (diagonal ? 7 : 5) : 0;
            if (b && d + b <= limit && static_cast<uint32_t>(d + b) < FloodCell::Interaction(cell))
                cell = FloodCell::WithInteraction(cell, static_cast<uint32_t>(d + b));
            const int32_t e = d + c + (diagonal ? c >> 1 : 0) + b;
            if (e > limit || static_cast<uint32_t>(e) >= FloodCell::Walk(cell)) continue;
            cell = FloodCell::WithWalk(cell, static_cast<uint32_t>(e));
            // A construction is a place to end a route at, never to pass through.
            if (!(flag & kEntryOnly)) open.push({e, n});
        }
    }
}


// The same least costs by taking cells in order of distance: each cell is expanded once, with
// its final distance. The cost cells are built as the flood spreads: a cell is expanded only
// once its neighbours are built.
void PlannerGrids::StartFast(Point origin, int32_t limit) {
    // Cells beyond the built box by this much are built at once when the flood needs them.
    GrowBuiltBox(Box{origin.x - kGrowth, origin.y - kGrowth, origin.x + kGrowth, origin.y + kGrowth});
    const int32_t w = cost.Width();
    if (!queue_) queue_.reset(new BucketQueue);
    if (queue_->held)
        for (Bucket& b : queue_->buckets) b.count = 0;
    flood.Cells()[origin.y * w + origin.x] = FloodCell::WithWalk(FloodCell::kFresh, 0);
    Push(queue_->buckets[0], static_cast<uint32_t>(origin.y * w + origin.x));
    fastFlood_ = true;
    floodLimit_ = limit;
    nextDistance_ = 0;
    waiting_ = 1;
}

bool PlannerGrids::CanGoOn(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t limit) const {
    limit = std::max(0, std::min(kMaxLimit, limit));
    return fastFlood_ && !caches_->forms.reference && origin == origin_ &&
           strength == floodStrength_ && pf == floodPathfinding_ && owner == floodOwner_ && limit == floodLimit_;
}

void PlannerGrids::GoOnFlood(int32_t stop, FloodWatch* watch) { RunFast(stop, watch); }

namespace {

// What a fast flood's expansion reads and writes, kept together so that it stays in registers.
struct Expansion {
    uint32_t* cells;
    const uint32_t* steps;
    Bucket* buckets;
    int32_t w;
    int32_t limit;
    // The offset of the neighbour in each lane of the wide form (kLaneDirection).
    int32_t next[8];
    // For the wide form, lane by lane: limit + 1, and the masks of a walk distance's bits. Kept
    // here, they are read as they are rather than made again at every cell.
    alignas(32) int32_t limits[8];
    alignas(32) uint32_t walkBits[8];
    // The distance being expanded, in every lane.
    alignas(32) int32_t distance[8];
};

// A step onto a cell to fight or pick up: its interaction distance too. Rare, so kept out of the
// loop.
[[gnu::noinline]] uint32_t RelaxTarget(const Expansion& x, int32_t n, uint32_t step, int32_t a, int32_t b, int32_t d) {
    uint32_t* cells = x.cells;
    const uint32_t old = cells[n];
    uint32_t cell = old;
    const int32_t act = d + b;
    if (act <= x.limit && static_cast<uint32_t>(act) < FloodCell::Interaction(cell))
        cell = FloodCell::WithInteraction(cell, static_cast<uint32_t>(act));
    const int32_t e = d + a + b;
    uint32_t pushed = 0;
    if (e <= x.limit && static_cast<uint32_t>(e) < FloodCell::Walk(cell)) {
        cell = FloodCell::WithWalk(cell, static_cast<uint32_t>(e));
        if (!(step & kStepEntryOnly)) {
            Push(x.buckets[e & (kBucketRing - 1)], static_cast<uint32_t>(n));
            pushed = 1;
        }
    }
    if (cell != old) cells[n] = cell;
    return pushed;
}

// Relaxes the neighbours of a cell at distance d in the open directions (all eight, known at
// compile time, for a cell inside the map that may be left every way); the cells pushed.
template <bool kAllOpen>
inline uint32_t Expand(const Expansion& x, int32_t at, int32_t d, uint32_t open) {
    const int32_t w = x.w, limit = x.limit;
    uint32_t* const cells = x.cells;
    const uint32_t* const steps = x.steps;
    Bucket* const buckets = x.buckets;
    uint32_t pushed = 0;
    auto relax = [&](auto direction) {
        constexpr int32_t i = decltype(direction)::value;
        constexpr int32_t ddx = kDx[i], ddy = kDy[i];
        constexpr bool diagonal = (i & 1) == 0;
        if (!kAllOpen && !(open >> i & 1)) return;
        const int32_t n = at + ddy * w + ddx;
        const uint32_t step = steps[n];
        if (!(step >> i & 1)) return;
        const int32_t a = static_cast<int32_t>((step >> (diagonal ? 16 : 8)) & 0xFF);
        if (step & kStepTarget) {
            pushed += RelaxTarget(x, n, step, a, diagonal ? 7 : 5, d);
            return;
        }
        const int32_t e = d + a;
        const uint32_t old = cells[n];
        if (e > limit || static_cast<uint32_t>(e) >= FloodCell::Walk(old)) return;
        cells[n] = FloodCell::WithWalk(old, static_cast<uint32_t>(e));
        // A construction is a place to end a route at, never to pass through.
        if (step & kStepEntryOnly) return;
        Push(buckets[e & (kBucketRing - 1)], static_cast<uint32_t>(n));
        ++pushed;
    };
    relax(std::integral_constant<int32_t, 0>());
    relax(std::integral_constant<int32_t, 1>());
    relax(std::integral_constant<int32_t, 2>());
    relax(std::integral_constant<int32_t, 3>());
    relax(std::integral_constant<int32_t, 4>());
    relax(std::integral_constant<int32_t, 5>());
    relax(std::integral_constant<int32_t, 6>());
    relax(std::integral_constant<int32_t, 7>());
    return pushed;
}

}  // namespace

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// Expand<true> for a cell of the core with all eight neighbours at once, where the processor
// has AVX2: the same tests lane by lane, the improved neighbours then written and pushed. A
// neighbour to fight or pick up is left to RelaxTarget, as in the one-at-a-time form. The
// order in which neighbours are pushed does not change the distances.
// The eight neighbours of a cell of the core as they lie in memory: the row above left to
// right, the right and the left, the row below left to right (kLaneDirection). Each row is
// read as four cells, all within the map.
__attribute__((target("avx2"), always_inline)) inline __m256i Neighbours(const uint32_t* grid, int32_t at, int32_t w) {
    const __m256i rows =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - w - 1))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at + w - 2)), 1);
    const __m128i mid = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + at - 1));
    const __m256i sides = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(mid), _mm256_setr_epi32(0, 0, 0, 2, 0, 0, 0, 0));
    return _mm256_blend_epi32(rows, sides, 0x18);
}

// The lanes' sign bits, as movemask reads them: the steps word shifted left by 31 less the
// direction brings the bit for entering in that direction there.
__attribute__((target("avx2"), always_inline)) inline uint32_t Signs(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(v)));
}

__attribute__((target("avx2"))) inline uint32_t ExpandWide(const Expansion& x, int32_t at, int32_t d) {
    const int32_t w = x.w;
    const __m256i step = Neighbours(x.steps, at, w);
    const uint32_t entered = Signs(_mm256_sllv_epi32(step, _mm256_setr_epi32(31, 30, 29, 28, 24, 25, 26, 27)));
    if (!entered) return 0;
    // The diagonal cost byte (2) in the lanes of directions 0, 2, 6 and 4, the orthogonal one
    // (1) in the others, by byte of each half.
    const __m256i cost = _mm256_shuffle_epi8(
        step, _mm256_setr_epi8(2, -1, -1, -1, 5, -1, -1, -1, 10, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 6, -1, -1, -1,
                               9, -1, -1, -1, 14, -1, -1, -1));
    const __m256i e = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(x.distance)), cost);
    const __m256i cell = Neighbours(x.cells, at, w);
    const __m256i walkBits = _mm256_load_si256(reinterpret_cast<const __m256i*>(x.walkBits));
    // A walk distance beyond the limit is as good as none: the least of it and limit + 1 is
    // above e only when both are.
    const __m256i walk = _mm256_min_epi32(_mm256_srli_epi32(_mm256_and_si256(cell, walkBits), 4),
                                          _mm256_load_si256(reinterpret_cast<const __m256i*>(x.limits)));
    const uint32_t better = Signs(_mm256_cmpgt_epi32(walk, e)) & entered;
    static_assert(kStepTarget == 1u << 24 && kStepEntryOnly == 1u << 25, "the flags' sign shifts");
    const uint32_t targets = Signs(_mm256_slli_epi32(step, 7)) & entered;
    const uint32_t lanes = better & ~targets;
    uint32_t pushed = 0;
    if (lanes) {
        // A construction is a place to end a route at, never to pass through.
        const uint32_t passed = lanes & ~Signs(_mm256_slli_epi32(step, 6));
        alignas(32) int32_t distances[8];
        alignas(32) uint32_t improved[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(distances), e);
        _mm256_store_si256(reinterpret_cast<__m256i*>(improved),
                           _mm256_or_si256(_mm256_andnot_si256(walkBits, cell), _mm256_slli_epi32(e, 4)));
        for (uint32_t m = lanes; m; m &= m - 1) {
            const int32_t i = __builtin_ctz(m);
            const int32_t n = at + x.next[i];
            x.cells[n] = improved[i];
            if (passed >> i & 1) Push(x.buckets[distances[i] & (kBucketRing - 1)], static_cast<uint32_t>(n));
        }
        pushed = static_cast<uint32_t>(__builtin_popcount(passed));
    }
    // Last, so that no wide value has to outlive the calls.
    if (targets) {
        alignas(32) uint32_t steps[8];
        alignas(32) int32_t costs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(steps), step);
        _mm256_store_si256(reinterpret_cast<__m256i*>(costs), cost);
        for (uint32_t m = targets; m; m &= m - 1) {
            const int32_t i = __builtin_ctz(m);
            pushed += RelaxTarget(x, at + x.next[i], steps[i], costs[i], (kLaneDirection[i] & 1) ? 5 : 7, d);
        }
    }
    return pushed;
}
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
uint32_t ExpandWide(const Expansion& x, int32_t at, int32_t d) { return Expand<true>(x, at, d, 255); }
bool HasAvx2() { return false; }
#endif

}  // namespace

namespace {

// A rectangle of cells, inclusive.
struct Rect {
    int32_t x0, y0, x1, y1;
    bool Holds(int32_t x, int32_t y) const { return x >= x0 && y >= y0 && x <= x1 && y <= y1; }
};

// What the loop of a fast flood reads and updates.
struct FloodLoop {
    Expansion x;
    int32_t h;
    int32_t stop;
    FloodWatch* watch;
    size_t waiting;
    int32_t d;
    // The cells whose neighbours are all built (or off the map). Those of them whose neighbours
    // are all on the map are marked in their steps words (kStepCore).
    Rect inner;
    // Builds the cells around the cell and sets inner again.
    void (*grow)(void* grids, int32_t x, int32_t y, FloodLoop* loop);
    void* grids;
};

// The loop's inner cells for the built box (x0, y0)-(x1, y1) on a map of w x h.
void SetInner(FloodLoop* loop, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h) {
    Rect& inner = loop->inner;
    inner.x0 = x0 == 0 ? 0 : x0 + 1;
    inner.y0 = y0 == 0 ? 0 : y0 + 1;
    inner.x1 = x1 == w - 1 ? w - 1 : x1 - 1;
    inner.y1 = y1 == h - 1 ? h - 1 : y1 - 1;
}

// The cells not marked as of the core: out of the loop, which keeps its registers for the
// common case. The cells around one not yet inner are built first.
[[gnu::noinline]] uint32_t ExpandEdge(FloodLoop& f, int32_t at, int32_t d) {
    const int32_t w = f.x.w, h = f.h;
    const int32_t py = at / w, px = at - py * w;
    if (!f.inner.Holds(px, py)) f.grow(f.grids, px, py, &f);
    uint32_t open = StepsMask(f.x.steps[at]);
    // Directions 0, 6 and 7 go left, 2, 3 and 4 right, 0, 1 and 2 up, 4, 5 and 6 down.
    if (px == 0) open &= ~0xC1u;
    if (px == w - 1) open &= ~0x1Cu;
    if (py == 0) open &= ~0x07u;
    if (py == h - 1) open &= ~0x70u;
    return Expand<false>(f.x, at, d, open);
}

template <bool kWide>
inline void RunBuckets(FloodLoop& f) {
    const Expansion& x = f.x;
    const uint32_t* const steps = x.steps;
    const uint32_t* const cells = x.cells;
    size_t waiting = f.waiting;
    int32_t d = f.d;
    for (; waiting != 0 && d <= f.stop; ++d) {
        Bucket& bucket = x.buckets[d & (kBucketRing - 1)];
        for (int32_t& lane : f.x.distance) lane = d;
        // A step of no cost appends to the bucket being expanded: it is read again after each
        // expansion.
        const uint32_t* items = bucket.cells;
        uint32_t count = bucket.count;
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t at = static_cast<int32_t>(items[k]);
            if (static_cast<uint32_t>(d) != FloodCell::Walk(cells[at])) continue;
            // Cells of the core lie off the edge; most cells may be left in every direction.
            if ((steps[at] & kWideCell) == kWideCell) {
                if constexpr (kWide)
                    waiting += ExpandWide(x, at, d);
                else
                    waiting += Expand<true>(x, at, d, 255);
            } else {
                waiting += ExpandEdge(f, at, d);
            }
            items = bucket.cells;
            count = bucket.count;
        }
        waiting -= count;
        bucket.count = 0;
        if (f.watch && d >= f.watch->nextCheck && f.watch->Settled(d)) {
            ++d;
            break;
        }
    }
    f.waiting = waiting;
    f.d = d;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The whole loop compiled for AVX2, the eight-at-once expansion within it.
__attribute__((target("avx2"), flatten)) void RunBucketsWide(FloodLoop& f) { RunBuckets<true>(f); }
#else
void RunBucketsWide(FloodLoop& f) { RunBuckets<false>(f); }
#endif
void RunBucketsNarrow(FloodLoop& f) { RunBuckets<false>(f); }

}  // namespace

void PlannerGrids::RunFast(int32_t stop, FloodWatch* watch) {
    const int32_t limit = floodLimit_;
    const int32_t w = cost.Width(), h = cost.Height();
    FloodLoop f{Expansion{flood.Cells(), steps.Cells(), queue_->buckets, w, limit, {}, {}, {}, {}}, h, std::min(stop, limit), watch,
                waiting_, nextDistance_, Rect{}, nullptr, this};
    for (int32_t i = 0; i < 8; ++i) {
        f.x.next[i] = kDy[kLaneDirection[i]] * w + kDx[kLaneDirection[i]];
        f.x.limits[i] = limit + 1;
        f.x.walkBits[i] = 0x3FFFu << 4;
    }
    // Grows the built box around a cell the loop is to expand.
    void (*const grow)(void*, int32_t, int32_t, FloodLoop*) = [](void* grids, int32_t x, int32_t y, FloodLoop* loop) {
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

uint32_t PlannerGrids::BackTo(Point cell, uint32_t target, bool byAct) const {
    // What the cell stepped onto gives, read once for every direction.
    const uint32_t onto = steps.At(cell.x, cell.y);
    const int32_t c = StepsCost(onto);
    if (c < 0) return FloodCell::kNoDirection;
    const uint32_t ontoMask = StepsMask(onto);
    const bool ontoTarget = (StepsTarget(onto) & kTargetCell) != 0;
    for (uint32_t i = 0; i < 8; ++i) {
        const Point from = cell - kPathDirections[i];
        if (!cost.InBounds(from.x, from.y)) continue;
        const uint32_t w = WalkAt(from.x, from.y);
        if (w == FloodCell::kUnreached) continue;
        const uint32_t step = steps.At(from.x, from.y);
        // A construction is a place to end a route at, never to pass through.
        if (from != origin_ && (StepsTarget(step) & kEntryOnly)) continue;
        if (!(StepsMask(step) >> i & 1) || !(ontoMask >> ((i + 4) & 7) & 1)) continue;
        const bool diagonal = (i & 1) == 0;
        const int32_t b = ontoTarget ? (diagonal ? 7 : 5) : 0;
        const int32_t v = byAct ? static_cast<int32_t>(w) + b : static_cast<int32_t>(w) + c + (diagonal ? c >> 1 : 0) + b;
        if (static_cast<uint32_t>(v) == target) return (i + 4) & 7;
    }
    return FloodCell::kNoDirection;
}

uint32_t PlannerGrids::WalkBack(Point cell) const {
    const uint32_t target = WalkAt(cell.x, cell.y);
    if (cell == origin_ || target == FloodCell::kUnreached) return FloodCell::kNoDirection;
    return BackTo(cell, target, false);
}

uint32_t PlannerGrids::ActBack(Point cell) const {
    const uint32_t target = InteractionAt(cell.x, cell.y);
    if (target == FloodCell::kUnreached || !(TargetAt(cell.x, cell.y) & kTargetCell)) return FloodCell::kNoDirection;
    return BackTo(cell, target, true);
}

namespace {
PlannerCaches* CachesOf(AIPlayer* player) { return player ? &player->Planning() : nullptr; }
}  // namespace

HeroPlanner::HeroPlanner(Hero* hero, DangerMap* dangerMap)
    : PlannerGrids(CachesOf(ObjectAs<AIPlayer>(hero->Owner()))), dangerMap_(dangerMap), evaluated_(hero), planned_(hero), player_(ObjectAs<AIPlayer>(hero->Owner())),
      origin_(hero->Cell()), strength_(PowerOf(hero->GetArmy())), tracing_(AITracing()) {}

HeroPlanner::HeroPlanner(Hero* hero, DangerMap* dangerMap, AIPlayer* player, Point cell, uint32_t strength)
    : PlannerGrids(CachesOf(player)), dangerMap_(dangerMap), evaluated_(hero), planned_(nullptr), player_(player), origin_(cell),
      strength_(strength), tracing_(AITracing()) {}

HeroPlanner::~HeroPlanner() = default;

void HeroPlanner::TraceText(const String& text) { AITrace(text); }

Point HeroPlanner::BuildPathTo(Point target, Path& path) {
    Path steps(path.start);
    if (!flood.InBounds(target.x, target.y)) return target;
    Point current = target;
    const int32_t maxSteps = flood.Width() * flood.Height();
    if (TargetAt(target.x, target.y) & kTargetCell) {
        const uint32_t back = ActBack(target);
        if (back == FloodCell::kNoDirection) return target;
        const Point from = Neighbour(target, back);
        const int32_t c = static_cast<int32_t>(InteractionAt(target.x, target.y)) -
                          static_cast<int32_t>(WalkAt(from.x, from.y));
        steps.PushFront(target.x, target.y, c, PathStepKind::Move);
        current = from;
    }
    for (int32_t n = 0; current != path.start && n < maxSteps; ++n) {
        const uint32_t back = WalkBack(current);
        if (back == FloodCell::kNoDirection) break;
        const Point from = Neighbour(current, back);
        if (!flood.InBounds(from.x, from.y)) break;
        const int32_t c = static_cast<int32_t>(WalkAt(current.x, current.y)) - static_cast<int32_t>(WalkAt(from.x, from.y));
        steps.PushFront(current.x, current.y, c, PathStepKind::Move);
        current = from;
    }
    // Walking order; the route ends at the first thing to fight or pick up.
    Path kept(path.start);
    Point result = target;
    const int count = steps.StepCount();
    int cut = count;
    for (int i = 0; i < count; ++i) {
        const PathStep& s = steps.StepAt(i);
        if (TargetAt(s.x, s.y) & kTargetCell) {
            cut = i + 1;
            result = Point(s.x, s.y);
            break;
        }
    }
    for (int i = cut; i-- > 0;) {
        const PathStep& s = steps.StepAt(i);
        kept.PushFront(s.x, s.y, s.cost, s.kind);
    }
    path.AppendSteps(kept);
    return result;
}

int64_t PlannerGrids::LeastFloodDistance(Point from, Point to, int32_t pathfinding) {
    return LeastDistance(from, to, caches_->LeastGroundCost(pathfinding));
}

void PlanningOrder(const Array<MapObject*>& known, Array<MapObject*>& out) {
    out = known;
    std::stable_sort(out.begin(), out.end(), [](const MapObject* a, const MapObject* b) {
        if (a->y != b->y) return a->y < b->y;
        if (a->x != b->x) return a->x < b->x;
        // A construction before the hero standing on its entry cell.
        return a->movable < b->movable;
    });
}

MapObject* HeroPlanner::BestTarget(const Array<MapObject*>& known, int32_t limit, int flags, uint32_t* index,
                                   int32_t reach, uint32_t cap) {
    tracing_ = AITracing();
    // The traced scan reports on every object, so it floods everything.
    if (!Forms().reference && !tracing_ && !(flags & kFlatDistance))
        return BestTargetFast(known, limit, flags, index, reach, cap);
    uint32_t best = 0xFFFF;
    MapObject* chosen = nullptr;
    Hero* pathHero = planned_ ? planned_ : evaluated_;
    Flood(origin_, strength_, pathHero ? pathHero->GetPathfinding() : 0, player_ ? player_->ColourId() : -1, limit);
    for (MapObject* object : known) {
        uint32_t k = 0;
        if (Evaluate(object, &k, flags) == 0 && k < best) {
            best = k;
            chosen = object;
        }
    }
    if (index) *index = best;
    return chosen;
}

// The flood goes on while some object not yet reached could still be chosen. An object whose
// distance is not settled at distance d lies at d + 1 or further; within the hero's movement
// and beyond it its Index only grows with the distance, so its least possible Index is the
// smaller of the two at d + 1 and at the first distance beyond the movement. The objects are
// taken by lowest Index, then by their order in the list, as the full scan does.
MapObject* HeroPlanner::BestTargetFast(const Array<MapObject*>& known, int32_t limit, int flags, uint32_t* index,
                                       int32_t reach, uint32_t cap) {
    constexpr uint32_t kNever = 0xFFFFFFFFu;
    constexpr uint32_t kNoBest = 0xFFFF;
    // Settled objects are looked for every few distances.
    constexpr int32_t kCheckEvery = 4;
    limit = std::max(0, std::min(kMaxLimit, limit));
    struct Candidate {
        MapObject* object;
        uint32_t order;
        int32_t cell;
        bool byWalk;  // constructions are valued by their walk distance, the rest by interaction
        int64_t least;  // no distance of it is smaller
    };

    class Watch : public FloodWatch {
    public:
        Watch(HeroPlanner* p, int32_t limit, int flags) : p_(p), limit_(limit), flags_(flags) {
            const Hero* hero = p->evaluated_;
            movement_ = hero ? hero->movementPoints : 0;
        }
        // The Index at the distance, kNever when declined.
        uint32_t IndexAt(MapObject* object, int64_t distance) {
            const uint32_t x = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(distance, limit_)));
            uint32_t k = 0;
            return p_->EvaluateWith(object, x, x, &k, flags_) == 0 ? k : kNever;
        }
        // The least Index the object can have at a distance beyond d.
        uint32_t LeastIndex(const Candidate& c, int64_t d) {
            const int64_t from = std::max(d + 1, c.least);
            if (from > limit_) return kNever;
            const uint32_t near = IndexAt(c.object, from);
            if (static_cast<int64_t>(movement_) + 1 <= from || movement_ >= limit_) return near;
            return std::min(near, IndexAt(c.object, static_cast<int64_t>(movement_) + 1));
        }
        // Whether the object, were it beyond d, could not be chosen over the best one.
        bool Beaten(const Candidate& c, int64_t d) {
            const uint32_t k = LeastIndex(c, d);
            if (k == kNever) return true;
            return best != kNoBest && (k > best || (k == best && c.order > bestOrder));
        }
        bool Settled(int32_t d) override {
            bool improved = false;
            const uint32_t* cells = p_->flood.Cells();
            for (uint32_t n = 0; n < open.Count();) {
                const Candidate& c = open[n];
                const uint32_t cell = cells[c.cell];
                const uint32_t v = c.byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                if (v > static_cast<uint32_t>(d)) {
                    ++n;
                    continue;
                }
                uint32_t k = 0;
                if (p_->Evaluate(c.object, &k, flags_) == 0 && k < kNoBest &&
                    (k < best || (k == best && c.order < bestOrder))) {
                    best = k;
                    bestOrder = c.order;
                    chosen = c.object;
                    improved = true;
                }
                open[n] = open.Last();
                open.Truncate(open.Count() - 1);
            }
            if (open.IsEmpty()) return ended = true;
            if (improved || first_) {
                first_ = false;
                // The least distance at which every open object is beaten.
                stopAt_ = d;
                for (const Candidate& c : open) {
                    if (Beaten(c, stopAt_)) continue;
                    int64_t lo = stopAt_, hi = limit_;
                    if (!Beaten(c, hi)) {
                        stopAt_ = limit_;
                        break;
                    }
                    while (hi - lo > 1) {
                        const int64_t mid = lo + (hi - lo) / 2;
                        if (Beaten(c, mid))
                            hi = mid;
                        else
                            lo = mid;
                    }
                    stopAt_ = hi;
                }
            }
            if (d >= stopAt_) return ended = true;
            nextCheck = static_cast<int32_t>(std::min<int64_t>(stopAt_, d + kCheckEvery));
            return false;
        }

        Array<Candidate> open;
        uint32_t best = kNoBest;
        uint32_t bestOrder = 0;
        MapObject* chosen = nullptr;
        bool ended = false;

    private:
        HeroPlanner* p_;
        int32_t limit_;
        int flags_;
        int32_t movement_ = 0;
        int64_t stopAt_ = 0;
        bool first_ = true;
    };

    Hero* pathHero = planned_ ? planned_ : evaluated_;
    const int32_t pf = pathHero ? pathHero->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    const int32_t leastGround = Caches().LeastGroundCost(pf);
    Watch watch(this, limit, flags);
    // A stand-in best just above the cap, ahead of every object in the list: only objects
    // below it are taken, and the flood ends once nothing can get below it.
    if (cap < kNoBest - 1) watch.best = cap + 1;
    const int32_t w = flood.Width();
    for (uint32_t n = 0; n < known.Count(); ++n) {
        MapObject* object = known[n];
        if (!object || !flood.InBounds(object->x, object->y)) continue;
        const Candidate c{object, n, object->y * w + object->x,
                          ObjectAs<OwnCnst>(object) || ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object),
                          LeastDistance(origin_, Point(object->x, object->y), leastGround)};
        // Declined at every distance: never chosen.
        if (watch.LeastIndex(c, -1) == kNever) continue;
        watch.open.Append(c);
    }
    // Going on from a narrower scan's flood, or flooding so that a wider scan can go on.
    if (CanGoOn(origin_, strength_, pf, owner, limit))
        GoOnFlood(limit, &watch);
    else
        FloodUntil(origin_, strength_, pf, owner, std::max(limit, reach), limit, &watch);
    // The flood ran out before the watch ended it: every distance is settled.
    if (!watch.ended) watch.Settled(limit);
    if (index) *index = watch.chosen ? watch.best : kNoBest;
    return watch.chosen;
}

int32_t HeroPlanner::CastleValue(const Array<MapObject*>& known, Array<ScoredTarget>* list) {
    tracing_ = AITracing();
    uint32_t value = 0;
    if (list) list->Truncate(0);
    const int flags = kSkipOrigin | kFlatDistance;
    const int32_t pf = evaluated_ ? evaluated_->GetPathfinding() : 0, owner = player_ ? player_->ColourId() : -1;
    if (Forms().reference || tracing_) {
        Flood(origin_, strength_, pf, owner, kCastleReach);
    } else {
        // Every reached distance counts alike, so the flood ends once each object that could
        // count is reached; the others are declined wherever they are.
        class Watch : public FloodWatch {
        public:
            explicit Watch(const Grid<uint32_t>& flood) : flood_(flood) {}
            bool Settled(int32_t d) override {
                for (uint32_t n = 0; n < open.Count();) {
                    const uint32_t cell = flood_.Cells()[open[n].cell];
                    const uint32_t v = open[n].byWalk ? FloodCell::Walk(cell) : FloodCell::Interaction(cell);
                    if (v <= static_cast<uint32_t>(d)) {
                        open[n] = open.Last();
                        open.Truncate(open.Count() - 1);
                    } else {
                        ++n;
                    }
                }
                nextCheck = d + 4;
                return open.IsEmpty();
            }
            struct Open {
                int32_t cell;
                bool byWalk;
            };
            Array<Open> open;

        private:
            const Grid<uint32_t>& flood_;
        };
        Watch watch(flood);
        const int32_t leastGround = Caches().LeastGroundCost(pf);
        for (MapObject* object : known) {
            if (!object || !flood.InBounds(object->x, object->y)) continue;
            uint32_t k = 0;
            if (EvaluateWith(object, 0, 0, &k, flags) != 0) continue;
            // Beyond the flood's reach: unreached in any case.
            if (LeastDistance(origin_, Point(object->x, object->y), leastGround) > kCastleReach) continue;
            watch.open.Append(Watch::Open{object->y * flood.Width() + object->x,
                                          ObjectAs<OwnCnst>(object) || ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object)});
        }
        Flood(origin_, strength_, pf, owner, kCastleReach, &watch);
    }
    for (MapObject* object : known) {
        uint32_t k = 0;
        if (Evaluate(object, &k, flags) != 0) continue;
        const int32_t key = static_cast<int32_t>(std::min<uint32_t>(k, 0x7FFFFFFF));
        if (list) list->InsertSortedElement(ScoredTarget{key, object});
        const uint32_t add = 65536u / std::max<uint32_t>(k, 1);
        value = value > 0xFFFFFFFFu - add ? 0xFFFFFFFFu : value + add;
    }
    return static_cast<int32_t>(std::min<uint32_t>(value, 0x7FFFFFFF));
}

namespace {

// The hero takes the heaviest stacks of his army and the garrison, after the castle has
// bought what the player can pay for.
void PoolArmies(Hero* hero, Castle* castle) {
    Army& army = hero->GetArmy();
    Army& garrison = castle->Garrison();
    if (!garrison.IsEmpty()) MergeArmiesByWeight(army, garrison, kWeighPower | kWeighSpeed);
    if (hero->Owner() && castle->Owner() == hero->Owner()->ColourId()) {
        DwellingList list(castle);
        RecruitFromDwellings(list, garrison, 0xFFFFFFFFu);
    }
    if (!garrison.IsEmpty()) MergeArmiesByWeight(army, garrison, kWeighPower | kWeighSpeed);
}

}  // namespace

uint8_t HeroPlanner::DecideHero(const Array<MapObject*>& known) {
    Hero* h = planned_;
    if (!h || h->offMap) return 0;
    decision_ = Decision{};
    tracing_ = AITracing();
    Trace(u">>> %s:\n", h->GetName());
    const int32_t colour = h->Owner() ? h->Owner()->ColourId() : -1;

    if (h->objectUnder) {
        Trace(u"\tCheck current location:\n");
        if (Castle* k = ObjectAs<Castle>(h->objectUnder)) {
            Trace(u"\t\tCastle %s: ", k->Name());
            const uint32_t d = dangerMap_ ? dangerMap_->ThreatAt(k->x, k->y) : 0;
            if (d != 0) {
                Trace(u"(In danger) : ");
                PoolArmies(h, k);
                if (tracing_) DebugDumpArmy(h->GetArmy(), String::Format(u"Army of %s", h->GetName()));
                strength_ = PowerOf(h->GetArmy());
                const uint32_t p = strength_;
                const uint64_t similar = static_cast<uint64_t>(d) + (d >> 1);
                if (d <= p && p < similar) {
                    Trace(u"Danger hero has army similar to ours, so, lets wait\n");
                    decision_.kind = Decision::Wait;
                    return 0;
                }
                if (p < d) {
                    // He stays: with the garrison he is still the castle's best defence.
                    Trace(u"Our army is too weak to protect castle, so, disappear!!!\n");
                    decision_.kind = Decision::Wait;
                    return 0;
                }
                Hero* danger = dangerMap_->ThreatHeroAt(k->x, k->y);
                Flood(h->Cell(), p, h->GetPathfinding(), colour, h->movementPoints);
                if (danger && !danger->offMap && flood.InBounds(danger->x, danger->y) &&
                    static_cast<int64_t>(h->movementPoints) >= InteractionAt(danger->x, danger->y)) {
                    Trace(u"Try to attack danger hero\n");
                    Path path(h->Cell());
                    const Point at = BuildPathTo(danger->Cell(), path);
                    if (PathStep* last = path.LastStep()) last->kind = h->ClassifyTarget(at.x, at.y, true).kind;
                    h->SetPath(path);
                    if (tracing_) h->path.DebugDump();
                    decision_ = Decision{Decision::Object, danger->Cell()};
                    return static_cast<uint8_t>(h->Step());
                }
                Trace(u"Danger hero is too far, so, lets wait\n");
                decision_.kind = Decision::Wait;
                return 0;
            }
            Trace(u"(Normal)\n");
            PoolArmies(h, k);
            if (tracing_) DebugDumpArmy(h->GetArmy(), String::Format(u"Army of %s", h->GetName()));
            strength_ = PowerOf(h->GetArmy());
        }
    }

    ExploreSearch search(h);
    Trace(u"\tParse target:\n");
    Trace(u"\t\t:::Scan objects (1 turn):::\n");
    const int64_t oneDay = static_cast<int64_t>(h->movementPoints) + h->MaxMovement();
    const int64_t sixDays = static_cast<int64_t>(h->movementPoints) + 6ll * h->MaxMovement();
    const int32_t sixDayLimit = static_cast<int32_t>(std::min<int64_t>(sixDays, kMaxLimit));
    MapObject* a = BestTarget(known, static_cast<int32_t>(std::min<int64_t>(oneDay, kMaxLimit)), 0, nullptr, sixDayLimit);
    Point explore = kNonePoint;
    if (!a) {
        Trace(u"\t\t:::Scan objects (6 turns):::\n");
        uint32_t k6 = 0xFFFF;
        MapObject* a6 = nullptr;
        Point cell = kNonePoint;
        int32_t c = -1;
        if (tracing_ || Forms().reference) {
            a6 = BestTarget(known, sixDayLimit, 0, &k6);
            c = search.FindCell(32, &cell);
        } else {
            // The cell to explore first: a target whose Index is above its route cost loses to
            // it, so the scan need not look that far.
            c = search.FindCell(32, &cell);
            a6 = BestTarget(known, sixDayLimit, 0, &k6, 0, c == -1 ? 0xFFFFu : static_cast<uint32_t>(c));
        }
        if (c != -1 && (!a6 || static_cast<uint32_t>(c) < k6)) {
            Trace(u"\t\t----- Found cell to explore at (%d,%d)----\n", cell.x, cell.y);
            explore = cell;
        } else {
            a = a6;
        }
    }
    if (a) {
        Trace(u"\tSelect object at (%d,%d)\n", a->x, a->y);
        decision_ = Decision{Decision::Object, Point(a->x, a->y)};
        if (a->x == h->x && a->y == h->y) {
            h->ContinueMove();
        } else {
            Path path(h->Cell());
            const Point at = BuildPathTo(Point(a->x, a->y), path);
            if (PathStep* last = path.LastStep()) last->kind = h->ClassifyTarget(at.x, at.y, true).kind;
            h->SetPath(path);
        }
        if (tracing_) h->path.DebugDump();
    } else {
        Trace(u"\tFound nothing, lets explore map at:");
        if (explore == kNonePoint) {
            Point cell = kNonePoint;
            if (search.FindCell(128, &cell) == -1) {
                Trace(u"None!");
                decision_.kind = Decision::Nothing;
                return 0;
            }
            Trace(u"\tSelect cell (%d,%d) to explore\n", cell.x, cell.y);
            explore = cell;
        }
        decision_ = Decision{Decision::Explore, explore};
        h->MoveTo(explore);
        if (tracing_) h->path.DebugDump();
    }
    Trace(u"<<<\n");
    if (h->offMap) return 0;
    return static_cast<uint8_t>(h->Step());
}

ExploreSearch::ExploreSearch(Hero* h) : hero(h), cell(h->Cell()), fog(h->Owner() ? &h->Owner()->Fog() : nullptr) {}

bool CollectRingCells(const ExploreSearch& search, int32_t r, Array<Point>& out, const Grid<int8_t>& moveCost) {
    out.Truncate(0);
    if (!search.fog) return false;
    const int32_t x = search.cell.x, y = search.cell.y;
    const int32_t w = moveCost.Width(), h = moveCost.Height();
    const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
    const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    auto consider = [&](int32_t cx, int32_t cy) {
        if (!moveCost.InBounds(cx, cy)) return;
        // Cells with a cost: objects and wholly unexplored cells are no place to walk to.
        if (moveCost.At(cx, cy) >= 0 && search.fog->AnyCornerUnexplored(cx, cy)) out.Append(Point(cx, cy));
    };
    const bool left = x - r >= 0, top = y - r >= 0, right = x + r <= w - 1, bottom = y + r <= h - 1;
    if (left)
        for (int32_t cy = y0; cy <= y1; ++cy) consider(x - r, cy);
    if (top)
        for (int32_t cx = left ? x0 + 1 : x0; cx <= x1; ++cx) consider(cx, y - r);
    if (right)
        for (int32_t cy = top ? y0 + 1 : y0; cy <= y1; ++cy) consider(x + r, cy);
    if (bottom) {
        const int32_t from = left ? x0 + 1 : x0;
        const int32_t to = right ? x1 - 1 : x1;
        for (int32_t cx = from; cx <= to; ++cx) consider(cx, y + r);
    }
    return !out.IsEmpty();
}

int32_t ExploreSearch::FindCell(int32_t limit, Point* out) {
    Player* owner = hero->Owner();
    if (!owner || hero->offMap) return -1;
    const bool tracing = AITracing();
    if (tracing) AITrace(String(u"\tScanning map for passable hidden cell: "));
    owner->BuildMoveCostGrid();
    const Grid<int8_t>& moveCost = owner->MoveCostGrid();
    Array<Point> ring;
    Path path(hero->Cell());
    for (int32_t r = 1; r < limit; ++r) {
        if (!CollectRingCells(*this, r, ring, moveCost)) continue;
        for (const Point& candidate : ring) {
            path.Reset(hero->Cell());
            if (hero->PlanPath(path, candidate.x, candidate.y)) {
                if (tracing) AITrace(String::Format(u"Found at (%d,%d)\n", candidate.x, candidate.y));
                if (out) *out = candidate;
                return path.TotalCost();
            }
            if (tracing) AITrace(String::Format(u"Found at (%d,%d) but not passable\n", candidate.x, candidate.y));
        }
    }
    if (tracing) AITrace(String(u"Not Found!\n"));
    return -1;
}
