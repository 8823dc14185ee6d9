// The static objects of the world's test programs, in the order the program builds them
// (game/statics.cpp): the engine's lists around the world's stamps and the test game. Below the
// battle layer there are no battle spells.
#include "support/world/test_core.h"
#include "support/world/test_game.h"
#include "world/spell.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = nullptr;

#include "engine/platform/engine_statics_first.inc"
WorldStamps TheWorldStamps;
TestCore TheWorldTestCore;
TestCore& TheTestCore = TheWorldTestCore;
#include "engine/platform/engine_statics_last.inc"

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
