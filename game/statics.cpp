// Every static object of the program, in one translation unit so that they are built in this
// order before the entry point runs and destroyed in the reverse order after it returns. The
// engine's come from its two lists, around the layers' own.
#include "ai/ai_player.h"
#include "combat/combat_spell.h"
#include "game/game.h"
#include "world/world_stamps.h"

namespace {
// The world makes battle spells and computer players through the layers above it; they hand
// it their makers before the game's database (which makes the spells) is built.
struct LayerMakers {
    LayerMakers() {
        SetCombatSpellMaker(&CreateCombatSpell);
        SetComputerPlayerMaker(&MakeGameComputerPlayer);
    }
};
}  // namespace

#include "engine/platform/engine_statics_first.inc"
LayerMakers TheLayerMakers;
WorldStamps TheWorldStamps;
Game TheGame;
GameCore& TheGameCore = TheGame;
GameShell& TheGameShell = TheGame;
#include "engine/platform/engine_statics_last.inc"
