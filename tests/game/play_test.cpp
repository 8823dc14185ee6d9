// Games of computer players on the shipped maps: every turn ends, the same seed replays the
// same game, and the fast planner forms decide exactly as the straightforward ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/hero_planner.h"
#include "ai/ai_player.h"
#include "game/game.h"
#include "world/world.h"
#include "support/engine/soak.h"
#include "tools/lib/play.h"

namespace {

struct PlayedGame {
    twtool::PlayResult result;
    std::vector<std::string> lines;
};

PlayedGame Play(const std::string& map, u32 seed, int days) {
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
void ExpectPlaysThrough(const std::string& map, u32 seed, int days) {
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

void ExpectFastFormsDecideAsTheStraightforwardOnes(const char* map, u32 seed, int days) {
    const PlayedGame fast = Play(map, seed, days);
    PlayedGame reference;
    {
        // The game makes its players as it starts: they take the forms of new players.
        PlannerFormsGuard forms(TheGame.computerPlayers.forms, PlannerForms{true, false});
        reference = Play(map, seed, days);
    }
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

// Every computer player's danger map on the largest map a few days in, rebuilt with the
// floods that stop at their reach and with the straightforward ones: the same marks and the same
// heroes threatening its castles.
TEST(ComputerGames, DangerMapsMatchTheStraightforwardOnes) {
    for (u32 seed : {1u, 4u}) {
        twtool::PlayOptions options;
        options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
        options.seed = seed;
        std::string error;
        ASSERT_TRUE(twtool::StartComputerGame(options, &error)) << error;
        World& world = TheGame.GetWorld();
        for (int i = 0; i < 50000 && world.Day() < 4; ++i) world.Tick(Fixed());
        int compared = 0;
        for (Player* player : world.Players()) {
            AIPlayer* ai = ObjectAs<AIPlayer>(player);
            if (!ai) continue;
            ai->UpdateDangerMap();
            const Grid<u8>& cells = ai->GetDangerMap().Cells();
            const std::vector<u8> fast(cells.Cells(), cells.Cells() + cells.Width() * cells.Height());
            const Array<Hero*> fastActors = ai->GetDangerMap().DangerActors();
            {
                PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{true, false});
                ai->UpdateDangerMap();
            }
            EXPECT_TRUE(std::equal(fast.begin(), fast.end(), cells.Cells())) << "player " << ai->ColourId();
            ASSERT_EQ(fastActors.Count(), ai->GetDangerMap().DangerActors().Count());
            for (u32 i = 0; i < fastActors.Count(); ++i) EXPECT_EQ(fastActors[i], ai->GetDangerMap().DangerActors()[i]);
            ++compared;
        }
        EXPECT_GT(compared, 0);
        twtool::EndComputerGame();
    }
}

TEST(ComputerGamesSoak, EveryMapPlaysSixtyDays) {
    for (const char* map : {"duel.twm", "three_crowns.twm", "four_winds.twm", "sixfold_realm.twm"})
        for (u32 seed : {1u, 2u, 3u}) ExpectPlaysThrough(map, seed, 60);
}

}  // namespace
