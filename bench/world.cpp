// Loading and saving the largest shipped map a week into a game of six computer players.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/lib/play.h"
#include "world/game.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

String Text(const std::string& ascii) { return String(std::u16string(ascii.begin(), ascii.end()).c_str()); }

const std::string kSaved = "/tmp/tw_bench_world_save.twm";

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

void BM_WorldSave(benchmark::State& state) {
    if (!Start()) return state.SkipWithError("no map");
    const String path = Text(kSaved);
    for (auto _ : state)
        if (TheGame.GetWorld().SaveFile(path) != 1) return state.SkipWithError("save failed");
    twtool::EndComputerGame();
}
BENCHMARK(BM_WorldSave)->Unit(benchmark::kMicrosecond);

void BM_WorldLoad(benchmark::State& state) {
    if (!Start()) return state.SkipWithError("no map");
    const String path = Text(kSaved);
    if (TheGame.GetWorld().SaveFile(path) != 1) return state.SkipWithError("save failed");
    for (auto _ : state) {
        MapHeader header;
        if (TheGame.GetWorld().LoadFile(path, header) != 1) return state.SkipWithError(TheGame.GetWorld().LoadError());
    }
    twtool::EndComputerGame();
    std::remove(kSaved.c_str());
}
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
