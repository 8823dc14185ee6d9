// The search for a cell at the edge of a hero's explored area.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "engine/util/grid.h"
#include "engine/util/point.h"

class FogMap;
class Hero;

class ExploreSearch {
public:
    explicit ExploreSearch(Hero* hero);
    // The nearest reachable cell at the edge of the explored area within limit - 1 rings;
    // its route cost, or -1.
    int32_t FindCell(int32_t limit, Point* cell);

    Hero* hero;
    Point cell;
    const FogMap* fog;
};

// The candidate cells of the ring at Chebyshev distance r around the search's hero.
bool CollectRingCells(const ExploreSearch& search, int32_t r, Array<Point>& out, const Grid<int8_t>& moveCost);
