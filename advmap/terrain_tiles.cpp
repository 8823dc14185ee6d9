/*
 * Turns a cell's corner data into a short list of pictures and plays that list onto the target.
 * Ground starts from a blend key and a variant hashed from the cell, fog from two corner masks
 * read off the fog grid. Both end in the same drawing loop, where order matters because later
 * pictures go over earlier ones.
 */
#include "advmap/terrain_tiles.h"

#include "engine/gfx/image16.h"
#include "world/fog_map.h"
#include "world/map_grid.h"

namespace {

// The reflected CRC-32 table (polynomial 0xEDB88320), here only 256 well-mixed numbers.
struct MixTable {
    u32 values[256];
    constexpr MixTable() : values() {
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[i] = c;
        }
    }
};
constexpr MixTable kMix;

constexpr u32 kTerrainCount = 7;

}  // namespace

u32 TerrainVariant(i32 x, i32 y) {
    const u32 ux = static_cast<u32>(x);
    const u32 uy = static_cast<u32>(y);
    // Shifts of x keep its sign; shifts of the hash do not.
    const u32 sx5 = static_cast<u32>(x >> 5);
    const u32 sx13 = static_cast<u32>(x >> 13);
    // Unsigned sums wrap by definition, so negative cells hash without overflow.
    u32 h = ux + ~(uy << 16);
    h ^= sx5;
    h += uy << 3;
    h ^= sx13;
    h += ~(uy << 9);
    h ^= h >> 17;
    const u32 i = (h ^ (h >> 8) ^ (h >> 16)) & 255;
    return kMix.values[i] & 3;
}

TileRecipe TerrainTileRecipe(u32 blendKey, u32 variant) {
    TileRecipe recipe;
    const u32 v = variant & 3;
    // Bits 28 to 30 hold the base terrain and bit 31 says it fills the cell: key 0xB0000000 gives
    // base 3, so the one picture is 178 + v through mask 208.
    const u32 base = (blendKey >> 28) & 7;
    if (base >= kTerrainCount) return recipe;  // the loader never lets such a terrain through
    const SpriteId basePicture = TerrainSprites::Terrain + 4 * base + v;
    if (blendKey & 0x80000000u) {
        recipe.Add(TileOp::Masked, basePicture, TerrainSprites::WholeCell);
        return recipe;
    }
    if (base != 0) {
        recipe.Add(TileOp::Masked, basePicture, TerrainSprites::WholeCell);
    } else {
        // Terrain 0 mixed with others takes an edge picture instead of a variant.
        u32 others = 0;
        // Folds the corner nibbles of terrains 1 to 6 into one mask. Key 0x420 has terrain 1 at
        // mask 2 and terrain 2 at mask 4, so others is 6 and the edge picture is 213.
        for (u32 t = 1; t < kTerrainCount; ++t) others |= blendKey >> (4 * t);
        others &= 15;
        if (others != 0 && others != 15) recipe.Add(TileOp::Plain, TerrainSprites::Edge + others);
    }
    // Terrain 1 gets no overlay here. Five overlays after one base or edge picture make six at
    // most, within the recipe's seven slots.
    for (u32 t = 2; t < kTerrainCount; ++t) {
        const u32 m = (blendKey >> (4 * t)) & 15;
        if (m != 0) recipe.Add(TileOp::Masked, TerrainSprites::Terrain + 4 * t + v, TerrainSprites::CornerShape + m);
    }
    return recipe;
}

TileRecipe FogTileRecipe(u32 unexploredMask, u32 hiddenMask) {
    TileRecipe recipe;
    const u32 n = unexploredMask & 15;
    const u32 h = hiddenMask & 15;
    // Equal masks skip the darkening, since the unexplored picture of the same shape is drawn
    // there anyway.
    if (h != 0 && h != n) recipe.Add(TileOp::Darken, TerrainSprites::Fog + h);
    if (n != 0) recipe.Add(TileOp::Plain, TerrainSprites::Fog + n);
    return recipe;
}

void DrawTileRecipe(const TileRecipe& recipe, Image16& target, Point at) {
    for (u32 i = 0; i < recipe.count; ++i) {
        const TileOp& op = recipe.ops[i];
        switch (op.kind) {
            case TileOp::Plain: TheSpriteStore.Draw(op.sprite, target, at.x, at.y); break;
            case TileOp::Masked: TheSpriteStore.DrawMasked(op.sprite, op.mask, target, at.x, at.y); break;
            case TileOp::Darken: TheSpriteStore.DrawWithEffect(op.sprite, target, at.x, at.y, 1); break;
        }
    }
}

void DrawTerrainTile(Image16& target, const MapGrid& grid, Point cell, Point at) {
    const u32 key = grid.GetTerrainBlendKey(cell.x, cell.y);
    DrawTileRecipe(TerrainTileRecipe(key, TerrainVariant(cell.x, cell.y)), target, at);
}

void DrawGridOverlay(Image16& target, Point at) {
    TheSpriteStore.DrawBlended(TerrainSprites::Grid, target, at.x, at.y, 32);
}

bool FogCovers(const FogMap& fog, Point cell) {
    const i32 fx = cell.x + FogMap::kMargin;
    const i32 fy = cell.y + FogMap::kMargin;
    return fx >= 0 && fy >= 0 && fx < static_cast<i32>(fog.Width()) && fy < static_cast<i32>(fog.Height());
}

bool FogCornerMasks(const FogMap& fog, Point cell, u32* unexplored, u32* hidden) {
    const i32 fx = cell.x + FogMap::kMargin, fy = cell.y + FogMap::kMargin;
    // The direct read also needs the next column and row, so a cell in the last of either, which
    // FogCovers accepts, goes through GetCornerMasks.
    if (fx < 0 || fy < 0 || fx + 1 >= fog.Width() || fy + 1 >= fog.Height())
        return fog.GetCornerMasks(cell.x, cell.y, unexplored, hidden) != 0;
    const u8* top = &fog.At(fx, fy);
    const u8* bottom = &fog.At(fx, fy + 1);
    // Corners 0..3: top left, top right, bottom right, bottom left.
    const u8 v[4] = {top[0], top[1], bottom[1], bottom[0]};
    u32 n = 0, h = 0;
    for (u32 k = 0; k < 4; ++k) {
        n |= u32(v[k] == FogMap::Unexplored) << k;
        // Unexplored counts as hidden too, so h == 0 alone proves that both masks are empty.
        // Corners Unexplored, Seen, then two in sight give n = 1 and h = 3.
        h |= u32(v[k] == FogMap::Unexplored || v[k] == FogMap::Seen) << k;
    }
    *unexplored = n;
    *hidden = h;
    return h == 0;
}

void DrawFogTile(Image16& target, const FogMap& fog, Point cell, Point at) {
    if (!FogCovers(fog, cell)) return;
    u32 unexplored = 0, hidden = 0;
    if (FogCornerMasks(fog, cell, &unexplored, &hidden)) return;
    DrawTileRecipe(FogTileRecipe(unexplored, hidden), target, at);
}
