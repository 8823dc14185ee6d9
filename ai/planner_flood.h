// The flood of the map from an origin with the move costs a party of a given strength meets: the
// walk and interaction distance of every cell it reaches, and the ways back.
#pragma once

#include <cstddef>
#include "engine/util/types.h"
#include <memory>
#include <vector>

#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "ai/planner_caches.h"
#include "ai/steps_word.h"

class MapObject;
class World;

// A cell of the flood: bits 4-17 the walk distance (the cost of standing on the cell), 18-31
// the interaction distance (the cost of acting on a target on the cell from a neighbour);
// 0x3FFF is unreached. Bits 0-3 stay 15: the ways back are found from the distances, so they do
// not depend on the order the flood visited the cells in.
struct FloodCell {
    static constexpr u32 kFresh = 0xFFFFFFFFu;
    static constexpr u32 kUnreached = 0x3FFF;
    static constexpr u32 kNoDirection = 15;

    static u32 Back(u32 c) { return c & 0xF; }
    static u32 Walk(u32 c) { return (c >> 4) & 0x3FFF; }
    static u32 Interaction(u32 c) { return c >> 18; }
    static u32 WithBack(u32 c, u32 d) { return (c & ~0xFu) | (d & 0xF); }
    static u32 WithWalk(u32 c, u32 w) { return (c & ~(0x3FFFu << 4)) | (w & 0x3FFF) << 4; }
    static u32 WithInteraction(u32 c, u32 i) { return (c & 0x3FFFFu) | (i & 0x3FFF) << 18; }
};

// Distances live in 14 bits, 0x3FFF meaning unreached.
constexpr i32 kMaxFloodLimit = 0x3FFE;

// Told after each distance of a fast flood is done (every cell of that distance or less has its
// final walk and interaction distance); true ends the flood there.
class FloodWatch {
public:
    virtual ~FloodWatch() = default;
    virtual bool Settled(i32 distance) = 0;
    // The next distance worth being told about.
    i32 nextCheck = 0;
};

// The working grids of a flood, all of the map's size.
class PlannerGrids {
public:
    // Floods over the world's map, with the caches of the computer player the floods are for,
    // or with caches of its own.
    explicit PlannerGrids(const World& world, PlannerCaches* caches = nullptr);
    virtual ~PlannerGrids();
    PlannerGrids(const PlannerGrids&) = delete;
    PlannerGrids& operator=(const PlannerGrids&) = delete;

    // Fills the cost, direction-mask and target grids for a party of the strength and owner.
    void BuildCostGrid(Point origin, u32 strength, i32 pathfinding, i32 owner);
    // BuildCostGrid, then the flood from the origin up to the limit. The fast form builds the
    // cost, mask and target cells only around what the flood reaches, and may be ended early by
    // the watch; cells it never reached stay unreached.
    void Flood(Point origin, u32 strength, i32 pathfinding, i32 owner, i32 limit, FloodWatch* watch = nullptr);
    // The cells the last flood may have reached, inclusive; the rest are unreached.
    void ReachBox(i32* x0, i32* y0, i32* x1, i32* y1) const;

    // A whole flood (no watch), then the box of what it read: the cost, mask and target cells of
    // the cells it expanded and their neighbours; empty in the reference form. A flood of the
    // same party and limit over ground that gives the same cells there does the same. It wrote
    // only there too, the box ReachBox then gives.
    void FloodReading(Point origin, u32 strength, i32 pathfinding, i32 owner, i32 limit, i32* x0, i32* y0, i32* x1,
                      i32* y1);

    u32 WalkAt(i32 x, i32 y) const { return FloodCell::Walk(flood.At(x, y)); }
    // The cost, mask and target cells of the last flood, read from its steps words: the fast
    // flood builds only those.
    i8 CostAt(i32 x, i32 y) const { return StepsWord(steps.At(x, y)).Cost(); }
    u8 MaskAt(i32 x, i32 y) const { return StepsWord(steps.At(x, y)).Mask(); }
    u8 TargetAt(i32 x, i32 y) const { return StepsWord(steps.At(x, y)).Target(); }
    u32 InteractionAt(i32 x, i32 y) const { return FloodCell::Interaction(flood.At(x, y)); }

