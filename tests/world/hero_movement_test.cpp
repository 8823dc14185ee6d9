// A hero's walk: planning with two taps, the step kinds, stopping, and what the hero does at
// the end of his route.
#include <gtest/gtest.h>

#include <vector>

#include "support/engine/bytes_stream.h"
#include "support/world/hero_movement_fixture.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace {

TEST_F(HeroMovementTest, TheFirstTapPlansTheSecondWalksAndStepsArePaid) {
    hero->MoveTo(Point(9, 5));
    ASSERT_EQ(hero->path.StepCount(), 4);
    EXPECT_EQ(hero->Cell(), Point(5, 5));
    EXPECT_EQ(hero->path.LastStepConst()->kind, PathStepKind::Move);
    hero->MoveTo(Point(9, 5));
    EXPECT_EQ(hero->Cell(), Point(9, 5));
    EXPECT_EQ(hero->movementPoints, 500 - 4 * 8);
    EXPECT_TRUE(hero->path.IsEmpty());
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
    EXPECT_EQ(world().ObjectAt(Point(9, 5)), hero);
    EXPECT_EQ(world().ObjectAt(Point(5, 5)), nullptr);
    // A diagonal step costs half as much again.
    Walk(Point(10, 6));
    EXPECT_EQ(hero->movementPoints, 500 - 32 - 12);
}

