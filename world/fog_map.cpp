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
    Fill(Unexplored);
    sightKnown_ = false;
    rowWritten_.Truncate(0);
    for (int y = 0; y < height_; ++y) rowWritten_.Append(0);
    MarkAllWritten();
    return true;
}

bool FogMap::IsValidBlockSize(u32 size, int map_width, int map_height) {
    if (size == 0) return true;
    if (map_width < 0 || map_height < 0) return false;
    const u64 expected = static_cast<u64>(map_width + 2 * kMargin) *
                              static_cast<u64>(map_height + 2 * kMargin);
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
    if (InBounds(cx, cy)) At(cx, cy) = value;
}

namespace {

// In sight becomes seen on n corners. A box's rows are a few words wide: eight corners at a
// time, the last eight overlapping the ones before (demoting twice is demoting once).
void DemoteSpan(u8* at, int n) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) at[i] = static_cast<u8>(at[i] - (at[i] == FogMap::Visible ? 1 : 0));
        return;
    }
    auto demote = [](u8* p) {
        u64 v;
        std::memcpy(&v, p, sizeof v);
        constexpr u64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
        const u64 t = v ^ (0x0101010101010101ull * FogMap::Visible);
        // The top bit of each byte where t is zero, that is where the corner is in sight.
        const u64 inSight = ~(((t & kLow7) + kLow7) | t | kLow7);
        v -= inSight >> 7;
        std::memcpy(p, &v, sizeof v);
    };
    for (int i = 0; i + 8 < n; i += 8) demote(at + i);
    demote(at + n - 8);
}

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
                rows_.push_back(RevealRow{static_cast<i16>(i), static_cast<i16>(any ? lo : 0),
                                          static_cast<i16>(any ? hi : -1)});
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

// Written from outside SetSight: the next one starts afresh.
void FogMap::Reveal(int x, int y, int radius) {
    sightKnown_ = false;
    MarkAllWritten();
    RevealIn(x, y, radius, 0, 0, width_ - 1, height_ - 1);
}

// A row of tiles x0..x1 covers the corners x0..x1 + 1 of the corner rows above and below it:
// each corner row is written once, as wide as the wider tile row beside it.
void FogMap::RevealIn(int x, int y, int radius, int bx0, int by0, int bx1, int by1) {
    const CornerRowTable& table = CornerRows();
    const RevealRow* rows = table.Rows(radius);
    bx0 = std::max(0, bx0);
    by0 = std::max(0, by0);
    bx1 = std::min(width_ - 1, bx1);
    by1 = std::min(height_ - 1, by1);
    const int count = table.Count(radius);
    const int top = y + kMargin - (radius & 0xFF);  // the corner row above the first tile row
    const int first = std::max(0, by0 - top), last = std::min(count - 1, by1 - top);
    for (int i = first; i <= last; ++i) {
        const RevealRow& row = rows[i];
        if (row.x1 < row.x0) continue;
        const int cx0 = std::max(bx0, x + row.x0 + kMargin);
        const int cx1 = std::min(bx1, x + row.x1 + kMargin + 1);
        if (cx0 <= cx1) std::memset(cells_ + static_cast<i64>(top + i) * width_ + cx0, Visible, cx1 - cx0 + 1);
    }
}

