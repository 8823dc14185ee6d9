// The adventure map's frame: ground from the cache, the draw list, fog, at every map size.
#include <benchmark/benchmark.h>

#include <string>

#include "advmap/map_view.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/platform/file_stream.h"
#include "game/game.h"
#include "world/player.h"
#include "world/world.h"

namespace {

String Text(const std::string& ascii) {
    std::u16string u(ascii.begin(), ascii.end());
    return String(u.c_str());
}

// The outcome is kept in a static: -1 before the first call, then 0 or 1. A failed load is
// therefore remembered, and later benchmarks skip at once instead of reading the files again.
bool LoadData() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    const String folder = Text(std::string(TW_GAME_DIR) + "/");
    FileStream* file = FileStream::OpenRead(String::Concat(folder, String(u"game.gfx")));
    // The order matters: a null file stops the chain before it is dereferenced, and the fonts are
    // loaded only after the sprites and avatars succeeded.
    loaded = file && TheSpriteStore.LoadBank(0, *file) &&
             TheGame.Database().LoadAvatarsFile(String::Concat(folder, String(u"Avatars.dat")).Chars()) &&
             TheFontSet.Load(folder);
    delete file;
    return loaded == 1;
}

void MakeWorld(int size) {
    World& world = TheGame.GetWorld();
    world.ResizeMap(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Unsigned arithmetic wraps, so the hash is well defined and the same map comes out on
            // every run at a given size.
            const u32 h = static_cast<u32>(x * 7919 + y * 104729) * 2654435761u;
            const int t = 1 + static_cast<int>((h >> 13) % 6);
            // Different bits of h pick each part. Cell (0, 0) has h = 0, giving t = 1, a second
            // value of 3 and avatar 54; cell (1, 0) has h = 906844735, giving t = 5, again 3, and
            // no avatar.
            world.At(x, y) = MapGrid::MakeWord(t, (h >> 20) % 4 == 0 ? 3 : t, t, t,
                                               h % 7 == 0 ? 54 + (h >> 8) % 16 : MapGrid::kNoAvatar);
        }
    Player* local = world.CreatePlayer(0, 0, PlayerKind::Human);
    local->Fog().Init(size, size);
    local->Fog().Reveal(size / 2, size / 2, 8);
    world.SetLocalPlayer(local);
    world.SetCurrentPlayer(local);
}

void Frame(benchmark::State& state, bool fullScan) {
    if (!LoadData()) {
        state.SkipWithError("no game data");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    MakeWorld(size);
    MapView view(Rect(0, 18, 320, 204), nullptr, TheGame.GetWorld(), TheGame.Database());
    view.SetFullScan(fullScan);
    view.CenterOn(Point(size / 2, size / 2));
    Image16 target(Size(320, 240));
    int step = 0;
    for (auto _ : state) {
        // The view moves one step right for 40 frames, then one left for 40, so it swings around
        // the centre and no two successive frames ask for the same scroll position.
        view.SetScrollX(view.ScrollX() + ((step++ / 40) % 2 ? -1 : 1));
        view.Draw(target);
        benchmark::DoNotOptimize(target.Pixels());
    }
    TheGame.GetWorld().Clear();
}
// The draw list from the cells whose pictures can reach the view, and from every cell.
void MapFrame(benchmark::State& state) { Frame(state, false); }
void MapFrameStraightforward(benchmark::State& state) { Frame(state, true); }
BENCHMARK(MapFrame)->Arg(36)->Arg(72)->Arg(144)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapFrameStraightforward)->Arg(36)->Arg(72)->Arg(144)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
