#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "support/world/small_world.h"
#include "support/world/test_core.h"
#include "world/castle.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/world.h"

namespace {

class WorldTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(20, 20);
    }

    // What a hero's step does on the map: the hero's cell, then the grid.
    void Step(Hero* hero, Point to) {
        const Point from = hero->Cell();
        hero->x = to.x;
        hero->y = to.y;
        world().MoveHero(from, to);
    }

    Castle* AddCastleAt(Point cell, int owner) {
        CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
        type->cells.Append(CellOffset{-1, 0});
        type->cells.Append(CellOffset{0, -1});
        Castle* castle = new Castle(world(), type, cell, String(u"Keep"));
        if (owner != -1) castle->SetOwner(owner);
        world().AddCastle(castle);
        return castle;
    }
};

TEST_F(WorldTest, HeroOnAnEntryCellReplacesTheConstructionUntilHeLeaves) {
    Player* player = AddPlayer(0);
    Castle* castle = AddCastleAt(Point(10, 10), -1);
    EXPECT_EQ(world().ObjectAt(Point(10, 10)), castle);
    EXPECT_EQ(world().ObjectAt(Point(9, 10)), castle);
    EXPECT_EQ(world().ObjectAt(Point(10, 9)), castle);

    Hero* hero = PlaceHero(0, player, Point(10, 11));
    Step(hero, Point(10, 10));
    EXPECT_EQ(world().ObjectAt(Point(10, 10)), hero);
    EXPECT_EQ(world().ObjectAt(Point(10, 11)), nullptr);
    EXPECT_EQ(hero->objectUnder, castle);

    Step(hero, Point(11, 10));
    EXPECT_EQ(world().ObjectAt(Point(10, 10)), castle);
    EXPECT_EQ(world().ObjectAt(Point(11, 10)), hero);
    EXPECT_EQ(hero->objectUnder, nullptr);

    Step(hero, Point(10, 10));
    world().RemoveHero(hero, true);  // the castle comes back when the hero leaves the map
    EXPECT_EQ(world().ObjectAt(Point(10, 10)), castle);
    EXPECT_TRUE(hero->Cell().IsNone());
    EXPECT_EQ(hero->Owner(), nullptr);
}

// What is derived from the object cells is kept by row while the row's stamp stays below the
// newest stamp at the time it was made: every write must give its rows a newer one. The bits
// of the cells holding an object follow every write too.
TEST_F(WorldTest, EveryWriteOfObjectCellsStampsTheirRows) {
    const World& seen = world();
    auto newer = [&](std::initializer_list<i32> rows, u64 since) {
        for (i32 y = 0; y < 20; ++y) {
            const bool written = std::find(rows.begin(), rows.end(), y) != rows.end();
            EXPECT_EQ(seen.ObjectRowStamp(y) > since, written) << "row " << y;
            std::vector<i32> listed, held;
            seen.ForEachObjectCell(y, 0, 19, [&](i32 x) { listed.push_back(x); });
            for (i32 x = 0; x < 20; ++x)
                if (seen.ObjectGrid().At(x, y)) held.push_back(x);
            EXPECT_EQ(listed, held) << "row " << y;
        }
    };
    Player* player = AddPlayer(0);
    u64 since = World::NewestObjectStamp();
    Hero* hero = PlaceHero(0, player, Point(5, 7));
    newer({7}, since);

    since = World::NewestObjectStamp();
    Step(hero, Point(6, 8));
    newer({7, 8}, since);

    since = World::NewestObjectStamp();
    MapItem* item = new PlainItem(world(), Point(3, 12), 5);
    world().AddMapItem(item);
    newer({12}, since);
    since = World::NewestObjectStamp();
    world().RemoveMapItem(item);
    newer({12}, since);

    // Reading the grid and writing the ground stamp no row; a construction stamps the rows of
    // its footprint alone.
    since = World::NewestObjectStamp();
    EXPECT_EQ(seen.ObjectGrid().At(6, 8), hero);
    world().SetTerrainCost(1, 1, -1);
    newer({}, since);
    AddCastleAt(Point(15, 4), -1);
    newer({3, 4}, since);

    // A new map's rows are all newer than anything kept of the old one.
    since = World::NewestObjectStamp();
    MakeMap(20, 20);
    newer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, since);
    EXPECT_GT(seen.ObjectRowStamp(-1), since);
    EXPECT_GT(seen.ObjectRowStamp(20), since);
}

