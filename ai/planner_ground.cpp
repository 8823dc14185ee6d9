// The cost, mask and target cells a flood reads: the ground's, kept for the whole map, and those
// of the objects standing on it.
#include "ai/planner_ground.h"

#include <algorithm>
#include "engine/util/types.h"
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

constexpr u8 kCastleMask = 40;        // directions 3 and 5
constexpr u8 kConstructionMask = 56;  // directions 3, 4 and 5
constexpr i8 kBlocked = -1;

i32 ReducedCost(i32 c, i32 pf) {
    if (pf != 0 && c > 8) return c - pf * (c - 8) / 100;
    return c;
}

u32 PowerOf(const Army& army) { return static_cast<u32>(army.Power()); }

// The steps word of every cost byte on open ground.
struct GroundSteps {
    u32 of[256];
    constexpr GroundSteps() : of() {
        for (i32 c = -128; c < 128; ++c) of[static_cast<u8>(c)] = StepsWord::Pack(c, 255, 0).bits;
    }
};
constexpr GroundSteps kGroundSteps;

u32 GuardPower(const MapGuard* guard) {
    if (!IsCreatureType(guard->stack.creature)) return 0;
    const u64 p = static_cast<u64>(static_cast<u32>(std::max(0, guard->stack.count))) *
                  kCreatureInfo[guard->stack.creature].power;
    return p > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(p);
}

// The direction mask of a construction, 0 when the object is none.
u8 ConstructionMask(const Object* object) {
    if (!object) return 0;
    if (ObjectAs<Castle>(object)) return kCastleMask;
    if (ObjectAs<OwnCnst>(object) || ObjectAs<VisCnst>(object)) return kConstructionMask;
    return 0;
}

}  // namespace

// The ground's steps word of every cost byte for one pathfinding value: the cost grids are built
// in many small boxes, mostly for the same pathfinding.
const u32* PlannerCaches::GroundStepsTable(i32 pf) {
    if (tablePf_ != pf) {
        for (i32 c = -128; c < 128; ++c)
            table_[static_cast<u8>(c)] = StepsWord::Ground(ReducedCost(c, pf)).WithCore(true).bits;
        tablePf_ = pf;
    }
    return table_;
}

