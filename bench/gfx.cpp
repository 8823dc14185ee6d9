// Drawing on hot paths: every visible view is redrawn into the 320 x 240 back buffer each
// frame, so framed windows, tiled backgrounds, sprites and marked-up text must stay cheap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/util/string.h"
#include "tools/lib/sprite_bank_writer.h"

namespace {

// Each byte becomes one UTF-16 unit with no decoding, so TW_GAME_DIR and the name must be plain
// ASCII to come out as the same path.
String GameFile(const char* name) {
    const std::string path = std::string(TW_GAME_DIR) + "/" + name;
    return String(std::u16string(path.begin(), path.end()).c_str());
}

// A Stream over bytes in memory, for a stand-in bank.
class Bytes : public Stream {
public:
    explicit Bytes(std::vector<u8> b) : b_(std::move(b)) {}
    // The origin argument is ignored: every offset counts from the first byte, so whatever reads
    // this stream has to seek absolutely.
    u32 Seek(i32 offset, int) override { return at_ = u32(offset); }
    u32 Tell() override { return at_; }
    u32 Read(void* out, u32 n) override {
        // A read near the end is cut short: with 10 bytes and at_ at 8, asking for 4 gives 2, and
        // the next call gives 0. Testing at_ first keeps the unsigned subtraction from wrapping.
        const u32 k = at_ < b_.size() ? std::min<u32>(n, u32(b_.size()) - at_) : 0;
        std::copy(b_.begin() + at_, b_.begin() + at_ + k, static_cast<u8*>(out));
        at_ += k;
        return k;
    }
    u32 Write(const void*, u32) override { return 0; }
    bool IsOpen() override { return true; }
    u32 Size() override { return u32(b_.size()); }
    bool Flush() override { return true; }

private:
    std::vector<u8> b_;
    u32 at_ = 0;
};

// Frame tiles and icons of the sizes the game's pictures have, while game.gfx is not built.
bool LoadStandInBank() {
    tools::SpriteBankWriter writer;
    auto solid = [](int w, int h, bool rle, u16 colour) {
        tools::SpriteImage s(w, h, rle);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.Set(x, y, colour);
        return s;
    };
    writer.Set(1, solid(32, 32, false, 0x8410));
    writer.Set(2, solid(32, 32, false, 0x4208));
    // Seven styles fill three id ranges that meet without overlapping: 15 to 21, 22 to 28 and 29
    // to 35. The next free id is 36, used just below, so another style at the top would be
    // overwritten there.
    for (int style = -1; style <= 5; ++style) {
        writer.Set(16 + style, solid(32, 7, true, 0xC618));
        writer.Set(23 + style, solid(7, 32, true, 0xC618));
        writer.Set(30 + style, solid(9, 9, true, 0xFFE0));
    }
    writer.Set(36, solid(64, 16, true, 0xFFE0));
    writer.Set(37, solid(50, 16, true, 0xFFE0));
    for (int r = 0; r < 7; ++r) writer.Set(1287 + r, solid(12, 9, true, 0x07E0));
    std::vector<u8> bytes;
    std::string error;
    if (!writer.Serialize(&bytes, &error)) return false;
    // The vector is moved in, so bytes is not to be used afterwards. The stream dies on return, so
    // LoadBank has to take what it needs during the call.
    Bytes stream(std::move(bytes));
    return TheSpriteStore.LoadBank(0, stream);
}

// The game's own data, loaded once; benchmarks that need what is missing skip.
bool LoadGameData() {
    // A function-local static runs the lambda on the first call only, and a failure is remembered
    // as well: later benchmarks skip without trying again.
    static const bool loaded = [] {
        const std::string dir = std::string(TW_GAME_DIR) + "/";
        const bool fonts = TheFontSet.Load(String(std::u16string(dir.begin(), dir.end()).c_str()));
        FileStream* file = FileStream::OpenRead(GameFile("game.gfx"));
        const bool bank = file != nullptr ? TheSpriteStore.LoadBank(0, *file) : LoadStandInBank();
        delete file;
        return fonts && bank;
    }();
    return loaded;
}

void BM_FullScreenTile(benchmark::State& state) {
    if (!LoadGameData()) return state.SkipWithError("no game data");
    Image16 back(Size(320, 240));
    for (auto _ : state) {
        TheSpriteStore.FillRect(1, back, Rect(0, 0, 320, 240));
        benchmark::DoNotOptimize(back.Pixels());
    }
}
BENCHMARK(BM_FullScreenTile);

void BM_DialogFrame(benchmark::State& state) {
    if (!LoadGameData()) return state.SkipWithError("no game data");
    Image16 back(Size(320, 240));
    for (auto _ : state) {
        DrawWindowFrame(back, Rect(20, 20, 280, 200), 0, true);
        // Drawn second because it lies inside the window: x 130 to 190 within 20 to 300, y 190 to
        // 210 within 20 to 220.
        DrawTextButton(back, Rect(130, 190, 60, 20), 0, 0);
        benchmark::DoNotOptimize(back.Pixels());
    }
}
BENCHMARK(BM_DialogFrame);

void BM_WrappedText(benchmark::State& state) {
    if (!LoadGameData()) return state.SkipWithError("no game data");
    Image16 back(Size(320, 240));
    // The same text and the same width of 280 as in BM_MeasureWrapped; change both together, or
    // the two times no longer compare.
    const String text(
        u"#FFD0Gold#FFFF and #I0508 wood: the castle's treasury pays for new walls, and every "
        u"week brings more creatures to its dwellings. Recruit them before the enemy does.");
    TextStyle style = TheFontSet.DefaultStyle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TheFontSet.DrawWrapped(style, back, text, Rect(20, 40, 280, 0)));
    }
}
BENCHMARK(BM_WrappedText);

