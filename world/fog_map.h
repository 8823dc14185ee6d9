// A player's fog of war: one byte per tile corner (0 never seen, 1 seen before, 2 in sight
// now) over the map with a margin of 16 cells on every side. Tile (x, y) has the corners
// (x+16, y+16) bit 1, (x+17, y+16) bit 2, (x+17, y+17) bit 4 and (x+16, y+17) bit 8, so
// neighbouring tiles share corners. Corners outside the grid are neither read nor written.
#pragma once

#include "engine/util/types.h"
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/util/array.h"
#include "engine/util/grid.h"

struct RevealRow {
    i16 dy;
    i16 x0;
    i16 x1;
};

// The area revealed around a point: one row for each dy from -r to r, covering the tiles
// x0 <= dx <= x1. Shape 0 is a circle, shape 1 a square.
class RevealShape {
public:
    enum : int { Circle = 0, Square = 1 };

    RevealShape(int shape, int radius);

    void MakeCircle(int radius);
    void MakeSquare(int radius);

    const Array<RevealRow>& Rows() const { return rows_; }
    // Tiles covered by the shape.
    int TileCount() const;

private:
    void Prepare(int radius);
    void SetRow(int dy, int x0, int x1);

    int radius_ = 0;
    Array<RevealRow> rows_;
};

// What a hero, construction or castle of the player sees: the circle of the radius around it.
struct SightCircle {
    i32 x;
    i32 y;
    i32 radius;
    bool operator==(const SightCircle& o) const { return x == o.x && y == o.y && radius == o.radius; }
};

class FogMap : public Grid<u8> {
public:
    static constexpr int kMargin = 16;
    enum : u8 { Unexplored = 0, Seen = 1, Visible = 2 };

    // (width + 32) x (height + 32) corners, all never seen. False when the cells cannot be had.
    bool Init(int map_width, int map_height);

    // 1 when no corner of the tile inside the grid is out of sight. A never-seen corner sets
    // its bit in both masks, a seen corner only in the hidden mask.
    int GetCornerMasks(int x, int y, u32* unexplored_mask, u32* hidden_mask) const;
    // Inline: the move-cost grid asks this of every cell of the map, the known objects every
    // step of a hero.
    bool IsUnexplored(int x, int y) const {
        const int cx = x + kMargin, cy = y + kMargin;
        if (cx >= 0 && cy >= 0 && cx + 1 < width_ && cy + 1 < height_) {
            const u8* row = cells_ + static_cast<i64>(cy) * width_ + cx;
            // All four are zero exactly when the or of the two rows' corner pairs is.
            return (CornerPair(row) | CornerPair(row + width_)) == 0;
        }
        u32 unexplored = 0;
        GetCornerMasks(x, y, &unexplored, nullptr);
        return unexplored == 15;
    }
    bool IsHidden(int x, int y) const {
        const int cx = x + kMargin, cy = y + kMargin;
        if (cx >= 0 && cy >= 0 && cx + 1 < width_ && cy + 1 < height_) {
            // Never seen and seen before are the two values below in sight: a byte is at most 1
            // exactly when no bit above the lowest is set, in any of the four.
            const u8* row = cells_ + static_cast<i64>(cy) * width_ + cx;
            return ((CornerPair(row) | CornerPair(row + width_)) & 0xFEFEu) == 0;
        }
        u32 hidden = 0;
        GetCornerMasks(x, y, nullptr, &hidden);
        return hidden == 15;
    }
    // Inline too: the explore search asks it of every cell of its rings.
    bool AnyCornerUnexplored(int x, int y) const {
        const int cx = x + kMargin, cy = y + kMargin;
        if (cx >= 0 && cy >= 0 && cx + 1 < width_ && cy + 1 < height_) {
            const u8* row = cells_ + static_cast<i64>(cy) * width_ + cx;
            const u32 v = CornerPair(row) | static_cast<u32>(CornerPair(row + width_)) << 16;
            // Some byte of the four is zero exactly when this is not.
            return ((v - 0x01010101u) & ~v & 0x80808080u) != 0;
        }
        u32 unexplored = 0;
        GetCornerMasks(x, y, &unexplored, nullptr);
        return unexplored != 0;
    }

