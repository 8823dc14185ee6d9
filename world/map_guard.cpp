#include "world/map_guard.h"

#include <cmath>

#include "world/creature_info.h"
#include "world/game.h"

MapGuard::MapGuard(Point cell, int32_t creature, int32_t count, int32_t roll, int32_t disp, uint8_t fixed)
    : joinRoll(roll), stack(creature, count), avatar(785 + creature), disposition(disp), fixedCount(fixed) {
    x = cell.x;
    y = cell.y;
    movable = 1;
    if (count == 0 && IsCreatureType(creature)) {
        const int r = TheGame.GetWorld().Seed().Next() % 50;
        const double power = kCreatureInfo[creature].power > 0 ? kCreatureInfo[creature].power : 1;
        stack.count = static_cast<int32_t>((150.0 + r) / std::sqrt(power));
    }
}

// Until the encounter rules are in, a guard stands aside.
int MapGuard::Encounter(Hero*, bool, Object*) { return 1; }

void MapGuard::OnNewWeek(const WeekEvent&) {
    if (!fixedCount) stack.Grow(1);
}
