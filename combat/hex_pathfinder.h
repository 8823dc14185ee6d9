// Reach floods for one- and two-cell units and the builder that turns a route into steps and
// turns. Made on the stack for each use.
#pragma once

#include "engine/util/point.h"
#include "engine/util/types.h"

class ActionQueue;
class BattleUnit;

class HexPathfinder {
public:
    explicit HexPathfinder(BattleUnit* unit) : unit_(unit) {}

    // Refills the unit's reach map from its cell and marks CellReachable in its grid copy: within
    // its speed, or without limit when unlimited is set.
    void ComputeReach(bool unlimited);
    // Queues the route to the target in the facing (the other one when that is not reached):
    // 0 with nothing queued when the target was reached in neither facing.
    int BuildPath(const Point& target, i32 facing, bool turningAllowed, ActionQueue* queue);

private:
    void FloodOneCell(i32 x, i32 y, u8 code, i32 count, bool unlimited);
    void FloodTwoCell(i32 x, i32 y, u8 code, i32 count, bool unlimited);

    BattleUnit* unit_;
    i32 speed_ = 1;
    bool flies_ = false;
};
