/*
 * Packs a cell's four corner terrains into one picture key.
 */
#include "world/map_grid.h"

MapGrid::~MapGrid() = default;

u32 MapGrid::TerrainBlendKey(u32 word) {
    int c[4];
    for (int k = 0; k < 4; ++k) c[k] = CornerTerrain(word, k);
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) return 0x80000000u | static_cast<u32>(c[0]) << 28;
    int base = c[0];
    for (int k = 1; k < 4; ++k)
        if (c[k] < base) base = c[k];
    u32 key = static_cast<u32>(base) << 28;
    // Corners 2,3,2,3 have base 2 and set bits 13 and 15: 0x2000A000. Corner bits stop at 27
    // because the base starts at bit 28.
    for (int k = 0; k < 4; ++k)
        if (c[k] != base && 4 * c[k] + k < 28) key |= 1u << (4 * c[k] + k);
    return key;
}
