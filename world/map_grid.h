// The map's grid of tile words, the base of the World. A tile word holds the terrains of the
// cell's four corners in its low 16 bits (corner 0 in bits 12-15 down to corner 3 in bits
// 0-3) and, in its high 16 bits, the index of the avatar drawn on the cell (0xFFFF none).
#pragma once

#include "engine/util/types.h"

#include "engine/util/grid.h"

class MapGrid : public Grid<u32> {
public:
    static constexpr u32 kNoAvatar = 0xFFFF;

    MapGrid() = default;
    ~MapGrid() override;

    static int CornerTerrain(u32 word, int corner) { return (word >> (12 - 4 * corner)) & 0xF; }
    static u32 AvatarIndex(u32 word) { return word >> 16; }
    static u32 MakeWord(int c0, int c1, int c2, int c3, u32 avatar) {
        return (avatar & 0xFFFF) << 16 | (c0 & 0xF) << 12 | (c1 & 0xF) << 8 | (c2 & 0xF) << 4 | (c3 & 0xF);
    }

    // The key by which the renderer picks a terrain picture: a uniform cell gives
    // 0x80000000 | terrain << 28; a mixed one gives base (lowest) terrain << 28 and, for every
    // corner k whose terrain t differs from the base, bit 4t + k.
    static u32 TerrainBlendKey(u32 word);
    u32 GetTerrainBlendKey(int x, int y) const { return TerrainBlendKey(At(x, y)); }
};
