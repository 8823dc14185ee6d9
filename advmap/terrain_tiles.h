// The ground and the fog of the adventure map, composed cell by cell from bank-0 pictures:
// a cell's diamond is its base terrain (one of four variants picked by a hash of the cell)
// with masked overlays of the other terrains at the corners where they occur; fog darkens
// the corners out of sight and covers those never seen.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/util/point.h"
#include "engine/util/types.h"

class FogMap;
class Image16;
class MapGrid;

// Pictures of the ground and the fog (bank 0).
struct TerrainSprites {
    enum : u32 {
        Grid = 146,         // the outline of one cell
        Terrain = 166,      // + 4 x terrain + variant
        CornerShape = 193,  // + corner mask 1..15; 208 is the whole cell
        WholeCell = 208,
        Edge = 207,  // + mask 1..14: terrain 0 with other ground at those corners
        Fog = 221,   // + corner mask 1..15
    };
};

// 0..3, a well-mixed choice of picture that depends only on the cell.
u32 TerrainVariant(i32 x, i32 y);

// One picture of a tile, drawn at the tile's point plus the picture's own anchor.
struct TileOp {
    enum Kind : u8 { Plain, Masked, Darken };
    Kind kind;
    SpriteId sprite;
    SpriteId mask;  // the shape a Masked picture shows through
};

// The pictures that make up a tile, in drawing order (at most seven).
struct TileRecipe {
    TileOp ops[7];
    u32 count = 0;
    void Add(TileOp::Kind kind, SpriteId sprite, SpriteId mask = 0) {
        if (count < 7) ops[count++] = TileOp{kind, sprite, mask};
    }
};

// The ground of a cell from its terrain key (MapGrid::TerrainBlendKey) and variant.
TileRecipe TerrainTileRecipe(u32 blendKey, u32 variant);
// The fog over a cell from its corner masks; empty when every corner is in sight.
TileRecipe FogTileRecipe(u32 unexploredMask, u32 hiddenMask);

void DrawTileRecipe(const TileRecipe& recipe, Image16& target, Point at);

// The cell's ground at its screen reference point.
void DrawTerrainTile(Image16& target, const MapGrid& grid, Point cell, Point at);
// The outline of one cell, blended in when SHOW_OVERLAND_GRID is on.
void DrawGridOverlay(Image16& target, Point at);
// The fog over the cell; nothing for cells outside the fog grid (16 cells round the map).
void DrawFogTile(Image16& target, const FogMap& fog, Point cell, Point at);
bool FogCovers(const FogMap& fog, Point cell);
// FogMap::GetCornerMasks for the fog pass, which asks it of every cell of the view at every
// frame: read straight from the grid when the cell's four corners lie in it. True when every
// corner is in sight.
bool FogCornerMasks(const FogMap& fog, Point cell, u32* unexplored, u32* hidden);

// The staggered lattice of cells that covers a rectangle. Row r, column l is the cell
// start + (floor(r / 2) + l, ceil(r / 2) - l), drawn at (40 l - (r odd ? 20 : 0) - offset.x,
// 10 r - offset.y); cells outside the map are visited too.
template <typename F>
void ForEachWalkCell(Point start, i32 rows, i32 columns, Point offset, F f) {
    for (i32 r = 0; r < rows; ++r) {
        const i32 x0 = start.x + r / 2;
        const i32 y0 = start.y + (r + 1) / 2;
        const i32 px0 = ((r & 1) ? -20 : 0) - offset.x;
        const i32 py = 10 * r - offset.y;
        for (i32 l = 0; l < columns; ++l) f(Point(x0 + l, y0 - l), Point(px0 + 40 * l, py));
    }
}
