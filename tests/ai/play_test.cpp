// Games of computer players on the shipped maps: every turn ends, the same seed replays the
// same game, and the fast planner forms decide exactly as the straightforward ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/hero_planner.h"
#include "support/soak.h"
#include "tools/lib/play.h"

namespace {

struct PlayedGame {
    twtool::PlayResult result;
    std::vector<std::string> lines;
};

PlayedGame Play(const std::string& map, uint32_t seed, int days) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
    options.seed = seed;
    options.days = days;
    options.maxUpdatesPerTurn = 20000;
    PlayedGame g;
    g.result = twtool::PlayMap(options, [&g](const std::string& line) { g.lines.push_back(line); });
    return g;
}

// Every turn ends: the game reaches the last day (or its end) without a stuck turn.
void ExpectPlaysThrough(const std::string& map, uint32_t seed, int days) {
    const PlayedGame g = Play(map, seed, days);
    ASSERT_TRUE(g.result.ok) << map << ": " << g.result.error;
    if (!g.result.gameOver) {
        EXPECT_EQ(g.result.daysPlayed, days) << map;
    }
    EXPECT_EQ(static_cast<int>(g.lines.size()), g.result.daysPlayed) << map;
}

TEST(ComputerGames, SmallestAndLargestMapsPlayTwoWeeks) {
    ExpectPlaysThrough("duel.twm", 1, 14);
    ExpectPlaysThrough("sixfold_realm.twm", 1, 14);
}

TEST(ComputerGames, SameSeedReplaysTheSameDays) {
    const PlayedGame a = Play("duel.twm", 7, 10);
    const PlayedGame b = Play("duel.twm", 7, 10);
    ASSERT_TRUE(a.result.ok) << a.result.error;
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.result.hash, b.result.hash);
    const PlayedGame c = Play("duel.twm", 8, 10);
    EXPECT_NE(a.result.hash, c.result.hash);
}

void ExpectFastFormsDecideAsTheStraightforwardOnes(const char* map, uint32_t seed, int days) {
    const PlayedGame fast = Play(map, seed, days);
    PlannerGrids::useReferenceForms = true;
    const PlayedGame reference = Play(map, seed, days);
    PlannerGrids::useReferenceForms = false;
    ASSERT_TRUE(fast.result.ok) << fast.result.error;
    // Each day's line ends with the hash of the whole world, fog of war included.
    EXPECT_EQ(fast.lines, reference.lines) << map;
    EXPECT_EQ(fast.result.hash, reference.result.hash) << map;
}

TEST(ComputerGames, FastPlannerDecidesAsTheStraightforwardOne) {
    ExpectFastFormsDecideAsTheStraightforwardOnes("duel.twm", 3, 8);
    ExpectFastFormsDecideAsTheStraightforwardOnes("three_crowns.twm", 3, 3);
}

// Six players on the largest map, where most scans end long before the map's far side.
TEST(ComputerGames, FastPlannerDecidesAsTheStraightforwardOneOnTheLargestMap) {
    ExpectFastFormsDecideAsTheStraightforwardOnes("sixfold_realm.twm", 2, 2);
}

TEST(ComputerGamesSoak, EveryMapPlaysSixtyDays) {
    for (const char* map : {"duel.twm", "three_crowns.twm", "four_winds.twm", "sixfold_realm.twm"})
        for (uint32_t seed : {1u, 2u, 3u}) ExpectPlaysThrough(map, seed, 60);
}

}  // namespace
