#include "world/fog_map.h"

#include <algorithm>
#include "engine/util/types.h"
#include <cstring>
#include <vector>

RevealShape::RevealShape(int shape, int radius) {
    if (shape == Square)
        MakeSquare(radius);
    else
        MakeCircle(radius);
}

void RevealShape::Prepare(int radius) {
    radius_ = radius;
    rows_.Truncate(0);
    for (int dy = -radius; dy <= radius; ++dy) {
        RevealRow row{static_cast<i16>(dy), 0, -1};
        rows_.Append(row);
    }
}

void RevealShape::SetRow(int dy, int x0, int x1) {
    const int index = dy + radius_;
    if (index < 0 || index >= static_cast<int>(rows_.Count())) return;
    rows_[static_cast<u32>(index)].x0 = static_cast<i16>(x0);
    rows_[static_cast<u32>(index)].x1 = static_cast<i16>(x1);
}

// A midpoint circle; a row written twice keeps the later values.
void RevealShape::MakeCircle(int radius) {
    Prepare(radius);
    int i = 0, j = radius, d = 1 - radius, e = 5 - 2 * radius;
    do {
        SetRow(-i, -j, j);
        if (i != 0) SetRow(i, -j, j);
        if (d < 0) {
            d += 2 * i + 3;
            e += 2;
        } else {
            if (i != j) {
                SetRow(-j, -i, i);
                if (j != 0) SetRow(j, -i, i);
            }
            j -= 1;
            d += e;
            e += 4;
        }
        i += 1;
    } while (j >= i);
}

void RevealShape::MakeSquare(int radius) {
    Prepare(radius);
    for (int dy = -radius; dy <= radius; ++dy) SetRow(dy, -radius, radius);
}

int RevealShape::TileCount() const {
    int n = 0;
    for (const RevealRow& row : rows_)
        if (row.x1 >= row.x0) n += row.x1 - row.x0 + 1;
    return n;
}

bool FogMap::Init(int map_width, int map_height) {
    if (map_width < 0 || map_height < 0) return false;
    if (!Resize(map_width + 2 * kMargin, map_height + 2 * kMargin)) return false;
    written_.Truncate(0);
    for (int r = 0; r < height_; ++r)
        if (!written_.Append(TileSpan{})) return false;
    Fill(Unexplored);
    return true;
}

bool FogMap::IsValidBlockSize(u32 size, int map_width, int map_height) {
    if (size == 0) return true;
    if (map_width < 0 || map_height < 0) return false;
    const u64 expected = static_cast<u64>(map_width + 2 * kMargin) * static_cast<u64>(map_height + 2 * kMargin);
    return size == expected;
}

static const int kCornerDx[4] = {0, 1, 1, 0};
static const int kCornerDy[4] = {0, 0, 1, 1};

int FogMap::GetCornerMasks(int x, int y, u32* unexplored_mask, u32* hidden_mask) const {
    u32 unexplored = 0, hidden = 0;
    for (int k = 0; k < 4; ++k) {
        const int cx = x + kMargin + kCornerDx[k];
        const int cy = y + kMargin + kCornerDy[k];
        if (!InBounds(cx, cy)) continue;
        const u8 v = At(cx, cy);
        if (v == Unexplored) {
            unexplored |= 1u << k;
            hidden |= 1u << k;
        } else if (v == Seen) {
            hidden |= 1u << k;
        }
    }
    if (unexplored_mask) *unexplored_mask = unexplored;
    if (hidden_mask) *hidden_mask = hidden;
    return hidden == 0 ? 1 : 0;
}

void FogMap::SetCorner(int cx, int cy, u8 value) {
    if (InBounds(cx, cy)) cells_[static_cast<i64>(cy) * width_ + cx] = value;
}

