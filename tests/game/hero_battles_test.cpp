// A battle of two computer players' heroes started through the game: fought out at once, with
// its result on the map.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/combat/battle_harness.h"
#include "support/combat/hero_sides.h"
#include "world/world.h"

namespace {

TEST_F(HeroSides, HeroAgainstHeroThroughTheGame) {
    Player* p0 = AddPlayer(0, PlayerKind::Computer);
    Player* p1 = AddPlayer(1, PlayerKind::Computer);
    Hero* a = PlaceHero(0, p0, Point(2, 2));
    Hero* d = PlaceHero(1, p1, Point(3, 3));
    a->GetArmy() = MakeArmy({{17, 5}});
    d->GetArmy() = MakeArmy({{0, 10}, {1, 3}});
    const i64 before = a->experience;
    BattleSides sides;
    BattleSides::HeroVsHero(&sides, a, d);
    TheGame.StartCombat(sides);
    EXPECT_EQ(TheGame.CurrentBattleHost(), nullptr);
    EXPECT_EQ(a->GetArmy()[0].creature, 17);
    EXPECT_GT(a->experience, before + 500);  // damage plus 500 for the beaten hero's level
    EXPECT_EQ(d->Owner(), nullptr);          // the beaten hero left the map
    EXPECT_EQ(d->offMap, 1);
    EXPECT_EQ(a->Owner(), p0);
}

}  // namespace
