#include "ai/explore_search.h"

#include <algorithm>

#include "ai/ai_trace.h"
#include "world/fog_map.h"
#include "world/hero.h"
#include "world/path.h"
#include "world/player.h"

ExploreSearch::ExploreSearch(Hero* h) : hero(h), cell(h->Cell()), fog(h->Owner() ? &h->Owner()->Fog() : nullptr) {}

bool CollectRingCells(const ExploreSearch& search, int32_t r, Array<Point>& out, const Grid<int8_t>& moveCost) {
    out.Truncate(0);
    if (!search.fog) return false;
    const int32_t x = search.cell.x, y = search.cell.y;
    const int32_t w = moveCost.Width(), h = moveCost.Height();
    const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
    const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    auto consider = [&](int32_t cx, int32_t cy) {
        if (!moveCost.InBounds(cx, cy)) return;
        // Cells with a cost: objects and wholly unexplored cells are no place to walk to.
        if (moveCost.At(cx, cy) >= 0 && search.fog->AnyCornerUnexplored(cx, cy)) out.Append(Point(cx, cy));
    };
    const bool left = x - r >= 0, top = y - r >= 0, right = x + r <= w - 1, bottom = y + r <= h - 1;
    if (left)
        for (int32_t cy = y0; cy <= y1; ++cy) consider(x - r, cy);
    if (top)
        for (int32_t cx = left ? x0 + 1 : x0; cx <= x1; ++cx) consider(cx, y - r);
    if (right)
        for (int32_t cy = top ? y0 + 1 : y0; cy <= y1; ++cy) consider(x + r, cy);
    if (bottom) {
        const int32_t from = left ? x0 + 1 : x0;
        const int32_t to = right ? x1 - 1 : x1;
        for (int32_t cx = from; cx <= to; ++cx) consider(cx, y + r);
    }
    return !out.IsEmpty();
}

int32_t ExploreSearch::FindCell(int32_t limit, Point* out) {
    Player* owner = hero->Owner();
    if (!owner || hero->offMap) return -1;
    const bool tracing = AITracing();
    if (tracing) AITrace(String(u"\tScanning map for passable hidden cell: "));
    owner->BuildMoveCostGrid();
    const Grid<int8_t>& moveCost = owner->MoveCostGrid();
    Array<Point> ring;
    Path path(hero->Cell());
    for (int32_t r = 1; r < limit; ++r) {
        if (!CollectRingCells(*this, r, ring, moveCost)) continue;
        for (const Point& candidate : ring) {
            path.Reset(hero->Cell());
            if (hero->PlanPath(path, candidate.x, candidate.y)) {
                if (tracing) AITrace(String::Format(u"Found at (%d,%d)\n", candidate.x, candidate.y));
                if (out) *out = candidate;
                return path.TotalCost();
            }
            if (tracing) AITrace(String::Format(u"Found at (%d,%d) but not passable\n", candidate.x, candidate.y));
        }
    }
    if (tracing) AITrace(String(u"Not Found!\n"));
    return -1;
}
