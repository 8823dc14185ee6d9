// The turn cycle: players in order, days, weeks and months with their events, wandering
// guards, elimination and the end of the game.
#include <gtest/gtest.h>

#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/map_guard.h"
#include "world/world.h"

namespace {

// Gives each test a 32 x 32 map and three hero templates, enough for the largest test, which
// places heroes 0, 1 and 2. The base SetUp runs first because the later steps work on the world it
// prepares.
class TurnCycleTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(32, 32);
    }

    // One human player alone: every NextPlayer is a new day.
    Player* OnePlayer() {
        Player* p = AddPlayer(0);
        PlaceHero(0, p, Point(2, 2));
        world().BeginGame();
        return p;
    }
};

// Days count from 1, so a week begins when (day - 1) % 7 is 0 and a month when (day - 1) % 28 is
// 0. Leaving day 14 gives day 15, a new week; leaving day 28 gives day 29, a new week and month.
TEST_F(TurnCycleTest, WeeksBeginOnDay8AndEverySeventhDayMonthsOnDays29And57) {
    OnePlayer();
    struct Case {
        i32 dayBefore;
        bool week;
        u8 month;
    };
    const Case cases[] = {{1, false, 0}, {6, false, 0}, {7, true, 0},  {13, false, 0},
                          {14, true, 0}, {28, true, 1}, {35, true, 0}, {56, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayBefore);
        world().SetDay(c.dayBefore);
        // A marker event: neither 7 nor 9 is a monthStart of 0 or 1, so a week that began without
        // a new event would fail, while inside a week the marker must survive.
        world().SetWeekEvent(WeekEvent{7, 9, 9});
        world().NextPlayer();
        EXPECT_EQ(world().Day(), c.dayBefore + 1);
        const WeekEvent& e = world().GetWeekEvent();
        if (c.week) {
            EXPECT_EQ(e.monthStart, c.month);
        } else {
            EXPECT_EQ(e.kind, 9) << "no event is drawn inside a week";
        }
    }
}

TEST_F(TurnCycleTest, TheDayAdvancesAfterTheLastPlayerOfTheList) {
    Player* a = AddPlayer(0);
    Player* b = AddPlayer(1, PlayerKind::Computer);
    Player* c = AddPlayer(2, PlayerKind::Computer);
    PlaceHero(0, a, Point(1, 1));
    PlaceHero(1, b, Point(5, 5));
    PlaceHero(2, c, Point(9, 9));
    world().BeginGame();
    EXPECT_EQ(world().CurrentPlayer(), a);
    EXPECT_EQ(world().NextPlayer(), b);
    EXPECT_EQ(world().NextPlayer(), c);
    EXPECT_EQ(world().Day(), 1);
    // Passing the end of the list wraps to the first player, and only that step adds a day: three
    // turns here make one day.
    EXPECT_EQ(world().NextPlayer(), a);
    EXPECT_EQ(world().Day(), 2);
    EXPECT_EQ(world().LocalPlayer(), a);
}

TEST_F(TurnCycleTest, NewWeekDrawsFromStateOne) {
    OnePlayer();
    world().SetDay(7);
    // The state is set right before NextPlayer, so draws made during setup can't shift the
    // expected creature.
    world().Seed().SetState(1);
    world().NextPlayer();
    EXPECT_EQ(world().GetWeekEvent().kind, WeekKind::CreatureWeek);
    EXPECT_EQ(world().GetWeekEvent().creature, 34);
    // An ordinary creature week places no guards; the month below does.
    EXPECT_EQ(world().MapGuards().Count(), 0u);

    world().SetDay(28);
    // Starting again from state 1 makes the month's result independent of how many draws the week
    // used.
    world().Seed().SetState(1);
    world().NextPlayer();
    EXPECT_EQ(world().GetWeekEvent().kind, WeekKind::CreatureMonth);
    EXPECT_EQ(world().GetWeekEvent().creature, 31);
    // A creature month spreads wandering guards of its creature.
    ASSERT_GT(world().MapGuards().Count(), 0u);
    for (MapGuard* g : world().MapGuards()) {
        EXPECT_EQ(g->stack.creature, 31);
        EXPECT_GT(g->stack.count, 0);
        EXPECT_EQ(g->disposition, MapGuard::MayJoin);
        EXPECT_EQ(g->fixedCount, 0);
    }
}

TEST_F(TurnCycleTest, SpawnOnAFullyBlockedMapPlacesNothingAndKeepsTheDrawsInOrder) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) world().SetTerrainCost(x, y, -128);
    // No cell can take a guard at this terrain cost, so every try fails and the count of draws is
    // exact.
    world().Seed().SetState(5);
    EXPECT_EQ(world().SpawnWanderingGuards(3), 0);
    EXPECT_EQ(world().MapGuards().Count(), 0u);
    // Four blocks, six tries each, two draws a try and no join roll.
    RandomSeed expected(5);
    // Replays 4 * 6 * 2 = 48 draws on a second generator. Equal states prove that failed tries
    // still use their draws, which keeps later random results in step.
    for (int i = 0; i < 4 * 6 * 2; ++i) expected.Next();
    EXPECT_EQ(world().Seed().State(), expected.State());
}

TEST_F(TurnCycleTest, SpawnTriesOffTheMapAreLost) {
    // 20 x 20: the blocks at 16 reach past the edges.
    MakeMap(20, 20);
    // Blocks start at 0 and 16 on each axis, so there are still four, but the outer ones have only
    // cells 16 to 19 on the map.
    world().Seed().SetState(9);
    const int placed = world().SpawnWanderingGuards(0);
    EXPECT_EQ(static_cast<u32>(placed), world().MapGuards().Count());
    // Four blocks with six tries each can place 24 guards at most.
    EXPECT_LE(placed, 4 * 6);
    for (MapGuard* g : world().MapGuards()) {
        EXPECT_TRUE(world().InBounds(g->x, g->y));
        EXPECT_EQ(world().ObjectAt(Point(g->x, g->y)), g);
    }
    // A second spawn never puts a guard on a taken cell.
    world().SpawnWanderingGuards(0);
    // Had a new guard taken an occupied cell, the lookup there could return only one of the two,
    // and the check would fail for the other.
    for (MapGuard* g : world().MapGuards()) EXPECT_EQ(world().ObjectAt(Point(g->x, g->y)), g);
}

TEST_F(TurnCycleTest, EliminatingTheCurrentLastPlayerStartsANewDayAndTheLastOneLeftWins) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    PlaceHero(0, human, Point(1, 1));
    Hero* doomed = PlaceHero(1, computer, Point(6, 6));
    world().BeginGame();
    // Hands the turn to the computer player, so that the elimination strikes the current player
    // who is also last in the list.
    world().NextPlayer();
    ASSERT_EQ(world().CurrentPlayer(), computer);
    // This is the computer player's only hero, so removing it eliminates him in the middle of his
    // turn. The turn passes on at once, wraps to the human and brings day 2, just as an ordinary
    // end of turn would.
    world().RemoveHero(doomed, true);
    EXPECT_EQ(world().CurrentPlayer(), human);
    EXPECT_EQ(world().Day(), 2);
    EXPECT_EQ(world().Players().Count(), 1u);
    EXPECT_TRUE(TheTestCore.IsGameOver()) << "victory";
    // The eliminated player stays valid until the work that removed him has returned.
    EXPECT_EQ(computer->ColourId(), 1);
    // Deletion is a separate step, so callers still holding the pointer can finish first. The
    // computer pointer must not be used after this call.
    world().DeleteEliminatedPlayers();
}

}  // namespace
