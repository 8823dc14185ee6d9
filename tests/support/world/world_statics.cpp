// The static objects of the world's test programs. Below the battle layer there are no battle
// spells.
#include "support/world/test_statics.h"
#include "world/spell.h"

extern const CombatSpellMaker TheCombatSpellMaker = nullptr;

TW_TEST_PROGRAM_STATICS(TestCore)