    // The forms of the player's planners, this one's among them.
    PlannerForms& Forms() { return caches_->forms; }
    const PlannerForms& Forms() const { return caches_->forms; }
    PlannerCaches& Caches() { return *caches_; }
    const World& GetWorld() const { return world_; }

    // No flood from `from` for a party of that pathfinding reaches `to` at a walk or interaction
    // distance below this.
    i64 LeastFloodDistance(Point from, Point to, i32 pathfinding);

    // The steps word a flood from the origin (a hero of that strength, pathfinding and owner)
    // builds for the cell under the object standing on it: what keeps a flood of its own needs
    // to see whether the flood would read the same.
    static u32 ObjectStepsAt(const World& world, MapObject* object, Point origin, u32 strength, i32 pf, i32 owner);

protected:
    // The fast flood in parts: this one settles the distances up to stop, while its cells take
    // distances up to limit; GoOnFlood settles more of them later, when CanGoOn says no other
    // flood ran meanwhile and the party and limit are the same. Settled cells hold their final
    // distances, cells beyond hold distances no smaller than their final ones.
    void FloodUntil(Point origin, u32 strength, i32 pf, i32 owner, i32 limit, i32 stop, FloodWatch* watch);
    bool CanGoOn(Point origin, u32 strength, i32 pf, i32 owner, i32 limit) const;
    void GoOnFlood(i32 stop, FloodWatch* watch);

public:
    Grid<u32> flood;
    // Filled by BuildCostGrid and the straightforward flood; the fast one fills only steps.
    Grid<i8> cost;
    Grid<u8> masks;
    Grid<u8> targets;
    // The cost, mask and target cells packed for the fast flood: the bits of a StepsWord.
    Grid<u32> steps;

    // The way back after a flood: the direction from the cell to the neighbour it is walked
    // onto from (or, for a target, acted on from) at its distance; the first such direction
    // (0..7 of the move) when several give the same least cost. 15 for none.
    u32 WalkBack(Point cell) const;
    u32 ActBack(Point cell) const;

private:
    // The first direction from the cell to a neighbour the flood may step onto it from whose
    // step gives the cell the target walk distance, or interaction distance when byAct.
    u32 BackTo(Point cell, u32 target, bool byAct) const;

    // With allCells false only the steps words.
    void BuildCostGridIn(Point origin, u32 strength, i32 pf, i32 owner, i32 x0, i32 y0, i32 x1, i32 y1, bool allCells);

    // A rectangle of cells, inclusive; empty when x0 > x1.
    struct Box {
        i32 x0, y0, x1, y1;
    };
    // Builds the cost, mask and target cells of the box not yet built. The steps words come
    // marked as of the core (all neighbours built and on the map) but at the map's edge; the
    // marks of the built box's edge are taken away, those of the edge it had put back.
    void GrowBuiltBox(Box wanted);
    // Marks the cells of the old built box's edges that now lie inside the new one, and takes
    // the marks of the new box's edge cells away.
    void MarkEdges(Box before, Box now);

    const World& world_;
    std::unique_ptr<PlannerCaches> ownCaches_;
    PlannerCaches* caches_;
    // The cells waiting in the fast flood, made with its first one.
    std::unique_ptr<BucketQueue> queue_;

    Point origin_{0x7FFF, 0x7FFF};
    // The cost, mask and target cells built for the current flood.
    Box built_{0, 0, -1, -1};
    // Where flood cells may differ from fresh.
    Box dirty_{0, 0, -1, -1};
    // The party the current flood is for.
    u32 floodStrength_ = 0;
    i32 floodPathfinding_ = 0;
    i32 floodOwner_ = -1;
    // Where the fast flood stands: its limit, the next distance to settle, the cells waiting.
    i32 floodLimit_ = -1;
    i32 nextDistance_ = 0;
    size_t waiting_ = 0;
    bool fastFlood_ = false;
    void ResetFlood();
    void FloodReference(Point origin, i32 limit);
    void StartFast(Point origin, i32 limit);
    void RunFast(i32 stop, FloodWatch* watch);
};