TEST_F(HeroMovementTest, ASelectedHerosStoredRouteIsPlannedAgainAtHisOwnCosts) {
    // Rough ground of cost 16: Pathfinding 50 % takes a step down to 16 - 50 x 8 / 100 = 12.
    world().FillTerrainCosts(16);
    Hero* scout = Walker(1, human, Point(5, 10));
    scout->Base()[Stat::PathfindingPercent] = 50;
    struct Way {
        const char* name;
        Hero* (*select)(Player*, Hero*);
    } ways[] = {
        {"SetCurrentHero",
         [](Player* p, Hero* h) {
             p->SetCurrentHero(h);
             return h;
         }},
        {"NextHero", [](Player* p, Hero*) { return p->NextHero(); }},
        {"PrevHero", [](Player* p, Hero*) { return p->PrevHero(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        human->SetCurrentHero(hero);
        hero->ResetPath();
        hero->MoveTo(Point(9, 5));
        ASSERT_EQ(hero->path.StepCount(), 4);
        EXPECT_EQ(hero->path.TotalCost(), 4 * 16);
        // The scout plans on his own grid, then the first hero is selected again.
        human->SetCurrentHero(scout);
        scout->ResetPath();
        scout->MoveTo(Point(9, 10));
        EXPECT_EQ(scout->path.TotalCost(), 4 * 12);
        ASSERT_EQ(way.select(human, hero), hero);
        ASSERT_EQ(hero->path.StepCount(), 4);
        EXPECT_EQ(hero->path.TotalCost(), 4 * 16);
    }
}

TEST_F(HeroMovementTest, TapsThatPlanNothing) {
    hero->MoveTo(Point(5, 5));  // his own cell
    EXPECT_TRUE(hero->path.IsEmpty());
    hero->MoveTo(Point(-1, 3));  // off the map
    EXPECT_TRUE(hero->path.IsEmpty());
    // Land never seen.
    for (int y = 18; y <= 23; ++y)
        for (int x = 13; x <= 18; ++x) human->Fog().At(x + FogMap::kMargin, y + FogMap::kMargin) = FogMap::Unexplored;
    human->SetChanged();
    hero->MoveTo(Point(15, 20));
    EXPECT_TRUE(hero->path.IsEmpty());
}

TEST_F(HeroMovementTest, ARouteBeyondTheMovementLeftIsStoredButDoesNotStart) {
    hero->movementPoints = 5;
    hero->MoveTo(Point(8, 5));
    ASSERT_FALSE(hero->path.IsEmpty());
    hero->MoveTo(Point(8, 5));
    EXPECT_EQ(hero->Cell(), Point(5, 5));
    EXPECT_EQ(hero->path.StepCount(), 3);
    // The next day goes on from where he stands.
    hero->movementPoints = 500;
    hero->Select();
    hero->MoveTo(Point(8, 5));
    EXPECT_EQ(hero->Cell(), Point(8, 5));
}

TEST_F(HeroMovementTest, TargetsAreClassifiedByWhatStandsThere) {
    Walker(1, human, Point(12, 12));
    Walker(2, rival, Point(14, 12));
    world().AddMapGuard(new MapGuard(world(), Point(16, 12), 0, 5, 50, MapGuard::MayJoin, 0));
    world().AddMapItem(new PlainItem(world(), Point(18, 12), 5));
    AddCastleAt(Point(12, 18), 0);
    Castle* guarded = AddCastleAt(Point(16, 18), -1);
    guarded->Garrison().Add(0, 5);
    AddCastleAt(Point(20, 18), -1);
    Refresh();
    struct Case {
        Point cell;
        i32 kind;
        u8 mask;
    };
    const Case cases[] = {
        {Point(2, 2), PathStepKind::Move, 255},     {Point(12, 12), PathStepKind::Meet, 255},
        {Point(14, 12), PathStepKind::Attack, 255}, {Point(16, 12), PathStepKind::Attack, 255},
        {Point(18, 12), PathStepKind::PickUp, 255}, {Point(12, 18), PathStepKind::Enter, 130},
        {Point(16, 18), PathStepKind::Attack, 130}, {Point(20, 18), PathStepKind::Enter, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
        const TargetClass t = hero->ClassifyTarget(c.cell.x, c.cell.y, true);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.entryMask, c.mask);
    }
    // Out of sight, a guard is only a cell to walk to.
    world().AddMapGuard(new MapGuard(world(), Point(21, 2), 0, 5, 50, MapGuard::MayJoin, 0));
    EXPECT_EQ(hero->ClassifyTarget(21, 2, false).kind, PathStepKind::Move);
    EXPECT_EQ(hero->ClassifyTarget(21, 2, true).kind, PathStepKind::Attack);
}

TEST_F(HeroMovementTest, PickingUpAnItemTakesItWithoutMoving) {
    world().AddMapItem(new PlainItem(world(), Point(8, 5), 5));
    Refresh();
    Walk(Point(8, 5));
    EXPECT_EQ(world().MapItems().Count(), 0u);
    EXPECT_EQ(hero->Cell(), Point(7, 5));
    // The last step, onto the item's cell (5 for the search), is paid although he stays.
    EXPECT_EQ(hero->movementPoints, 500 - 2 * 8 - 5);
    EXPECT_EQ(world().ObjectAt(Point(8, 5)), nullptr);
}

// A step the game shows is taken only once it says the step has been shown, a step a frame;
// a tap meanwhile stops the walk after that step, and the rest of the route goes on later.
TEST_F(HeroMovementTest, AShownStepIsTakenOnceTheGameHasShownIt) {
    TheTestCore.showsSteps = true;
    Walk(Point(9, 5));
    EXPECT_EQ(hero->GetWalkState(), WalkState::Showing);
    EXPECT_EQ(hero->Cell(), Point(5, 5)) << "the started step waits";
    EXPECT_EQ(hero->movementPoints, 500);
    EXPECT_FALSE(world().GoOnWalks()) << "not shown yet";
    EXPECT_EQ(hero->Cell(), Point(5, 5));
    TheTestCore.stepShown = true;
    EXPECT_TRUE(world().GoOnWalks());
    EXPECT_EQ(hero->Cell(), Point(6, 5));
    EXPECT_EQ(hero->GetWalkState(), WalkState::Showing) << "the next step waits in its turn";
    hero->MoveTo(Point(9, 5));  // a tap while he walks
    EXPECT_EQ(hero->GetWalkState(), WalkState::Halting);
    EXPECT_FALSE(world().GoOnWalks());
    TheTestCore.stepShown = true;
    EXPECT_TRUE(world().GoOnWalks());
    EXPECT_EQ(hero->Cell(), Point(7, 5));
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
    EXPECT_EQ(hero->movementPoints, 500 - 2 * 8);
    EXPECT_EQ(hero->path.StepCount(), 2) << "the rest of the route is kept";
    EXPECT_EQ(TheTestCore.startedSteps, (std::vector<Point>{{6, 5}, {7, 5}}));
    EXPECT_FALSE(world().GoOnWalks());
    // Unshown, the rest is walked at once.
    TheTestCore.showsSteps = false;
    hero->ContinueMove();
    EXPECT_EQ(hero->Cell(), Point(9, 5));
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
    EXPECT_EQ(TheTestCore.startedSteps, (std::vector<Point>{{6, 5}, {7, 5}, {8, 5}, {9, 5}}));
}

TEST_F(HeroMovementTest, MeetingAnOwnHeroLeavesBothWhereTheyStand) {
    Hero* friendHero = Walker(1, human, Point(8, 5));
    Refresh();
    Walk(Point(8, 5));
    EXPECT_EQ(hero->Cell(), Point(7, 5));
    EXPECT_EQ(friendHero->Cell(), Point(8, 5));
    EXPECT_EQ(hero->GetWalkState(), WalkState::Stopped);
}

TEST_F(HeroMovementTest, EnteringANeutralCastleTakesIt) {
    Castle* castle = AddCastleAt(Point(8, 8), -1);
    Refresh();
    // The entry is reached from below or from the right only.
    Walk(Point(8, 8));
    EXPECT_EQ(hero->Cell(), Point(8, 8));
    EXPECT_EQ(hero->objectUnder, castle);
    EXPECT_EQ(castle->Owner(), 0);
    EXPECT_EQ(human->Castles().Count(), 1u);
    EXPECT_EQ(world().NeutralCastles().Count(), 0u);
    // Leaving is by the same two sides.
    hero->MoveTo(Point(7, 7));
    ASSERT_FALSE(hero->path.IsEmpty());
    const Point firstStep = hero->path.FirstCell();
    EXPECT_TRUE(firstStep == Point(9, 8) || firstStep == Point(8, 9));
}

TEST_F(HeroMovementTest, VisitingAConstructionStandsOnItsEntry) {
    VisCnst* site = AddSiteAt(Point(9, 5));
    Walk(Point(9, 5));
    EXPECT_EQ(hero->Cell(), Point(9, 5));
    EXPECT_EQ(hero->objectUnder, site);
    ASSERT_EQ(site->visitors.Count(), 1u) << "the visit was made";
    hero->MoveTo(Point(12, 5));
    hero->MoveTo(Point(12, 5));
    EXPECT_EQ(world().ObjectAt(Point(9, 5)), site);
}

TEST_F(HeroMovementTest, AGuardComingIntoSightOnTheRouteStopsTheHero) {
    // Seen land, but the guard stands beyond the hero's sight, on his way.
    MapGuard* guard = new MapGuard(world(), Point(12, 5), 0, 5, 50, MapGuard::Hostile, 0);
    world().AddMapGuard(guard);
    human->RecomputeVisibility();
    human->ClearObjectChanges();
    human->SetChanged();
    hero->MoveTo(Point(16, 5));
    ASSERT_TRUE(hero->path.ContainsCell(Point(12, 5))) << "planned through the hidden guard";
    hero->MoveTo(Point(16, 5));
    EXPECT_LT(hero->x, 12);
    EXPECT_GE(hero->x, 6);
    EXPECT_TRUE(hero->path.IsEmpty()) << "the route is dropped";
    EXPECT_EQ(world().MapGuards().Count(), 1u);
}

TEST_F(HeroMovementTest, ARouteToAConstructionKeepsItsEntranceAsItsEndOvernight) {
    // A site of three cells, entered from below or from the right only.
    siteTemplate = new VisCnstTemplate(0, 0, 0, 0, 0, 0);
    siteTemplate->cells.Append(CellOffset{0, 0});
    siteTemplate->cells.Append(CellOffset{-1, 0});
    siteTemplate->cells.Append(CellOffset{0, -1});
    VisCnst* site = static_cast<VisCnst*>(siteTemplate->CreateInstance(world(), Point(15, 9)));
    world().AddVisCnst(site);
    Refresh();
    // Five steps of 8 today; the route takes longer.
    hero->movementPoints = 40;
    Walk(Point(15, 9));
    ASSERT_NE(hero->Cell(), Point(5, 5)) << "he went part of the way";
    ASSERT_TRUE(hero->path.EndsAt(Point(15, 9)));
    // Another player's hero passes over the entrance in the night.
    Hero* passer = Walker(2, rival, Point(16, 10));
    world().NextPlayer();
    passer->MoveTo(Point(15, 9));
    passer->MoveTo(Point(15, 9));
    ASSERT_EQ(passer->Cell(), Point(15, 9));
    passer->MoveTo(Point(17, 9));
    passer->MoveTo(Point(17, 9));
    ASSERT_EQ(passer->Cell(), Point(17, 9));
    world().NextPlayer();
    ASSERT_EQ(world().CurrentPlayer(), human);
    const PathStep* last = hero->path.LastStepConst();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Point(last->x, last->y), Point(15, 9));
    EXPECT_EQ(last->kind, PathStepKind::Enter);
    const u32 visits = site->visitors.Count();
    hero->ContinueMove();
    EXPECT_EQ(hero->Cell(), Point(15, 9));
    EXPECT_EQ(hero->objectUnder, site);
    EXPECT_EQ(site->visitors.Count(), visits + 1) << "the day's walk ends in the visit";
}

TEST_F(HeroMovementTest, ADayEndingOneStepShortOfTheEntranceKeepsThatStepOvernight) {
    // Entered from below, from the right or from below and to the right; the day's points
    // bring the hero onto the cell in front and not through the door.
    siteTemplate = new VisCnstTemplate(0, 0, 0, 0, 0, 0);
    siteTemplate->cells.Append(CellOffset{0, 0});
    siteTemplate->cells.Append(CellOffset{-1, 0});
    siteTemplate->cells.Append(CellOffset{0, -1});
    VisCnst* site = static_cast<VisCnst*>(siteTemplate->CreateInstance(world(), Point(15, 9)));
    site->silent = 1;
    world().AddVisCnst(site);
    const struct {
        Point start, front;
        i32 points;
    } cases[] = {{{15, 13}, {15, 10}, 3 * 8}, {{19, 9}, {16, 9}, 3 * 8}, {{19, 13}, {16, 10}, 3 * 12 + 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start.x << "," << c.start.y);
        world().MoveHero(hero->Cell(), c.start);
        hero->x = c.start.x;
        hero->y = c.start.y;
        hero->ResetPath();
        Refresh();
        hero->movementPoints = c.points;
        Walk(Point(15, 9));
        ASSERT_EQ(hero->Cell(), c.front);
        ASSERT_EQ(hero->path.StepCount(), 1);
        world().NextPlayer();
        world().NextPlayer();
        ASSERT_EQ(world().CurrentPlayer(), human);
        ASSERT_EQ(hero->path.StepCount(), 1) << "the step through the door is planned again";
        EXPECT_TRUE(hero->path.EndsAt(Point(15, 9)));
        EXPECT_EQ(hero->path.LastStepConst()->kind, PathStepKind::Enter);
        const u32 visits = site->visitors.Count();
        hero->ContinueMove();
        EXPECT_EQ(hero->Cell(), Point(15, 9));
        EXPECT_EQ(site->visitors.Count(), visits + 1);
    }
}

// The night is passed and the game saved and loaded: the route is the one planned, ending on
// the sawmill's entrance, and continue walks through the door and takes the sawmill.
TEST_F(HeroMovementTest, ARouteToAConstructionKeepsItsEntranceAsItsEndAfterASaveAndLoad) {
    // A sawmill of three cells, entered from below or from the right only.
    StatBlock income;
    income[Stat::Income + 1] = 2;
    OwnCnstTemplate* mill = new BonusOwnCnstTemplate(0, 0, 0, 0xFFFF, 2, income);
    mill->cells.Append(CellOffset{0, 0});
    mill->cells.Append(CellOffset{-1, 0});
    mill->cells.Append(CellOffset{0, -1});
    db().ownCnstTemplates.Append(mill);
    world().AddOwnCnst(static_cast<OwnCnst*>(mill->CreateInstance(world(), Point(15, 9))));
    world().SetTerrainCost(14, 9, -128);
    world().SetTerrainCost(15, 8, -128);
    Walker(1, rival, Point(22, 22));  // a player with nothing is in no saved game
    Refresh();
    hero->movementPoints = 56;
    Walk(Point(15, 9));
    ASSERT_NE(hero->Cell(), Point(5, 5)) << "he went part of the way";
    world().NextPlayer();
    world().NextPlayer();
    ASSERT_EQ(world().CurrentPlayer(), human);
    ASSERT_TRUE(hero->path.EndsAt(Point(15, 9)));
    const Point cell = hero->Cell();
    const Point start = hero->path.start;
    std::vector<PathStep> planned;
    hero->path.ForEachStep([&planned](const PathStep& s) { planned.push_back(s); });

    BytesStream out;
    ASSERT_EQ(world().Save(out), 1);
    BytesStream in(out.bytes);
    u32 magic = 0;
    in.Read(&magic, 4);
    MapHeader header;
    ASSERT_TRUE(header.Read(in));
    ASSERT_EQ(world().Load(header, in), 1) << world().LoadError();

    Hero* loaded = ObjectAs<Hero>(world().ObjectAt(cell));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->path.start, start);
    ASSERT_EQ(loaded->path.StepCount(), static_cast<int>(planned.size()));
    for (int i = 0; i < loaded->path.StepCount(); ++i) {
        SCOPED_TRACE(i);
        const PathStep& s = loaded->path.StepAt(i);
        EXPECT_EQ(Point(s.x, s.y), Point(planned[i].x, planned[i].y));
        EXPECT_EQ(s.cost, planned[i].cost);
        EXPECT_EQ(s.kind, planned[i].kind);
    }
    EXPECT_EQ(loaded->path.LastStepConst()->kind, PathStepKind::Enter);

    world().BeginGame();
    ASSERT_TRUE(loaded->path.EndsAt(Point(15, 9))) << "planned again when the hero is selected";
    loaded->ContinueMove();
    EXPECT_EQ(loaded->Cell(), Point(15, 9));
    OwnCnst* sawmill = ObjectAs<OwnCnst>(loaded->objectUnder);
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->Owner(), 0) << "the visit takes the sawmill";
}

// A hero who walked his route to its end holds no route, whether or not another hero's route
// puts the block into the file: a game loaded from a save without the block then saves the
// same bytes as the game that went on.
TEST_F(HeroMovementTest, AHeroWithoutARouteIsSavedAsOneEitherWay) {
    Walk(Point(9, 5));
    ASSERT_TRUE(hero->path.IsEmpty());
    ASSERT_FALSE(hero->path.start.IsNone()) << "his route began where he stands";
    Hero* other = Walker(1, rival, Point(20, 20));
    const std::vector<u8> before = SavedBytes();  // no hero holds a step: no block
    other->MoveTo(Point(16, 20));                 // the first tap stores a route
    ASSERT_FALSE(other->path.IsEmpty());
    const std::vector<u8> wentOn = SavedBytes();

    ASSERT_EQ(LoadSaved(before), 1) << world().LoadError();
    Hero* loaded = ObjectAs<Hero>(world().ObjectAt(Point(20, 20)));
    ASSERT_NE(loaded, nullptr);
    loaded->MoveTo(Point(16, 20));
    ASSERT_FALSE(loaded->path.IsEmpty());
    EXPECT_TRUE(SavedBytes() == wentOn) << "the loaded game writes other bytes";
}

}  // namespace
