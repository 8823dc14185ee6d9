// Sides from stacks and stat blocks and small helpers to build battles by hand (the battles
// fought out at once are the computer players': support/ai/battle_runs.h).
#pragma once

#include "tools/lib/plain_battle_side.h"

using twtool::PlainBattleSide;

inline Army MakeArmy(std::initializer_list<CreatureStack> stacks) {
    Army army;
    int slot = 0;
    for (const CreatureStack& s : stacks) army.SetSlot(slot++, s.creature, s.count);
    return army;
}

#include <memory>

#include "combat/battle.h"
#include "support/world/test_game.h"
#include "world/game_core.h"

// The test game's world generator, which every draw of a battle comes from.
inline RandomSeed& WorldRandom() { return TheTestGame().GetWorld().Seed(); }

// A battle without a host between two plain sides, set up and started, for looking at turns,
// options and queued actions one step at a time.
struct ManualBattle {
    std::unique_ptr<PlainBattleSide> attacker;
    std::unique_ptr<PlainBattleSide> defender;
    Battle battle{nullptr, TheTestGame()};

    ManualBattle(const Army& a, const Army& d, StatBlock aStats = StatBlock(), StatBlock dStats = StatBlock(),
                 u32 seed = 1) {
        WorldRandom().SetState(seed);
        attacker.reset(new PlainBattleSide(TheTestGame(), 0, a, aStats));
        defender.reset(new PlainBattleSide(TheTestGame(), 1, d, dStats));
        BattleSides sides;
        sides.attacker = attacker.get();
        sides.defender = defender.get();
        battle.Setup(sides);
    }
    BattleUnit* A(int i) { return battle.attackerArmy.units[static_cast<u32>(i)]; }
    BattleUnit* D(int i) { return battle.defenderArmy.units[static_cast<u32>(i)]; }
    // Plays every queued action to its end.
    void Play() {
        while (battle.ActionsRunning()) delete battle.AdvanceActions();
    }
};
