// The sides of heroes in a battle: the winner's experience, the bonus for a beaten hero and the
// price of a surrender.
#include <gtest/gtest.h>

#include "combat/battle_host.h"
#include "support/combat/battle_harness.h"
#include "support/combat/hero_sides.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

// The gain is the damage the side dealt, raised by the hero's percentage and cut to a whole
// number: 1234 + 10 % = 1357.4, so 1357. The total is written straight into the side after Setup,
// so no blow has to be struck.
TEST_F(HeroSides, ExperienceOfTheWinningHero) {
    Player* p = AddPlayer(0);
    Hero* hero = PlaceHero(0, p, Point(2, 2));
    hero->Base()[Stat::ExperiencePercent] = 10;
    HeroSide side(hero, 0);
    PlainBattleSide guards(TheTestCore, 1, MakeArmy({{0, 1}}), StatBlock());
    Battle battle(nullptr, TheTestCore);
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

// Every end kind gives the 100 points of damage; the other 2000 come from beating a hero of level
// 4 and are paid only for end kind 0. Each pass builds fresh sides, so no damage carries over.
TEST_F(HeroSides, BeatenHeroBonusOnlyWhenFoughtOut) {
    Player* p0 = AddPlayer(0);
    Player* p1 = AddPlayer(1);
    Hero* a = PlaceHero(0, p0, Point(2, 2));
    Hero* d = PlaceHero(1, p1, Point(3, 3));
    d->level = 4;
    for (int endKind : {0, 1, 2}) {
        HeroSide as(a, 0), ds(d, 1);
        Battle battle(nullptr, TheTestCore);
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
    HeroSide as(a, 0), ds(d, 1);
    Battle battle(nullptr, TheTestCore);
    BattleSides pair;
    pair.attacker = &as;
    pair.defender = &ds;
    battle.Setup(pair);
    // The side passed in is the opponent of the one being priced: the sum starts from the army of
    // a, 4 x 250 = 1000. The two percentages apply one after the other, 1000 to 900 to 810; added
    // together they would give 800.
    EXPECT_EQ(battle.SurrenderPrice(&ds), 810);
}

}  // namespace
