// The static objects of the battle rules' test programs, with the battle layer's spell maker.
#include "combat/combat_spell.h"
#include "support/combat/battle_test_core.h"
#include "support/world/test_statics.h"

extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;

TW_TEST_PROGRAM_STATICS(BattleTestCore)
BattleTestCore& TheBattleTestCore = TheProgramStatics.layers.core;
