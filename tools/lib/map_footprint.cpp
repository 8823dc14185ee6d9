/*
 * Works out which pixels of a picture belong to the diamonds of a footprint. The constructor
 * derives the pixel box and the lowest covered row of each column once, so Allows needs only a
 * bounds check and one lookup, while CellAt walks the cells. Without cells the box is empty and
 * Allows refuses every pixel.
 */
#include "tools/lib/map_footprint.h"

#include <algorithm>

namespace tools {

bool InCellDiamond(int x, int y) {
    if (y < 0 || y >= 20) return false;
    if (y < 10) return x >= 19 - 2 * y && x <= 20 + 2 * y;
    const int k = y - 10;
    return x >= 1 + 2 * k && x <= 38 - 2 * k;
}

MapFootprint::MapFootprint(const std::vector<CellEntry>& cells) : cells_(cells) {
    bool first = true;
    for (const CellEntry& c : cells_) {
        const int px = 20 * (c.dx - c.dy), py = 10 * (c.dx + c.dy);
        left_ = first ? px : std::min(left_, px);
        right_ = first ? px + 40 : std::max(right_, px + 40);
        top_ = first ? py : std::min(top_, py);
        bottom_ = first ? py + 20 : std::max(bottom_, py + 20);
        first = false;
    }
    // Columns no diamond reaches keep top_ - 1, so Allows accepts only rows above the box there.
    lowest_.assign(size_t(right_ - left_), top_ - 1);
    for (int x = left_; x < right_; ++x)
        for (int y = bottom_ - 1; y >= top_; --y)
            if (Covers(x, y)) {
                lowest_[size_t(x - left_)] = y;
                break;
            }
}

int MapFootprint::CellAt(int x, int y) const {
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int px = 20 * (cells_[i].dx - cells_[i].dy), py = 10 * (cells_[i].dx + cells_[i].dy);
        if (InCellDiamond(x - px, y - py)) return int(i);
    }
    return -1;
}

bool MapFootprint::Allows(int x, int y) const {
    if (x < left_ || x >= right_) return false;
    return y <= lowest_[size_t(x - left_)];
}

// Width 100 gives n = 2: (0, 0), (-1, 0), (0, -1), (-1, -1), entry cell first.
std::vector<CellEntry> SquareFootprint(int width) {
    const int n = std::max(1, width / 40);
    std::vector<CellEntry> cells;
    for (int dy = 0; dy > -n; --dy)
        for (int dx = 0; dx > -n; --dx) cells.push_back({i16(dx), i16(dy)});
    return cells;
}

}  // namespace tools
