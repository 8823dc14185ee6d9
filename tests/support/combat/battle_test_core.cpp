#include "support/combat/battle_test_core.h"

#include "combat/battle_host.h"
#include "combat/battle_side.h"

BattleTestCore::~BattleTestCore() {
    EndCombat();
    DeleteFinishedHosts();
}

// As the game runs a battle: the host is the battle host until the battle ends, and is deleted
// once the code that ran it has returned.
void BattleTestCore::RunBattle(BattleHost* host, const BattleSides& sides) {
    if (!host) return;
    if (battleHost_ && battleHost_ != host) EndCombat();
    battleHost_ = host;
    ++runningBattles_;
    host->battle.forms = battleForms;
    host->StartBattle(sides.attacker, sides.defender);
    --runningBattles_;
    if (runningBattles_ == 0) DeleteFinishedHosts();
}

void BattleTestCore::EndCombat() {
    if (!battleHost_) return;
    finishedHosts_.push_back(battleHost_);
    battleHost_ = nullptr;
}

void BattleTestCore::DeleteFinishedHosts() {
    while (!finishedHosts_.empty()) {
        BattleHost* host = finishedHosts_.back();
        finishedHosts_.pop_back();
        delete host;
    }
}