namespace {

// The corner rows of the circle of the radius, from the one above its first tile row to the one
// below its last: corner row i lies below tile row i - 1 and above tile row i, and spans the
// wider of the two (both are centred on the tile), x1 < x0 where neither has tiles. Those of
// every radius a reveal can take, made once: heroes and castles reveal every step.
class CornerRowTable {
public:
    CornerRowTable() {
        for (int radius = 0; radius < 256; ++radius) {
            first_[radius] = static_cast<u32>(rows_.size());
            const RevealShape circle(RevealShape::Circle, radius);
            const Array<RevealRow>& tiles = circle.Rows();
            const int count = static_cast<int>(tiles.Count());
            for (int i = 0; i <= count; ++i) {
                int lo = INT32_MAX, hi = INT32_MIN;
                for (int k = i - 1; k <= i; ++k) {
                    if (k < 0 || k >= count) continue;
                    const RevealRow& row = tiles[static_cast<u32>(k)];
                    if (row.x1 < row.x0) continue;
                    lo = std::min<int>(lo, row.x0);
                    hi = std::max<int>(hi, row.x1);
                }
                const bool any = lo <= hi;
                rows_.push_back(
                    RevealRow{static_cast<i16>(i), static_cast<i16>(any ? lo : 0), static_cast<i16>(any ? hi : -1)});
            }
        }
        first_[256] = static_cast<u32>(rows_.size());
    }
    const RevealRow* Rows(int radius) const { return rows_.data() + first_[radius & 0xFF]; }
    int Count(int radius) const { return static_cast<int>(first_[(radius & 0xFF) + 1] - first_[radius & 0xFF]); }

private:
    std::vector<RevealRow> rows_;
    u32 first_[257] = {};
};

const CornerRowTable& CornerRows() {
    static const CornerRowTable table;
    return table;
}

}  // namespace

// Corner row r is the bottom of tile row r - 1 and the top of tile row r, and so for columns.
void FogMap::Wrote(const CornerBox& box) {
    const TileBox tiles{box.x0 - 1 - kMargin, box.y0 - 1 - kMargin, box.x1 - kMargin, box.y1 - kMargin};
    TileBox& all = writtenBox_;
    all = all.x0 > all.x1 ? tiles
                          : TileBox{std::min(all.x0, tiles.x0), std::min(all.y0, tiles.y0), std::max(all.x1, tiles.x1),
                                    std::max(all.y1, tiles.y1)};
    const int last = static_cast<int>(written_.Count()) - 1;
    for (int r = std::max(0, box.y0 - 1); r <= std::min(last, box.y1); ++r) {
        TileSpan& row = written_[static_cast<u32>(r)];
        const int x0 = box.x0 - 1 - kMargin, x1 = box.x1 - kMargin;
        row = row.x0 > row.x1 ? TileSpan{x0, x1} : TileSpan{std::min(row.x0, x0), std::max(row.x1, x1)};
    }
}

// Written from outside SetSight: the next one starts afresh.
void FogMap::Reveal(int x, int y, int radius) {
    sightKept_ = false;
    const SightCircle c{x, y, radius};
    RevealCircle(c, BoxOf(c));
    Wrote(BoxOf(c));
}

// A row of tiles x0..x1 covers the corners x0..x1 + 1 of the corner rows above and below it:
// each corner row is written once, as wide as the wider tile row beside it. Only the corners
// inside the box are written.
void FogMap::RevealCircle(const SightCircle& c, const CornerBox& box) {
    const CornerRowTable& table = CornerRows();
    const RevealRow* rows = table.Rows(c.radius);
    const int count = table.Count(c.radius);
    const int top = c.y + kMargin - (c.radius & 0xFF);  // the corner row above the first tile row
    const int first = std::max(0, box.y0 - top), last = std::min(count - 1, box.y1 - top);
    for (int i = first; i <= last; ++i) {
        const RevealRow& row = rows[i];
        if (row.x1 < row.x0) continue;
        const int cx0 = std::max(box.x0, c.x + row.x0 + kMargin);
        const int cx1 = std::min(box.x1, c.x + row.x1 + kMargin + 1);
        if (cx0 <= cx1) std::memset(cells_ + static_cast<i64>(top + i) * width_ + cx0, Visible, cx1 - cx0 + 1);
    }
}

