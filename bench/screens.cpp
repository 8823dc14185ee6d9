// The game's own frames. The adventure frame on the largest shipped map on day 30 of a game of
// computer players, seen by the first of them (its heroes, constructions, guards and fog): still,
// scrolling 3 pixels a frame, and entering the survey map right after a hero moved. Then the
// program itself, started headless as the executable starts it and played by the README's
// scripts: start-up to the first title frame, the title frame, a battle frame (the battle
// redrawn whole) and the idle frames of the map and of a battle (nothing moves or animates).
// Each frame of the program is one pass of its frame loop, whose sleep is on a virtual clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "advmap/adventure_screen.h"
#include "bench/game_states.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/frame_handler.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/text_table.h"
#include "screens/title_background.h"
#include "tools/lib/shot.h"
#include "world/hero.h"

namespace {

class QuietHandler : public FrameHandler {
public:
    void Update(const Fixed&) override {}
    void OnKeyDown(HardwareButton) override {}
    void OnKeyUp(HardwareButton) override {}
};

bool LoadContent() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    const String folder = bench::Text(std::string(TW_GAME_DIR) + "/");
    FileStream* file = FileStream::OpenRead(String::Concat(folder, String(u"game.gfx")));
    loaded = TheFontSet.Load(folder) && TheTextTable.LoadFile(String::Concat(folder, String(u"english.lng"))) && file &&
             TheSpriteStore.LoadBank(0, *file);
    delete file;  // the bank keeps what it read
    return loaded == 1;
}

// A free cell next to the hero, for a step there and back; the hero's own when there is none.
Point FreeNeighbour(const Hero& hero) {
    const World& world = TheGame.GetWorld();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Point p(hero.x + dx, hero.y + dy);
            if ((dx || dy) && p.x >= 0 && p.y >= 0 && p.x < world.Width() && p.y < world.Height() &&
                world.ObjectAt(p) == nullptr)
                return p;
        }
    return hero.Cell();
}

void StepHero(Hero& hero, Point to) {
    const Point from = hero.Cell();
    hero.x = to.x;
    hero.y = to.y;
    TheGame.GetWorld().MoveHero(from, to);
    hero.Owner()->RecomputeVisibility();
}

enum class Motion { Still, Scroll3, SurveyAfterMove };

