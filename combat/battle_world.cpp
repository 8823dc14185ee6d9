// What the battle asks of the world: its generator, its texts and the game's battle host.
#include "combat/battle_host.h"
#include "combat/battle_random.h"
#include "combat/battle_texts.h"
#include "game/game.h"

RandomSeed& BattleRandom() { return TheGame.GetWorld().Seed(); }

String BattleText(i32 n) { return GameText(n); }

void EndBattleHost(BattleHost*) { TheGame.EndCombat(); }

void RunBattleWithHost(BattleHost* host, const BattleSides& sides) { TheGame.RunBattle(host, sides); }
