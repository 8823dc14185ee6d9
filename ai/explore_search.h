// The search for a cell at the edge of a hero's explored area.
#pragma once

#include "engine/util/types.h"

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
    i32 FindCell(i32 limit, Point* cell);

    Hero* hero;
    Point cell;
    const FogMap* fog;
};

// The candidate cells of the ring at Chebyshev distance r around the search's hero.
bool CollectRingCells(const ExploreSearch& search, i32 r, Array<Point>& out, const Grid<i8>& moveCost);