    // Sets the four corners of every tile of the circle of the radius (taken as a byte) to 2.
    void Reveal(int x, int y, int radius);
    // The same, one corner at a time (tests compare the two).
    void RevealTileByTile(int x, int y, int radius);
    // Every corner in sight becomes seen.
    void DemoteVisible();
    // The corners in sight become exactly those of the circles, as DemoteVisible and a Reveal of
    // each circle make them. Only the boxes of the circles that went are demoted, and the
    // circles reaching into them or new revealed: the corners in sight elsewhere are the same
    // circles' as the last call's. The first call, and the first after a write from elsewhere,
    // does the whole grid.
    void SetSight(const Array<SightCircle>& circles);

    // Calls f(y, x0, x1) for each row y of map tiles whose corners were written since the last
    // call, tiles x0 to x1 of it (beyond the map where the margin was written), for what is
    // derived from the fog.
    template <typename F>
    void TakeWritten(F&& f) {
        for (u32 r = 0; r < written_.Count(); ++r) {
            TileSpan& row = written_[r];
            if (row.x0 <= row.x1) f(static_cast<int>(r) - kMargin, row.x0, row.x1);
            row = TileSpan{};
        }
    }

    // The box of map tiles whose corners were written since the last call (x0 > x1 when none),
    // for the known objects, which read the fog at a few tiles only.
    struct TileBox {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    TileBox TakeWrittenBox() {
        const TileBox box = writtenBox_;
        writtenBox_ = TileBox{};
        return box;
    }

    // The cells may be written from outside (a saved game's fog, a test's): whoever asks for
    // them to write has the next SetSight start afresh and the whole grid counted as written.
    using Grid<u8>::Cells;
    using Grid<u8>::At;
    u8* Cells() {
        ForgetSight();
        return cells_;
    }
    u8& At(i32 x, i32 y) {
        ForgetSight();
        return cells_[static_cast<i64>(y) * width_ + x];
    }
    void Fill(u8 value) {
        ForgetSight();
        Grid<u8>::Fill(value);
    }

    // A stored fog block is accepted only when its size is 0 or exactly the grid's size for
    // the map: (width + 32) x (height + 32).
    static bool IsValidBlockSize(u32 size, int map_width, int map_height);

private:
    // The corner and the one right of it, read as one value (either byte order will do).
    static u16 CornerPair(const u8* corner) {
        u16 pair;
        std::memcpy(&pair, corner, sizeof pair);
        return pair;
    }
    void SetCorner(int cx, int cy, u8 value);
    void ForgetSight() {
        sightKept_ = false;
        Wrote(CornerBox{0, 0, width_ - 1, height_ - 1});
    }
    // Corners, inclusive.
    struct CornerBox {
        int x0, y0, x1, y1;
    };
    void Wrote(const CornerBox& box);
    // The corners a circle can reveal: its tiles' rows and columns and the ones after, inside
    // the grid.
    CornerBox BoxOf(const SightCircle& c) const {
        const int r = c.radius & 0xFF;
        return CornerBox{std::max(0, c.x - r + kMargin), std::max(0, c.y - r + kMargin),
                         std::min(width_ - 1, c.x + r + kMargin + 1), std::min(height_ - 1, c.y + r + kMargin + 1)};
    }
    void RevealCircle(const SightCircle& c, const CornerBox& box);
    void MatchCircles(const Array<SightCircle>& circles);
    // In sight becomes seen inside the box.
    void DemoteBox(const CornerBox& box);

    std::vector<SightCircle> sight_;  // the circles of the last SetSight
    bool sightKept_ = false;          // the corners in sight are exactly those of sight_
    // Kept between calls, so that a step asks for no memory.
    std::vector<u8> matched_;
    std::vector<u32> unmatched_;
    std::vector<CornerBox> gone_;
    // The tiles written since TakeWritten last went over them: a span of each row of tiles of
    // the grid, from the one whose top corners are the grid's first row.
    struct TileSpan {
        int x0 = 0, x1 = -1;
    };
    Array<TileSpan> written_;
    TileBox writtenBox_;
};
