#include "support/combat/battle_test_core.h"

// As the game runs a battle (BattleHosts), with the forms set here.
void BattleTestCore::RunBattle(BattleHost* host, const BattleSides& sides) {
    if (host) hosts_.Run(host, sides, battleForms);
}

void BattleTestCore::EndCombat() { hosts_.End(); }