void ShippedMapFrame(benchmark::State& state, Motion motion) {
    if (!LoadContent()) return state.SkipWithError("no game data");
    if (!bench::LoadState(30)) return state.SkipWithError("no saved game");
    World& world = TheGame.GetWorld();
    Player* viewer = world.Players().First();
    Hero* walker = viewer->Heroes().First();
    if (!walker) return state.SkipWithError("no hero");
    world.SetLocalPlayer(viewer);
    sys::headless::Reset(sys::headless::LandscapePanel());
    QuietHandler handler;
    {
        Application app;
        if (!app.Init(u"Tarnwick", &handler, 0, ScreenFlags::Rotate)) {
            twtool::EndComputerGame();
            return state.SkipWithError("no application");
        }
        const Settings saved = TheSettings;
        TheSettings.surveyScale = 1;
        std::unique_ptr<AdventureScreen> screen(new AdventureScreen(&app.GetUiRoot(), TheGame));
        app.GetUiRoot().SetMainView(screen.get());
        screen->OnPlayerTurn(viewer);
        MapView& view = screen->GetMapView();
        view.CenterOn(walker->Cell());
        app.RunFrame();
        const Point home = walker->Cell(), away = FreeNeighbour(*walker);
        int frame = 0;
        for (auto _ : state) {
            if (motion == Motion::Scroll3) {
                const int leg = (frame++ / 24) % 4;
                view.SetScrollX(view.ScrollX() + (leg == 0 ? 3 : leg == 2 ? -3 : 0));
                view.SetScrollY(view.ScrollY() + (leg == 1 ? 3 : leg == 3 ? -3 : 0));
            } else if (motion == Motion::SurveyAfterMove) {
                StepHero(*walker, (frame++ & 1) ? home : away);
                screen->SetSurveyMode(true);
            } else {
                // The still frame of a map that shows something new: redrawn whole.
                screen->dirty = 1;
            }
            app.RunFrame();
            if (motion == Motion::SurveyAfterMove) {
                state.PauseTiming();
                screen->SetSurveyMode(false);
                app.RunFrame();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(app.BackBuffer().Pixels());
        }
        if (walker->Cell() != home) StepHero(*walker, home);
        app.GetUiRoot().SetMainView(nullptr);
        screen.reset();
        TheSettings = saved;
        app.Close();
    }
    twtool::EndComputerGame();
}

void BM_ShippedMapFrameStill(benchmark::State& s) { ShippedMapFrame(s, Motion::Still); }
void BM_ShippedMapFrameScroll3(benchmark::State& s) { ShippedMapFrame(s, Motion::Scroll3); }
void BM_ShippedMapFrameSurveyAfterMove(benchmark::State& s) { ShippedMapFrame(s, Motion::SurveyAfterMove); }

std::string ReadScript(const std::string& name) {
    std::string text;
    if (std::FILE* f = std::fopen((std::string(TW_SOURCE_DIR) + "/docs/shots/" + name).c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// The median processor time of a frame-loop pass, over the passes after the script's moves.
struct FrameTimes {
    std::vector<double> passes;
    double last = 0;
    int presents = 0;  // over the timed passes
    double Median() {
        if (passes.empty()) return 0;
        std::sort(passes.begin(), passes.end());
        return passes[passes.size() / 2];
    }
};

// Runs the program through the docs script, then `frames` more passes, each timed; `each`
// runs before every pass (e.g. to mark the screen for a whole redraw).
bool TimePasses(benchmark::State& state, const std::string& scriptName, int frames, FrameTimes* times,
                std::function<void()> each = nullptr) {
    twtool::ShotScript script;
    std::string error;
    if (!script.Parse(ReadScript(scriptName), scriptName, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    int left = frames + 1;
    script.Loop(
        [&](twtool::ShotInput&, std::string*) {
            const double now = bench::ThreadMicroseconds();
            if (left <= frames) times->passes.push_back(now - times->last);
            if (left == frames + 1) times->presents -= sys::headless::PresentCount();
            if (--left < 0) {
                times->presents += sys::headless::PresentCount();
                return twtool::ShotLoop::Done;
            }
            if (each) each();
            times->last = bench::ThreadMicroseconds();
            return twtool::ShotLoop::Again;
        },
        "timed passes", frames + 10);
    twtool::ShotOptions options;
    options.dataDir = TW_GAME_DIR;
    const twtool::ShotResult r = twtool::RunShot(script, options, "");
    if (!r.ok) {
        state.SkipWithError(r.error.c_str());
        return false;
    }
    return true;
}

void ProgramFrames(benchmark::State& state, const char* scriptName, bool redraw) {
    FrameTimes times;
    for (auto _ : state)
        if (!TimePasses(state, scriptName, 200, &times, [redraw] {
                if (redraw) TheGame.CurrentScreen()->dirty = 1;
            }))
            return;
    state.counters["frame_us"] = times.Median();
    state.counters["presents"] = times.presents;
}

void BM_TitleFrame(benchmark::State& s) { ProgramFrames(s, "title.txt", false); }
void BM_TitleFrameStraightforward(benchmark::State& s) {
    PlasmaBackground::useReferenceForm = true;
    ProgramFrames(s, "title.txt", false);
    PlasmaBackground::useReferenceForm = false;
}
void BM_BattleFrame(benchmark::State& s) { ProgramFrames(s, "combat.txt", true); }
void BM_IdleBattleFrame(benchmark::State& s) { ProgramFrames(s, "combat.txt", false); }
void BM_IdleMapFrame(benchmark::State& s) { ProgramFrames(s, "adventure.txt", false); }

// From the program's start to its first title frame drawn and presented.
void BM_StartUpToTitle(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        twtool::ShotScript script;
        double start = bench::ThreadMicroseconds(), firstFrame = 0;
        script.Loop(
            [&](twtool::ShotInput&, std::string*) {
                // The second call comes after the first whole pass.
                if (firstFrame != 0) return twtool::ShotLoop::Done;
                firstFrame = -1;
                return twtool::ShotLoop::Again;
            },
            "first pass");
        script.Call([&] { runs.push_back(bench::ThreadMicroseconds() - start); }, "title shown");
        std::string error;
        twtool::ShotOptions options;
        options.dataDir = TW_GAME_DIR;
        start = bench::ThreadMicroseconds();
        const twtool::ShotResult r = twtool::RunShot(script, options, "");
        if (!r.ok) return state.SkipWithError(r.error.c_str());
    }
    std::sort(runs.begin(), runs.end());
    if (!runs.empty()) state.counters["start_us"] = runs[runs.size() / 2];
}

// The title's background alone, frame after frame (0), or with 64 MB written between frames
// (1), as in a window on a busy machine, where each frame finds the caches cold; the second
// argument 1 leaves out the main menu's rectangle, as the title under the menu does.
void BM_TitleBackground(benchmark::State& state) {
    std::srand(3);
    PlasmaBackground background;
    if (!background.Init()) return state.SkipWithError("no memory for the relief");
    Image16 picture(Size(PlasmaBackground::kWidth, PlasmaBackground::kHeight));
    std::vector<u32> other(state.range(0) ? 16u << 20 : 0);
    for (auto _ : state) {
        background.Render(picture, state.range(1) ? Rect(90, 75, 140, 140) : Rect());
        if (!other.empty()) {
            state.PauseTiming();
            std::fill(other.begin(), other.end(), other[5] + 1);
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
    }
}

}  // namespace

BENCHMARK(BM_ShippedMapFrameStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedMapFrameScroll3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedMapFrameSurveyAfterMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpToTitle)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrameStraightforward)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleBackground)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleBattleFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMapFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
