// A battle side of plain stacks and stat blocks, for the battle harness and the tests that
// build battles by hand: it needs the battle rules alone.
#pragma once

#include "combat/battle_side.h"
#include "world/army.h"
#include "world/stat_block.h"

namespace twtool {

// A side that is neither a hero nor a castle: an army with stats, of a player colour (-1
// neutral). On deletion it copies its written-back army out.
class PlainBattleSide : public BattleSide {
public:
    PlainBattleSide(GameCore& core, i32 sideIndex, const Army& stacks, const StatBlock& sideStats, i32 player = -1,
                    Army* writtenBack = nullptr);
    ~PlainBattleSide() override;

    i32 PlayerIndex() override { return player_; }
    Army* GetArmy() override { return &army_; }
    const Army* GetArmyConst() override { return &army_; }
    Object* GetMapObject() override { return nullptr; }
    Hero* GetHero() override { return nullptr; }

private:
    Army army_;
    i32 player_;
    Army* writtenBack_;
};

}  // namespace twtool
