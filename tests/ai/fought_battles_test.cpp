// Battles the world starts and the computer players fight out at once: what the walk and the
// guards leave behind when a battle has been fought.
#include <gtest/gtest.h>

#include "support/world/hero_movement_fixture.h"
#include "support/world/map_object_fixtures.h"
#include "support/world/test_core.h"

namespace {

// Only a battle that a step starts holds the walk: guards fought by "continue" on the hero's
// own cell leave him standing as he stood.
TEST_F(HeroMovementTest, ABattleNoStepStartedLeavesTheHeroAsHeStood) {
    VisCnst* site = AddSiteAt(Point(9, 5));
    Walk(Point(9, 5));
    ASSERT_EQ(hero->objectUnder, site);
    site->Guards().SetSlot(0, 0, 1);
    hero->GetArmy().Clear();
    hero->GetArmy().Add(5, 200);
    hero->facing = 5;
    const i32 points = hero->movementPoints;
    // Viewed by another, the hero fights without being asked.
    Player* viewed = world().LocalPlayer();
    world().SetLocalPlayer(rival);
    hero->ContinueMove();
    world().SetLocalPlayer(viewed);
    EXPECT_TRUE(site->Guards().IsEmpty()) << "the guards were fought";
    EXPECT_EQ(hero->Cell(), Point(9, 5));
    EXPECT_EQ(hero->facing, 5);
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
    EXPECT_EQ(hero->movementPoints, points);
}

TEST_F(HeroMovementTest, AttackingAHeroFightsFromWhereHeStands) {
    hero->GetArmy().Clear();
    hero->GetArmy().Add(5, 200);
    Hero* enemy = Walker(2, rival, Point(8, 5));
    enemy->GetArmy().Clear();
    enemy->GetArmy().Add(0, 1);
    Refresh();
    Walk(Point(8, 5));
    EXPECT_EQ(hero->Cell(), Point(7, 5));
    EXPECT_EQ(enemy->offMap, 1) << "the beaten hero left the map";
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
}

TEST_F(HeroMovementTest, AHeroThatLosesAtTheEndOfHisRouteIsLeftStill) {
    hero->GetArmy().Clear();
    hero->GetArmy().Add(0, 1);
    Hero* enemy = Walker(2, rival, Point(8, 5));
    enemy->GetArmy().Clear();
    enemy->GetArmy().Add(5, 200);
    Refresh();
    Walk(Point(8, 5));
    EXPECT_EQ(hero->offMap, 1);
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
    EXPECT_TRUE(hero->path.IsEmpty());
}

// The same willing guard asked of a human no one is shown: the rules' answer refuses it and
// the hero fights, where the computer player took it.
TEST_F(MapGuardTest, HumanNoOneIsShownRefusesJoiningGuardsAndFights) {
    Player* human = AddPlayer(1);
    AddPlayer(2, PlayerKind::Computer);
    world().SetLocalPlayer(nullptr);
    Hero* hero = HeroWith(human, 17, 10);
    MapGuard* joining = AddGuard(Point(6, 6), 0, 10, 0, MapGuard::Joins);
    const i64 experience = hero->experience;
    EXPECT_EQ(joining->Encounter(hero, nullptr), 0);
    EXPECT_TRUE(hero->GetArmy()[1].IsEmpty());
    EXPECT_EQ(TheTestCore.CurrentBattleHost(), nullptr);  // fought out at once
    EXPECT_GT(hero->experience, experience);
}

TEST_F(MapGuardTest, GuardThatBeatsTheHeroKeepsItsSurvivorsAsOneStack) {
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    AddPlayer(2, PlayerKind::Computer);
    Hero* hero = HeroWith(ai, 0, 1);
    MapGuard* guard = AddGuard(Point(6, 6), 17, 5, 0, MapGuard::Hostile);
    EXPECT_EQ(guard->Encounter(hero, nullptr), 0);
    ASSERT_EQ(world().MapGuards().Count(), 1u);
    EXPECT_EQ(guard->stack.creature, 17);
    EXPECT_GE(guard->stack.count, 1);
    EXPECT_LE(guard->stack.count, 5);
    EXPECT_EQ(hero->Owner(), nullptr);  // the beaten hero left the map
}

}  // namespace
