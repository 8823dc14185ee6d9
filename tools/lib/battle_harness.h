// Automatic battles between sides made of plain stacks and stat blocks, for tests and the
// command-line tool: a seed in, the result, the written-back armies and the log out.
#pragma once

#include <string>
#include <vector>

#include "engine/util/string.h"
#include "tools/lib/plain_battle_side.h"
#include "world/army.h"
#include "world/stat_block.h"

class GameCore;

namespace twtool {

struct BattleSetup {
    Army attacker;
    Army defender;
    StatBlock attackerStats;
    StatBlock defenderStats;
    u32 seed = 1;
};

struct BattleRun {
    i32 outcome = 0;
    i32 endKind = 0;
    i32 winnerSide = -1;  // side index of the winner
    i32 winnerLosses = 0;
    i32 loserLosses = 0;
    i32 experience = 0;
    i32 rounds = 0;
    i32 attackerDamage = 0;
    i32 defenderDamage = 0;
    Army attacker;  // as written back
    Army defender;
    std::vector<String> log;
    u32 seedAfter = 0;
};

// Seeds the battle generator of the core's world, fights the battle to its end in the core with
// the combat AI on both sides and reads everything back.
BattleRun RunBattle(GameCore& core, const BattleSetup& setup);

// A stack list like "0x10,5x3" (creature x count, comma separated) into an army.
bool ParseArmy(const std::string& text, Army* army);
// A log line as UTF-8.
std::string ToUtf8(const String& text);

}  // namespace twtool
