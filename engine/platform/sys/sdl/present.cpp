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

void ScaleChanged(const u16* picture, u16* shown, i32 width, i32 height, const WindowColours& colours, i32 scale,
                  u8* out, i32 pitch) {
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
