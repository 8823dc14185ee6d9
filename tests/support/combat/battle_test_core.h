// The test game of the battle rules: battles the world starts are recorded, not fought (fighting
// them is the computer players'), and a host handed to RunBattle runs as in the game, with the
// forms set here.
#pragma once

#include <vector>

#include "combat/battle_forms.h"
#include "support/world/test_core.h"

class BattleTestCore : public TestCore {
public:
    ~BattleTestCore() override;

    void RunBattle(BattleHost* host, const BattleSides& sides) override;
    void EndCombat() override;

    // The forms of the battles RunBattle starts, given to each before it starts.
    BattleForms battleForms;

private:
    void DeleteFinishedHosts();

    std::vector<BattleHost*> finishedHosts_;
    int runningBattles_ = 0;
};

extern BattleTestCore& TheBattleTestCore;
