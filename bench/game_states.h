// Real game states for the benchmarks: a six-player game of computer players on the largest
// shipped map (seed 1, played as twtool play plays it), saved once per program on day 30 and
// day 100, and loaded back into the game as the game resumes a saved game.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "engine/platform/file_stream.h"
#include "engine/util/fixed.h"
#include "tools/lib/play.h"
#include "game/game.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/world.h"

namespace bench {

inline String Text(const std::string& ascii) { return String(std::u16string(ascii.begin(), ascii.end()).c_str()); }

// The game's frame of play: 10 ms.
inline Fixed PlayFrame() { return Fixed::FromRaw((10 << 16) / 1000); }

// The processor time of this thread: steadier than the wall clock on a busy machine.
inline double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A new game of computer players on the largest shipped map.
inline bool StartLargestMap() {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
    options.dataDir = TW_GAME_DIR;
    options.seed = 1;
    std::string error;
    return twtool::StartComputerGame(options, &error);
}

// Plays the game on until the day begins; false when it ends or stalls first.
inline bool PlayUntil(i32 day) {
    World& world = TheGame.GetWorld();
    for (i64 i = 0; i < 50000000 && world.Day() < day; ++i) {
        if (!world.CurrentPlayer() || TheGame.IsGameOver()) return false;
        world.Tick(PlayFrame());
    }
    return world.Day() >= day;
}

// The saved game of the day (30 or 100), made on first use; empty when it could not be made.
inline std::string StatePath(i32 day) {
    static struct Saved : std::map<i32, std::string> {
        ~Saved() {
            for (const auto& entry : *this)
                if (!entry.second.empty()) std::remove(entry.second.c_str());
        }
    } saved;
    auto at = saved.find(day);
    if (at != saved.end()) return at->second;
    for (i32 d : {30, 100}) saved[d] = "";
    if (StartLargestMap()) {
        for (i32 d : {30, 100}) {
            if (!PlayUntil(d)) break;
            const std::string path =
                "/tmp/tw_bench_state_" + std::to_string(getpid()) + "_" + std::to_string(d) + ".tws";
            if (TheGame.GetWorld().SaveFile(Text(path)) == 1) saved[d] = path;
        }
        twtool::EndComputerGame();
    }
    return saved[day];
}

// Loads the saved game of the day with every slot played by the computer, nobody watching,
// the first player's turn begun; false when there is none.
inline bool LoadState(i32 day) {
    const std::string path = StatePath(day);
    if (path.empty()) return false;
    World& world = TheGame.GetWorld();
    world.Clear();
    TheGame.Database().ClearHeroPool();
    FileStream* file = FileStream::OpenRead(Text(path));
    if (!file) return false;
    MapHeader header;
    u32 magic = 0;
    const bool read = file->Read(&magic, 4) == 4 && magic == MapHeader::kMagic && header.Read(*file);
    // A saved game's header makes its first slot the human's; here the computer keeps them all.
    for (PlayerSlot& slot : header.players) slot.kind = PlayerKind::Computer;
    const int loaded = read ? world.Load(header, *file) : 0;
    delete file;
    if (loaded != 1) return false;
    TheGame.ClearGameOver();
    world.SetLocalPlayer(nullptr);
    world.SetCurrentPlayer(world.Players().First());
    if (Player* first = world.CurrentPlayer()) first->BeginTurn(false);
    return true;
}

}  // namespace bench
