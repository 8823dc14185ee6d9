#include "engine/platform/sys/sdl/present.h"

#include <cstring>

namespace sys {
namespace sdl {

void ScaleWhole(const u16* picture, i32 width, i32 height, const u32* colours, i32 scale, u8* out, i32 pitch) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(scale) * sizeof(u32);
    for (i32 y = 0; y < height; ++y) {
        const u16* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        u8* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
        u32* to = reinterpret_cast<u32*>(first);
        for (i32 x = 0; x < width; ++x) {
            const u32 c = colours[from[x]];
            for (i32 k = 0; k < scale; ++k) *to++ = c;
        }
        // The other rows of the block are copies of the first.
        for (i32 k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, first, rowBytes);
    }
}

void ScaleChanged(const u16* picture, u16* shown, i32 width, i32 height, const u32* colours, i32 scale, u8* out,
                  i32 pitch) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(u16);
    for (i32 y = 0; y < height; ++y) {
        const u16* from = picture + static_cast<size_t>(y) * static_cast<size_t>(width);
        u16* was = shown + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (std::memcmp(from, was, rowBytes) == 0) continue;
        u8* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
        for (i32 x = 0; x < width; ++x) {
            if (from[x] == was[x]) continue;
            was[x] = from[x];
            const u32 c = colours[from[x]];
            for (i32 k = 0; k < scale; ++k) {
                u32* to = reinterpret_cast<u32*>(first + static_cast<std::ptrdiff_t>(k) * pitch) + x * scale;
                for (i32 j = 0; j < scale; ++j) to[j] = c;
            }
        }
    }
}

}  // namespace sdl
}  // namespace sys
