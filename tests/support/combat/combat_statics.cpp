// The static objects of the battle rules' test programs, in the program's one order: the world's
// stamps and the test game among the engine's, with the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "engine/platform/program_statics.h"
#include "support/combat/battle_test_core.h"
#include "support/world/test_game.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

namespace {
struct CombatTestStatics {
    WorldStamps worldStamps;
    BattleTestCore core;
};
}  // namespace

TW_PROGRAM_STATICS(CombatTestStatics, TheProgramStatics);
WorldStamps& TheWorldStamps = TheProgramStatics.layers.worldStamps;
TestCore& TheTestCore = TheProgramStatics.layers.core;
BattleTestCore& TheBattleTestCore = TheProgramStatics.layers.core;

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