const PlannerCaches::GroundCells& PlannerCaches::GroundFor(const Grid<i8>& terrain, u64 version, i32 pf) {
    const i32 w = terrain.Width(), h = terrain.Height();
    for (const GroundCells& g : ground_)
        if (g.version == version && g.pf == pf && g.w == w && g.h == h) return g;
    GroundCells& g = ground_[groundNext_++ % kGroundKept];
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (!g.steps || static_cast<size_t>(g.w) * static_cast<size_t>(g.h) != n) g.steps.reset(new u32[n]);
    // One look-up a cell; the least cost from the cost bytes the ground holds.
    const u32* words = GroundStepsTable(pf);
    const i8* cells = terrain.Cells();
    u32* steps = g.steps.get();
    bool held[256] = {};
    for (size_t k = 0; k < n; ++k) {
        const u8 c = static_cast<u8>(cells[k]);
        steps[k] = words[c];
        held[c] = true;
    }
    u8 least = 127;  // a blocked cost is above 127 as a byte
    for (i32 c = -128; c < 128; ++c)
        if (held[static_cast<u8>(c)]) least = std::min(least, static_cast<u8>(ReducedCost(c, pf)));
    // The cells at the map's edge are never of the core.
    for (i32 x = 0; x < w && h > 0; ++x) {
        u32& top = steps[static_cast<size_t>(x)];
        u32& bottom = steps[static_cast<size_t>(h - 1) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        top = StepsWord(top).WithCore(false).bits;
        bottom = StepsWord(bottom).WithCore(false).bits;
    }
    for (i32 y = 0; y < h && w > 0; ++y) {
        u32& left = steps[static_cast<size_t>(y) * static_cast<size_t>(w)];
        u32& right = steps[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(w - 1)];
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

i32 PlannerCaches::LeastGroundCost(const World& world, i32 pf) {
    return GroundFor(world.TerrainCosts(), world.TerrainVersion(), std::max(0, std::min(100, pf))).least;
}

void PlannerGrids::BuildCostGrid(Point origin, u32 strength, i32 pf, i32 owner) {
    BuildCostGridIn(origin, strength, pf, owner, 0, 0, cost.Width() - 1, cost.Height() - 1, true);
}

namespace {

// The cost, mask and target cells of a cell whose object stands on it, from the ground's cost
// c. The kinds of object are tried likeliest first: an object is of one kind only.
void ObjectCells(MapObject* object, bool atOrigin, u32 strength, i32 owner, i32* cost, u8* mask, u8* flag) {
    i32 c = *cost;
    auto construction = [&]() __attribute__((always_inline)) {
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
    // Heroes first: every flood meets one at its origin, and an item takes the most tests.
    auto movable = [&]() __attribute__((always_inline)) {
        if (Hero* hero = ObjectAs<Hero>(object)) {
            const u8 under = ConstructionMask(hero->objectUnder);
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
        } else if (MapGuard* guard = ObjectAs<MapGuard>(object)) {
            if (GuardPower(guard) > strength) {
                c = kBlocked;
            } else {
                *flag = kTargetCell;
            }
        } else if (MapItem* item = AsMapItem(object)) {
            if (PowerOf(item->guards) > strength) {
                c = kBlocked;
            } else {
                *flag = kTargetCell;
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

u32 PlannerGrids::ObjectStepsAt(const World& world, MapObject* object, Point origin, u32 strength, i32 pf, i32 owner) {
    const Grid<i8>& terrain = world.TerrainCosts();
    const i32 x = object->x, y = object->y;
    if (!terrain.InBounds(x, y)) return 0;
    pf = std::max(0, std::min(100, pf));
    i32 c = ReducedCost(terrain.At(x, y), pf);
    u8 mask = 255, flag = 0;
    ObjectCells(object, Point(x, y) == origin, strength, owner, &c, &mask, &flag);
    return StepsWord::Pack(static_cast<i8>(std::max(-128, std::min(127, c))), mask, flag).bits;
}

void PlannerGrids::BuildCostGridIn(Point origin, u32 strength, i32 pf, i32 owner, i32 x0, i32 y0, i32 x1, i32 y1,
                                   bool allCells) {
    const World& world = world_;
    const Grid<i8>& terrain = world.TerrainCosts();
    const Grid<MapObject*>& objects = world.ObjectGrid();
    pf = std::max(0, std::min(100, pf));
    const size_t n = static_cast<size_t>(x1 - x0 + 1);
    if (allCells) {
        for (i32 y = y0; y <= y1; ++y) {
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
    std::vector<i32>& found = caches_->rowObjects;
    if (found.size() < n) found.resize(n);
    if (ground && !allCells && rowObjects) {
        // The common case of a fast flood: only steps words, in one pass.
        const size_t area = n * static_cast<size_t>(y1 - y0 + 1);
        if (found.size() < area) found.resize(area);
        const i32 w = steps.Width();
        // The ground's words of the box copied, and the cells holding an object listed by index
        // from the world's bits of each row.
        u32 count = 0;
        for (i32 y = y0; y <= y1; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
            std::memcpy(steps.Cells() + row + x0, ground->steps.get() + row + x0, n * sizeof(u32));
            world.ForEachObjectCell(y, x0, x1, [&](i32 x) { found[count++] = static_cast<i32>(row) + x; });
        }
        for (u32 k = 0; k < count; ++k) {
            const i32 x = found[k] % w, y = found[k] / w;
            MapObject* object = objects.At(x, y);
            if (!object || object->x != x || object->y != y) continue;
            u32& word = steps.At(x, y);
            i32 c = StepsWord(word).Cost();
            u8 mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            word = StepsWord::Pack(static_cast<i8>(std::max(-128, std::min(127, c))), mask, flag)
                       .WithCore(StepsWord(word).IsCore())
                       .bits;
        }
        return;
    }
    for (i32 y = y0; y <= y1; ++y) {
        // The ground first, copied or in a loop without branches; then the few cells that hold
        // an object. A reduced cost stays within the terrain cost's range.
        const i8* terrainRow = &terrain.At(0, y);
        i8* costRow = &cost.At(0, y);
        u32* stepRow = &steps.At(0, y);
        if (ground) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(ground->w) + static_cast<size_t>(x0);
            std::memcpy(stepRow + x0, &ground->steps[at], n * sizeof(u32));
            if (allCells)
                for (i32 x = x0; x <= x1; ++x) costRow[x] = StepsWord(stepRow[x]).Cost();
        } else {
            for (i32 x = x0; x <= x1; ++x) costRow[x] = static_cast<i8>(ReducedCost(terrainRow[x], pf));
            for (i32 x = x0; x <= x1; ++x) stepRow[x] = kGroundSteps.of[static_cast<u8>(costRow[x])];
        }
        u32 count = 0;
        if (rowObjects) {
            world.ForEachObjectCell(y, x0, x1, [&](i32 x) { found[count++] = x; });
        } else {
            for (i32 x = x0; x <= x1; ++x) found[count++] = x;
        }
        for (u32 k = 0; k < count; ++k) {
            const i32 x = found[k];
            MapObject* object = objectsCover ? objects.At(x, y) : objects.InBounds(x, y) ? objects.At(x, y) : nullptr;
            if (!object || object->x != x || object->y != y) continue;
            // The ground's cost: the steps word of a blocked ground cell keeps it too.
            i32 c = ground && !allCells ? StepsWord(stepRow[x]).Cost() : costRow[x];
            u8 mask = 255, flag = 0;
            ObjectCells(object, x == origin.x && y == origin.y, strength, owner, &c, &mask, &flag);
            const i8 stored = static_cast<i8>(std::max(-128, std::min(127, c)));
            if (allCells) {
                costRow[x] = stored;
                masks.At(x, y) = mask;
                targets.At(x, y) = flag;
            }
            stepRow[x] = StepsWord::Pack(stored, mask, flag).WithCore(StepsWord(stepRow[x]).IsCore()).bits;
        }
    }
}
