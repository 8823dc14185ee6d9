/*
 * Blanks whole maps with one byte fill, which works because kNotReached is itself 0xFF.
 */
#include "combat/reach_map.h"

#include <cstring>

bool ReachMap::Resize(i32 width, i32 height) {
    if (!Grid<ReachCell>::Resize(width, height)) return false;
    Reset();
    return true;
}

void ReachMap::Reset() {
    if (cells_) std::memset(cells_, 0xFF, sizeof(ReachCell) * static_cast<std::size_t>(width_) * height_);
}
