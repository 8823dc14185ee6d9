/*
 * Holds the constant tables for castle buildings: cost, prerequisites, availability, income and
 * mage guild spells, with one lookup over the availability table. The first three tables are
 * indexed by building type, so a row must stand at the same position in each of them. Types 0 to
 * 35 are dwellings, six to a faction, so faction f owns rows 6f to 6f + 5. Rows 56 to 61 fill the
 * tables up to kBuildingTypeCount, and their empty masks make the lookup refuse them.
 */
#include "world/building_tables.h"

// Building::Cost copies column r into resource r, so the columns follow the index order of
// Resources. Row 16, for example, costs 3500 of resource 0 and 5 of each of the other six.
const i32 BuildingCosts[kBuildingTypeCount][7] = {
    {200, 0, 0, 0, 0, 0, 0},       // 0
    {1000, 0, 5, 0, 0, 0, 0},      // 1
    {1500, 5, 0, 0, 0, 0, 0},      // 2
    {2000, 10, 10, 0, 0, 0, 0},    // 3
    {3000, 0, 20, 0, 0, 0, 0},     // 4
    {8000, 0, 20, 0, 0, 20, 0},    // 5
    {300, 0, 0, 0, 0, 0, 0},       // 6
    {800, 0, 5, 0, 0, 0, 0},       // 7
    {1000, 0, 0, 0, 0, 0, 0},      // 8
    {2000, 10, 10, 0, 0, 0, 0},    // 9
    {4000, 20, 0, 0, 0, 0, 0},     // 10
    {8000, 20, 0, 0, 0, 20, 0},    // 11
    {400, 0, 0, 0, 0, 0, 0},       // 12
    {800, 0, 0, 0, 0, 0, 0},       // 13
    {1500, 5, 5, 5, 0, 0, 0},      // 14
    {3000, 0, 5, 0, 0, 0, 0},      // 15
    {3500, 5, 5, 5, 5, 5, 5},      // 16
    {25000, 5, 5, 0, 30, 0, 0},    // 17
    {500, 0, 0, 0, 0, 0, 0},       // 18
    {1000, 10, 0, 0, 0, 0, 0},     // 19
    {2000, 0, 0, 0, 0, 0, 0},      // 20
    {3000, 0, 0, 0, 10, 0, 0},     // 21
    {4000, 0, 0, 0, 0, 0, 10},     // 22
    {30000, 30, 0, 0, 0, 0, 30},   // 23
    {500, 0, 5, 0, 0, 0, 0},       // 24
    {1500, 0, 5, 0, 0, 0, 0},      // 25
    {2000, 0, 10, 0, 0, 0, 0},     // 26
    {2500, 10, 0, 0, 10, 0, 0},    // 27
    {3000, 0, 10, 0, 10, 0, 0},    // 28
    {10000, 30, 0, 20, 0, 0, 0},   // 29
    {400, 0, 0, 0, 0, 0, 0},       // 30
    {1500, 0, 0, 0, 0, 0, 0},      // 31
    {2000, 10, 0, 0, 0, 0, 0},     // 32
    {3000, 0, 10, 0, 5, 0, 0},     // 33
    {4000, 0, 10, 0, 0, 0, 5},     // 34
    {10000, 10, 10, 20, 0, 0, 0},  // 35
    {2000, 5, 5, 0, 0, 0, 0},      // 36
    {1000, 5, 5, 4, 4, 4, 4},      // 37
    {1000, 5, 5, 6, 6, 6, 6},      // 38
    {1000, 5, 5, 8, 8, 8, 8},      // 39
    {1000, 5, 5, 10, 10, 10, 10},  // 40
    {3000, 10, 0, 2, 2, 2, 2},     // 41
    {1000, 0, 5, 0, 0, 0, 0},      // 42
    {500, 0, 5, 0, 0, 0, 0},       // 43
    {2500, 0, 0, 0, 0, 0, 0},      // 44
    {5000, 0, 0, 0, 0, 0, 0},      // 45
    {3000, 5, 0, 0, 0, 0, 0},      // 46
    {3000, 0, 5, 0, 0, 0, 0},      // 47
    {5000, 5, 5, 0, 0, 0, 0},      // 48
    {5000, 5, 5, 0, 0, 0, 0},      // 49
    {5000, 5, 5, 0, 0, 0, 0},      // 50
    {5000, 5, 5, 0, 0, 0, 0},      // 51
    {1000, 5, 5, 0, 0, 0, 0},      // 52
    {2500, 5, 0, 0, 0, 0, 0},      // 53
    {1500, 5, 0, 0, 0, 0, 0},      // 54
    {1500, 5, 0, 0, 0, 0, 0},      // 55
    {0, 0, 0, 0, 0, 0, 0},         // 56..61 exist in no castle
    {0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0},
};

