// Where a map object's picture may stand. Pixels are counted from the reference point of the
// object's entry cell (the top-left of its diamond's box); cell (dx, dy) of the footprint has its
// reference point at (20 (dx - dy), 10 (dx + dy)). A picture covers its footprint's diamonds and
// may rise straight up from them over the cells behind (the isometric view must overlap there),
// but nothing of it may stand over a cell beside or in front of the footprint, where a hero walks.
#pragma once

#include <vector>

#include "tools/lib/objects_data.h"

namespace tools {

// The pixel (x, y) of a cell's 40 x 20 box lies in its diamond: neighbouring cells meet
// without gaps or overlap.
bool InCellDiamond(int x, int y);

class MapFootprint {
public:
    explicit MapFootprint(const std::vector<CellEntry>& cells);

    // The footprint cell whose diamond holds the pixel, -1 for none.
    int CellAt(int x, int y) const;
    bool Covers(int x, int y) const { return CellAt(x, y) >= 0; }
    // Over the footprint or straight above it: the picture may be opaque there.
    bool Allows(int x, int y) const;
    // The pixel box the footprint's diamonds fill: left .. right - 1, top .. bottom - 1.
    int Left() const { return left_; }
    int Right() const { return right_; }
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }
    const std::vector<CellEntry>& Cells() const { return cells_; }

private:
    std::vector<CellEntry> cells_;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    std::vector<int> lowest_;  // per column from left_: the lowest covered row
};

// The square footprint a map picture of this size and anchor is drawn for: n x n cells with the
// entry cell in front, n = width / 40 (pictures are as wide as their footprint).
std::vector<CellEntry> SquareFootprint(int width);

}  // namespace tools
