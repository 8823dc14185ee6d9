#include <gtest/gtest.h>

#include "engine/util/setting_guard.h"
#include "ai/ai_player.h"
#include "ai/combat_ai.h"
#include "combat/battle_host.h"
#include "support/battle_harness.h"
#include "support/small_world.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

class HeroSides : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        AddHeroTemplate(0);
        AddHeroTemplate(1);
        db().BuildHeroPool();
        MakeMap(10, 10);
    }
};

Castle* g_refuge = nullptr;
Castle* InjectedRefuge(Player*, Hero*) { return g_refuge; }

// Whether the attacker's side, on its first turn against the defender's army, would retreat
// (0, with the result filled) or fight on (1).
i32 RetreatAnswer(Hero* attacker, Hero* defender, BattleResult* r) {
    HeroSide as(TheGameCore, attacker, 0), ds(TheGameCore, defender, 1);
    Battle battle(nullptr, TheGameCore);
    BattleSides pair;
    pair.attacker = &as;
    pair.defender = &ds;
    battle.Setup(pair);
    battle.Start();
    while (battle.ActingUnit()->side != &as) battle.EndTurn();
    return CombatAI::ShouldRetreat(battle, r);
}

TEST_F(HeroSides, ExperienceOfTheWinningHero) {
    Player* p = AddPlayer(0);
    Hero* hero = PlaceHero(0, p, Point(2, 2));
    hero->Base()[Stat::ExperiencePercent] = 10;
    HeroSide side(TheGameCore, hero, 0);
    PlainBattleSide guards(TheGameCore, 1, MakeArmy({{0, 1}}), StatBlock());
    Battle battle(nullptr, TheGameCore);
    BattleSides pair;
    pair.attacker = &side;
    pair.defender = &guards;
    battle.Setup(pair);
    side.damageTotal = 1234;
    BattleResult r;
    r.outcome = BattleResult::AttackerWon;
    battle.ComputeResult(&r);
    EXPECT_EQ(r.experience, 1357);
    EXPECT_EQ(r.winner, &side);
    EXPECT_EQ(r.loser, &guards);
}

TEST_F(HeroSides, BeatenHeroBonusOnlyWhenFoughtOut) {
    Player* p0 = AddPlayer(0);
    Player* p1 = AddPlayer(1);
    Hero* a = PlaceHero(0, p0, Point(2, 2));
    Hero* d = PlaceHero(1, p1, Point(3, 3));
    d->level = 4;
    for (int endKind : {0, 1, 2}) {
        HeroSide as(TheGameCore, a, 0), ds(TheGameCore, d, 1);
        Battle battle(nullptr, TheGameCore);
        BattleSides pair;
        pair.attacker = &as;
        pair.defender = &ds;
        battle.Setup(pair);
        as.damageTotal = 100;
        BattleResult r;
        r.outcome = BattleResult::AttackerWon;
        r.endKind = endKind;
        battle.ComputeResult(&r);
        EXPECT_EQ(r.experience, endKind == 0 ? 2100 : 100) << endKind;
    }
}

TEST_F(HeroSides, SurrenderPriceTakesBothPersuasions) {
    Player* p0 = AddPlayer(0);
    Player* p1 = AddPlayer(1);
    Hero* a = PlaceHero(0, p0, Point(2, 2));
    Hero* d = PlaceHero(1, p1, Point(3, 3));
    a->GetArmy() = MakeArmy({{2, 4}});  // 4 x 250 gold
    d->GetArmy() = MakeArmy({{0, 1}});
    a->Base()[Stat::Persuasion] = 10;
    d->Base()[Stat::Persuasion] = 10;
    HeroSide as(TheGameCore, a, 0), ds(TheGameCore, d, 1);
    Battle battle(nullptr, TheGameCore);
    BattleSides pair;
    pair.attacker = &as;
    pair.defender = &ds;
    battle.Setup(pair);
    EXPECT_EQ(battle.SurrenderPrice(&ds), 810);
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
        HeroSide as(TheGameCore, variant == 0 ? a : d, variant == 0 ? 0 : 1),
            ds(TheGameCore, variant == 0 ? d : a, variant == 0 ? 1 : 0);
        computer->refugeFinder = variant == 0 ? nullptr : InjectedRefuge;
        Battle battle(nullptr, TheGameCore);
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
        SettingGuard<ComputerPlayerMaker*> maker(TheGame.computerPlayerMaker, &others);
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

TEST_F(HeroSides, HeroAgainstHeroThroughTheGame) {
    Player* p0 = AddPlayer(0, PlayerKind::Computer);
    Player* p1 = AddPlayer(1, PlayerKind::Computer);
    Hero* a = PlaceHero(0, p0, Point(2, 2));
    Hero* d = PlaceHero(1, p1, Point(3, 3));
    a->GetArmy() = MakeArmy({{17, 5}});
    d->GetArmy() = MakeArmy({{0, 10}, {1, 3}});
    const i64 before = a->experience;
    BattleSides sides;
    BattleSides::HeroVsHero(TheGameCore, &sides, a, d);
    TheGame.StartCombat(sides);
    EXPECT_EQ(TheGame.CurrentBattleHost(), nullptr);
    EXPECT_EQ(a->GetArmy()[0].creature, 17);
    EXPECT_GT(a->experience, before + 500);  // damage plus 500 for the beaten hero's level
    EXPECT_EQ(d->Owner(), nullptr);          // the beaten hero left the map
    EXPECT_EQ(d->offMap, 1);
    EXPECT_EQ(a->Owner(), p0);
}

}  // namespace
