#include <gtest/gtest.h>

#include <vector>

#include "advmap/terrain_tiles.h"
#include "world/fog_map.h"
#include "world/map_grid.h"

namespace {

struct Op {
    TileOp::Kind kind;
    SpriteId sprite;
    SpriteId mask;
    bool operator==(const Op& o) const { return kind == o.kind && sprite == o.sprite && mask == o.mask; }
};

std::vector<Op> Ops(const TileRecipe& r) {
    std::vector<Op> out;
    for (u32 i = 0; i < r.count; ++i)
        out.push_back({r.ops[i].kind, r.ops[i].sprite, r.ops[i].kind == TileOp::Masked ? r.ops[i].mask : 0});
    return out;
}

std::vector<Op> TerrainOps(int c0, int c1, int c2, int c3, u32 variant) {
    return Ops(TerrainTileRecipe(MapGrid::TerrainBlendKey(MapGrid::MakeWord(c0, c1, c2, c3, 0xFFFF)), variant));
}

}  // namespace

TEST(TerrainVariant, KnownCells) {
    struct Case {
        int x, y;
        u32 variant;
    } cases[] = {{0, 0, 3}, {1, 0, 1}, {0, 1, 1}, {1, 1, 3}, {5, 7, 0}, {10, 3, 3}};
    for (const Case& c : cases) EXPECT_EQ(TerrainVariant(c.x, c.y), c.variant) << c.x << "," << c.y;
}

TEST(TerrainVariant, StaysInRangeAndMixes) {
    int seen[4] = {};
    for (int y = -40; y < 300; y += 3)
        for (int x = -40; x < 300; x += 7) {
            const u32 v = TerrainVariant(x, y);
            ASSERT_LT(v, 4u);
            ++seen[v];
        }
    for (int v = 0; v < 4; ++v) EXPECT_GT(seen[v], 500) << "variant " << v;
}

TEST(TerrainTile, UniformCellIsItsVariantThroughTheWholeShape) {
    EXPECT_EQ(TerrainOps(4, 4, 4, 4, 2), (std::vector<Op>{{TileOp::Masked, 182 + 2, 208}}));
    EXPECT_EQ(TerrainOps(0, 0, 0, 0, 1), (std::vector<Op>{{TileOp::Masked, 167, 208}}));
}

TEST(TerrainTile, MixedCellsTakeBaseAndOverlays) {
    // Terrain 0 mixed with another takes the edge picture of the other corners.
    EXPECT_EQ(TerrainOps(0, 0, 2, 0, 1), (std::vector<Op>{{TileOp::Plain, 211, 0}, {TileOp::Masked, 175, 197}}));
    // Base 3 (the lowest), then terrain 5 through the shape of its two corners (1 and 2).
    EXPECT_EQ(TerrainOps(3, 5, 5, 3, 0), (std::vector<Op>{{TileOp::Masked, 178, 208}, {TileOp::Masked, 186, 193 + 6}}));
    // Terrain 1 is never an overlay: over water it is part of the edge picture.
    EXPECT_EQ(TerrainOps(1, 0, 0, 0, 3), (std::vector<Op>{{TileOp::Plain, 208, 0}}));
    // Every other terrain overlays in order 2..6.
    EXPECT_EQ(
        TerrainOps(6, 2, 4, 2, 0),
        (std::vector<Op>{{TileOp::Masked, 174, 208}, {TileOp::Masked, 182, 193 + 4}, {TileOp::Masked, 190, 193 + 1}}));
    EXPECT_EQ(TerrainOps(0, 1, 3, 6, 2),
              (std::vector<Op>{
                  {TileOp::Plain, 207 + 14, 0}, {TileOp::Masked, 180, 193 + 4}, {TileOp::Masked, 192, 193 + 8}}));
}

TEST(TerrainTile, TerrainAboveSixDrawsNothing) { EXPECT_EQ(TerrainTileRecipe(0xF0000000u, 0).count, 0u); }

