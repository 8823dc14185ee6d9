// When a computer player's hero retreats from a battle: at the strength threshold, to a refuge
// the player finds; never without one, for a human or for a computer player of another make.
#include <gtest/gtest.h>

#include "ai/ai_player.h"
#include "ai/combat_ai.h"
#include "engine/util/setting_guard.h"
#include "support/combat/battle_harness.h"
#include "support/combat/hero_sides.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

Castle* g_refuge = nullptr;
Castle* InjectedRefuge(Player*, Hero*) { return g_refuge; }

// Whether the attacker's side, on its first turn against the defender's army, would retreat
// (0, with the result filled) or fight on (1).
i32 RetreatAnswer(Hero* attacker, Hero* defender, BattleResult* r) {
    HeroSide as(attacker, 0), ds(defender, 1);
    Battle battle(nullptr, TheTestCore);
    BattleSides pair;
    pair.attacker = &as;
    pair.defender = &ds;
    battle.Setup(pair);
    battle.Start();
    while (battle.ActingUnit()->side != &as) battle.EndTurn();
    return CombatAI::ShouldRetreat(battle, r);
}

TEST_F(HeroSides, RetreatThreshold) {
    Player* ai = AddPlayer(0, PlayerKind::Computer);
    Player* human = AddPlayer(1);
    Hero* a = PlaceHero(0, ai, Point(2, 2));
    Hero* d = PlaceHero(1, human, Point(3, 3));
    g_refuge = reinterpret_cast<Castle*>(0x1000);  // only compared, never used
    AIPlayer* computer = ObjectAs<AIPlayer>(ai);
    ASSERT_NE(computer, nullptr);
    computer->refugeFinder = InjectedRefuge;
    struct Case {
        Army enemy;
        int expected;
    };
    const Case cases[] = {
        {MakeArmy({{0, 50}}), 0},           // 750 / 5 = 150 is not lower than 150: retreat
        {MakeArmy({{0, 39}, {12, 4}}), 1},  // 749 / 5 = 149: fight on
    };
    for (const Case& c : cases) {
        a->GetArmy() = MakeArmy({{0, 10}});
        d->GetArmy() = c.enemy;
        BattleResult r;
        EXPECT_EQ(RetreatAnswer(a, d, &r), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(r.outcome, BattleResult::DefenderWon);
            EXPECT_EQ(r.endKind, BattleResult::Retreat);
            EXPECT_EQ(r.refugeCastle, g_refuge);
        }
    }
    // Without a refuge, and for a human player's hero, nobody retreats.
    a->GetArmy() = MakeArmy({{0, 1}});
    d->GetArmy() = MakeArmy({{0, 50}});
    for (int variant = 0; variant < 2; ++variant) {
        HeroSide as(variant == 0 ? a : d, variant == 0 ? 0 : 1), ds(variant == 0 ? d : a, variant == 0 ? 1 : 0);
        computer->refugeFinder = variant == 0 ? nullptr : InjectedRefuge;
        Battle battle(nullptr, TheTestCore);
        BattleSides pair;
        pair.attacker = variant == 0 ? &as : &ds;
        pair.defender = variant == 0 ? &ds : &as;
        battle.Setup(pair);
        battle.Start();
        BattleResult r;
        if (variant == 1) {
            d->GetArmy() = MakeArmy({{0, 1}});
        }
        while (battle.ActingUnit()->side != &as) battle.EndTurn();
        EXPECT_EQ(CombatAI::ShouldRetreat(battle, &r), 1) << variant;
    }
}

// A computer player that is not the game's own computer player (another make of the kind):
// the retreat looks for a refuge only with a player that knows how to find one.
class OtherComputerPlayer : public Player {
public:
    using Player::Player;
    int GetKind() const override { return PlayerKind::Computer; }
};
class OtherComputerPlayers : public ComputerPlayerMaker {
public:
    Player* MakeComputerPlayer(GameCore& core, i32 colour, i32 flag, i32 width, i32 height) override {
        return new OtherComputerPlayer(core.GetWorld(), colour, flag, width, height);
    }
};

TEST_F(HeroSides, AComputerPlayerOfAnotherMakeFightsOnInsteadOfRetreating) {
    Player* other = nullptr;
    {
        OtherComputerPlayers others;
        SettingGuard<ComputerPlayerMaker*> maker(TheTestCore.computerPlayerMaker, &others);
        other = AddPlayer(0, PlayerKind::Computer);
    }
    ASSERT_EQ(ObjectAs<AIPlayer>(other), nullptr);
    Player* human = AddPlayer(1);
    Hero* a = PlaceHero(0, other, Point(2, 2));
    Hero* d = PlaceHero(1, human, Point(3, 3));
    a->GetArmy() = MakeArmy({{0, 1}});
    d->GetArmy() = MakeArmy({{0, 50}});  // hopeless: the game's own player would look for a refuge
    BattleResult r;
    EXPECT_EQ(RetreatAnswer(a, d, &r), 1);
    EXPECT_EQ(r.endKind, BattleResult::FoughtOut);
}

}  // namespace