namespace {

// The corners a circle can reveal: its tiles' rows and columns and the ones after.
using CornerBox = FogCornerBox;
CornerBox BoxOf(const SightCircle& c) {
    const int r = c.radius & 0xFF;
    return CornerBox{c.x - r + FogMap::kMargin, c.y - r + FogMap::kMargin, c.x + r + FogMap::kMargin + 1,
                     c.y + r + FogMap::kMargin + 1};
}
bool Overlap(const CornerBox& a, const CornerBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

i64 Area(const CornerBox& b) { return i64{b.x1 - b.x0 + 1} * i64{b.y1 - b.y0 + 1}; }

// A box redone leaves its corners exactly as sight makes them, so two boxes may be redone as
// the one around both: worth it when that one is no larger than the two (a hero's step moves
// its circle by a cell).
void MergeOverlapping(Array<CornerBox>& boxes) {
    for (u32 i = 0; i < boxes.Count(); ++i)
        for (u32 j = i + 1; j < boxes.Count(); ++j) {
            const CornerBox& a = boxes[i];
            const CornerBox& b = boxes[j];
            const CornerBox both{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                                 std::max(a.y1, b.y1)};
            if (Area(both) > Area(a) + Area(b)) continue;
            boxes[i] = both;
            boxes.RemoveAt(j);
            j = i;  // the grown box is tried against all the others again
        }
}

}  // namespace

// Outside the boxes of the circles that went or came, sight is the same as before. Inside each,
// what is in sight is demoted and every circle reaching into it revealed again, clipped to it.
void FogMap::SetSight(const Array<SightCircle>& circles) {
    if (!sightKnown_ || referenceForms) {
        DemoteVisible();
        for (const SightCircle& c : circles) RevealIn(c.x, c.y, c.radius, 0, 0, width_ - 1, height_ - 1);
        CopyCircles(circles);
        sightKnown_ = true;
        return;
    }
    // The circles of the last call without a match in the new list, and the new ones without a
    // match in the old: a circle may appear more than once. The lists come in the same order
    // each time, so a circle in its old place is matched there; the few others are looked for.
    Array<CornerBox>& changed = changed_;
    Array<u8>& matched = matched_;
    changed.Truncate(0);
    matched.Truncate(0);
    const bool samePlaces = sight_.Count() == circles.Count();
    for (u32 j = 0; j < circles.Count(); ++j) matched.Append(samePlaces && circles[j] == sight_[j] ? 1 : 0);
    for (u32 i = 0; i < sight_.Count(); ++i) {
        const SightCircle& old = sight_[i];
        if (samePlaces && circles[i] == old) continue;
        bool found = false;
        for (u32 j = 0; j < circles.Count() && !found; ++j)
            if (!matched[j] && circles[j] == old) matched[j] = found = true;
        if (!found) changed.Append(BoxOf(old));
    }
    for (u32 j = 0; j < circles.Count(); ++j)
        if (!matched[j]) changed.Append(BoxOf(circles[j]));
    MergeOverlapping(changed);
    for (const CornerBox& box : changed) {
        const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
        const int x1 = std::min(width_ - 1, box.x1), y1 = std::min(height_ - 1, box.y1);
        if (x0 > x1 || y0 > y1) continue;
        MarkBoxWritten(x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y) DemoteSpan(cells_ + static_cast<i64>(y) * width_ + x0, x1 - x0 + 1);
        for (const SightCircle& c : circles)
            if (Overlap(BoxOf(c), box)) RevealIn(c.x, c.y, c.radius, x0, y0, x1, y1);
    }
    if (!changed.IsEmpty()) CopyCircles(circles);
}

// Into the kept list's own memory.
void FogMap::CopyCircles(const Array<SightCircle>& circles) {
    sight_.Truncate(0);
    for (const SightCircle& c : circles) sight_.Append(c);
}

void FogMap::MarkBoxWritten(int x0, int y0, int x1, int y1) {
    const u64 stamp = ++writeStamp_;
    if (rowWritten_.Count() != static_cast<u32>(height_)) {
        allWritten_ = stamp;
        return;
    }
    for (int y = std::max(0, y0); y <= y1 && y < height_; ++y) rowWritten_[static_cast<u32>(y)] = stamp;
    LoggedBox& slot = log_[logNext_];
    if (logCount_ == kLogSize) droppedStamp_ = std::max(droppedStamp_, slot.stamp);
    slot = LoggedBox{stamp, FogCornerBox{x0, y0, x1, y1}};
    logNext_ = (logNext_ + 1) % kLogSize;
    logCount_ = std::min(logCount_ + 1, kLogSize);
}

void FogMap::RevealTileByTile(int x, int y, int radius) {
    MarkAllWritten();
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

void FogMap::DemoteVisible() {
    sightKnown_ = false;
    MarkAllWritten();
    const i64 n = static_cast<i64>(width_) * height_;
    // Every byte is written back, less one where in sight, so that the loop vectorises.
    u8* cells = cells_;
    for (i64 i = 0; i < n; ++i) {
        const u8 v = cells[i];
        cells[i] = static_cast<u8>(v - (v == Visible ? 1 : 0));
    }
}
