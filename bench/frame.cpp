// A whole adventure frame: Application::RunFrame with the adventure screen (status bar, map
// view, bottom bar) into the headless back end, on generated maps of 36 to 256 cells a side
// with dense scenery and six players' heroes, castles, mines, sites, items and guards. Still,
// scrolling 3 pixels a frame (the ground cache is recomposed every eleventh), scrolling 40
// pixels a frame (every frame), and the frame that enters survey mode at each scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "advmap/adventure_screen.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/frame_handler.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/platform/text_table.h"
#include "tools/lib/avatars_data.h"
#include "tools/lib/map_builder.h"
#include "tools/lib/objects_data.h"
#include "tools/lib/play.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/world.h"

namespace {

String Text(const std::string& ascii) { return String(std::u16string(ascii.begin(), ascii.end()).c_str()); }

class QuietHandler : public FrameHandler {
public:
    void Update(const Fixed&) override {}
    void OnKeyDown(HardwareButton) override {}
    void OnKeyUp(HardwareButton) override {}
};

bool LoadContent() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    const String folder = Text(std::string(TW_GAME_DIR) + "/");
    FileStream* file = FileStream::OpenRead(String::Concat(folder, String(u"game.gfx")));
    loaded = TheFontSet.Load(folder) && TheTextTable.LoadFile(String::Concat(folder, String(u"english.lng"))) && file &&
             TheSpriteStore.LoadBank(0, *file);
    delete file;  // the bank keeps what it read
    return loaded == 1;
}

// The generated map of the side, built once into a temporary file.
std::string MapFile(int side) {
    // Removed when the program ends.
    static struct Built : std::map<int, std::string> {
        ~Built() {
            for (const auto& entry : *this)
                if (!entry.second.empty()) std::remove(entry.second.c_str());
        }
    } built;
    auto at = built.find(side);
    if (at != built.end()) return at->second;
    std::string error;
    tools::ObjectsData objects;
    std::vector<tools::AvatarRecord> avatars;
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    if (!tools::LoadObjectsSources(content + "/objects", &objects, &error) ||
        !tools::LoadAvatarsSources(content + "/avatars", &avatars, &error) ||
        !TheGame.Database().LoadFrom(Text(std::string(TW_GAME_DIR) + "/")))
        return built[side] = "";
    tools::MapSource source;
    source.file = "bench.twm";
    source.name = "Bench";
    source.sizeIndex = side >= 144 ? 3 : side >= 72 ? 2 : 1;
    source.side = side;
    source.players = 6;
    source.seed = 77;
    source.gameSeed = 5;
    source.sceneryPercent = 30;
    source.minesPerPlayer = side / 12;
    source.sitesPerPlayer = side / 8;
    source.itemsPerPlayer = side / 3;
    source.guardsPerPlayer = side / 4;
    source.neutralCastles = side / 36;
    const std::string path = "/tmp/tw_bench_frame_" + std::to_string(getpid()) + "_" + std::to_string(side) + ".twm";
    if (!tools::BuildMap(source, objects, avatars, path, &error)) {
        std::fprintf(stderr, "map %d: %s\n", side, error.c_str());
        return built[side] = "";
    }
    TheGame.GetWorld().Clear();
    TheGame.Database().ClearHeroPool();
    return built[side] = path;
}

enum class Motion { Still, Scroll3, Scroll40, Survey };

// The straightforward form: the survey picture drawn afresh on every entry.
void Frame(benchmark::State& state, Motion motion, bool straightforward = false) {
    const int side = static_cast<int>(state.range(0));
    if (!LoadContent()) return state.SkipWithError("no game data");
    const std::string path = MapFile(side);
    if (path.empty()) return state.SkipWithError("map not built");
    twtool::PlayOptions options;
    options.map = path;
    options.dataDir = TW_GAME_DIR;
    std::string error;
    if (!twtool::StartComputerGame(options, &error)) return state.SkipWithError(error.c_str());
    World& world = TheGame.GetWorld();
    // A couple of days of play so heroes walk about; then player 0 looks at the map.
    for (int i = 0; i < 400000 && world.Day() < 3; ++i) world.Tick(Fixed());
    Player* viewer = world.Players().First();
    world.SetLocalPlayer(viewer);
    world.SetCurrentPlayer(viewer);
    // The whole map in sight at every size (a reveal radius is a byte).
    viewer->Fog().Reveal(side / 2, side / 2, side < 255 ? side : 255);

    sys::headless::Reset(sys::headless::LandscapePanel());
    QuietHandler handler;
    {
        Application app;
        if (!app.Init(u"Tarnwick", &handler, 0, ScreenFlags::Rotate)) {
            twtool::EndComputerGame();
            return state.SkipWithError("no application");
        }
        const Settings saved = TheSettings;
        TheSettings.surveyScale = motion == Motion::Survey ? static_cast<i32>(state.range(1)) : 1;
        std::unique_ptr<AdventureScreen> screen(new AdventureScreen(&app.GetUiRoot(), TheGame));
        app.GetUiRoot().SetMainView(screen.get());
        screen->OnPlayerTurn(viewer);
        MapView& view = screen->GetMapView();
        view.SetSurveyCaching(!straightforward);
        view.CenterOn(Point(side / 2, side / 2));
        app.RunFrame();
        const i32 step = motion == Motion::Scroll3 ? 3 : motion == Motion::Scroll40 ? 40 : 0;
        int frame = 0;
        for (auto _ : state) {
            if (step != 0) {
                // A square walk short enough that even the smallest map never stops it at
                // an edge (a clamped scroll would be a still frame).
                const int leg = (frame++ / (step == 40 ? 6 : 24)) % 4;
                view.SetScrollX(view.ScrollX() + (leg == 0 ? step : leg == 2 ? -step : 0));
                view.SetScrollY(view.ScrollY() + (leg == 1 ? step : leg == 3 ? -step : 0));
            }
            if (motion == Motion::Survey) screen->SetSurveyMode(true);
            app.RunFrame();
            if (motion == Motion::Survey) {
                state.PauseTiming();
                screen->SetSurveyMode(false);
                app.RunFrame();
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(app.BackBuffer().Pixels());
        }
        app.GetUiRoot().SetMainView(nullptr);
        screen.reset();
        TheSettings = saved;
        app.Close();
    }
    twtool::EndComputerGame();
}

void BM_AdventureFrameStill(benchmark::State& s) { Frame(s, Motion::Still); }
void BM_AdventureFrameScroll3(benchmark::State& s) { Frame(s, Motion::Scroll3); }
void BM_AdventureFrameScroll40(benchmark::State& s) { Frame(s, Motion::Scroll40); }
void BM_AdventureFrameEnterSurvey(benchmark::State& s) { Frame(s, Motion::Survey); }
void BM_AdventureFrameEnterSurveyStraightforward(benchmark::State& s) { Frame(s, Motion::Survey, true); }

void Sizes(benchmark::internal::Benchmark* b) {
    for (int side : {36, 72, 144, 256}) b->Arg(side);
}
void SizesAndScales(benchmark::internal::Benchmark* b) {
    for (int side : {36, 72, 144, 256})
        for (int scale : {1, 2, 3}) b->Args({side, scale});
}

}  // namespace

BENCHMARK(BM_AdventureFrameStill)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdventureFrameScroll3)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdventureFrameScroll40)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdventureFrameEnterSurvey)->Apply(SizesAndScales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdventureFrameEnterSurveyStraightforward)->Apply(SizesAndScales)->Unit(benchmark::kMicrosecond);
