#include <gtest/gtest.h>

#include "world/fog_map.h"

#include <algorithm>
#include <utility>
#include <vector>

TEST(RevealShape, CircleRowsAndSizes) {
    const int sizes[] = {1, 5, 21, 37, 61, 97};
    for (int r = 0; r <= 5; ++r) {
        RevealShape circle(RevealShape::Circle, r);
        EXPECT_EQ(circle.TileCount(), sizes[r]) << "radius " << r;
        ASSERT_EQ(circle.Rows().Count(), static_cast<u32>(2 * r + 1));
        for (u32 i = 0; i < circle.Rows().Count(); ++i) {
            const RevealRow& row = circle.Rows()[i];
            EXPECT_EQ(row.dy, static_cast<int>(i) - r);
            EXPECT_EQ(row.x0, -row.x1);  // symmetric rows
        }
    }
    // Half-widths of radius 5 from dy = 0 outwards: 5, 5, 5, 4, 3, 2.
    RevealShape five(RevealShape::Circle, 5);
    const int half[] = {5, 5, 5, 4, 3, 2};
    for (int dy = 0; dy <= 5; ++dy) {
        EXPECT_EQ(five.Rows()[static_cast<u32>(5 + dy)].x1, half[dy]);
        EXPECT_EQ(five.Rows()[static_cast<u32>(5 - dy)].x1, half[dy]);
    }
    // Every row is written for large radii too.
    RevealShape big(RevealShape::Circle, 255);
    for (const RevealRow& row : big.Rows()) EXPECT_GE(row.x1, row.x0);

    EXPECT_EQ(RevealShape(RevealShape::Square, 2).TileCount(), 25);
}

TEST(FogMap, NewGridIsUnexploredAndHidden) {
    FogMap fog;
    ASSERT_TRUE(fog.Init(10, 8));
    EXPECT_EQ(fog.Width(), 42);
    EXPECT_EQ(fog.Height(), 40);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_TRUE(fog.IsUnexplored(x, y));
            EXPECT_TRUE(fog.IsHidden(x, y));
        }
}

TEST(FogMap, RevealRadiusZeroLightsOneTileAndTouchesItsNeighbours) {
    FogMap fog;
    fog.Init(10, 10);
    fog.Reveal(5, 5, 0);
    u32 unexplored = 99, hidden = 99;
    EXPECT_EQ(fog.GetCornerMasks(5, 5, &unexplored, &hidden), 1);
    EXPECT_EQ(unexplored, 0u);
    EXPECT_EQ(hidden, 0u);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            EXPECT_FALSE(fog.IsHidden(5 + dx, 5 + dy)) << dx << "," << dy;
            EXPECT_EQ(fog.GetCornerMasks(5 + dx, 5 + dy, nullptr, nullptr), 0);
            EXPECT_TRUE(fog.AnyCornerUnexplored(5 + dx, 5 + dy));
        }
    // A diagonal neighbour shares exactly one corner.
    fog.GetCornerMasks(6, 6, &unexplored, &hidden);
    EXPECT_EQ(hidden, 15u - 1u);
    EXPECT_TRUE(fog.IsHidden(7, 5));
}

TEST(FogMap, DemoteKeepsExplorationAndHidesEverything) {
    FogMap fog;
    fog.Init(12, 12);
    fog.Reveal(6, 6, 3);
    fog.DemoteVisible();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_TRUE(fog.IsHidden(x, y));
    EXPECT_FALSE(fog.IsUnexplored(6, 6));
    EXPECT_FALSE(fog.AnyCornerUnexplored(6, 6));
    u32 unexplored = 0, hidden = 0;
    fog.GetCornerMasks(6, 6, &unexplored, &hidden);
    EXPECT_EQ(unexplored, 0u);
    EXPECT_EQ(hidden, 15u);
    EXPECT_TRUE(fog.IsUnexplored(0, 0));
}

TEST(FogMap, RevealPastTheEdgeFillsTheMarginAndDropsTheRest) {
    FogMap fog;
    fog.Init(4, 4);
    fog.Reveal(0, 0, 30);  // radius far past the 16-cell margin
    EXPECT_EQ(fog.At(0, 0), FogMap::Visible);
    EXPECT_EQ(fog.At(fog.Width() - 1, fog.Height() - 1), FogMap::Visible);
    fog.Reveal(-100, -100, 2);  // entirely outside: nothing happens, nothing breaks
    fog.Reveal(2, 2, 256);      // the radius is taken as a byte: 0
    EXPECT_FALSE(fog.IsHidden(-16, -16));
}

TEST(FogMap, StoredBlockSizeMustBeZeroOrExact) {
    EXPECT_TRUE(FogMap::IsValidBlockSize(0, 20, 30));
    EXPECT_TRUE(FogMap::IsValidBlockSize(52 * 62, 20, 30));
    EXPECT_FALSE(FogMap::IsValidBlockSize(52 * 62 - 1, 20, 30));
    EXPECT_FALSE(FogMap::IsValidBlockSize(20 * 30, 20, 30));
}

