// Map items that ask: the treasure chest's choice, guards that may be fought and the scrolls
// and artifacts a hero picks up, with the dialogs they show.
#include <gtest/gtest.h>

#include <set>

#include "support/screens/with_dialogs.h"
#include "support/world/map_object_fixtures.h"
#include "ai/ai_player.h"
#include "screens/reward_dialogs.h"
#include "world/map_item.h"
#include "world/spell_info.h"

namespace {

// The items of the world's fixture, picked up by heroes of the player being viewed.
using MapItemTest = WithDialogs<::MapItemTest>;

TEST_F(MapItemTest, ChestOffersGoldOrExperienceWithTheHerosPercentage) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    // The chest stands on its own, outside the world's item list, so activating it removes nothing
    // and the same chest can be opened twice below.
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    EXPECT_EQ(chest.GoldAmount(), 1250);
    EXPECT_EQ(chest.ExperienceAmount(hero), 1000);
    // The hero's percentage raises the experience alone: 1000 + 20% = 1200, while the gold stays
    // at 1250.
    hero->Base()[Stat::ExperiencePercent] = 20;
    EXPECT_EQ(chest.ExperienceAmount(hero), 1200);

    const i32 gold = p->GetResources()[0];
    dialogs.Answer({TreasureChoiceDialog::kTakeGold});
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(p->GetResources()[0], gold + 1250);
    // Read after the gold was taken, so the difference below comes from the second opening only.
    const i64 experience = hero->experience;
    dialogs.Answer({TreasureChoiceDialog::kTakeExperience});
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(hero->experience, experience + 1200);
    EXPECT_EQ(p->GetResources()[0], gold + 1250);
    // The dialogs are not cleared between the two openings, so the list covers both. The level-up
    // comes from the 1200 experience and has no answer queued for it.
    EXPECT_EQ(dialogs.Kinds(),
              (std::vector<std::string>{"TreasureChoiceDialog", "TreasureChoiceDialog", "LevelUpDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
}

TEST_F(MapItemTest, GuardedItemStaysWhenRefusedAndIsTakenAfterTheBattleWithoutItsMessageAgain) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    hero->GetArmy().Clear();
    // Twenty creatures against the pile's four, so that the battle accepted further down is won.
    hero->GetArmy().SetSlot(0, 17, 20);
    ResourceItem* pile = new ResourceItem(world(), Point(6, 6), 5, 3);
    pile->guards.SetSlot(0, 0, 4);
    pile->message = u"Beware.";
    world().AddMapItem(pile);

    // The first answer closes the pile's message, the second refuses the fight. Activate then
    // returns 0, and the pile keeps its place and its four guards.
    dialogs.Answer({DialogOk, DialogNo});
    EXPECT_EQ(pile->Activate(hero, true), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog", "GuardedSiteDialog"}));
    EXPECT_EQ(dialogs.Shown()[1].frame, -1);
    EXPECT_EQ(world().MapItems().Count(), 1u);
    EXPECT_EQ(pile->guards[0].count, 4);

    dialogs.Clear();
    const i32 crystals = p->GetResources()[5];
    dialogs.Answer({DialogOk, DialogYes});
    // Picking up through the hero, unlike a bare Activate, also takes the pile out of the world. A
    // message repeated after the battle would add a second MessageDialog to the list. The pile is
    // not read after this call.
    hero->PickUpMapItem(pile, false);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog", "GuardedSiteDialog"}));
    EXPECT_EQ(world().MapItems().Count(), 0u);
    // The pile was made with type 5 and amount 3.
    EXPECT_EQ(p->GetResources()[5], crystals + 3);
}

TEST_F(MapItemTest, ArtifactAndScrollAreUsedUp) {
    Player* p = ViewedPlayer();
    Hero* hero = HeroOf(p);
    const u16 ring = AddArtifact(3);
    ArtifactItem artifact(world(), Point(4, 4), ring);
    EXPECT_EQ(artifact.Activate(hero, true), 1);
    EXPECT_EQ(hero->Artifacts().Slot(7).artifact, ring);  // slot 7 takes type 3

    SpellScrollItem scroll(world(), Point(5, 5), 4);
    EXPECT_EQ(scroll.Activate(hero, true), 1);
    EXPECT_TRUE(hero->Spells().Contains(4));
    // Counted after the first reading, so a spell added twice would show as a higher count.
    const u32 known = hero->Spells().Known().Count();
    EXPECT_EQ(scroll.Activate(hero, true), 1);  // known already: still used up
    EXPECT_EQ(hero->Spells().Known().Count(), known);
    EXPECT_EQ(dialogs.Kinds(),
              (std::vector<std::string>{"ArtifactInfoDialog", "PictureMessageDialog", "PictureMessageDialog"}));
}

}  // namespace