// Each row names up to two building types, with -1 for an unused place because 0 is itself a type.
// The rows chain: type 17 names 15 and 16, 15 leads through 13 to 12, 16 leads through 14 to 12
// and also names 36, and 12 names 42, which needs nothing.
const i32 BuildingPrerequisites[kBuildingTypeCount][2] = {
    {42, -1}, {0, -1},  {1, -1},  {2, -1},  {3, -1},  {3, -1},   // faction 0 dwellings
    {42, -1}, {6, -1},  {7, -1},  {7, -1},  {9, -1},  {8, -1},   // faction 1
    {42, -1}, {12, -1}, {12, -1}, {13, -1}, {14, 36}, {15, 16},  // faction 2
    {42, -1}, {18, -1}, {19, -1}, {20, -1}, {21, -1}, {22, 37},  // faction 3
    {42, -1}, {24, -1}, {25, -1}, {26, 36}, {27, -1}, {28, -1},  // faction 4
    {42, -1}, {30, -1}, {31, -1}, {32, -1}, {33, -1}, {34, -1},  // faction 5
    {-1, -1}, {36, -1}, {37, -1}, {38, -1}, {39, -1},            // mage guild 1..5
    {37, -1},                                                    // mana building
    {-1, -1},                                                    // tavern
    {42, -1},                                                    // marketplace
    {42, -1}, {36, 43}, {43, -1}, {43, -1},                      // income 44..47
    {46, 47}, {46, 47}, {46, 47}, {46, 47},                      // income 48..51
    {-1, -1}, {-1, -1}, {53, -1}, {53, -1},                      // moat, towers
    {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},    // 56..61, in no castle
};

namespace {
// Bit n of a size mask stands for size class n. No row below sets bit 0, so a castle of size class
// 0 can have no building.
constexpr u16 kAllSizes = 0x0E;    // size classes 1, 2, 3
constexpr u16 kLargeSizes = 0x0C;  // size classes 2, 3
// Bits 0 to 5, one for each faction; a faction number of 6 or above matches no row.
constexpr u16 kAllFactions = 0x3F;
// The mask of a single faction, to be joined with |: F(2) | F(3) is 4 | 8 = 0x0C.
constexpr u16 F(int f) { return static_cast<u16>(1u << f); }
}  // namespace

// Each row holds the size mask, then the faction mask, and a castle must match both. The sixth
// dwelling of each faction needs size class 2 or 3. Types 44 and 45 have one size class each, 2
// and 3, so no castle can have both. Types 48 to 51 divide the six factions among them, so each
// faction gets exactly one of the four.
const BuildingAvailabilityRow BuildingAvailability[kBuildingTypeCount] = {
    {kAllSizes, F(0)},
    {kAllSizes, F(0)},
    {kAllSizes, F(0)},
    {kAllSizes, F(0)},
    {kAllSizes, F(0)},
    {kLargeSizes, F(0)},
    {kAllSizes, F(1)},
    {kAllSizes, F(1)},
    {kAllSizes, F(1)},
    {kAllSizes, F(1)},
    {kAllSizes, F(1)},
    {kLargeSizes, F(1)},
    {kAllSizes, F(2)},
    {kAllSizes, F(2)},
    {kAllSizes, F(2)},
    {kAllSizes, F(2)},
    {kAllSizes, F(2)},
    {kLargeSizes, F(2)},
    {kAllSizes, F(3)},
    {kAllSizes, F(3)},
    {kAllSizes, F(3)},
    {kAllSizes, F(3)},
    {kAllSizes, F(3)},
    {kLargeSizes, F(3)},
    {kAllSizes, F(4)},
    {kAllSizes, F(4)},
    {kAllSizes, F(4)},
    {kAllSizes, F(4)},
    {kAllSizes, F(4)},
    {kLargeSizes, F(4)},
    {kAllSizes, F(5)},
    {kAllSizes, F(5)},
    {kAllSizes, F(5)},
    {kAllSizes, F(5)},
    {kAllSizes, F(5)},
    {kLargeSizes, F(5)},
    {kAllSizes, kAllFactions},                                   // 36 guild 1
    {kAllSizes, kAllFactions},                                   // 37 guild 2
    {kAllSizes, kAllFactions},                                   // 38 guild 3
    {kLargeSizes, static_cast<u16>(F(2) | F(3) | F(4) | F(5))},  // 39 guild 4
    {0x08, static_cast<u16>(F(2) | F(3))},                       // 40 guild 5
    {kAllSizes, static_cast<u16>(F(2) | F(3))},                  // 41 mana building
    {kAllSizes, kAllFactions},                                   // 42 tavern
    {kAllSizes, kAllFactions},                                   // 43 marketplace
    {0x04, kAllFactions},                                        // 44 income 500
    {0x08, kAllFactions},                                        // 45 income 1500
    {kAllSizes, kAllFactions},                                   // 46 resource 1
    {kAllSizes, kAllFactions},                                   // 47 resource 2
    {kLargeSizes, static_cast<u16>(F(4) | F(5))},                // 48 resource 3
    {kLargeSizes, F(2)},                                         // 49 resource 4
    {kLargeSizes, static_cast<u16>(F(0) | F(1))},                // 50 resource 5
    {kLargeSizes, F(3)},                                         // 51 resource 6
    {kLargeSizes, kAllFactions},                                 // 52 moat
    {kAllSizes, kAllFactions},                                   // 53 tower
    {kLargeSizes, static_cast<u16>(F(0) | F(1))},                // 54 tower
    {kLargeSizes, static_cast<u16>(F(0) | F(1))},                // 55 tower
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
};

