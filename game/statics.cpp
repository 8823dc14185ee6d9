// Every static object of the program, in one translation unit so that they are built in this
// order before the entry point runs and destroyed in the reverse order after it returns. The
// engine's come from its two lists, around the layers' own.
#include "combat/combat_spell.h"
#include "game/game.h"
#include "world/world_stamps.h"

// The world makes battle spells through the layer above it; a constant, set before any
// database (which makes the spells) is built.
extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

#include "engine/platform/engine_statics_first.inc"
WorldStamps TheWorldStamps;
Game TheGame;
GameCore& TheGameCore = TheGame;
GameShell& TheGameShell = TheGame;
#include "engine/platform/engine_statics_last.inc"