void BM_MeasureWrapped(benchmark::State& state) {
    if (!LoadGameData()) return state.SkipWithError("no game data");
    const String text(
        u"#FFD0Gold#FFFF and #I0508 wood: the castle's treasury pays for new walls, and every "
        u"week brings more creatures to its dwellings. Recruit them before the enemy does.");
    for (auto _ : state) {
        benchmark::DoNotOptimize(TheFontSet.MeasureWrapped(text, 280, TheFontSet.DefaultStyle()));
    }
}
BENCHMARK(BM_MeasureWrapped);

void BM_Ellipsize(benchmark::State& state) {
    if (!LoadGameData()) return state.SkipWithError("no game data");
    const String text(u"A rather long hero name that never fits the narrow hero list");
    for (auto _ : state) {
        // The result is built and destroyed on every pass, so that cost is part of the time.
        String s = TheFontSet.Ellipsize(text, TheFontSet.DefaultStyle(), 90);
        benchmark::DoNotOptimize(s.Chars());
    }
}
BENCHMARK(BM_Ellipsize);

// The survey picture's reduction: the map drawn 2^shift times larger, averaged down to the screen.
void Downscale(benchmark::State& state, bool straightforward) {
    const u32 shift = static_cast<u32>(state.range(0));
    // Shift 1 gives 640 x 480 and shift 2 gives 1280 x 960, so each small pixel averages 4 or 16
    // large ones.
    Image16 large(Size(320 << shift, 240 << shift));
    u32 v = 1;
    for (i32 y = 0; y < static_cast<i32>(large.Height()); ++y)
        for (i32 x = 0; x < static_cast<i32>(large.Width()); ++x)
            large.At(x, y) = static_cast<u16>((v = v * 1103515245u + 12345u) >> 16);
    Image16 small(Size(320, 240));
    for (auto _ : state) {
        if (straightforward)
            large.DownscaleBoxStraightforward(small, shift);
        else
            large.DownscaleBox(small, shift);
        benchmark::DoNotOptimize(small.Row(0));
    }
}
void BM_DownscaleBox(benchmark::State& state) { Downscale(state, false); }
void BM_DownscaleBoxStraightforward(benchmark::State& state) { Downscale(state, true); }
// The argument is the shift. Both forms get the same two values so that their rows can be compared
// pair by pair.
BENCHMARK(BM_DownscaleBox)->Arg(1)->Arg(2);
BENCHMARK(BM_DownscaleBoxStraightforward)->Arg(1)->Arg(2);

}  // namespace
