// The battle forms the game sets: the battles it runs fight with them.
#include <gtest/gtest.h>

#include "engine/util/setting_guard.h"
#include "game/game.h"
#include "ai/auto_battle_host.h"
#include "support/combat/battle_harness.h"

namespace {

// The forms the game gives the battles it runs are the ones they fight with, or the battle tests
// that compare the fast and the plain forms would fight both fast.
TEST(RandomBattles, TheGamesBattleFormsReachTheBattlesItRuns) {
    struct FormsHost : AutoBattleHost {
        explicit FormsHost(BattleForms* seen) : AutoBattleHost(TheGameCore), seen_(seen) {}
        void OnStart() override { *seen_ = battle.forms; }
        BattleForms* seen_;
    };
    for (const BattleForms set : {BattleForms{true}, BattleForms{false}}) {
        BattleForms seen;
        SettingGuard forms(TheGame.battleForms, set);
        BattleSides sides;
        sides.attacker = new PlainBattleSide(TheGameCore, 0, MakeArmy({{0, 5}}), StatBlock(), -1, nullptr);
        sides.defender = new PlainBattleSide(TheGameCore, 1, MakeArmy({{0, 5}}), StatBlock(), -1, nullptr);
        RunBattleWithHost(new FormsHost(&seen), sides);
        EXPECT_EQ(seen.plainReach, set.plainReach);
    }
}

}  // namespace
