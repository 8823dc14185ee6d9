// The deterministic battle harness of the tests (sides from stacks and stat blocks, a seed, the
// result, written-back armies and log) and small helpers to build battles by hand.
#pragma once

#include "tools/lib/battle_harness.h"

using twtool::BattleRun;
using twtool::BattleSetup;
using twtool::PlainBattleSide;
using twtool::RunBattle;

inline Army MakeArmy(std::initializer_list<CreatureStack> stacks) {
    Army army;
    int slot = 0;
    for (const CreatureStack& s : stacks) army.SetSlot(slot++, s.creature, s.count);
    return army;
}