// The fast reads and the demotion against corner-by-corner forms, on grids of random corner
// bytes (stored fog may hold any byte), for every tile of the map and one ring beyond its edge.
TEST(FogMap, FastCornerReadsAndDemotionMatchThePlainForms) {
    for (const int size : {1, 5, 24}) {
        FogMap fog;
        ASSERT_TRUE(fog.Init(size, size + 3));
        u32 h = 12345u + static_cast<u32>(size);
        const u8 values[] = {0, 0, 0, 1, 2, 2, 7, 255};
        for (int i = 0; i < fog.Width() * fog.Height(); ++i) {
            h = h * 1103515245u + 12345u;
            fog.Cells()[i] = values[(h >> 16) % 8];
        }
        for (int y = -FogMap::kMargin - 2; y < size + 3 + FogMap::kMargin + 1; ++y)
            for (int x = -FogMap::kMargin - 2; x < size + FogMap::kMargin + 1; ++x) {
                bool allUnexplored = true, allHidden = true, any = false, anyUnexplored = false;
                for (const auto& c : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                    const int cx = x + FogMap::kMargin + c.first, cy = y + FogMap::kMargin + c.second;
                    if (!fog.InBounds(cx, cy)) {
                        allUnexplored = allHidden = false;
                        continue;
                    }
                    any = true;
                    if (fog.At(cx, cy) == FogMap::Unexplored) anyUnexplored = true;
                    if (fog.At(cx, cy) != FogMap::Unexplored) allUnexplored = false;
                    if (fog.At(cx, cy) != FogMap::Unexplored && fog.At(cx, cy) != FogMap::Seen) allHidden = false;
                }
                ASSERT_EQ(fog.IsUnexplored(x, y), any && allUnexplored) << x << "," << y << " size " << size;
                ASSERT_EQ(fog.IsHidden(x, y), any && allHidden) << x << "," << y << " size " << size;
                ASSERT_EQ(fog.AnyCornerUnexplored(x, y), anyUnexplored) << x << "," << y << " size " << size;
            }
        std::vector<u8> plain(fog.Cells(), fog.Cells() + fog.Width() * fog.Height());
        for (u8& v : plain)
            if (v == FogMap::Visible) v = FogMap::Seen;
        fog.DemoteVisible();
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), fog.Cells())) << "size " << size;
    }
}

// Whole rows at once against one corner at a time: centres inside, on and past every edge, radii
// from a single tile to wider than the grid, on grids of random bytes.
TEST(FogMap, RevealByRowsMatchesRevealTileByTile) {
    u32 h = 777u;
    for (const int size : {1, 7, 30}) {
        FogMap fast, plain;
        ASSERT_TRUE(fast.Init(size + 2, size));
        ASSERT_TRUE(plain.Init(size + 2, size));
        for (int i = 0; i < fast.Width() * fast.Height(); ++i) {
            h = h * 1103515245u + 12345u;
            fast.Cells()[i] = plain.Cells()[i] = static_cast<u8>((h >> 16) % 3);
        }
        for (const int radius : {0, 1, 3, 8, 40, 256 + 2}) {
            for (const int x : {-30, -17, -1, 0, size / 2, size + 1, size + 16, size + 40})
                for (const int y : {-20, -16, 0, size / 3, size - 1, size + 15}) {
                    fast.Reveal(x, y, radius);
                    plain.RevealTileByTile(x, y, radius);
                    ASSERT_TRUE(std::equal(fast.Cells(), fast.Cells() + fast.Width() * fast.Height(), plain.Cells()))
                        << "size " << size << " radius " << radius << " at " << x << "," << y;
                }
            fast.DemoteVisible();
            plain.DemoteVisible();
        }
    }
}

