// The static objects of the world's test programs, in the program's one order: the world's stamps
// and the test game among the engine's. Below the battle layer there are no battle spells.
#include "engine/platform/program_statics.h"
#include "support/world/test_core.h"
#include "support/world/test_game.h"
#include "world/spell.h"
#include "world/world_stamps.h"

extern const CombatSpellMaker TheCombatSpellMaker = nullptr;

namespace {
struct WorldTestStatics {
    WorldStamps worldStamps;
    TestCore core;
};
}  // namespace

TW_PROGRAM_STATICS(WorldTestStatics, TheProgramStatics);
WorldStamps& TheWorldStamps = TheProgramStatics.layers.worldStamps;
TestCore& TheTestCore = TheProgramStatics.layers.core;

GameCore& TheTestGame() { return TheTestCore; }
void ClearTestGame() { TheTestCore.ClearRecords(); }
