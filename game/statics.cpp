// Every static object of the program, in one owner (engine/platform/program_statics.h): built in
// its order before the entry point runs and destroyed in the reverse order after it returns.
#include "combat/combat_spell.h"
#include "engine/platform/program_statics.h"
#include "game/game.h"
#include "world/world_stamps.h"

// The world makes battle spells through the layer above it; a constant, set before any
// database (which makes the spells) is built.
extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

namespace {
struct GameStatics {
    WorldStamps worldStamps;
    Game game;
};
}  // namespace

TW_PROGRAM_STATICS(GameStatics, TheProgramStatics);
WorldStamps& TheWorldStamps = TheProgramStatics.layers.worldStamps;
Game& TheGame = TheProgramStatics.layers.game;
GameCore& TheGameCore = TheProgramStatics.layers.game;
