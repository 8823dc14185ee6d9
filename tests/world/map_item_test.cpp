// Map items: the values a map leaves open, and the resources and camps that go to the owner.
#include <gtest/gtest.h>

#include <set>

#include "support/world/map_object_fixtures.h"
#include "world/map_item.h"
#include "world/spell_info.h"

namespace {

// A type or camp field of -1, a chest value of -1, or an amount or value of 0 is left open, and
// the constructor draws it from the world's seed. The sets drop duplicates and sort, so begin and
// rbegin are the lowest and highest draw. Full-set checks need every value to turn up, which 400
// rounds make all but sure even for the 20 plain values.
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
    // Gold is checked against its bounds only, so the test does not depend on a draw hitting
    // exactly 500 or 1000.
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
    // 450 is not among the drawn amounts 400, 500 and 600, so getting it back shows the given
    // value was kept.
    EXPECT_EQ(CampItem(world(), Point(0, 0), 450, 3, 2).gold, 450);
    EXPECT_EQ(world().Seed().State(), state);
}

TEST_F(MapItemTest, ResourcesAndCampsGoToTheOwner) {
    Player* p = AddPlayer(0, PlayerKind::Computer);
    Hero* hero = HeroOf(p);
    // A copy taken before the pickups, so the gains show as differences.
    const Resources before = p->GetResources();
    ResourceItem pile(world(), Point(4, 4), 2, 8);
    CampItem camp(world(), Point(5, 5), 500, 6, 4);
    PlainItem plain(world(), Point(6, 6), 10);
    EXPECT_EQ(pile.Activate(hero, true), 1);
    EXPECT_EQ(camp.Activate(hero, true), 1);
    EXPECT_EQ(plain.Activate(hero, true), 1);
    EXPECT_EQ(p->GetResources()[2], before[2] + 8);
    // A camp pays twice: its gold to resource 0 and its amount to the resource of its type, here 4
    // of type 6.
    EXPECT_EQ(p->GetResources()[0], before[0] + 500);
    EXPECT_EQ(p->GetResources()[6], before[6] + 4);
}

}  // namespace
