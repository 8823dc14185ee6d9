// The computer players' planning on the largest shipped map, after a week of play: the
// planner's flood, a hero's six-day target scan, a player's danger map and the fog revealed
// around a hero, each in its fast and straightforward forms, and whole computer-player updates
// (one step or decision, or the end of a turn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "ai/hero_planner.h"
#include "tools/lib/play.h"
#include "ai/ai_player.h"
#include "world/fog_map.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/world.h"
#include "combat/battle_forms.h"
#include "engine/util/setting_guard.h"
#include "world/player.h"

namespace {

// A game of computer players a week in, so that heroes stand all over the map.
bool Start(int day = 8) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
    options.seed = 1;
    std::string error;
    if (!twtool::StartComputerGame(options, &error)) return false;
    World& world = TheGame.GetWorld();
    for (int i = 0; i < 200000 && world.Day() < day; ++i) world.Tick(Fixed());
    return true;
}

Hero* SomeHero() {
    for (Player* p : TheGame.GetWorld().Players())
        if (Hero* h = p->Heroes().First()) return h;
    return nullptr;
}

void Flood(benchmark::State& state, bool reference, int days) {
    if (!Start()) {
        state.SkipWithError("no map");
        return;
    }
    Hero* hero = SomeHero();
    AIPlayer* ai = hero ? ObjectAs<AIPlayer>(hero->Owner()) : nullptr;
    if (!ai) {
        state.SkipWithError("no hero");
        return;
    }
    {
        // The planner and the forms are the player's: done with before the game ends.
        PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{reference, false});
        HeroPlanner planner(TheGameCore, hero, &ai->GetDangerMap());
        const i32 limit = hero->movementPoints + days * hero->MaxMovement();
        for (auto _ : state) {
            planner.Flood(hero->Cell(), planner.Strength(), hero->GetPathfinding(), ai->ColourId(), limit);
            benchmark::DoNotOptimize(planner.flood.Cells());
        }
    }
    twtool::EndComputerGame();
}

void BM_FloodOneDay(benchmark::State& state) { Flood(state, false, 1); }
void BM_FloodSixDays(benchmark::State& state) { Flood(state, false, 6); }
void BM_FloodSixDaysStraightforward(benchmark::State& state) { Flood(state, true, 6); }

void SixDayScan(benchmark::State& state, bool reference) {
    if (!Start()) {
        state.SkipWithError("no map");
        return;
    }
    Hero* hero = SomeHero();
    AIPlayer* ai = hero ? ObjectAs<AIPlayer>(hero->Owner()) : nullptr;
    if (!ai) {
        state.SkipWithError("no hero");
        return;
    }
    Array<MapObject*> known;
    PlanningOrder(ai->KnownObjects(), known);
    {
        PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{reference, false});
        for (auto _ : state) {
            HeroPlanner planner(TheGameCore, hero, &ai->GetDangerMap());
            u32 index = 0;
            benchmark::DoNotOptimize(
                planner.BestTarget(known, hero->movementPoints + 6 * hero->MaxMovement(), 0, &index));
        }
    }
    twtool::EndComputerGame();
}

// The scan that stops flooding once no farther target can win, and the full one.
void BM_SixDayScan(benchmark::State& state) { SixDayScan(state, false); }
void BM_SixDayScanStraightforward(benchmark::State& state) { SixDayScan(state, true); }

// A hero's sight revealed on the fog of the largest map: whole rows at once, and one corner at
// a time.
void FogReveal(benchmark::State& state, bool plain) {
    FogMap fog;
    fog.Init(128, 128);
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % 140 - 6, y = (i * 53) % 140 - 6;
        if (plain)
            fog.RevealTileByTile(x, y, 6);
        else
            fog.Reveal(x, y, 6);
        ++i;
        benchmark::DoNotOptimize(fog.Cells());
    }
}
void BM_FogReveal(benchmark::State& state) { FogReveal(state, false); }
void BM_FogRevealStraightforward(benchmark::State& state) { FogReveal(state, true); }

