// What the battle asks of the world: its generator, its texts and the game's battle host.
#include "combat/battle_host.h"
#include "combat/battle_random.h"
#include "combat/battle_texts.h"
#include "world/game_core.h"

RandomSeed& BattleRandom() { return TheGameCore.GetWorld().Seed(); }

String BattleText(i32 n) { return GameText(n); }

void EndBattleHost(BattleHost*) { TheGameCore.EndCombat(); }

void RunBattleWithHost(BattleHost* host, const BattleSides& sides) { TheGameCore.RunBattle(host, sides); }
