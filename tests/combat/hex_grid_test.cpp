/*
 * Checks the battlefield geometry as plain functions of cells, with no battle behind them. Even
 * rows lie half a cell to the right of odd ones, so the columns of the neighbours above and below
 * depend on the row's parity, and the cases take both. Distance is the yardstick for the neighbour
 * functions; facing, 0 for right and 1 for left, is the second one for the forward neighbours.
 */
#include <gtest/gtest.h>

#include "combat/battle.h"
#include "combat/hex_grid.h"

namespace {

TEST(HexGrid, PlacementRowsByStackCount) {
    // Entry n - 1 lists the rows for n stacks from top to bottom; each list mirrors about the
    // middle row 5.
    const std::vector<std::vector<int>> rows = {
        {5}, {3, 7}, {2, 5, 8}, {0, 4, 6, 10}, {0, 2, 5, 8, 10}, {0, 2, 4, 6, 8, 10}, {0, 2, 4, 5, 6, 8, 10},
    };
    for (int n = 1; n <= 7; ++n)
        for (int i = 0; i < n; ++i) EXPECT_EQ(PlacementRow(n, i), rows[n - 1][i]) << n << " stacks, unit " << i;
}

TEST(HexGrid, NeighboursAreOneStepInBothRowParities) {
    // The two corners have neighbours outside the field, and these count as one step too:
    // HexNeighbour does no clipping, so its callers must test the bounds.
    for (Point c : {Point(5, 4), Point(5, 5), Point(0, 0), Point(12, 10)}) {
        for (int k = 0; k < 6; ++k) {
            const Point n = HexNeighbour(c, k);
            EXPECT_EQ(HexDistance(c, n), 1) << c.x << "," << c.y << " k " << k;
            EXPECT_EQ(HexDistance(n, c), 1);
        }
    }
}

TEST(HexGrid, Distances) {
    struct Case {
        Point a, b;
        int distance;
    };
    // From (5, 4) the cells below are columns 5 and 6, so (4, 5) takes two steps though it differs
    // by only one in each coordinate.
    const Case cases[] = {
        {{5, 4}, {4, 5}, 2}, {{0, 0}, {0, 0}, 0}, {{0, 5}, {12, 5}, 12}, {{0, 0}, {0, 10}, 10},
        {{4, 4}, {4, 5}, 1}, {{4, 4}, {5, 5}, 1}, {{0, 5}, {7, 5}, 7},   {{0, 5}, {8, 5}, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDistance(c.a, c.b), c.distance) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

TEST(HexGrid, FacingTowards) {
    struct Case {
        Point from, to;
        int facing, expected;
    };
    const Case cases[] = {
        {{4, 4}, {4, 5}, 0, 1},                          // lower left of an even row: turn round
        {{4, 4}, {5, 5}, 0, 0},                          // lower right
        {{4, 4}, {4, 3}, 0, 1},                          // upper left
        {{4, 4}, {4, 2}, 0, 0},                          // straight above keeps the facing
        {{4, 4}, {4, 2}, 1, 1}, {{4, 5}, {4, 4}, 1, 0},  // from an odd row the upper right lies at the same column
        {{4, 5}, {3, 4}, 1, 1}, {{6, 5}, {2, 5}, 0, 1}, {{6, 5}, {9, 5}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacingTowards(c.from, c.to, c.facing), c.expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y << " facing " << c.facing;
}

TEST(HexGrid, ForwardNeighboursAreNeighboursOnTheLookingSide) {
    for (int parity = 0; parity < 2; ++parity) {
        const Point c(6, 4 + parity);
        for (int f = 0; f < 2; ++f) {
            for (int j = 0; j < 3; ++j) {
                const Point n = c + ForwardNeighbours[parity][f][j];
                EXPECT_EQ(HexDistance(c, n), 1);
                EXPECT_EQ(FacingTowards(c, n, f), f);
            }
        }
    }
}

}  // namespace
