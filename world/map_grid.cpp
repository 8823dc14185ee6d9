#include "world/map_grid.h"

MapGrid::~MapGrid() = default;

uint32_t MapGrid::TerrainBlendKey(uint32_t word) {
    int c[4];
    for (int k = 0; k < 4; ++k) c[k] = CornerTerrain(word, k);
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) return 0x80000000u | static_cast<uint32_t>(c[0]) << 28;
    int base = c[0];
    for (int k = 1; k < 4; ++k)
        if (c[k] < base) base = c[k];
    uint32_t key = static_cast<uint32_t>(base) << 28;
    for (int k = 0; k < 4; ++k)
        if (c[k] != base && 4 * c[k] + k < 28) key |= 1u << (4 * c[k] + k);
    return key;
}
