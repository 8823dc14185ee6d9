// Two games in one process, their computer players' turns interleaved step by step and their
// battles fought out as they come: each ends exactly as the same game played alone, since
// every rule works on the game it was handed and on nothing kept beside it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/util/fixed.h"
#include "game/game.h"
#include "support/engine/bytes_stream.h"
#include "tools/lib/play.h"
#include "world/world.h"

namespace {

// A game of computer players only on a shipped map, nobody watching, played by the test one
// step (one frame of the current player's turn) at a time up to its last day.
class SteppedGame {
public:
    SteppedGame(const std::string& map, u32 seed, i32 days) : game_(new Game), lastDay_(days) {
        twtool::PlayOptions options;
        options.map = std::string(TW_GAME_DIR) + "/Maps/" + map;
        options.seed = seed;
        std::string error;
        started_ = twtool::StartComputerGame(*game_, options, &error);
        EXPECT_TRUE(started_) << map << ": " << error;
        day_ = World().Day();
    }
    ~SteppedGame() { twtool::EndComputerGame(*game_); }
    SteppedGame(const SteppedGame&) = delete;
    SteppedGame& operator=(const SteppedGame&) = delete;

    bool Playing() {
        ::World& world = World();
        return started_ && world.CurrentPlayer() && !game_->IsGameOver() && world.Players().Count() > 1 &&
               world.Day() <= lastDay_;
    }

    void Step() {
        World().Tick(Fixed::FromRaw((10 << 16) / 1000));
        if (World().Day() != day_) {
            day_ = World().Day();
            dayHashes.push_back(World().Hash());
        }
    }

    // The saved game as it stands.
    std::vector<u8> Saved() {
        BytesStream out;
        EXPECT_EQ(World().Save(out), 1);
        return out.bytes;
    }

    i64 Battles() const { return game_->BattlesStarted(); }
    ::World& World() { return game_->GetWorld(); }

    // The hash of the whole world as each new day began.
    std::vector<u64> dayHashes;

private:
    std::unique_ptr<Game> game_;
    i32 lastDay_;
    i32 day_ = 0;
    bool started_ = false;
};

struct Side {
    const char* map;
    u32 seed;
    // Steps the game takes each time its turn in the interleaving comes round.
    int stride;
};

struct Ending {
    std::vector<u64> dayHashes;
    std::vector<u8> saved;
    u64 hash = 0;
    i64 battles = 0;
};

// The first new day (counted from 1) whose hash differs, or where one list ends before the
// other; 0 when none does.
size_t FirstDifferentDay(const std::vector<u64>& a, const std::vector<u64>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) return i + 1;
    return 0;
}

Ending PlayAlone(const Side& side, i32 days) {
    SteppedGame game(side.map, side.seed, days);
    while (game.Playing()) game.Step();
    return Ending{game.dayHashes, game.Saved(), game.World().Hash(), game.Battles()};
}

// The same game as twtool play plays it, on the program's own game.
u64 PlayedByTheProgram(const Side& side, i32 days) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/" + side.map;
    options.seed = side.seed;
    options.days = days;
    const twtool::PlayResult result = twtool::PlayMap(options, [](const std::string&) {});
    EXPECT_TRUE(result.ok) << result.error;
    return result.hash;
}

struct SideBySideCase {
    const char* what;
    Side a, b;
};

void PrintTo(const SideBySideCase& c, std::ostream* os) { *os << c.what; }

const SideBySideCase kCases[] = {
    {"one map twice, two seeds", {"duel.twm", 3, 1}, {"duel.twm", 4, 1}},
    {"two maps, uneven steps", {"three_crowns.twm", 2, 3}, {"duel.twm", 5, 1}},
};

// A case a test: each plays six games.
class SideBySide : public ::testing::TestWithParam<SideBySideCase> {};

TEST_P(SideBySide, TwoInterleavedGamesEachEndAsWhenPlayedAlone) {
    constexpr i32 kDays = 40;
    const SideBySideCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const Ending aloneA = PlayAlone(c.a, kDays);
    const Ending aloneB = PlayAlone(c.b, kDays);
    // Battles are part of what the two games do side by side.
    ASSERT_GT(aloneA.battles, 0);
    ASSERT_GT(aloneB.battles, 0);
    EXPECT_EQ(aloneA.hash, PlayedByTheProgram(c.a, kDays));
    EXPECT_EQ(aloneB.hash, PlayedByTheProgram(c.b, kDays));

    SteppedGame a(c.a.map, c.a.seed, kDays), b(c.b.map, c.b.seed, kDays);
    while (a.Playing() || b.Playing()) {
        for (int i = 0; i < c.a.stride && a.Playing(); ++i) a.Step();
        for (int i = 0; i < c.b.stride && b.Playing(); ++i) b.Step();
    }
    EXPECT_EQ(FirstDifferentDay(a.dayHashes, aloneA.dayHashes), 0u) << "the first game";
    EXPECT_EQ(FirstDifferentDay(b.dayHashes, aloneB.dayHashes), 0u) << "the second game";
    EXPECT_EQ(a.Battles(), aloneA.battles);
    EXPECT_EQ(b.Battles(), aloneB.battles);
    EXPECT_TRUE(a.Saved() == aloneA.saved) << "the first game's saved bytes differ";
    EXPECT_TRUE(b.Saved() == aloneB.saved) << "the second game's saved bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Cases, SideBySide, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.index == 0 ? "OneMapTwice" : "TwoMapsUnevenSteps"; });

}  // namespace
