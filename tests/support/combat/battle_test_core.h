// The test game of the battle rules: battles the world starts are recorded, not fought (fighting
// them is the computer players'), and a host handed to RunBattle runs as in the game, with the
// forms set here.
#pragma once

#include "combat/battle_forms.h"
#include "combat/battle_hosts.h"
#include "support/world/test_core.h"

class BattleTestCore : public TestCore {
public:
    void RunBattle(BattleHost* host, const BattleSides& sides) override;
    void EndCombat() override;
    BattleHost* CurrentBattleHost() const override { return hosts_.Current(); }

    // The forms of the battles RunBattle starts, given to each before it starts.
    BattleForms battleForms;

private:
    BattleHosts hosts_;
};

extern BattleTestCore& TheBattleTestCore;
