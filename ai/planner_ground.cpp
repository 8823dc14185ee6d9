// The cost, mask and target cells a flood reads: the ground's, kept for the whole map, and those
// of the objects standing on it.
#include "ai/planner_ground.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ai/hero_planner.h"
#include "ai/steps_word.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {

constexpr uint8_t kCastleMask = 40;        // directions 3 and 5
constexpr uint8_t kConstructionMask = 56;  // directions 3, 4 and 5
constexpr int8_t kBlocked = -1;

int32_t ReducedCost(int32_t c, int32_t pf) {
    if (pf != 0 && c > 8) return c - pf * (c - 8) / 100;
    return c;
}

uint32_t PowerOf(const Army& army) { return static_cast<uint32_t>(army.Power()); }

// The steps word of every cost byte on open ground.
struct GroundSteps {
    uint32_t of[256];
    constexpr GroundSteps() : of() {
        for (int32_t c = -128; c < 128; ++c) of[static_cast<uint8_t>(c)] = StepsWord::Pack(c, 255, 0).bits;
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
        steps[k] = StepsWord::Ground(c).WithCore(true).bits;
        least = std::min(least, static_cast<uint8_t>(c));
    }
    // The cells at the map's edge are never of the core.
    for (int32_t x = 0; x < w && h > 0; ++x) {
        uint32_t& top = steps[static_cast<size_t>(x)];
        uint32_t& bottom = steps[static_cast<size_t>(h - 1) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        top = StepsWord(top).WithCore(false).bits;
        bottom = StepsWord(bottom).WithCore(false).bits;
    }
    for (int32_t y = 0; y < h && w > 0; ++y) {
        uint32_t& left = steps[static_cast<size_t>(y) * static_cast<size_t>(w)];
        uint32_t& right = steps[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(w - 1)];
        left = StepsWord(left).WithCore(false).bits;
        right = StepsWord(right).WithCore(false).bits;
    }
    g.least = least;
    g.version = version;
    g.pf = pf;
    g.w = w;
    g.h = h;
    return g;
}

int32_t PlannerCaches::LeastGroundCost(const World& world, int32_t pf) {
    return GroundFor(world.TerrainCosts(), world.TerrainVersion(), std::max(0, std::min(100, pf))).least;
}

void PlannerGrids::BuildCostGrid(Point origin, uint32_t strength, int32_t pf, int32_t owner) {
    BuildCostGridIn(origin, strength, pf, owner, 0, 0, cost.Width() - 1, cost.Height() - 1, true);
}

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

uint32_t PlannerGrids::ObjectStepsAt(const World& world, MapObject* object, Point origin, uint32_t strength, int32_t pf,
                                     int32_t owner) {
    const Grid<int8_t>& terrain = world.TerrainCosts();
    const int32_t x = object->x, y = object->y;
    if (!terrain.InBounds(x, y)) return 0;
    pf = std::max(0, std::min(100, pf));
    int32_t c = ReducedCost(terrain.At(x, y), pf);
    uint8_t mask = 255, flag = 0;
    ObjectCells(object, Point(x, y) == origin, strength, owner, &c, &mask, &flag);
    return StepsWord::Pack(static_cast<int8_t>(std::max(-128, std::min(127, c))), mask, flag).bits;
}

void PlannerGrids::BuildCostGridIn(Point origin, uint32_t strength, int32_t pf, int32_t owner, int32_t x0, int32_t y0,
                                   int32_t x1, int32_t y1, bool allCells) {
    const World& world = world_;
    const Grid<int8_t>& terrain = world.TerrainCosts();
    const Grid<MapObject*>& objects = world.ObjectGrid();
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
            world.ForEachObjectCell(
                y, x0, x1, [&](int32_t x) { found[count++] = static_cast<int32_t>(row) + x; });
        }
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t x = found[k] % w, y = found[k] / w;
            MapObject* object = objects.At(x, y);
            if (!object || object->x != x || object->y != y) continue;
            uint32_t& word = steps.At(x, y);
            int32_t c = StepsWord(word).Cost();
            uint8_t mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            word = StepsWord::Pack(static_cast<int8_t>(std::max(-128, std::min(127, c))), mask, flag)
                       .WithCore(StepsWord(word).IsCore())
                       .bits;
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
            world.ForEachObjectCell(y, x0, x1, [&](int32_t x) { found[count++] = x; });
        } else {
            for (int32_t x = x0; x <= x1; ++x) found[count++] = x;
        }
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t x = found[k];
            MapObject* object = objectsCover ? objects.At(x, y) : objects.InBounds(x, y) ? objects.At(x, y) : nullptr;
            if (!object || object->x != x || object->y != y) continue;
            // The ground's cost: the steps word of a blocked ground cell keeps it too.
            int32_t c = ground && !allCells ? StepsWord(stepRow[x]).Cost() : costRow[x];
            uint8_t mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            const int8_t stored = static_cast<int8_t>(std::max(-128, std::min(127, c)));
            if (allCells) {
                costRow[x] = stored;
                masks.At(x, y) = mask;
                targets.At(x, y) = flag;
            }
            stepRow[x] = StepsWord::Pack(stored, mask, flag).WithCore(StepsWord(stepRow[x]).IsCore()).bits;
        }
    }
}
