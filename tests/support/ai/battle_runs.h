// The deterministic battle harness of the tests: sides from stacks and stat blocks and a seed
// in, the battle fought out at once by the combat AI on both sides in the test game, the result,
// written-back armies and log out.
#pragma once

#include "support/combat/battle_harness.h"
#include "support/world/test_game.h"
#include "tools/lib/battle_harness.h"

using twtool::BattleRun;
using twtool::BattleSetup;

inline BattleRun RunBattle(const BattleSetup& setup) { return twtool::RunBattle(TheTestGame(), setup); }
