// A computer player's choices at map objects: the treasure chest's reward by level, creatures
// that offer to join, and guards that would join or flee.
#include <gtest/gtest.h>

#include <set>

#include "ai/ai_player.h"
#include "support/world/map_object_fixtures.h"
#include "support/world/test_core.h"
#include "world/creature_info.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/spell_info.h"
#include "world/week_event.h"

namespace {

TEST_F(MapItemTest, ComputerHeroTakesGoldAboveLevelFourteenElseExperience) {
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = HeroOf(ai);
    hero->Base()[Stat::ExperiencePercent] = 20;
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    chest.guards.SetSlot(0, 17, 50);  // taken without a fight
    chest.message = u"Mine!";
    hero->level = 14;
    const i64 experience = hero->experience;
    const i32 gold = ai->GetResources()[0];
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(hero->experience, experience + 1200);
    EXPECT_EQ(ai->GetResources()[0], gold);
    hero->level = 15;
    const i64 later = hero->experience;
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(ai->GetResources()[0], gold + 1250);
    EXPECT_EQ(hero->experience, later);
}

TEST_F(MapItemTest, ComputerAcceptsJoiningCreaturesByTheWeakestStack) {
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    AIPlayer* computer = ObjectAs<AIPlayer>(ai);
    ASSERT_NE(computer, nullptr);
    Hero* hero = HeroOf(ai);
    Army& army = hero->GetArmy();

    army.Clear();
    army.SetSlot(0, 0, 5);
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(0, 3), String(), String()));  // the same creature
    EXPECT_EQ(army[0].count, 8);
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(1, 2), String(), String()));  // an empty slot
    EXPECT_EQ(army[1].creature, 1);

    // Full, with two stacks of one creature: they merge to make room.
    for (int i = 0; i < Army::kSlots; ++i) army.SetSlot(i, i < 2 ? 2 : 10 + i, 10);
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(0, 1), String(), String()));
    EXPECT_EQ(army[0].count, 20);
    EXPECT_EQ(army[1].creature, 0);

    // Full and all different: the weakest stack (10 of creature 2, 2500) gives way only to more.
    for (int i = 0; i < Army::kSlots; ++i) army.SetSlot(i, 2 + 3 * i, 10);
    EXPECT_FALSE(hero->OfferJoiningCreatures(CreatureStack(1, 17), String(), String()));  // 2380
    EXPECT_EQ(army[0].creature, 2);
    EXPECT_TRUE(hero->OfferJoiningCreatures(CreatureStack(1, 18), String(), String()));  // 2520
    EXPECT_EQ(army[0].creature, 1);
    EXPECT_EQ(army[0].count, 18);
}

TEST_F(MapGuardTest, ComputerHeroTakesJoiningGuardsAndNeverLetsOneFlee) {
    Player* ai = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = HeroWith(ai, 17, 10);
    MapGuard* joining = AddGuard(Point(6, 6), 0, 10, 0, MapGuard::Joins);
    EXPECT_EQ(joining->Encounter(hero, nullptr), 1);
    EXPECT_EQ(hero->GetArmy()[1].creature, 0);
    EXPECT_EQ(hero->GetArmy()[1].count, 10);

    // Hostile-free but unwilling: it would flee, the computer attacks and wins at once.
    MapGuard* fleeing = AddGuard(Point(7, 7), 1, 3, 99, MapGuard::MayJoin);
    const i64 experience = hero->experience;
    EXPECT_EQ(fleeing->Encounter(hero, nullptr), 0);
    EXPECT_EQ(TheTestCore.CurrentBattleHost(), nullptr);
    EXPECT_EQ(world().MapGuards().Count(), 1u);  // the beaten guard left the map
    EXPECT_EQ(world().ObjectAt(Point(7, 7)), nullptr);
    EXPECT_GT(hero->experience, experience);
}

}  // namespace
