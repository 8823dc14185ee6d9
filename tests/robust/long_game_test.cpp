// A long game of six computer players on the largest shipped map, saved and loaded every day:
// each load must give back exactly the world that was saved, the world must stay consistent,
// and nothing may leak. make test plays a few days, make soak two hundred.
#include <gtest/gtest.h>

#include <cinttypes>
#include <fstream>
#include <iterator>
#include <string>

#include "game/game.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/util/fixed.h"
#include "support/world/small_world.h"
#include "support/engine/soak.h"
#include "support/engine/temp_folder.h"
#include "support/world/world_check.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

String Wide(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

std::string ReadAll(const String& path, const char* suffix = "") {
    std::string native;
    for (u32 i = 0; i < path.Length(); ++i) native += static_cast<char>(path.Chars()[i]);
    native += suffix;
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LongGame : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        sys::headless::Reset();
        ASSERT_TRUE(db().LoadFrom(Wide(std::string(TW_GAME_DIR) + "/"))) << db().LoadError();
    }
    void TearDown() override {
        world().Clear();
        db().ClearHeroPool();
        db().Unload();
        TheGame.ClearGameOver();
        SmallWorld::TearDown();
    }

    // The map as a new game with every slot played by the computer.
    void StartComputerGame(const char* map, u32 seed) {
        FileStream* file = FileStream::OpenRead(Wide(std::string(TW_GAME_DIR) + "/Maps/" + map));
        ASSERT_NE(file, nullptr);
        MapHeader header;
        u32 magic = 0;
        const bool read = file->Read(&magic, 4) == 4 && magic == MapHeader::kMagic && header.Read(*file);
        if (read) {
            header.newGame = 1;
            header.startingResourcesRow = 2;
            header.seed = seed;
            for (PlayerSlot& slot : header.players) slot.kind = PlayerKind::Computer;
        }
        const int loaded = read ? world().Load(header, *file) : 0;
        delete file;
        ASSERT_EQ(loaded, 1) << world().LoadError();
        players_ = static_cast<int>(world().Players().Count());
        TheGame.ClearGameOver();
        // Nobody watches, so every battle is fought out at once.
        world().SetLocalPlayer(nullptr);
        world().SetCurrentPlayer(world().Players().First());
        world().CurrentPlayer()->BeginTurn(false);
    }

    // Saved and loaded back: the same world, as the game resumes a saved game.
    void SaveAndLoad(const String& path) {
        const u64 before = world().Hash();
        ASSERT_EQ(world().SaveFile(path), 1) << "day " << world().Day();
        // A saved game's header makes its first slot the human's; here the computer keeps
        // every slot, as the game's setup chose.
        FileStream* file = FileStream::OpenRead(path);
        ASSERT_NE(file, nullptr);
        MapHeader header;
        u32 magic = 0;
        const bool read = file->Read(&magic, 4) == 4 && magic == MapHeader::kMagic && header.Read(*file);
        for (PlayerSlot& slot : header.players) slot.kind = PlayerKind::Computer;
        const int loaded = read ? world().Load(header, *file) : 0;
        delete file;
        ASSERT_EQ(loaded, 1) << "day " << world().Day() << ": " << world().LoadError();
        if (world().Hash() != before) {
            // Where the loaded world saves differently from the world that was saved.
            const std::string first = ReadAll(path);
            ASSERT_EQ(world().SaveFile(String::ConcatText(path, u"2")), 1);
            const std::string again = ReadAll(path, "2");
            size_t at = 0;
            while (at < first.size() && at < again.size() && first[at] == again[at]) ++at;
            FAIL() << "the load of day " << world().Day()
                   << " differs from its save; saved again it first differs at byte " << at << " of " << first.size()
                   << " (" << again.size() << ")";
        }
        const std::string problems = tw::CheckWorld(world());
        ASSERT_EQ(problems, "") << "day " << world().Day();
        world().SetLocalPlayer(nullptr);
        world().SetCurrentPlayer(world().Players().First());
        if (world().CurrentPlayer()) world().CurrentPlayer()->BeginTurn(false);
    }

    // Plays until the given day, a save and load at the start of every day.
    void PlayDays(int days) {
        TempFolder folder;
        const String path = folder.Path("save08.tws");
        const Fixed frame = Fixed::FromRaw((10 << 16) / 1000);
        const i64 kMaxUpdatesPerTurn = 200000;
        const i32 lastDay = world().Day() + days;
        Player* turnOf = world().CurrentPlayer();
        i64 updates = 0;
        i32 day = world().Day();
        while (world().Day() < lastDay && world().CurrentPlayer() && !TheGame.IsGameOver() &&
               world().Players().Count() > 1) {
            world().Tick(frame);
            if (world().CurrentPlayer() != turnOf) {
                turnOf = world().CurrentPlayer();
                updates = 0;
            } else {
                ASSERT_LT(++updates, kMaxUpdatesPerTurn) << "a turn on day " << world().Day() << " does not end";
            }
            if (world().Day() != day) {
                day = world().Day();
                ASSERT_NO_FATAL_FAILURE(SaveAndLoad(path));
                turnOf = world().CurrentPlayer();
                updates = 0;
            }
        }
        EXPECT_EQ(tw::CheckWorld(world()), "");
    }

    int players_ = 0;
};

TEST_F(LongGame, SixComputerPlayersSaveAndLoadEveryDay) {
    ASSERT_NO_FATAL_FAILURE(StartComputerGame("sixfold_realm.twm", 20201));
    EXPECT_EQ(players_, 6);
    PlayDays(4);
}

TEST_F(LongGame, SixComputerPlayersForTwoHundredDaysSoak) {
    ASSERT_NO_FATAL_FAILURE(StartComputerGame("sixfold_realm.twm", 777));
    PlayDays(200);
}

}  // namespace