TEST(FogTile, PicturesByCornerMasks) {
    struct Case {
        u32 unexplored, hidden;
        std::vector<Op> ops;
    } cases[] = {
        {0, 0, {}},
        {15, 15, {{TileOp::Plain, 236, 0}}},                          // never seen at all
        {0, 3, {{TileOp::Darken, 224, 0}}},                           // two corners out of sight
        {1, 3, {{TileOp::Darken, 224, 0}, {TileOp::Plain, 222, 0}}},  // one of them never seen
        {4, 4, {{TileOp::Plain, 225, 0}}},
        {0, 15, {{TileOp::Darken, 236, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ops(FogTileRecipe(c.unexplored, c.hidden)), c.ops) << c.unexplored << "/" << c.hidden;
}

// The fog pass reads a cell's corners straight from the grid; it must give the fog map's own
// masks for every cell, inside, on the grid's last row and column and beyond it, whatever the
// corners hold (a value above the three kinds counts as in sight, as the fog map has it).
TEST(FogTile, CornerMasksReadFromTheGridAreTheFogMaps) {
    FogMap fog;
    ASSERT_TRUE(fog.Init(6, 4));
    const i32 w = fog.Width(), h = fog.Height();
    u32 mix = 12345;
    for (i32 y = 0; y < h; ++y)
        for (i32 x = 0; x < w; ++x) {
            mix = mix * 1664525u + 1013904223u;
            fog.At(x, y) = u8((mix >> 24) % 4);
        }
    for (i32 y = -FogMap::kMargin - 2; y < h - FogMap::kMargin + 2; ++y)
        for (i32 x = -FogMap::kMargin - 2; x < w - FogMap::kMargin + 2; ++x) {
            u32 wantN = 99, wantH = 99, gotN = 77, gotH = 77;
            const bool want = fog.GetCornerMasks(x, y, &wantN, &wantH) != 0;
            const bool got = FogCornerMasks(fog, Point(x, y), &gotN, &gotH);
            ASSERT_EQ(got, want) << x << "," << y;
            ASSERT_EQ(gotN, wantN) << x << "," << y;
            ASSERT_EQ(gotH, wantH) << x << "," << y;
        }
    // Top left never seen, top right and bottom left seen, bottom right in sight.
    const i32 fx = 2 + FogMap::kMargin, fy = 1 + FogMap::kMargin;
    fog.At(fx, fy) = FogMap::Unexplored;
    fog.At(fx + 1, fy) = FogMap::Seen;
    fog.At(fx + 1, fy + 1) = FogMap::Visible;
    fog.At(fx, fy + 1) = FogMap::Seen;
    u32 n = 0, hidden = 0;
    EXPECT_FALSE(FogCornerMasks(fog, Point(2, 1), &n, &hidden));
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(hidden, 1u | 2u | 8u);
}

TEST(CellWalk, StaggeredLattice) {
    std::vector<std::pair<Point, Point>> visited;
    ForEachWalkCell(Point(10, 4), 4, 3, Point(7, 5), [&](Point cell, Point at) { visited.push_back({cell, at}); });
    ASSERT_EQ(visited.size(), 12u);
    auto at = [&](int r, int l) { return visited[static_cast<size_t>(r * 3 + l)]; };
    EXPECT_EQ(at(0, 0).first, Point(10, 4));
    EXPECT_EQ(at(0, 0).second, Point(-7, -5));
    EXPECT_EQ(at(0, 2).first, Point(12, 2));
    EXPECT_EQ(at(0, 2).second, Point(73, -5));
    EXPECT_EQ(at(1, 0).first, Point(10, 5));
    EXPECT_EQ(at(1, 0).second, Point(-27, 5));
    EXPECT_EQ(at(2, 0).first, Point(11, 5));
    EXPECT_EQ(at(2, 0).second, Point(-7, 15));
    EXPECT_EQ(at(3, 1).first, Point(12, 5));
    EXPECT_EQ(at(3, 1).second, Point(13, 25));
    // Every point is the cell's reference point moved by one constant.
    for (const auto& v : visited) {
        const Point ref(20 * (v.first.x - v.first.y), 10 * (v.first.x + v.first.y));
        EXPECT_EQ(v.second - ref, at(0, 0).second - Point(20 * 6, 10 * 14));
    }
}
