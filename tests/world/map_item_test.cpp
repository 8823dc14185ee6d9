// Map items: the values a map leaves open, what each kind gives, guards and messages, and the
// treasure chest's choice for the player and the computer.
#include <set>

#include "screens/reward_dialogs.h"
#include "support/dialog_answerer.h"
#include "support/small_world.h"
#include "ai/ai_player.h"
#include "world/map_item.h"
#include "world/spell_info.h"

namespace {

class MapItemTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 2; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
    }
    Hero* HeroOf(Player* owner) {
        Hero* h = PlaceHero(next_, owner, Point(2 + next_, 2));
        ++next_;
        return h;
    }
    u16 next_ = 0;
};

TEST_F(MapItemTest, OpenValuesAreDrawnInTheirRanges) {
    std::set<int> pileTypes, woodAmounts, goldAmounts, oreAmounts, plain, campGold, campTypes, campAmounts, chests;
    for (int i = 0; i < 400; ++i) {
        pileTypes.insert(ResourceItem(world(), Point(0, 0), -1, 5).type);
        woodAmounts.insert(ResourceItem(world(), Point(0, 0), 1, 0).amount);
        goldAmounts.insert(ResourceItem(world(), Point(0, 0), 0, 0).amount);
        oreAmounts.insert(ResourceItem(world(), Point(0, 0), 4, 0).amount);
        plain.insert(PlainItem(world(), Point(0, 0), 0).value);
        CampItem camp(world(), Point(0, 0), -1, -1, -1);
        campGold.insert(camp.gold);
        campTypes.insert(camp.type);
        campAmounts.insert(camp.amount);
        chests.insert(TreasureChestItem(world(), Point(0, 0), -1).value);
    }
    EXPECT_EQ(pileTypes, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(*woodAmounts.begin(), 5);
    EXPECT_EQ(*woodAmounts.rbegin(), 10);
    EXPECT_GE(*goldAmounts.begin(), 500);
    EXPECT_LE(*goldAmounts.rbegin(), 1000);
    EXPECT_EQ(oreAmounts, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(*plain.begin(), 5);
    EXPECT_EQ(*plain.rbegin(), 24);
    EXPECT_EQ(campGold, (std::set<int>{400, 500, 600}));
    EXPECT_EQ(campTypes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(campAmounts, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(chests, (std::set<int>{500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400}));

    // Values the map gives are kept without a draw.
    const u32 state = world().Seed().State();
    EXPECT_EQ(ResourceItem(world(), Point(0, 0), 2, 9).amount, 9);
    EXPECT_EQ(ResourceItem(world(), Point(0, 0), 2, 9).avatar, 1282);
    EXPECT_EQ(CampItem(world(), Point(0, 0), 450, 3, 2).gold, 450);
    EXPECT_EQ(world().Seed().State(), state);
}

TEST_F(MapItemTest, ResourcesAndCampsGoToTheOwner) {
    Player* p = AddPlayer(0, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    const Resources before = p->GetResources();
    ResourceItem pile(world(), Point(4, 4), 2, 8);
    CampItem camp(world(), Point(5, 5), 500, 6, 4);
    PlainItem plain(world(), Point(6, 6), 10);
    EXPECT_EQ(pile.Activate(hero, true), 1);
    EXPECT_EQ(camp.Activate(hero, true), 1);
    EXPECT_EQ(plain.Activate(hero, true), 1);
    EXPECT_EQ(p->GetResources()[2], before[2] + 8);
    EXPECT_EQ(p->GetResources()[0], before[0] + 500);
    EXPECT_EQ(p->GetResources()[6], before[6] + 4);
}

TEST_F(MapItemTest, ChestOffersGoldOrExperienceWithTheHerosPercentage) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Player* p = AddPlayer(0);
    world().SetLocalPlayer(p);
    Hero* hero = HeroOf(p);
    TreasureChestItem chest(world(), Point(4, 4), 1000);
    EXPECT_EQ(chest.GoldAmount(), 1250);
    EXPECT_EQ(chest.ExperienceAmount(hero), 1000);
    hero->Base()[Stat::ExperiencePercent] = 20;
    EXPECT_EQ(chest.ExperienceAmount(hero), 1200);

    const i32 gold = p->GetResources()[0];
    dialogs.Answer({TreasureChoiceDialog::kTakeGold});
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(p->GetResources()[0], gold + 1250);
    const i64 experience = hero->experience;
    dialogs.Answer({TreasureChoiceDialog::kTakeExperience});
    EXPECT_EQ(chest.Activate(hero, true), 1);
    EXPECT_EQ(hero->experience, experience + 1200);
    EXPECT_EQ(p->GetResources()[0], gold + 1250);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"TreasureChoiceDialog", "TreasureChoiceDialog", "LevelUpDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].frame, 0);
}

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

TEST_F(MapItemTest, GuardedItemStaysWhenRefusedAndIsTakenAfterTheBattleWithoutItsMessageAgain) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Player* p = AddPlayer(0);
    world().SetLocalPlayer(p);
    Hero* hero = HeroOf(p);
    hero->GetArmy().Clear();
    hero->GetArmy().SetSlot(0, 17, 20);
    ResourceItem* pile = new ResourceItem(world(), Point(6, 6), 5, 3);
    pile->guards.SetSlot(0, 0, 4);
    pile->message = u"Beware.";
    world().AddMapItem(pile);

    dialogs.Answer({DialogOk, DialogNo});
    EXPECT_EQ(pile->Activate(hero, true), 0);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog", "GuardedSiteDialog"}));
    EXPECT_EQ(dialogs.Shown()[1].frame, -1);
    EXPECT_EQ(world().MapItems().Count(), 1u);
    EXPECT_EQ(pile->guards[0].count, 4);

    dialogs.Clear();
    const i32 crystals = p->GetResources()[5];
    dialogs.Answer({DialogOk, DialogYes});
    hero->PickUpMapItem(pile, false);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"MessageDialog", "GuardedSiteDialog"}));
    EXPECT_EQ(world().MapItems().Count(), 0u);
    EXPECT_EQ(p->GetResources()[5], crystals + 3);
}

TEST_F(MapItemTest, ArtifactAndScrollAreUsedUp) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Player* p = AddPlayer(0);
    world().SetLocalPlayer(p);
    Hero* hero = HeroOf(p);
    const u16 ring = AddArtifact(3);
    ArtifactItem artifact(world(), Point(4, 4), ring);
    EXPECT_EQ(artifact.Activate(hero, true), 1);
    EXPECT_EQ(hero->Artifacts().Slot(7).artifact, ring);  // slot 7 takes type 3

    SpellScrollItem scroll(world(), Point(5, 5), 4);
    EXPECT_EQ(scroll.Activate(hero, true), 1);
    EXPECT_TRUE(hero->Spells().Contains(4));
    const u32 known = hero->Spells().Known().Count();
    EXPECT_EQ(scroll.Activate(hero, true), 1);  // known already: still used up
    EXPECT_EQ(hero->Spells().Known().Count(), known);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"ArtifactInfoDialog", "PictureMessageDialog",
                                                         "PictureMessageDialog"}));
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

}  // namespace
