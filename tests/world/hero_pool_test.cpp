/*
 * Checks that the hero pool keeps its order through Take and Put, that a random pick filters by
 * class, and that castle names come without repeats until none are left. Templates are added
 * before BuildHeroPool, which makes the heroes from them. The random tests compare the generator's
 * state before and after a call that finds nothing, since a needless draw would shift later random
 * results.
 */
#include <gtest/gtest.h>

#include "support/world/small_world.h"
#include "world/hero_pool.h"

namespace {

class HeroPoolTest : public SmallWorld {
protected:
    std::vector<int> PoolOrder() {
        std::vector<int> order;
        for (const Hero* h : db().heroPool.heroes) order.push_back(h->Template()->index);
        return order;
    }
};

TEST_F(HeroPoolTest, TakeAndPutKeepTheOrder) {
    for (int i = 0; i < 4; ++i) AddHeroTemplate(i);
    db().BuildHeroPool();
    EXPECT_EQ(PoolOrder(), (std::vector<int>{0, 1, 2, 3}));
    Hero* third = db().heroPool.Take(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Template()->index, 2);
    EXPECT_EQ(PoolOrder(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(db().heroPool.Take(2), nullptr);
    // Put appends, so hero 2 lands behind 3 and does not return to its old place.
    db().heroPool.Put(third);
    EXPECT_EQ(PoolOrder(), (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(HeroPoolTest, PickRandomByClassMask) {
    AddHeroTemplate(0);
    AddHeroTemplate(1);
    AddHeroTemplate(1);
    db().BuildHeroPool();
    RandomSeed& rng = world().Seed();
    bool seen[3] = {};
    for (int i = 0; i < 40; ++i) {
        // Mask 2 has bit 1 set, which admits class 1 only: types 1 and 2, not type 0.
        const u16 type = db().heroPool.PickRandom(2, rng);
        ASSERT_TRUE(type == 1 || type == 2) << type;
        seen[type] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
    const u32 before = rng.State();
    // Mask 4 asks for class 2, which no template here has.
    EXPECT_EQ(db().heroPool.PickRandom(4, rng), HeroPool::kNoHeroType);
    EXPECT_EQ(rng.State(), before);  // nothing drawn
    EXPECT_EQ(db().heroPool.heroes.Count(), 3u);
}

TEST_F(HeroPoolTest, CastleNamesComeFromTheFactionPoolUntilEmpty) {
    RandomSeed& rng = world().Seed();
    std::vector<bool> used(16, false);
    for (int i = 0; i < 16; ++i) {
        const u16 name = db().TakeCastleName(2, rng);
        ASSERT_GE(name, 802);
        ASSERT_LE(name, 817);
        EXPECT_FALSE(used[name - 802]);
        used[name - 802] = true;
    }
    const u32 before = rng.State();
    EXPECT_EQ(db().TakeCastleName(2, rng), 486 + 2);  // the castle type's name, no draw
    EXPECT_EQ(rng.State(), before);
    db().BuildHeroPool();  // a new game refills the pools
    EXPECT_EQ(db().castleNames[2].Count(), 16u);
}

}  // namespace