// One player's danger map: a flood for every enemy hero, each built and scanned only around its
// reach, and the straightforward floods over the whole map.
void DangerMapRebuild(benchmark::State& state, bool reference) {
    if (!Start()) {
        state.SkipWithError("no map");
        return;
    }
    AIPlayer* ai = ObjectAs<AIPlayer>(TheGame.GetWorld().Players().First());
    {
        PlannerFormsGuard forms(ai->Planning().forms, PlannerForms{reference, false});
        for (auto _ : state) ai->UpdateDangerMap();
    }
    twtool::EndComputerGame();
}
void BM_DangerMapRebuild(benchmark::State& state) { DangerMapRebuild(state, false); }
void BM_DangerMapRebuildStraightforward(benchmark::State& state) { DangerMapRebuild(state, true); }

// Whole updates of the computer players, one frame each, over the second week.
void BM_ComputerUpdate(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no map");
        return;
    }
    World& world = TheGame.GetWorld();
    for (auto _ : state) {
        if (world.Day() > 14 || !world.CurrentPlayer()) {
            state.PauseTiming();
            twtool::EndComputerGame();
            Start();
            state.ResumeTiming();
        }
        world.Tick(Fixed());
    }
    twtool::EndComputerGame();
}

// The processor time of this thread: steadier than the wall clock on a busy machine.
double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Each computer-player update timed on its own over whole turns of the second week: the
// median and the worst single step (the frame that could stutter). The game is replayed a few
// times and each step keeps its fastest time, which takes out most of a busy machine's noise:
// the replays make the same steps.
// form: 0 every fast form, 1 the battles' plain reach.
void ComputerSteps(benchmark::State& state, int form, int day = 8) {
    SettingGuard battle(TheGame.battleForms, BattleForms{form == 1});
    constexpr int kReplays = 3;
    std::vector<double> steps;
    for (auto _ : state) {
        for (int replay = 0; replay < kReplays; ++replay) {
            state.PauseTiming();
            if (!Start(day)) {
                state.SkipWithError("no map");
                return;
            }
            World& world = TheGame.GetWorld();
            state.ResumeTiming();
            size_t n = 0;
            while (world.Day() <= day + 2 && world.CurrentPlayer()) {
                const double t0 = ThreadMicroseconds();
                world.Tick(Fixed());
                const double t = ThreadMicroseconds() - t0;
                if (replay == 0)
                    steps.push_back(t);
                else if (n < steps.size())
                    steps[n] = std::min(steps[n], t);
                ++n;
            }
            state.PauseTiming();
            twtool::EndComputerGame();
            state.ResumeTiming();
        }
    }
    if (steps.empty()) return;
    // The steps are the same in every form: the largest single-step difference from the fast
    // forms' run (form 0 runs first).
    static std::map<int, std::vector<double>> fastByDay;
    std::vector<double>& fast = fastByDay[day];
    if (form == 0) fast = steps;
    double most = 0;
    for (size_t i = 0; i < steps.size() && i < fast.size(); ++i) most = std::max(most, steps[i] - fast[i]);
    if (form != 0) state.counters["most_over_fast_us"] = most;
    std::sort(steps.begin(), steps.end());
    state.counters["median_us"] = steps[steps.size() / 2];
    state.counters["worst_us"] = steps.back();
    state.counters["steps"] = static_cast<double>(steps.size());
    double total = 0;
    for (double t : steps) total += t;
    state.counters["mean_us"] = total / static_cast<double>(steps.size());
}
void BM_ComputerStep(benchmark::State& state) { ComputerSteps(state, 0); }
void BM_ComputerStepForms(benchmark::State& state) {
    ComputerSteps(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_ComputerStep)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerStepForms)->ArgsProduct({{0, 1}, {8, 30, 100}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodOneDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodSixDays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodSixDaysStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixDayScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixDayScanStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogReveal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FogRevealStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DangerMapRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DangerMapRebuildStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerUpdate)->Unit(benchmark::kMicrosecond);
