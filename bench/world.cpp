// Loading and saving the largest shipped map a week into a game of six computer players, with
// whole grids at once and cell by cell (the straightforward forms). A save is timed twice: the
// game's own work (the file built and handed to a stream) and the whole atomic save onto the
// disk, whose write and flush are the kernel's.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/stream.h"
#include "engine/util/setting_guard.h"
#include "tools/lib/play.h"
#include "game/game.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

String Text(const std::string& ascii) { return String(std::u16string(ascii.begin(), ascii.end()).c_str()); }

// In a folder of its own, like the game's saves: a new file's name is looked up in its folder
// without regard to case, which costs a listing of the folder. TW_BENCH_SAVE puts the file
// elsewhere (e.g. on a memory file system).
std::string SavedPath() {
    const char* path = std::getenv("TW_BENCH_SAVE");
    if (path && *path) return path;
    mkdir("/tmp/tw_bench_world", 0755);
    return "/tmp/tw_bench_world/save.twm";
}

// Takes the file's bytes and keeps only their number.
class CountingStream : public Stream {
public:
    u32 written = 0;
    u32 Seek(i32, int) override { return written; }
    u32 Tell() override { return written; }
    u32 Read(void*, u32) override { return 0; }
    u32 Write(const void*, u32 n) override {
        written += n;
        return n;
    }
    bool IsOpen() override { return true; }
    u32 Size() override { return written; }
    bool Flush() override { return true; }
};

bool Start() {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
    options.seed = 1;
    std::string error;
    if (!twtool::StartComputerGame(options, &error)) return false;
    World& world = TheGame.GetWorld();
    for (int i = 0; i < 200000 && world.Day() < 8; ++i) world.Tick(Fixed());
    return true;
}

void Save(benchmark::State& state, bool plain) {
    if (!Start()) return state.SkipWithError("no map");
    SettingGuard forms(TheGame.GetWorld().forms.referenceFiles, plain);
    for (auto _ : state) {
        CountingStream out;
        if (TheGame.GetWorld().Save(out) != 1) {
            state.SkipWithError("save failed");
            break;
        }
        benchmark::DoNotOptimize(out.written);
    }
    twtool::EndComputerGame();
}
void BM_WorldSave(benchmark::State& state) { Save(state, false); }
void BM_WorldSaveStraightforward(benchmark::State& state) { Save(state, true); }
BENCHMARK(BM_WorldSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldSaveStraightforward)->Unit(benchmark::kMicrosecond);

void BM_WorldSaveFile(benchmark::State& state) {
    if (!Start()) return state.SkipWithError("no map");
    const String path = Text(SavedPath());
    for (auto _ : state)
        if (TheGame.GetWorld().SaveFile(path) != 1) {
            state.SkipWithError("save failed");
            break;
        }
    twtool::EndComputerGame();
    std::remove(SavedPath().c_str());
}
BENCHMARK(BM_WorldSaveFile)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state, bool plain) {
    if (!Start()) return state.SkipWithError("no map");
    const String path = Text(SavedPath());
    if (TheGame.GetWorld().SaveFile(path) != 1) return state.SkipWithError("save failed");
    SettingGuard forms(TheGame.GetWorld().forms.referenceFiles, plain);
    for (auto _ : state) {
        MapHeader header;
        if (TheGame.GetWorld().LoadFile(path, header) != 1) {
            state.SkipWithError(TheGame.GetWorld().LoadError());
            break;
        }
    }
    twtool::EndComputerGame();
    std::remove(SavedPath().c_str());
}
void BM_WorldLoad(benchmark::State& state) { Load(state, false); }
void BM_WorldLoadStraightforward(benchmark::State& state) { Load(state, true); }
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldLoadStraightforward)->Unit(benchmark::kMicrosecond);

}  // namespace
