// What players keep between steps (the move-cost grid and the known list) against what the
// rules make of the world and the fog, after every step of computer games on shipped maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/game.h"
#include "tools/lib/play.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/world.h"

namespace {

constexpr i64 kMaxTicks = 400000;

// The cost of a cell by the rules: -1 where never seen, -2 on an object's own cell unless it
// may move and is out of a human player's sight, else the ground less the hero's Pathfinding
// share of what is above 8.
i8 RuleCost(World& world, const Player& player, i32 x, i32 y) {
    const FogMap& fog = player.Fog();
    if (fog.IsUnexplored(x, y)) return -1;
    const MapObject* o = world.ObjectAt(Point(x, y));
    const bool computer = player.GetKind() == PlayerKind::Computer;
    if (o && o->x == x && o->y == y && !(o->movable && !computer && fog.IsHidden(x, y))) return -2;
    const i8 c = world.TerrainCosts().At(x, y);
    const Hero* hero = player.CurrentHero();
    const i32 p = std::max<i32>(0, std::min<i32>(100, hero ? hero->GetPathfinding() : 0));
    return c > 8 ? static_cast<i8>(c - p * (c - 8) / 100) : c;
}

// Plays the map for the days; after every tick each player's grid and known objects are held
// to the rules. The grid is marked changed first so that every step is a rebuild.
void ExpectKeptStateMatchesTheRules(const char* map, u32 seed, i32 days) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
    options.dataDir = TW_GAME_DIR;
    options.seed = seed;
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(options, &error)) << error;
    World& world = TheGame.GetWorld();
    Array<MapObject*> scanned;
    i64 ticks = 0, rebuilt = 0;
    bool ok = true;
    for (; ticks < kMaxTicks && ok && world.Day() <= days && world.CurrentPlayer() && !TheGame.IsGameOver(); ++ticks) {
        world.Tick(Fixed::FromRaw((10 << 16) / 1000));
        for (Player* player : world.Players()) {
            player->ScanKnownObjects(scanned);
            // The scan is in identity order.
            bool same = true;
            for (u32 i = 1; same && i < scanned.Count(); ++i)
                same = !std::less<const MapObject*>()(scanned[i], scanned[i - 1]);
            EXPECT_TRUE(same) << map << " day " << world.Day() << " tick " << ticks << " player " << player->ColourId();
            // The known list kept is the scan.
            player->UpdateKnownObjects();
            const Array<MapObject*>& known = player->KnownObjects();
            bool listed = known.Count() == scanned.Count();
            for (u32 i = 0; listed && i < known.Count(); ++i) listed = known[i] == scanned[i];
            EXPECT_TRUE(listed) << map << " day " << world.Day() << " tick " << ticks << " player "
                                << player->ColourId() << ": " << known.Count() << " kept, " << scanned.Count()
                                << " scanned";
            same = same && listed;
            player->SetChanged();
            player->BuildMoveCostGrid();
            ++rebuilt;
            const Grid<i8>& kept = player->MoveCostGrid();
            const Grid<i8>& terrain = world.TerrainCosts();
            bool grids = kept.Width() == terrain.Width() && kept.Height() == terrain.Height();
            for (i32 y = 0; grids && y < kept.Height(); ++y)
                for (i32 x = 0; grids && x < kept.Width(); ++x) grids = kept.At(x, y) == RuleCost(world, *player, x, y);
            EXPECT_TRUE(grids) << map << " day " << world.Day() << " tick " << ticks << " player "
                               << player->ColourId();
            ok = ok && same && grids;
        }
    }
    EXPECT_GT(world.Day(), 1) << map;
    EXPECT_GT(rebuilt, 100) << map;
    twtool::EndComputerGame();
}

TEST(KeptPlayerState, MatchesTheRulesAfterEveryStepOfComputerGames) {
    ExpectKeptStateMatchesTheRules("duel.twm", 2, 36);
    ExpectKeptStateMatchesTheRules("three_crowns.twm", 4, 5);
}

// The game the players keep their grids and known lists in plays the same days each time.
TEST(KeptPlayerState, TheSameGamePlaysTheSameDays) {
    auto play = [] {
        twtool::PlayOptions options;
        options.map = std::string(TW_GAME_DIR) + "/Maps/three_crowns.twm";
        options.seed = 3;
        options.days = 6;
        options.maxUpdatesPerTurn = 20000;
        std::string lines;
        const twtool::PlayResult result =
            twtool::PlayMap(options, [&lines](const std::string& l) { lines += l + "\n"; });
        EXPECT_TRUE(result.ok) << result.error;
        return lines;
    };
    const std::string first = play();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, play());
}

}  // namespace
