// The battle hosts of one game. The running host is the battle host from the start of its battle
// to its end; a finished host is deleted only once the code that ran it has returned, because a
// battle fought out at once ends inside its own start.
#pragma once

#include "engine/util/array.h"
#include "combat/battle_forms.h"

class BattleHost;
struct BattleSides;

class BattleHosts {
public:
    BattleHosts() = default;
    ~BattleHosts();
    BattleHosts(const BattleHosts&) = delete;
    BattleHosts& operator=(const BattleHosts&) = delete;

    BattleHost* Current() const { return current_; }
    // Makes the host the running one (another running host ends) and starts its battle with
    // the forms; a host whose battle ended inside the start is deleted before this returns.
    void Run(BattleHost* host, const BattleSides& sides, const BattleForms& forms);
    // The running battle has finished: its host is forgotten now and deleted later.
    void End();
    // Deletes the finished hosts; only where no host's code is on the stack.
    void DeleteFinished();

private:
    BattleHost* current_ = nullptr;
    Array<BattleHost*> finished_;
    int running_ = 0;
};
