#include "engine/platform/sys/sdl/present.h"

#include <cstring>

namespace sys {
namespace sdl {

void ScaleWhole(const u16* picture, i32 width, i32 height, const WindowColours& colours, i32 scale, u8* out,
                i32 pitch) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(scale) * sizeof(u32);
    for (i32 y = 0; y < height; ++y) {
        const u16* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        u8* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
        u32* to = reinterpret_cast<u32*>(first);
        for (i32 x = 0; x < width; ++x) {
            const u32 c = colours.Of(from[x]);
            for (i32 k = 0; k < scale; ++k) *to++ = c;
        }
        // The other rows of the block are copies of the first.
        for (i32 k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, first, rowBytes);
    }
}

namespace {

constexpr i32 kChangedRun = 8;  // pixels compared and written at a time

// A run of n pixels (at most kChangedRun) of a row: when changed, its blocks are made once in
// a small buffer and copied into each of their kScale rows whole.
template <i32 kScale>
inline void PutChangedRun(const u16* from, u16* was, i32 n, const WindowColours& colours, u8* first, i32 pitch) {
    const size_t bytes = static_cast<size_t>(n) * sizeof(u16);
    if (std::memcmp(from, was, bytes) == 0) return;
    std::memcpy(was, from, bytes);
    u32 blocks[kChangedRun * kScale];
    for (i32 i = 0; i < n; ++i) {
        const u32 c = colours.Of(from[i]);
        for (i32 k = 0; k < kScale; ++k) blocks[i * kScale + k] = c;
    }
    for (i32 k = 0; k < kScale; ++k)
        std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, blocks,
                    static_cast<size_t>(n * kScale) * sizeof(u32));
}

// ScaleChanged at a scale known when compiled. Written a pixel at a time, the window's rows,
// which a frame finds out of the caches, held the copy to a few of them in flight.
template <i32 kScale>
void ScaleChangedAt(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours, u8* out,
                    i32 pitch) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(u16);
    for (i32 y = 0; y < height; ++y) {
        const u16* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        u16* was = shown + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (std::memcmp(from, was, rowBytes) == 0) continue;
        u8* first = out + static_cast<std::ptrdiff_t>(y) * kScale * pitch;
        i32 x = 0;
        for (; x + kChangedRun <= width; x += kChangedRun)
            PutChangedRun<kScale>(from + x, was + x, kChangedRun, colours, first + x * kScale * 4, pitch);
        // The row's last, shorter run.
        if (x < width) PutChangedRun<kScale>(from + x, was + x, width - x, colours, first + x * kScale * 4, pitch);
    }
}

}  // namespace

void ScaleChanged(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours, i32 scale,
                  u8* out, i32 pitch) {
    switch (scale) {
        case 2: return ScaleChangedAt<2>(picture, shown, width, height, colours, out, pitch);
        case 3: return ScaleChangedAt<3>(picture, shown, width, height, colours, out, pitch);
        case 4: return ScaleChangedAt<4>(picture, shown, width, height, colours, out, pitch);
        default: break;
    }
    ScaleChangedAnyScale(picture, shown, width, height, colours, scale, out, pitch);
}

void ScaleChangedAnyScale(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours,
                          i32 scale, u8* out, i32 pitch) {
    // Compared a run of pixels at a time; changed runs side by side are copied down as one, so
    // that a picture changed everywhere (scrolling) costs what ScaleWhole does.
    constexpr i32 kRun = 8;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(u16);
    const std::ptrdiff_t pixelBytes = static_cast<std::ptrdiff_t>(scale) * static_cast<std::ptrdiff_t>(sizeof(u32));
    for (i32 y = 0; y < height; ++y) {
        const u16* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        u16* was = shown + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (std::memcmp(from, was, rowBytes) == 0) continue;
        u8* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
        i32 changedFrom = -1;  // the changed runs written into the first row only, from here
        auto copyDown = [&](i32 end) {
            if (changedFrom < 0) return;
            u8* at = first + changedFrom * pixelBytes;
            const size_t bytes = static_cast<size_t>((end - changedFrom) * pixelBytes);
            for (i32 k = 1; k < scale; ++k) std::memcpy(at + static_cast<std::ptrdiff_t>(k) * pitch, at, bytes);
            changedFrom = -1;
        };
        for (i32 x = 0; x < width; x += kRun) {
            const i32 n = width - x < kRun ? width - x : kRun;
            const size_t bytes = static_cast<size_t>(n) * sizeof(u16);
            if (n == kRun ? std::memcmp(from + x, was + x, kRun * sizeof(u16)) == 0
                          : std::memcmp(from + x, was + x, bytes) == 0) {
                copyDown(x);
                continue;
            }
            if (changedFrom < 0) changedFrom = x;
            std::memcpy(was + x, from + x, bytes);
            u32* to = reinterpret_cast<u32*>(first + x * pixelBytes);
            for (i32 i = 0; i < n; ++i) {
                const u32 c = colours.Of(from[x + i]);
                for (i32 k = 0; k < scale; ++k) *to++ = c;
            }
        }
        copyDown(width);
    }
}

}  // namespace sdl
}  // namespace sys