// What is derived from the ground is kept under its version: each writer of the ground gives
// it a new one, and the least cost follows.
TEST_F(WorldTest, EveryWriteOfTheGroundRenewsItsVersion) {
    const World& seen = world();
    EXPECT_EQ(seen.LeastTerrainCost(), 8);
    u64 version = seen.TerrainVersion();
    world().SetTerrainCost(3, 4, 6);
    EXPECT_NE(seen.TerrainVersion(), version);
    EXPECT_EQ(seen.TerrainCosts().At(3, 4), 6);
    EXPECT_EQ(seen.LeastTerrainCost(), 6);

    version = seen.TerrainVersion();
    world().SetTerrainCost(20, 4, 1);  // off the map: nothing written
    EXPECT_EQ(seen.TerrainVersion(), version);
    EXPECT_EQ(seen.LeastTerrainCost(), 6);

    world().FillTerrainCosts(9);
    EXPECT_NE(seen.TerrainVersion(), version);
    EXPECT_EQ(seen.TerrainCosts().At(3, 4), 9);
    EXPECT_EQ(seen.LeastTerrainCost(), 9);

    version = seen.TerrainVersion();
    std::vector<i8> ground(20 * 20, 7);
    ground[5 * 20 + 2] = -1;
    world().SetTerrainCosts(ground.data());
    EXPECT_NE(seen.TerrainVersion(), version);
    EXPECT_EQ(seen.TerrainCosts().At(2, 5), -1);
    EXPECT_EQ(seen.TerrainCosts().At(19, 19), 7);
    EXPECT_EQ(seen.LeastTerrainCost(), 7);
}

// What is kept under a world's stamps or terrain version is never taken for another world's:
// a second world's rows and ground are newer than anything of the first, and the first's
// writes after it newer again.
TEST_F(WorldTest, TwoWorldsNeverShareAStampOrATerrainVersion) {
    const u64 firstGround = world().TerrainVersion();
    const u64 firstNewest = World::NewestObjectStamp();
    World other(TheTestCore);
    ASSERT_TRUE(other.ResizeMap(20, 20));
    EXPECT_GT(other.TerrainVersion(), firstGround);
    for (i32 y = 0; y < 20; ++y) EXPECT_GT(other.ObjectRowStamp(y), firstNewest) << "row " << y;
    const u64 otherNewest = World::NewestObjectStamp();
    world().SetTerrainCost(0, 0, 8);
    EXPECT_GT(world().TerrainVersion(), other.TerrainVersion());
    world().AddMapItem(new PlainItem(world(), Point(3, 12), 5));
    EXPECT_GT(world().ObjectRowStamp(12), otherNewest);
    EXPECT_EQ(other.ObjectRowStamp(12), other.ObjectRowStamp(11));
}

// A span of a row: cells in the first and last 64-bit words only from x0 and up to x1.
TEST_F(WorldTest, ObjectCellsOfASpanAcrossWords) {
    MakeMap(150, 3);
    for (i32 x : {0, 1, 63, 64, 65, 127, 128, 149}) world().AddMapItem(new PlainItem(world(), Point(x, 1), 5));
    const struct {
        i32 x0, x1;
        std::vector<i32> want;
    } cases[] = {
        {0, 149, {0, 1, 63, 64, 65, 127, 128, 149}},
        {1, 64, {1, 63, 64}},
        {2, 62, {}},
        {63, 63, {63}},
        {64, 127, {64, 65, 127}},
        {66, 148, {127, 128}},
        {128, 149, {128, 149}},
        {5, 4, {}},
    };
    for (const auto& c : cases) {
        std::vector<i32> got;
        world().ForEachObjectCell(1, c.x0, c.x1, [&](i32 x) { got.push_back(x); });
        EXPECT_EQ(got, c.want) << c.x0 << ".." << c.x1;
    }
    std::vector<i32> none;
    world().ForEachObjectCell(0, 0, 149, [&](i32 x) { none.push_back(x); });
    EXPECT_TRUE(none.empty());
}

TEST_F(WorldTest, ObjectAtOutsideTheMapIsNull) {
    EXPECT_EQ(world().ObjectAt(Point(-1, 0)), nullptr);
    EXPECT_EQ(world().ObjectAt(Point(0, 20)), nullptr);
}

