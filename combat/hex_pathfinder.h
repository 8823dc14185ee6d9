// Reach floods for one- and two-cell units and the builder that turns a route into steps and
// turns. Made on the stack for each use.
#pragma once

#include "combat/battle_forms.h"
#include "engine/util/point.h"
#include "engine/util/types.h"

class ActionQueue;
class BattleUnit;
struct ReachCell;

class HexPathfinder {
public:
    // Floods in the plain form when the forms (those of the unit's battle) say so.
    explicit HexPathfinder(BattleUnit* unit, const BattleForms& forms = BattleForms())
        : unit_(unit), plain_(forms.plainReach) {}

    // Refills the unit's reach map from its cell and marks CellReachable in its grid copy: within
    // its speed, or without limit when unlimited is set.
    void ComputeReach(bool unlimited);
    // The same flood done the plain way, a Dijkstra over a binary heap; kept to check the fast
    // flood against.
    void ComputeReachPlain(bool unlimited);
    // ComputeReach, unless the unit's last flood read the same grid copy, cell, facing, speed
    // and limit: then its reach stands and its marks are put back.
    void UpdateReach(bool unlimited);
    // Queues the route to the target in the facing (the other one when that is not reached):
    // 0 with nothing queued when the target was reached in neither facing.
    int BuildPath(const Point& target, i32 facing, bool turningAllowed, ActionQueue* queue);

private:
    static constexpr i32 kCells = 13 * 11;

    bool Prepare();
    // A two-cell walker on a field with a moat: the depth-first flood, in which every visit
    // that lowers a count floods on (except from the moat), so that the counts depend on the
    // order of the visits. Both forms take it.
    void FloodTwoCell(i32 x, i32 y, u8 code, i32 count, bool unlimited);
    // Where every step costs one: a single breadth-first pass. Cells are indexes y * 13 + x
    // here, their neighbours taken from tables.
    void LevelsOneCell(bool unlimited);
    void LevelsTwoCell(bool unlimited);
    // A one-cell walker on a field with a moat: shortest counts first, then the depth-first
    // flood visiting only states at their final count: a visit at a higher count can only lead
    // to higher counts, which are overwritten later, so the stored counts, codes and marks come
    // out as those of a depth-first flood on every visit that lowers a count.
    void ShortestOneCell(bool unlimited);
    void FinalOneCell(i32 cell, u8 code, i32 count, bool unlimited);
    void MarkStartRevisit(bool unlimited);

    u8 best_[kCells + 1];  // final count by cell; the last one, off the field, never set
    u8* grid_ = nullptr;   // the unit's grid copy and reach, row by row
    ReachCell* reach_ = nullptr;
    bool pruned_ = false;

    BattleUnit* unit_;
    // ComputeReach floods the plain way and UpdateReach always floods (tests compare whole
    // battles fought with both).
    bool plain_;
    i32 speed_ = 1;
    bool flies_ = false;
};
