/*
 * Lets Run nest: running_ holds deletion back until the outermost call returns, while End only
 * moves the current host to the finished list.
 */
#include "combat/battle_hosts.h"

#include "combat/battle_host.h"
#include "combat/battle_side.h"

BattleHosts::~BattleHosts() {
    End();
    DeleteFinished();
}

void BattleHosts::Run(BattleHost* host, const BattleSides& sides, const BattleForms& forms) {
    if (current_ && current_ != host) End();
    current_ = host;
    ++running_;
    host->battle.forms = forms;
    host->StartBattle(sides.attacker, sides.defender);
    --running_;
    if (running_ == 0) DeleteFinished();
}

void BattleHosts::End() {
    if (!current_) return;
    finished_.Append(current_);
    current_ = nullptr;
}

void BattleHosts::DeleteFinished() {
    while (finished_.Count() != 0) {
        BattleHost* host = finished_.Last();
        // Taken off the list before the delete, so finished_ never holds a deleted host.
        finished_.RemoveAt(finished_.Count() - 1);
        delete host;
    }
}
