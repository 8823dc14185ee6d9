// The computer players, saving and loading on real states: the saved games of day 30 and day
// 100 of a six-player computer game on the largest shipped map. A whole round (every player's
// turn of the day the game resumes, and the round after it), the single steps of that round
// (median and worst), the worst single step of a 200-day game, a whole 200-day game, and a save
// and a load of each state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "bench/game_states.h"
#include "world/hero.h"
#include "world/path.h"

namespace {

// One step of the game. Not inlined, nor PlayRound: a profiler can count these parts alone,
// for example a round and each of its steps in instructions, one profile a step, with
//   valgrind --tool=callgrind --toggle-collect='*PlayRound*' --dump-after='*PlayStep*'
//   tw_bench_states --benchmark_filter='BM_ComputerRound/30$'
// (the playing that makes the saved states is not counted).
[[gnu::noinline]] void PlayStep(World& world) { world.Tick(bench::PlayFrame()); }

// Plays from the state's first turn to the next day; each step's processor time appended.
[[gnu::noinline]] void PlayRound(std::vector<double>* steps) {
    World& world = TheGame.GetWorld();
    const i32 day = world.Day();
    while (world.Day() == day && world.CurrentPlayer() && !TheGame.IsGameOver()) {
        const double t0 = bench::ThreadMicroseconds();
        PlayStep(world);
        if (steps) steps->push_back(bench::ThreadMicroseconds() - t0);
    }
}

// The round of the loaded state after `untimed` rounds played untimed.
void TimeRound(benchmark::State& state, int untimed) {
    const i32 day = static_cast<i32>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::LoadState(day)) {
            state.SkipWithError("no saved game");
            break;
        }
        for (int i = 0; i < untimed; ++i) PlayRound(nullptr);
        state.ResumeTiming();
        PlayRound(nullptr);
    }
    twtool::EndComputerGame();
}

void BM_ComputerRound(benchmark::State& state) { TimeRound(state, 0); }

// The round after that one: what a game played on from the state costs once the caches a load
// empties (kept floods, cost grids) are warm again.
void BM_ComputerRoundAfterOne(benchmark::State& state) { TimeRound(state, 1); }

// The round replayed a few times, each step keeping its fastest time: the replays make the
// same steps, and the fastest takes out most of a busy machine's noise.
void BM_ComputerRoundStep(benchmark::State& state) {
    const i32 day = static_cast<i32>(state.range(0));
    std::vector<double> best;
    for (auto _ : state) {
        for (int replay = 0; replay < 5; ++replay) {
            if (!bench::LoadState(day)) return state.SkipWithError("no saved game");
            std::vector<double> steps;
            PlayRound(&steps);
            if (best.empty()) best = steps;
            for (size_t i = 0; i < best.size() && i < steps.size(); ++i) best[i] = std::min(best[i], steps[i]);
        }
    }
    twtool::EndComputerGame();
    if (best.empty()) return;
    std::sort(best.begin(), best.end());
    state.counters["median_us"] = best[best.size() / 2];
    state.counters["worst_us"] = best.back();
    state.counters["steps"] = static_cast<double>(best.size());
}

// A game of 200 days from its start, played twice: the worst single step, each step at its
// faster time.
void BM_ComputerStepLongGame(benchmark::State& state) {
    std::vector<double> best;
    for (auto _ : state) {
        for (int replay = 0; replay < 2; ++replay) {
            if (!bench::StartLargestMap()) return state.SkipWithError("no map");
            World& world = TheGame.GetWorld();
            size_t n = 0;
            while (world.Day() <= 200 && world.CurrentPlayer() && !TheGame.IsGameOver()) {
                const double t0 = bench::ThreadMicroseconds();
                world.Tick(bench::PlayFrame());
                const double t = bench::ThreadMicroseconds() - t0;
                if (replay == 0)
                    best.push_back(t);
                else if (n < best.size())
                    best[n] = std::min(best[n], t);
                ++n;
            }
            twtool::EndComputerGame();
        }
    }
    if (best.empty()) return;
    std::sort(best.begin(), best.end());
    state.counters["median_us"] = best[best.size() / 2];
    state.counters["worst_us"] = best.back();
    state.counters["steps"] = static_cast<double>(best.size());
}

// A whole computer game of 200 days on the largest map, seed 3, as `twtool play` plays it
// (without its daily hash). Not inlined: a profiler counts it with --toggle-collect='*PlayGame*'.
[[gnu::noinline]] bool PlayGame(i32 days) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
    options.dataDir = TW_GAME_DIR;
    options.seed = 3;
    std::string error;
    if (!twtool::StartComputerGame(options, &error)) return false;
    World& world = TheGame.GetWorld();
    while (world.Day() <= days && world.CurrentPlayer() && !TheGame.IsGameOver() && world.Players().Count() > 1)
        world.Tick(bench::PlayFrame());
    twtool::EndComputerGame();
    return true;
}

void BM_ComputerGame(benchmark::State& state) {
    for (auto _ : state)
        if (!PlayGame(static_cast<i32>(state.range(0)))) return state.SkipWithError("no map");
}

void BM_SaveGame(benchmark::State& state) {
    const i32 day = static_cast<i32>(state.range(0));
    if (!bench::LoadState(day)) return state.SkipWithError("no saved game");
    const std::string path = bench::StatePath(day) + ".again";
    const String file = bench::Text(path);
    for (auto _ : state)
        if (TheGame.GetWorld().SaveFile(file) != 1) {
            state.SkipWithError("save failed");
            break;
        }
    twtool::EndComputerGame();
    std::remove(path.c_str());
}

void BM_LoadGame(benchmark::State& state) {
    const i32 day = static_cast<i32>(state.range(0));
    if (bench::StatePath(day).empty()) return state.SkipWithError("no saved game");
    for (auto _ : state)
        if (!bench::LoadState(day)) {
            state.SkipWithError("load failed");
            break;
        }
    twtool::EndComputerGame();
}

// A hero's route as a tap on the map asks for one, on the day-100 game: to the explored cell
// farthest from him that he may walk onto, or (1) that he may not, which has the search cover
// all it can reach within its cost limit.
void BM_HeroRoute(benchmark::State& state) {
    const bool blocked = state.range(0) != 0;
    if (!bench::LoadState(100)) return state.SkipWithError("no saved game");
    Player* player = TheGame.GetWorld().Players().First();
    Hero* hero = player ? player->Heroes().First() : nullptr;
    if (!hero) return state.SkipWithError("no hero");
    player->BuildMoveCostGrid();
    const Grid<i8>& costs = player->MoveCostGrid();
    Point far = hero->Cell();
    i32 farthest = -1;
    for (i32 y = 0; y < costs.Height(); ++y)
        for (i32 x = 0; x < costs.Width(); ++x) {
            const i32 d = std::max(std::abs(x - hero->x), std::abs(y - hero->y));
            const i8 c = costs.At(x, y);
            if ((blocked ? c < -2 : c >= 0) && d > farthest) {
                farthest = d;
                far = Point(x, y);
            }
        }
    Path path(hero->Cell());
    for (auto _ : state) benchmark::DoNotOptimize(hero->PlanPath(path, far.x, far.y));
    state.counters["steps"] = static_cast<double>(path.StepCount());
    twtool::EndComputerGame();
}

}  // namespace

BENCHMARK(BM_HeroRoute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerRound)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerRoundAfterOne)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerRoundStep)->Arg(30)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerStepLongGame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerGame)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
