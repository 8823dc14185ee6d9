// The battle sides of the map objects: a wandering guard split into stacks against its
// opponent, and what winning and losing do to guards, items and constructions on the map.
#include <memory>
#include <vector>

#include "ai/auto_battle_host.h"
#include "combat/object_sides.h"
#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"

namespace {

std::vector<int> Counts(const Army& army) {
    std::vector<int> counts;
    for (int i = 0; i < Army::kSlots; ++i)
        if (!army[i].IsEmpty()) counts.push_back(army[i].count);
    return counts;
}

TEST(GuardSplit, MoreStacksTheWeakerTheOpponent) {
    // Ten creatures of power 100: the guard's own power is 1000.
    struct Case {
        int count, opponent;
        std::vector<int> stacks;
    } cases[] = {
        {10, 500, {2, 2, 2, 2, 1, 1}},  // n = 8, held to 6
        {10, 3000, {10}},               // n = 1
        {10, 1000, {3, 3, 2, 2}},       // n = 4
        {10, 2001, {10}},               // less than half the opponent: one stack
        {10, 2000, {5, 5}},             // half of it: two
        {10, 666, {2, 2, 2, 2, 1, 1}},  // one and a half times: six
        {10, 667, {2, 2, 2, 2, 2}},     // just below that: five
        {10, 100000, {10}},             // n = 0 counts as 1
        {3, 50, {1, 1, 1}},             // never more stacks than creatures
        {1, 10, {1}},
    };
    for (const Case& c : cases) {
        Army army;
        SplitGuardStack(army, 4, c.count, 100, c.opponent);
        EXPECT_EQ(Counts(army), c.stacks) << c.count << " against " << c.opponent;
        for (int i = 0; i < static_cast<int>(c.stacks.size()); ++i) EXPECT_EQ(army[i].creature, 4);
    }
}

TEST(GuardSplit, OpponentWithoutCreaturesGetsSixStacks) {
    Army army;
    SplitGuardStack(army, 4, 20, 100, 0);
    EXPECT_EQ(Counts(army), (std::vector<int>{4, 4, 3, 3, 3, 3}));
}

class ObjectSides : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(12, 12);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        player = AddPlayer(0, PlayerKind::Computer);
        hero = PlaceHero(0, player, Point(3, 3));
        hero->GetArmy().Clear();
        hero->GetArmy().SetSlot(0, 17, 20);  // far stronger than any guard below
    }
    Player* player = nullptr;
    Hero* hero = nullptr;
};

TEST_F(ObjectSides, GuardSideTakesTheWholeStackAndSplitsAgainstTheHero) {
    MapGuard* guard = new MapGuard(world(), Point(4, 4), 0, 30, 0, MapGuard::Hostile, 0);
    world().AddMapGuard(guard);
    BattleSides sides;
    BattleSides::HeroVsMapGuard(&sides, hero, guard);
    ASSERT_NE(ObjectAs<MapGuardSide>(sides.defender), nullptr);
    EXPECT_EQ(sides.defender->PlayerIndex(), -1);
    EXPECT_EQ(sides.defender->GetMapObject(), guard);
    EXPECT_EQ(sides.defender->GetHero(), nullptr);
    EXPECT_EQ(Counts(*sides.defender->GetArmy()), (std::vector<int>{30}));  // far weaker: one stack

    // A won battle sums the survivors back into the guard's one stack.
    Army& split = *sides.defender->GetArmy();
    split.SetSlot(0, 0, 4);
    split.SetSlot(1, 0, 3);
    sides.defender->OnVictory(BattleResult());
    EXPECT_EQ(guard->stack.count, 7);
    EXPECT_EQ(guard->stack.creature, 0);
    sides.DeleteBoth();
}

TEST_F(ObjectSides, BeatenItemGuardsLetTheHeroPickTheItemUp) {
    ResourceItem* item = new ResourceItem(world(), Point(4, 4), 3, 7);
    item->guards.SetSlot(0, 0, 5);
    item->message = u"Kept for you";
    world().AddMapItem(item);
    const i32 ore = player->GetResources()[3];
    BattleSides sides;
    BattleSides::HeroVsMapItem(&sides, hero, item);
    EXPECT_EQ(sides.defender->GetArmy(), &item->guards);
    TheTestCore.RunBattle(new AutoBattleHost(TheTestCore), sides);
    EXPECT_EQ(world().MapItems().Count(), 0u);
    EXPECT_EQ(player->GetResources()[3], ore + 7);
}

TEST_F(ObjectSides, BeatenConstructionGuardsLetTheHeroCaptureIt) {
    OwnCnstTemplate t(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst* mine = new OwnCnst(world(), &t, Point(6, 6));
    mine->Guards().SetSlot(0, 0, 5);
    mine->Guards().SetSlot(3, 1, 2);
    world().AddOwnCnst(mine);
    EXPECT_EQ(mine->OnVisit(hero), 0);  // a computer hero fights at once
    EXPECT_TRUE(mine->Guards().IsEmpty());
    EXPECT_EQ(mine->Owner(), 0);
    EXPECT_TRUE(player->OwnedObjects().Contains(mine));
    EXPECT_FALSE(world().NeutralOwnCnsts().Contains(mine));
}

TEST_F(ObjectSides, BeatenSiteGuardsLetTheHeroVisit) {
    ExperienceCnstTemplate t(0, 0, 0, 0, 0);
    std::unique_ptr<Construction> made(t.CreateInstance(world(), Point(6, 6)));
    VisCnst* site = ObjectAs<VisCnst>(made.get());
    ASSERT_NE(site, nullptr);
    made.release();
    site->Guards().SetSlot(0, 0, 5);
    world().AddVisCnst(site);
    const i64 before = hero->experience;
    EXPECT_EQ(site->OnVisit(hero), 0);
    EXPECT_TRUE(site->Guards().IsEmpty());
    EXPECT_TRUE(site->IsVisitedBy(hero));
    EXPECT_GE(hero->experience, before + 1000);  // the battle's and the site's
}

}  // namespace
