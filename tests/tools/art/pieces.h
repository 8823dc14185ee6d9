// The pieces of a sprite's opaque pixels, for the art tests that hold a picture whole.
#pragma once

#include <utility>
#include <vector>

#include "tools/lib/sprite_bank_writer.h"

namespace art_test {

// The pieces of a sprite's opaque pixels (8-connected), by size.
inline std::vector<int> PieceSizes(const tools::SpriteImage& s) {
    std::vector<int> of(size_t(s.width) * s.height, -1), sizes;
    for (int y0 = 0; y0 < s.height; ++y0)
        for (int x0 = 0; x0 < s.width; ++x0) {
            if (!s.IsOpaque(x0, y0) || of[size_t(y0) * s.width + x0] >= 0) continue;
            sizes.push_back(0);
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            of[size_t(y0) * s.width + x0] = 0;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++sizes.back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height || !s.IsOpaque(nx, ny) ||
                            of[size_t(ny) * s.width + nx] >= 0)
                            continue;
                        of[size_t(ny) * s.width + nx] = 0;
                        stack.push_back({nx, ny});
                    }
            }
        }
    return sizes;
}

}  // namespace art_test
