/*
 * Checks where a hero's artifacts go when they are added, removed or handed over, and that his
 * bonus follows what he wears. Add puts an artifact into a free slot of its type if the hero can
 * use it, and otherwise into the backpack, which gives no bonus. The slot type and the slot number
 * are different things, and several slots can share one type.
 */
#include <gtest/gtest.h>

#include "support/world/small_world.h"

namespace {

class HeroArtifactsTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        // The template has to exist before the pool is built, since the pool's heroes come from
        // the templates.
        AddHeroTemplate(0);
        db().BuildHeroPool();
        hero = db().heroPool.heroes[0];
    }
    Hero* hero = nullptr;
};

TEST_F(HeroArtifactsTest, RingsFillSlotsTenToThirteenThenTheBackpack) {
    const u16 ring = AddArtifact(8);
    // The same id is added five times: four copies fill the ring slots and the fifth goes to the
    // backpack.
    for (int i = 0; i < 5; ++i) hero->Artifacts().Add(ring);
    for (int slot = 10; slot <= 13; ++slot) EXPECT_EQ(hero->Artifacts().Slot(slot).artifact, ring) << slot;
    ASSERT_EQ(hero->Artifacts().Backpack().Count(), 1u);
    EXPECT_EQ(hero->Artifacts().Backpack()[0], ring);
}

TEST_F(HeroArtifactsTest, ThirdOfTwoSlotTypeGoesToBackpack) {
    const u16 glove = AddArtifact(4);
    for (int i = 0; i < 3; ++i) hero->Artifacts().Add(glove);
    EXPECT_EQ(hero->Artifacts().Slot(3).artifact, glove);
    EXPECT_EQ(hero->Artifacts().Slot(4).artifact, glove);
    EXPECT_EQ(hero->Artifacts().Backpack().Count(), 1u);
}

TEST_F(HeroArtifactsTest, UnusableArtifactGoesToBackpackAndStaysThere) {
    StatBlock bonus;
    bonus[Stat::Attack] = 2;
    // The first artifact needs level 5, the second needs skill 3 and no level.
    const u16 heavy = AddArtifact(0, 5, -1, bonus);
    const u16 learned = AddArtifact(1, 0, 3, bonus);
    hero->Artifacts().Add(heavy);
    hero->Artifacts().Add(learned);
    EXPECT_TRUE(hero->Artifacts().Slot(0).IsEmpty());
    EXPECT_TRUE(hero->Artifacts().Slot(1).IsEmpty());
    EXPECT_EQ(hero->Artifacts().Backpack().Count(), 2u);
    EXPECT_EQ(hero->Bonus()[Stat::Attack], 0);
    hero->level = 5;
    // Having the skill at level 0 is already enough.
    hero->Skills().Add(3, 0);
    EXPECT_TRUE(hero->Artifacts().CanUse(heavy));
    EXPECT_TRUE(hero->Artifacts().CanUse(learned));
    EXPECT_TRUE(hero->Artifacts().Slot(0).IsEmpty());  // not equipped by itself later
}

TEST_F(HeroArtifactsTest, EquippedBonusesAndSlotTypes) {
    StatBlock bonus;
    bonus[Stat::Attack] = 2;
    bonus[Stat::Luck] = -1;
    const u16 helm = AddArtifact(2, 0, -1, bonus);
    hero->Artifacts().Add(helm);
    EXPECT_EQ(hero->GetStat(Stat::Attack), 2);
    EXPECT_EQ(hero->GetStat(Stat::Luck), -1);
    EXPECT_EQ(hero->Artifacts().SlotType(hero->Artifacts().Slot(2)), 2);
    // Slot 7 takes type 3, so the two numbers need not match.
    EXPECT_EQ(hero->Artifacts().SlotType(hero->Artifacts().Slot(7)), 3);
    hero->Artifacts().Unequip(2);
    // The whole block is compared, so the negative luck must be undone too.
    EXPECT_EQ(hero->Bonus(), StatBlock());
}

TEST_F(HeroArtifactsTest, TakeAllEmptiesInSlotOrderAndRemovesBonuses) {
    StatBlock bonus;
    bonus[Stat::Defence] = 3;
    const u16 ring = AddArtifact(8, 0, -1, bonus);
    const u16 cloak = AddArtifact(5, 0, -1, bonus);
    // Level 99 keeps this one in the backpack.
    const u16 heavy = AddArtifact(0, 99);
    hero->Artifacts().Add(ring);
    hero->Artifacts().Add(heavy);
    hero->Artifacts().Add(cloak);
    // Ring and cloak give 3 each.
    EXPECT_EQ(hero->Bonus()[Stat::Defence], 6);

    Array<u16> loot;
    hero->Artifacts().TakeAll(loot);
    ASSERT_EQ(loot.Count(), 3u);
    EXPECT_EQ(loot[0], cloak);  // slot 5
    EXPECT_EQ(loot[1], ring);   // slot 10
    EXPECT_EQ(loot[2], heavy);  // backpack
    for (int slot = 0; slot < kArtifactSlotCount; ++slot) EXPECT_TRUE(hero->Artifacts().Slot(slot).IsEmpty());
    EXPECT_TRUE(hero->Artifacts().Backpack().IsEmpty());
    EXPECT_EQ(hero->Bonus()[Stat::Defence], 0);  // the loser keeps no bonus

    hero->ReceiveArtifacts(loot);
    EXPECT_EQ(hero->Artifacts().Slot(5).artifact, cloak);
    EXPECT_EQ(hero->Artifacts().Slot(10).artifact, ring);
    EXPECT_EQ(hero->Bonus()[Stat::Defence], 6);
}

}  // namespace
