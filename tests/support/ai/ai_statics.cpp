// The static objects of the computer players' test programs, in the program's one order: the
// world's stamps and the test game among the engine's, with the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "engine/platform/program_statics.h"
#include "support/ai/ai_test_core.h"
#include "support/world/test_game.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

namespace {
struct AiTestStatics {
    WorldStamps worldStamps;
    AiTestCore core;
};
}  // namespace

TW_PROGRAM_STATICS(AiTestStatics, TheProgramStatics);
WorldStamps& TheWorldStamps = TheProgramStatics.layers.worldStamps;
TestCore& TheTestCore = TheProgramStatics.layers.core;
BattleTestCore& TheBattleTestCore = TheProgramStatics.layers.core;
AiTestCore& TheAiTestCore = TheProgramStatics.layers.core;

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
