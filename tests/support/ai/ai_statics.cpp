// The static objects of the computer players' test programs, in the order the program builds
// them (game/statics.cpp): the engine's lists around the world's stamps and the test game, with
// the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "support/ai/ai_test_core.h"
#include "support/world/test_game.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

#include "engine/platform/engine_statics_first.inc"
WorldStamps TheWorldStamps;
AiTestCore TheAiTestCoreObject;
TestCore& TheTestCore = TheAiTestCoreObject;
BattleTestCore& TheBattleTestCore = TheAiTestCoreObject;
AiTestCore& TheAiTestCore = TheAiTestCoreObject;
#include "engine/platform/engine_statics_last.inc"

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
