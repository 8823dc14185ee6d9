// What the floods of the computer players keep from one planner to the next, and the forms their
// planners take. A planner lives for one decision; the cells and grids it would otherwise make
// again each time live here. The computer players of one world flood the same heroes over the
// same ground, so they share one of these from their making (ai/ai_player.cpp).
#pragma once

#include <cstddef>
#include "engine/util/types.h"
#include <memory>
#include <vector>

#include "engine/util/grid.h"
#include "engine/util/setting_guard.h"
#include "ai/flood_queue.h"

class World;

// How the planners flood and scan; the forms decide alike, which the tests compare.
struct PlannerForms {
    // The straightforward floods and full target scans instead of the fast ones.
    bool reference = false;
    // The fast flood takes its neighbours one at a time even where the processor could take
    // eight at once.
    bool narrowExpansion = false;
};

// Sets planner forms for its lifetime, then puts back those it found.
using PlannerFormsGuard = SettingGuard<PlannerForms>;

class PlannerCaches {
public:
    PlannerCaches();
    ~PlannerCaches();
    PlannerCaches(const PlannerCaches&) = delete;
    PlannerCaches& operator=(const PlannerCaches&) = delete;

    // Those of every planner made with these caches: of the world's computer players.
    PlannerForms forms;

    // The ground's steps cells for one pathfinding value, over the whole map, kept while the
    // ground stays the same: the floods of a turn are for a few pathfinding values, and each
    // builds its cells in many small boxes. The words hold the cost cells too (StepsWord::Cost).
    struct GroundCells {
        u64 version = 0;
        i32 pf = -1, w = 0, h = 0;
        std::unique_ptr<u32[]> steps;  // w x h, each written before it is read
        i32 least = 127;               // of the costs of 0 or more
    };
    const GroundCells& GroundFor(const Grid<i8>& terrain, u64 version, i32 pf);
    // The least ground cost of the world's terrain for the pathfinding value.
    i32 LeastGroundCost(const World& world, i32 pf);

    // The grids of planners gone, their flood cells all fresh again: a planner is made for every
    // decision, and whole-map grids allocated and filled each time cost more than most floods.
    // The cost, mask and target cells are never read outside what a flood built, so they are
    // handed on as they are; the bucket queue goes with them, its memory grown.
    struct SpareGrids {
        Grid<u32> flood;
        Grid<i8> cost;
        Grid<u8> masks;
        Grid<u8> targets;
        Grid<u32> steps;
        std::unique_ptr<BucketQueue> queue;
    };
    // A spare of the size, or null.
    std::unique_ptr<SpareGrids> TakeSpare(i32 w, i32 h);
    // Kept while there is room.
    bool WantsSpare() const;
    void KeepSpare(std::unique_ptr<SpareGrids> spare);

    // The cells of a row holding an object, as the cost cells are built.
    std::vector<i32> rowObjects;

    // The enemy heroes' last floods, whoever's danger map made them (ai/danger_map.cpp).
    struct KeptFloods;
    std::shared_ptr<KeptFloods> keptFloods;

private:
    // The ground's steps word (of the core) of every terrain cost byte for one pathfinding value.
    const u32* GroundStepsTable(i32 pf);

    static constexpr size_t kGroundKept = 4;
    GroundCells ground_[kGroundKept];
    size_t groundNext_ = 0;
    i32 tablePf_ = -1;
    u32 table_[256] = {};
    std::vector<std::unique_ptr<SpareGrids>> spares_;
};
