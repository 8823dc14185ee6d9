// What players keep between steps (the move-cost grid rebuilt only where its sources changed,
// the possibly known objects tested again only where the fog changed, the known list kept
// while what it is merged from stays) against the same made afresh, after every step of
// computer games on shipped maps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/util/setting_guard.h"
#include "game/game.h"
#include "tools/lib/play.h"
#include "world/player.h"
#include "world/world.h"

namespace {

constexpr i64 kMaxTicks = 400000;

// Plays the map for the days; after every tick each player's kept grid and known objects are
// held to fresh ones. The grid is marked changed first so that every step is a rebuild.
void ExpectKeptStateMatchesFresh(const char* map, u32 seed, i32 days) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
    options.dataDir = TW_GAME_DIR;
    options.seed = seed;
    std::string error;
    ASSERT_TRUE(twtool::StartComputerGame(options, &error)) << error;
    World& world = TheGame.GetWorld();
    Grid<i8> fresh;
    Array<MapObject*> fast, scanned;
    i64 ticks = 0, rebuilt = 0;
    bool ok = true;
    for (; ticks < kMaxTicks && ok && world.Day() <= days && world.CurrentPlayer() && !TheGame.IsGameOver(); ++ticks) {
        world.Tick(Fixed::FromRaw((10 << 16) / 1000));
        for (Player* player : world.Players()) {
            player->CollectKnownObjects(fast);
            player->ScanKnownObjects(scanned);
            bool same = fast.Count() == scanned.Count();
            for (u32 i = 0; same && i < fast.Count(); ++i) same = fast[i] == scanned[i];
            EXPECT_TRUE(same) << map << " day " << world.Day() << " tick " << ticks << " player " << player->ColourId()
                              << ": " << fast.Count() << " known, " << scanned.Count() << " scanned";
            // The known list kept when nothing it is merged from changed is the scan too.
            player->UpdateKnownObjects();
            const Array<MapObject*>& known = player->KnownObjects();
            bool listed = known.Count() == scanned.Count();
            for (u32 i = 0; listed && i < known.Count(); ++i) listed = known[i] == scanned[i];
            EXPECT_TRUE(listed) << map << " day " << world.Day() << " tick " << ticks << " player " << player->ColourId()
                              << ": " << known.Count() << " kept, " << scanned.Count() << " scanned";
            same = same && listed;
            player->SetChanged();
            player->BuildMoveCostGrid();
            ++rebuilt;
            player->BuildMoveCostGridAfresh(fresh);
            const Grid<i8>& kept = player->MoveCostGrid();
            const bool grids = kept.Width() == fresh.Width() && kept.Height() == fresh.Height() &&
                               std::memcmp(kept.Cells(), fresh.Cells(), static_cast<size_t>(kept.Width()) *
                                                                            static_cast<size_t>(kept.Height())) == 0;
            EXPECT_TRUE(grids) << map << " day " << world.Day() << " tick " << ticks << " player "
                               << player->ColourId();
            ok = ok && same && grids;
        }
    }
    EXPECT_GT(world.Day(), 1) << map;
    EXPECT_GT(rebuilt, 100) << map;
    twtool::EndComputerGame();
}

TEST(KeptPlayerState, MatchesFreshAfterEveryStepOfComputerGames) {
    ExpectKeptStateMatchesFresh("duel.twm", 2, 36);
    ExpectKeptStateMatchesFresh("three_crowns.twm", 4, 5);
}

// The straightforward forms are what the kept ones are held to: with them the game plays the
// same days.
TEST(KeptPlayerState, ReferenceFormsPlayTheSameGame) {
    auto play = [](bool reference) {
        SettingGuard forms(TheGame.GetWorld().forms.referencePlayers, reference);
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
    const std::string fast = play(false);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast, play(true));
}

}  // namespace