// The rows line up with building types 44 to 51, and the columns with those of BuildingCosts. Type
// 49 is row 49 - 44 = 5, which gives 1 of resource 4.
const i32 BuildingIncome[8][7] = {
    {500, 0, 0, 0, 0, 0, 0}, {1500, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0, 0},   {0, 0, 0, 0, 1, 0, 0},    {0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0, 1},
};

namespace {
// Packs a guild level and its schools into one word: the level as a single bit from bit 8 up, the
// schools from bit 16 up. Guild(3, 0x0B) is 3 | 0x400 | 0x0B0000 = 0x0B0403. Levels start at 1,
// since level 0 would shift by -1.
constexpr u32 Guild(int level, u32 schools) { return 3u | ((1u << (level - 1)) << 8) | (schools << 16); }
// One bit for each school: 0x0B sets bits 0, 1 and 3, while 0x07 below sets bits 0, 1 and 2.
constexpr u32 kSchools013 = 0x0B;
constexpr u32 kSchools012 = 0x07;
}  // namespace

// The row is the faction and the column the guild level minus 1. The zeros agree with
// BuildingAvailability: factions 0 and 1 have no guild 4 or 5, and factions 4 and 5 have no guild
// 5. Even factions use schools 0, 1 and 3, odd ones 0, 1 and 2.
const u32 GuildSpellMasks[6][5] = {
    {Guild(1, kSchools013), Guild(2, kSchools013), Guild(3, kSchools013), 0, 0},
    {Guild(1, kSchools012), Guild(2, kSchools012), Guild(3, kSchools012), 0, 0},
    {Guild(1, kSchools013), Guild(2, kSchools013), Guild(3, kSchools013), Guild(4, kSchools013), Guild(5, kSchools013)},
    {Guild(1, kSchools012), Guild(2, kSchools012), Guild(3, kSchools012), Guild(4, kSchools012), Guild(5, kSchools012)},
    {Guild(1, kSchools013), Guild(2, kSchools013), Guild(3, kSchools013), Guild(4, kSchools013), 0},
    {Guild(1, kSchools012), Guild(2, kSchools012), Guild(3, kSchools012), Guild(4, kSchools012), 0},
};

// Laid out like GuildSpellMasks, with a 0 exactly where the mask is 0, so a guild level added to
// one table needs its entry in the other. Where level n exists, its count is 6 - n.
const u8 GuildSpellCounts[6][5] = {
    {5, 4, 3, 0, 0}, {5, 4, 3, 0, 0}, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 0}, {5, 4, 3, 2, 0},
};

// Out-of-range input answers false. The limit of 15 keeps both shifts within a 16-bit mask, and
// the type is checked before it indexes the table.
bool CastleHasBuildingType(int type, int faction, int sizeClass) {
    if (type < 0 || type >= kBuildingTypeCount || faction < 0 || faction > 15 || sizeClass < 0 || sizeClass > 15)
        return false;
    const BuildingAvailabilityRow& row = BuildingAvailability[type];
    // Type 40 for faction 2 and size class 3 passes: 0x0C >> 2 & 1 and 0x08 >> 3 & 1 are both 1.
    // In size class 2 the second test is 0x08 >> 2 & 1 = 0, so the answer is false. The shift
    // binds tighter than &.
    return (row.factionMask >> faction & 1) != 0 && (row.sizeMask >> sizeClass & 1) != 0;
}
