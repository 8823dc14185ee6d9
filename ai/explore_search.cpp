/*
 * Looks outward from a hero, one square ring after another, for a cell that still has an
 * unexplored corner and that he can walk to. FindCell has the owner rebuild the move cost grid,
 * gets each ring's candidates from CollectRingCells and takes the first one the hero can plan a
 * path to. The rings are centred on the cell stored at construction while paths start at the
 * hero's current cell, so a search has to be made anew once he has moved.
 */
#include "ai/explore_search.h"

#include <algorithm>

#include "ai/ai_trace.h"
#include "world/fog_map.h"
#include "world/hero.h"
#include "world/path.h"
#include "world/player.h"

ExploreSearch::ExploreSearch(Hero* h) : hero(h), cell(h->Cell()), fog(h->Owner() ? &h->Owner()->Fog() : nullptr) {}

bool CollectRingCells(const ExploreSearch& search, i32 r, Array<Point>& out, const Grid<i8>& moveCost) {
    out.Truncate(0);
    if (!search.fog) return false;
    const i32 x = search.cell.x, y = search.cell.y;
    const i32 w = moveCost.Width(), h = moveCost.Height();
    const i32 x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
    const i32 y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
    auto consider = [&](i32 cx, i32 cy) {
        if (!moveCost.InBounds(cx, cy)) return;
        // Cells with a cost: objects and wholly unexplored cells are no place to walk to.
        if (moveCost.At(cx, cy) >= 0 && search.fog->AnyCornerUnexplored(cx, cy)) out.Append(Point(cx, cy));
    };
    // Neighbouring sides share a corner, so a side starts or ends one cell short where another
    // side already covers it. For a hero at (0,5) and r = 1 there is no left side: the top gives
    // (0,4) and (1,4), the right (1,5) and (1,6), the bottom only (0,6).
    const bool left = x - r >= 0, top = y - r >= 0, right = x + r <= w - 1, bottom = y + r <= h - 1;
    if (left)
        for (i32 cy = y0; cy <= y1; ++cy) consider(x - r, cy);
    if (top)
        for (i32 cx = left ? x0 + 1 : x0; cx <= x1; ++cx) consider(cx, y - r);
    if (right)
        for (i32 cy = top ? y0 + 1 : y0; cy <= y1; ++cy) consider(x + r, cy);
    if (bottom) {
        const i32 from = left ? x0 + 1 : x0;
        const i32 to = right ? x1 - 1 : x1;
        for (i32 cx = from; cx <= to; ++cx) consider(cx, y + r);
    }
    return !out.IsEmpty();
}

i32 ExploreSearch::FindCell(i32 limit, Point* out) {
    Player* owner = hero->Owner();
    if (!owner || hero->offMap) return -1;
    const bool tracing = AITracing();
    if (tracing) AITrace(String(u"\tScanning map for passable hidden cell: "));
    owner->BuildMoveCostGrid();
    const Grid<i8>& moveCost = owner->MoveCostGrid();
    Array<Point> ring;
    Path path(hero->Cell());
    for (i32 r = 1; r < limit; ++r) {
        if (!CollectRingCells(*this, r, ring, moveCost)) continue;
        for (const Point& candidate : ring) {
            path.Reset(hero->Cell());
            if (hero->PlanPath(path, candidate.x, candidate.y)) {
                if (tracing) AITrace(String::Format(u"Found at (%d,%d)\n", candidate.x, candidate.y));
                if (out) *out = candidate;
                // This is the first candidate that works, not the cheapest: a later one of the
                // same ring may have a shorter route.
                return path.TotalCost();
            }
            if (tracing) AITrace(String::Format(u"Found at (%d,%d) but not passable\n", candidate.x, candidate.y));
        }
    }
    if (tracing) AITrace(String(u"Not Found!\n"));
    return -1;
}