TEST_F(WorldTest, CellNames) {
    struct Case {
        int c0, c1, c2, c3, text;
    } cases[] = {{0, 0, 3, 3, 188}, {2, 3, 3, 3, 184}, {0, 0, 0, 0, 181}, {5, 5, 5, 5, 186}, {3, 0, 0, 0, 188}};
    for (const Case& c : cases) {
        world().At(2, 2) = MapGrid::MakeWord(c.c0, c.c1, c.c2, c.c3, MapGrid::kNoAvatar);
        EXPECT_EQ(world().CellNameText(Point(2, 2)), c.text) << c.c0 << c.c1 << c.c2 << c.c3;
    }
    String text;
    Player* player = AddPlayer(0);
    Hero* hero = PlaceHero(0, player, Point(2, 2));
    EXPECT_EQ(world().DescribeCell(Point(2, 2), text), hero);
}

TEST_F(WorldTest, RemovingTheLastHeroEliminatesAPlayerWithoutCastles) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Player* third = AddPlayer(2, PlayerKind::Computer);
    PlaceHero(0, human, Point(1, 1));
    Hero* lone = PlaceHero(1, computer, Point(5, 5));
    PlaceHero(2, third, Point(7, 7));
    Castle* castle = AddCastleAt(Point(12, 12), 1);
    world().BeginGame();
    world().RemoveHero(lone, true);
    EXPECT_EQ(world().FindPlayer(1), computer);  // it still has a castle

    // The castle is lost: without heroes and castles the player is out.
    computer->RemoveCastle(castle);
    castle->SetOwner(-1);
    world().AddCastle(castle);
    Hero* back = db().heroPool.Take(1);
    world().PlaceHero(back, computer, Point(5, 5), 0);
    world().RemoveHero(back, true);
    EXPECT_EQ(world().FindPlayer(1), nullptr);
    EXPECT_EQ(world().Players().Count(), 2u);
    EXPECT_FALSE(TheTestCore.IsGameOver());
}

TEST_F(WorldTest, EliminatedPlayersCastlesTurnNeutral) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    PlaceHero(0, human, Point(1, 1));
    Castle* castle = AddCastleAt(Point(12, 12), 1);
    world().BeginGame();
    EXPECT_EQ(human->Bonus()[Stat::Income], 0);
    EXPECT_EQ(computer->Bonus()[Stat::Income], 500);
    world().EliminatePlayer(computer);
    EXPECT_EQ(castle->Owner(), -1);
    EXPECT_EQ(world().NeutralCastles().First(), castle);
    EXPECT_EQ(world().Players().Count(), 1u);
    EXPECT_TRUE(TheTestCore.IsGameOver());  // one player left: victory
}

TEST_F(WorldTest, EliminatingTheLocalPlayerEndsTheGameAndKeepsHim) {
    Player* human = AddPlayer(0);
    Player* computer = AddPlayer(1, PlayerKind::Computer);
    Hero* hero = PlaceHero(0, human, Point(1, 1));
    PlaceHero(1, computer, Point(3, 3));
    world().BeginGame();
    world().RemoveHero(hero, true);
    EXPECT_TRUE(TheTestCore.IsGameOver());
    EXPECT_EQ(world().FindPlayer(0), human);
}

TEST_F(WorldTest, RemovedObjectsLeaveTheKnownSets) {
    Player* player = AddPlayer(0);
    PlaceHero(0, player, Point(5, 5));
    MapGuard* guard = new MapGuard(world(), Point(6, 6), 0, 10, 50, MapGuard::MayJoin, 0);
    MapItem* item = new PlainItem(world(), Point(4, 4), 5);
    world().AddMapGuard(guard);
    world().AddMapItem(item);
    player->UpdateKnownObjects();
    EXPECT_TRUE(player->Knows(guard));
    ASSERT_EQ(player->Appeared().Count(), 2u);
    world().RemoveMapGuard(guard);
    world().RemoveMapItem(item);
    EXPECT_EQ(player->KnownObjects().Count(), 0u);
    EXPECT_EQ(player->Appeared().Count(), 0u);
    EXPECT_EQ(world().ObjectAt(Point(6, 6)), nullptr);
}

}  // namespace
