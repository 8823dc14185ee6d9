// The static objects of the screens' test programs: the computer players' test game with the
// shell the screens are given, and the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "support/screens/screen_test_game.h"
#include "support/screens/test_shell.h"
#include "support/world/test_statics.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

TW_TEST_PROGRAM_STATICS(ScreenTestGame)
BattleTestCore& TheBattleTestCore = TheProgramStatics.layers.core;
AiTestCore& TheAiTestCore = TheProgramStatics.layers.core;
ScreenTestGame& TheScreenTestGame = TheProgramStatics.layers.core;
GameShell& TheTestShell() { return TheScreenTestGame; }