// Sight against the whole grid demoted and every circle revealed again, one by one, and the
// tiles it says it wrote against the corners that changed: heroes
// that step, stand still, stack on one cell, come and go, trade places in the list, castles
// and constructions that stay, radii from nothing to wider than the map, centres past the
// edges, on stored corners of any byte.
TEST(FogMap, SightIsTheWholeGridDemotedAndEveryCircleRevealed) {
    u32 h = 4242u;
    auto next = [&h](u32 n) {
        h = h * 1103515245u + 12345u;
        return static_cast<i32>((h >> 16) % n);
    };
    for (const int size : {5, 40}) {
        FogMap fog, rule;
        ASSERT_TRUE(fog.Init(size, size + 3));
        ASSERT_TRUE(rule.Init(size, size + 3));
        // As a saved game may leave them: any byte, kept through every demotion but in sight.
        const u8 stored[] = {0, 0, 1, 2, 2, 7, 130, 255};
        for (int i = 0; i < fog.Width() * fog.Height(); ++i) fog.Cells()[i] = rule.Cells()[i] = stored[next(8)];
        // Read through a constant view: asking for the cells to write has the next sight start
        // afresh.
        const FogMap& seen = fog;
        const int n = fog.Width() * fog.Height();
        Array<SightCircle> circles;
        for (int i = 0; i < 6; ++i) circles.Append(SightCircle{next(size), next(size), next(9)});
        for (int step = 0; step < 400; ++step) {
            const int what = next(10);
            if (what < 5 && !circles.IsEmpty()) {
                // A step to a neighbour, now and then past the edge.
                SightCircle& c = circles[static_cast<u32>(next(circles.Count()))];
                c.x += next(3) - 1;
                c.y += next(3) - 1;
            } else if (what == 5) {
                circles.Append(SightCircle{next(size + 20) - 10, next(size + 20) - 10, next(300)});
            } else if (what == 6 && !circles.IsEmpty()) {
                circles.RemoveAt(static_cast<u32>(next(circles.Count())));
            } else if (what == 7 && !circles.IsEmpty()) {
                circles.Append(circles[0]);  // two heroes' sight on one cell
            } else if (what == 8 && !circles.IsEmpty()) {
                circles[static_cast<u32>(next(circles.Count()))].radius = next(12);
            } else if (what == 9 && !circles.IsEmpty()) {
                // Two circles trade places in the list, one of them moved.
                const u32 a = static_cast<u32>(next(circles.Count())), b = static_cast<u32>(next(circles.Count()));
                std::swap(circles[a], circles[b]);
                circles[a].x += next(3) - 1;
            }
            const std::vector<u8> before(seen.Cells(), seen.Cells() + n);
            fog.SetSight(circles);
            rule.DemoteVisible();
            for (const SightCircle& c : circles) rule.Reveal(c.x, c.y, c.radius);
            ASSERT_TRUE(std::equal(seen.Cells(), seen.Cells() + n, rule.Cells()))
                << "size " << size << " step " << step;
            // Every tile on a corner that changed is among those the fog says it wrote.
            // By the tile's top left corner.
            std::vector<u8> written(static_cast<size_t>(n), 0);
            fog.TakeWritten([&](int y, int x0, int x1) {
                for (int x = std::max(x0, -FogMap::kMargin); x <= x1 && x + FogMap::kMargin < fog.Width(); ++x)
                    written[static_cast<size_t>((y + FogMap::kMargin) * fog.Width() + x + FogMap::kMargin)] = 1;
            });
            for (int i = 0; i < n; ++i) {
                if (before[static_cast<size_t>(i)] == seen.Cells()[i]) continue;
                const int cx = i % fog.Width() - FogMap::kMargin, cy = i / fog.Width() - FogMap::kMargin;
                for (const auto& tile : {std::pair<int, int>{cx - 1, cy - 1}, {cx, cy - 1}, {cx - 1, cy}, {cx, cy}}) {
                    if (tile.first < -FogMap::kMargin || tile.second < -FogMap::kMargin) continue;
                    const int at = (tile.second + FogMap::kMargin) * fog.Width() + tile.first + FogMap::kMargin;
                    ASSERT_TRUE(written[static_cast<size_t>(at)])
                        << "size " << size << " step " << step << " tile " << tile.first << "," << tile.second;
                }
            }
            if (step == 200) {
                // A reveal from elsewhere, between two sights.
                fog.Reveal(size / 2, size / 2, 4);
                rule.Reveal(size / 2, size / 2, 4);
            }
        }
    }
}

// The inline tile tests read the four corners at once: every mix of corner states, on tiles
// anywhere in the grid's rows (the left and right corner pairs straddle no row), against the
// states themselves.
TEST(FogMap, TileTestsMatchEveryMixOfCornerStates) {
    const int tiles[][2] = {{3, 2}, {-FogMap::kMargin, -FogMap::kMargin}, {10 + FogMap::kMargin - 2, 7}};
    for (const auto& tile : tiles)
        for (int mix = 0; mix < 81; ++mix) {
            FogMap fog;
            ASSERT_TRUE(fog.Init(10, 8));
            const int x = tile[0], y = tile[1];
            bool allUnexplored = true, noneVisible = true, anyUnexplored = false;
            int states = mix;
            for (int k = 0; k < 4; ++k, states /= 3) {
                const u8 state = static_cast<u8>(states % 3);
                fog.At(x + FogMap::kMargin + (k & 1), y + FogMap::kMargin + (k >> 1)) = state;
                allUnexplored = allUnexplored && state == FogMap::Unexplored;
                anyUnexplored = anyUnexplored || state == FogMap::Unexplored;
                noneVisible = noneVisible && state != FogMap::Visible;
            }
            EXPECT_EQ(fog.IsUnexplored(x, y), allUnexplored) << x << " " << mix;
            EXPECT_EQ(fog.IsHidden(x, y), noneVisible) << x << " " << mix;
            EXPECT_EQ(fog.AnyCornerUnexplored(x, y), anyUnexplored) << x << " " << mix;
        }
}