// Each old circle takes an equal new one that no other took, in its own place first (the lists
// come in the same order every time); the boxes of those left over are the ones that went.
void FogMap::MatchCircles(const Array<SightCircle>& circles) {
    const u32 n = circles.Count(), old = static_cast<u32>(sight_.size());
    matched_.assign(n, 0);
    unmatched_.clear();
    gone_.clear();
    for (u32 i = 0; i < old; ++i) {
        if (i < n && circles[i] == sight_[i])
            matched_[i] = 1;
        else
            unmatched_.push_back(i);
    }
    for (const u32 i : unmatched_) {
        u32 j = 0;
        while (j < n && (matched_[j] || !(circles[j] == sight_[i]))) ++j;
        if (j < n)
            matched_[j] = 1;
        else
            gone_.push_back(BoxOf(sight_[i]));
    }
}

void FogMap::SetSight(const Array<SightCircle>& circles) {
    const CornerBox whole{0, 0, width_ - 1, height_ - 1};
    if (!sightKept_) {
        DemoteVisible();
        for (const SightCircle& c : circles) RevealCircle(c, whole);
    } else {
        MatchCircles(circles);
        for (const CornerBox& box : gone_) {
            DemoteBox(box);
            Wrote(box);
        }
        // A circle that stayed is revealed again only inside the boxes that went.
        for (u32 j = 0; j < circles.Count(); ++j) {
            if (!matched_[j]) {
                RevealCircle(circles[j], whole);
                Wrote(BoxOf(circles[j]));
                continue;
            }
            if (gone_.empty()) continue;
            const CornerBox box = BoxOf(circles[j]);
            for (const CornerBox& g : gone_) {
                const CornerBox both{std::max(box.x0, g.x0), std::max(box.y0, g.y0), std::min(box.x1, g.x1),
                                     std::min(box.y1, g.y1)};
                if (both.x0 <= both.x1 && both.y0 <= both.y1) RevealCircle(circles[j], both);
            }
        }
    }
    sight_.assign(circles.begin(), circles.end());
    sightKept_ = true;
}

void FogMap::RevealTileByTile(int x, int y, int radius) {
    ForgetSight();
    RevealShape shape(RevealShape::Circle, radius & 0xFF);
    for (const RevealRow& row : shape.Rows()) {
        const int ty = y + row.dy + kMargin;
        for (int dx = row.x0; dx <= row.x1; ++dx) {
            const int tx = x + dx + kMargin;
            SetCorner(tx, ty, Visible);
            SetCorner(tx + 1, ty, Visible);
            SetCorner(tx + 1, ty + 1, Visible);
            SetCorner(tx, ty + 1, Visible);
        }
    }
}

namespace {

// In sight becomes seen on n corners, eight at a time: a byte of t is zero exactly where the
// corner is in sight, and then the top bit of its byte in the mask is set.
void DemoteSpan(u8* at, i64 n) {
    constexpr u64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr u64 kVisible = 0x0101010101010101ull * FogMap::Visible;
    i64 i = 0;
    for (; i + 8 <= n; i += 8) {
        u64 v;
        std::memcpy(&v, at + i, sizeof v);
        const u64 t = v ^ kVisible;
        const u64 inSight = ~(((t & kLow7) + kLow7) | t | kLow7);
        v -= inSight >> 7;
        std::memcpy(at + i, &v, sizeof v);
    }
    for (; i < n; ++i) at[i] = static_cast<u8>(at[i] - (at[i] == FogMap::Visible ? 1 : 0));
}

}  // namespace

void FogMap::DemoteBox(const CornerBox& box) {
    for (int y = box.y0; y <= box.y1; ++y)
        DemoteSpan(cells_ + static_cast<i64>(y) * width_ + box.x0, box.x1 - box.x0 + 1);
}

void FogMap::DemoteVisible() {
    ForgetSight();
    DemoteSpan(cells_, static_cast<i64>(width_) * height_);
}
