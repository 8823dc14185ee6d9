// The static objects of the computer players' test programs, with the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "support/ai/ai_test_core.h"
#include "support/world/test_statics.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

TW_TEST_PROGRAM_STATICS(AiTestCore)
BattleTestCore& TheBattleTestCore = TheProgramStatics.layers.core;
AiTestCore& TheAiTestCore = TheProgramStatics.layers.core;
