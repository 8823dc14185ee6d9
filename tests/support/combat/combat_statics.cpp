// The static objects of the battle rules' test programs, in the order the program builds them
// (game/statics.cpp): the engine's lists around the world's stamps and the test game, with the
// battle layer's spell maker.
#include "combat/combat_spell.h"
#include "support/combat/battle_test_core.h"
#include "support/world/test_game.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

#include "engine/platform/engine_statics_first.inc"
WorldStamps TheWorldStamps;
BattleTestCore TheCombatTestCore;
TestCore& TheTestCore = TheCombatTestCore;
BattleTestCore& TheBattleTestCore = TheCombatTestCore;
#include "engine/platform/engine_statics_last.inc"

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
