// The last step of a shown frame in the window: the 320 x 240 picture scaled 3 times into the
// window's 32-bit pixels, whole, or only where it changed from the picture the window holds: a
// few thousand pixels of the title's moving background, or everything while the map scrolls.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/platform/sys/sdl/present.h"

namespace {

constexpr i32 kWidth = 320;
constexpr i32 kHeight = 240;
constexpr i32 kScale = 3;
constexpr i32 kPitch = kWidth * kScale * 4;

struct Window {
    sys::sdl::WindowColours colours;
    std::vector<u8> pixels = std::vector<u8>(static_cast<size_t>(kPitch) * kHeight * kScale);
    Window() {
        for (u32 v = 0; v < 32; ++v) colours.red[v] = 0xFF000000u | v << 19, colours.blue[v] = v << 3;
        for (u32 v = 0; v < 64; ++v) colours.green[v] = v << 10;
    }
};

// Two pictures that differ in `changed` pixels, in runs along the rows as a moving picture
// changes (every pixel when changed is the whole picture).
std::vector<std::vector<u16>> Pictures(size_t changed) {
    std::mt19937 random(3);
    std::vector<u16> a(static_cast<size_t>(kWidth * kHeight));
    for (u16& p : a) p = static_cast<u16>(random());
    std::vector<u16> b = a;
    if (changed >= b.size()) {
        for (u16& p : b) p = static_cast<u16>(p + 1);
    } else {
        for (size_t done = 0; done < changed;) {
            const size_t at = random() % b.size();
            for (size_t i = at; i < at + 6 && i < b.size() && done < changed; ++i, ++done)
                b[i] = static_cast<u16>(b[i] + 1);
        }
    }
    return {a, b};
}

void BM_ScaleWhole(benchmark::State& state) {
    Window window;
    const auto pictures = Pictures(static_cast<size_t>(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        sys::sdl::ScaleWhole(pictures[next].data(), kWidth, kHeight, window.colours, kScale, window.pixels.data(),
                             kPitch);
        next ^= 1;
        benchmark::ClobberMemory();
    }
}

// The form made for the scale (second argument 0) or the one for any scale (1).
void BM_ScaleChanged(benchmark::State& state) {
    Window window;
    const auto pictures = Pictures(static_cast<size_t>(state.range(0)));
    std::vector<u16> shown = pictures[0];
    sys::sdl::ScaleWhole(shown.data(), kWidth, kHeight, window.colours, kScale, window.pixels.data(), kPitch);
    const auto form = state.range(1) ? sys::sdl::ScaleChangedAnyScale : sys::sdl::ScaleChanged;
    size_t next = 1;
    for (auto _ : state) {
        form(pictures[next].data(), shown.data(), kWidth, kHeight, window.colours, kScale, window.pixels.data(),
             kPitch);
        next ^= 1;
        benchmark::ClobberMemory();
    }
}

// 5000 pixels: the title's background; 76800: scrolling.
BENCHMARK(BM_ScaleWhole)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleChanged)->ArgsProduct({{5000, 76800}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
