// The shipped maps are fair and open: every start reaches every other player's castle on foot,
// the guards within a week's walk of a start are weaker than the starting army, and games of
// computer players spread their wins over the seats and last long enough to be worth playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "world/castle.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/world.h"
#include "tools/lib/play.h"

namespace {

struct ShippedMap {
    const char* file;
    int seats;
    double maxWinShare;  // of the games played
    int minMedianDays;   // 0: no bound
};

const ShippedMap kMaps[] = {
    {"duel.twm", 2, 2.0 / 3.0, 30},
    {"three_crowns.twm", 3, 0.5, 0},
    {"four_winds.twm", 4, 0.5, 0},
    {"sixfold_realm.twm", 6, 0.5, 0},
};
void PrintTo(const ShippedMap& m, std::ostream* os) { *os << m.file; }

constexpr int kGames = 40;
constexpr int kDayLimit = 100;    // a game still open then has no winner
constexpr int kFirstWeekReach = 7;  // cells from a castle a starting hero clears in its first week

twtool::PlayOptions OptionsFor(const char* map, uint32_t seed) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
    options.seed = seed;
    options.days = kDayLimit;
    options.maxUpdatesPerTurn = 20000;
    return options;
}

// Cells reached on foot from the start: land a hero may stand on. Guards and items are fought or
// taken on the way; scenery, water and the blocked cells of buildings stop.
std::vector<uint8_t> ReachOnFoot(const World& world, Point start) {
    const Grid<int8_t>& cost = world.TerrainCosts();
    const int w = static_cast<int>(cost.Width()), h = static_cast<int>(cost.Height());
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    std::vector<Point> queue{start};
    seen[size_t(start.y) * w + start.x] = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = queue[i].x + dx, y = queue[i].y + dy;
                if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x] || cost.At(x, y) < 0) continue;
                seen[size_t(y) * w + x] = 1;
                queue.push_back(Point(x, y));
            }
    }
    return seen;
}

int Distance(Point a, int x, int y) { return std::max(std::abs(a.x - x), std::abs(a.y - y)); }

// Every start reaches every other player's castle; every guard within a week's walk of a
// player's castle has less power than that player's starting army.
void ExpectOpenAndGentleStart(const char* map, uint32_t seed) {
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(OptionsFor(map, seed), &error)) << error;
    World& world = TheGame.GetWorld();
    const int w = static_cast<int>(world.TerrainCosts().Width());
    for (Player* player : world.Players()) {
        for (Hero* hero : player->Heroes()) {
            const std::vector<uint8_t> reach = ReachOnFoot(world, Point(hero->x, hero->y));
            for (Player* other : world.Players())
                for (Castle* castle : other->Castles())
                    EXPECT_TRUE(reach[size_t(castle->y) * w + castle->x])
                        << map << ": the hero of player " << player->ColourId() << " cannot walk to the castle at ("
                        << castle->x << ", " << castle->y << ")";
        }
        int32_t army = 0;
        for (Hero* hero : player->Heroes()) army = std::max(army, hero->GetArmy().Power());
        for (Castle* castle : player->Castles()) {
            const Point home(castle->x, castle->y);
            auto expectWeak = [&](const char* what, int x, int y, int32_t power) {
                if (Distance(home, x, y) > kFirstWeekReach) return;
                EXPECT_LT(power, army)
                    << map << " seed " << seed << ": " << what << " at (" << x << ", " << y << "), power " << power
                    << ", near the castle of player " << player->ColourId() << " (starting army " << army << ")";
            };
            for (MapGuard* guard : world.MapGuards()) {
                Army stack;
                stack.Add(guard->stack.creature, guard->stack.count);
                expectWeak("a creature stack", guard->x, guard->y, stack.Power());
            }
            for (MapItem* item : world.MapItems()) expectWeak("a guarded item", item->x, item->y, item->guards.Power());
            for (VisCnst* site : world.VisCnsts()) expectWeak("a guarded site", site->x, site->y, site->Guards().Power());
            for (OwnCnst* mine : world.NeutralOwnCnsts())
                expectWeak("a guarded construction", mine->x, mine->y, mine->Guards().Power());
        }
    }
    twtool::EndComputerGame();
}

TEST(ShippedMaps, StartsAreOpenAndTheirGuardsBeatable) {
    for (const ShippedMap& m : kMaps)
        for (uint32_t seed : {1u, 2u, 3u}) ExpectOpenAndGentleStart(m.file, seed);
}

// Forty seeded games of computer players per map: no seat wins more than its share, and the
// two-player map's median game lasts a month. One test a map, so that the maps play side by side.
class ShippedMapsSoak : public ::testing::TestWithParam<ShippedMap> {};

TEST_P(ShippedMapsSoak, FortyGamesAreFair) {
    const ShippedMap& m = GetParam();
    std::vector<int> wins(6, 0);
    std::vector<int> days;
    for (uint32_t seed = 1; seed <= kGames; ++seed) {
        ExpectOpenAndGentleStart(m.file, seed);
        const twtool::PlayResult r = twtool::PlayMap(OptionsFor(m.file, seed), [](const std::string&) {});
        ASSERT_TRUE(r.ok) << m.file << " seed " << seed << ": " << r.error;
        days.push_back(r.daysPlayed);
        if (r.gameOver && r.playerCount == 1) ++wins[size_t(r.players[0].colour)];
    }
    std::sort(days.begin(), days.end());
    const int median = days[days.size() / 2];
    std::string figures;
    for (int s = 0; s < m.seats; ++s) figures += " seat " + std::to_string(s) + ": " + std::to_string(wins[s]);
    std::printf("%s: wins of %d games%s; median %d days\n", m.file, kGames, figures.c_str(), median);
    for (int s = 0; s < m.seats; ++s)
        EXPECT_LE(wins[s], m.maxWinShare * kGames) << m.file << ": seat " << s << " wins " << wins[s];
    EXPECT_GE(median, m.minMedianDays) << m.file;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedMapsSoak, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<ShippedMap>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
