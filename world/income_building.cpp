#include "world/income_building.h"

#include "world/building_tables.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/player.h"
#include "world/world.h"

IncomeBuilding::IncomeBuilding(Castle* castle, i32 type) : Building(castle, type) {
    if (type >= kFirstIncome && type <= kLastIncome)
        for (int r = 0; r < Resources::kCount; ++r) income_[r] = BuildingIncome[type - kFirstIncome][r];
}

void IncomeBuilding::Move(i32 owner, int sign) {
    if (owner == -1) return;
    Player* player = GetCastle()->GetWorld().FindPlayer(owner);
    if (!player) return;
    for (int r = 0; r < Resources::kCount; ++r) player->Bonus()[Stat::Income + r] += sign * income_[r];
}

void IncomeBuilding::OnBuilt() { Move(GetCastle()->Owner(), 1); }

void IncomeBuilding::OnOwnerChange(i32 newOwner, i32 oldOwner) {
    // Built in the file but not completed yet (formats 0 and 1): the income is added once,
    // when the loaded castle completes it for the owner it has by then.
    if (!Initialised()) return;
    Move(oldOwner, -1);
    Move(newOwner, 1);
}
