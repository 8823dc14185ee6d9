// The game's fixed tables, row by row: every cell of every row is typed here, so a wrong
// cell anywhere fails.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/small_world.h"
#include "world/building_tables.h"
#include "world/creature_info.h"
#include "world/hero.h"
#include "world/hero_skills.h"
#include "world/spell_info.h"

namespace {

struct CreatureRow {
    int type, tier, faction, attack, defence, speed, size, flies, shots, hp, minDamage, maxDamage;
    int32_t cost[7];
    int growth, power;
    uint32_t abilities;
};
struct BuildingRow {
    int type;
    uint16_t sizeMask, factionMask;
    int32_t cost[7];
    int32_t prerequisites[2];
};
struct SpellRow {
    int id, battle, level, school, mana, kind;
    uint16_t targetFlags;
    int targetKind, value1, value2, effect;
};
struct SkillRow {
    int skill, stat;
    int32_t amount[4];
};

const CreatureRow kCreatures[] = {
    {0, 1, 1, 1, 1, 2, 1, 0, 0, 1, 1, 1, {20, 0, 0, 0, 0, 0, 0}, 22, 15, 0x0},
    {1, 2, 1, 5, 3, 5, 1, 0, 24, 10, 2, 3, {200, 0, 0, 0, 0, 0, 0}, 10, 140, 0x1},
    {2, 3, 1, 5, 9, 5, 1, 0, 0, 25, 3, 4, {250, 0, 0, 0, 0, 0, 0}, 7, 250, 0x0},
    {3, 4, 1, 7, 9, 7, 1, 0, 0, 30, 4, 6, {300, 0, 0, 0, 0, 0, 0}, 6, 409, 0x0},
    {4, 5, 1, 10, 9, 11, 2, 0, 0, 40, 5, 10, {375, 0, 0, 0, 0, 0, 0}, 5, 689, 0x800},
    {5, 6, 1, 11, 12, 10, 1, 0, 0, 65, 10, 20, {1000, 0, 0, 0, 0, 1, 0}, 4, 1764, 0x2},
    {6, 1, 2, 4, 1, 5, 1, 0, 0, 3, 1, 2, {40, 0, 0, 0, 0, 0, 0}, 20, 33, 0x0},
    {7, 2, 2, 3, 4, 3, 1, 0, 5, 15, 3, 4, {175, 0, 0, 0, 0, 0, 0}, 10, 155, 0x0},
    {8, 3, 2, 6, 2, 9, 2, 0, 0, 20, 3, 5, {200, 0, 0, 0, 0, 0, 0}, 7, 262, 0x2},
    {9, 4, 2, 9, 5, 5, 1, 0, 0, 60, 5, 7, {500, 0, 0, 0, 0, 0, 0}, 6, 627, 0x0},
    {10, 5, 2, 10, 5, 8, 1, 0, 15, 40, 7, 12, {700, 0, 0, 0, 0, 0, 0}, 5, 807, 0x400},
    {11, 6, 2, 12, 9, 8, 1, 0, 0, 100, 12, 24, {1000, 0, 0, 0, 0, 1, 0}, 4, 2036, 0x20},
    {12, 1, 3, 2, 1, 4, 1, 0, 5, 3, 1, 3, {50, 0, 0, 0, 0, 0, 0}, 18, 41, 0x0},
    {13, 2, 3, 5, 4, 8, 2, 0, 0, 15, 2, 3, {150, 0, 0, 0, 0, 0, 0}, 8, 149, 0x0},
    {14, 3, 3, 7, 10, 4, 1, 0, 0, 35, 4, 5, {350, 0, 0, 0, 0, 0, 0}, 6, 401, 0x20200},
    {15, 4, 3, 7, 7, 11, 2, 1, 0, 40, 5, 8, {400, 0, 0, 0, 0, 0, 0}, 5, 527, 0x0},
    {16, 5, 3, 12, 8, 9, 1, 0, 15, 35, 7, 9, {700, 0, 0, 0, 0, 0, 0}, 4, 748, 0x4},
    {17, 6, 3, 15, 15, 14, 1, 0, 20, 300, 20, 30, {5000, 0, 0, 0, 2, 0, 0}, 3, 6950, 0x4},
    {18, 1, 4, 3, 1, 5, 2, 0, 5, 5, 1, 2, {60, 0, 0, 0, 0, 0, 0}, 18, 47, 0x0},
    {19, 2, 4, 4, 7, 11, 1, 1, 0, 15, 2, 3, {200, 0, 0, 0, 0, 0, 0}, 8, 175, 0x200},
    {20, 3, 4, 6, 6, 9, 2, 1, 0, 25, 3, 5, {300, 0, 0, 0, 0, 0, 0}, 6, 334, 0x10},
    {21, 4, 4, 9, 8, 8, 1, 0, 0, 45, 5, 10, {500, 0, 0, 0, 0, 0, 0}, 5, 682, 0x0},
    {22, 5, 4, 8, 9, 3, 2, 0, 0, 75, 6, 12, {800, 0, 0, 0, 0, 0, 0}, 4, 872, 0x48},
    {23, 6, 4, 14, 14, 15, 2, 1, 0, 300, 25, 50, {5000, 0, 0, 0, 0, 0, 2}, 3, 8528, 0xF020},
    {24, 1, 5, 4, 2, 6, 1, 1, 0, 2, 1, 2, {50, 0, 0, 0, 0, 0, 0}, 18, 39, 0x8},
    {25, 2, 5, 6, 6, 4, 1, 0, 0, 20, 2, 4, {250, 0, 0, 0, 0, 0, 0}, 8, 190, 0x10000},
    {26, 3, 5, 5, 5, 7, 1, 0, 20, 15, 2, 3, {300, 0, 0, 0, 0, 0, 0}, 6, 194, 0x1},
    {27, 4, 5, 7, 7, 8, 1, 0, 15, 25, 5, 8, {400, 0, 0, 0, 0, 0, 0}, 5, 433, 0x4},
    {28, 5, 5, 10, 9, 9, 2, 0, 0, 60, 7, 14, {700, 0, 0, 0, 0, 0, 0}, 4, 819, 0x0},
    {29, 6, 5, 12, 10, 18, 2, 1, 0, 100, 20, 40, {1500, 0, 0, 1, 0, 0, 0}, 3, 3064, 0x4020},
    {30, 1, 6, 4, 3, 5, 1, 0, 0, 4, 2, 3, {75, 0, 0, 0, 0, 0, 0}, 18, 62, 0x100},
    {31, 2, 6, 5, 2, 5, 1, 0, 0, 20, 2, 3, {200, 0, 0, 0, 0, 0, 0}, 8, 153, 0x100},
    {32, 3, 6, 6, 6, 7, 1, 0, 0, 30, 3, 4, {300, 0, 0, 0, 0, 0, 0}, 6, 320, 0x100},
    {33, 4, 6, 8, 6, 11, 1, 1, 0, 40, 5, 7, {650, 0, 0, 0, 0, 0, 0}, 5, 746, 0x108},
    {34, 5, 6, 7, 13, 8, 1, 0, 15, 35, 8, 10, {900, 0, 0, 0, 0, 0, 0}, 4, 795, 0x184},
    {35, 6, 6, 11, 9, 13, 2, 1, 0, 150, 25, 45, {1500, 0, 0, 1, 0, 0, 0}, 3, 3559, 0x100},
    {36, 1, 0, 6, 1, 6, 1, 0, 0, 4, 1, 2, {50, 0, 0, 0, 0, 0, 0}, 8, 54, 0x4},
    {37, 3, 0, 7, 5, 9, 2, 0, 0, 20, 2, 5, {200, 0, 0, 0, 0, 0, 0}, 6, 244, 0x0},
    {38, 5, 0, 8, 6, 9, 1, 1, 0, 20, 4, 6, {1000, 0, 0, 0, 0, 0, 0}, 4, 468, 0x100},
    {39, 6, 0, 10, 9, 11, 1, 1, 0, 50, 20, 30, {750, 0, 0, 0, 1, 0, 0}, 3, 1725, 0x0},
    {40, 4, 0, 8, 9, 5, 2, 0, 0, 35, 6, 10, {350, 0, 0, 0, 0, 0, 0}, 4, 600, 0x0},
    {41, 4, 0, 8, 8, 3, 1, 0, 0, 50, 4, 5, {500, 0, 0, 0, 0, 0, 0}, 4, 525, 0x2200},
    {42, 4, 0, 7, 7, 9, 1, 0, 0, 35, 2, 8, {500, 0, 0, 0, 0, 0, 0}, 4, 428, 0x1200},
    {43, 4, 0, 8, 6, 7, 1, 0, 0, 40, 4, 5, {500, 0, 0, 0, 0, 0, 0}, 4, 455, 0x4200},
    {44, 4, 0, 6, 8, 5, 1, 0, 0, 45, 3, 7, {500, 0, 0, 0, 0, 0, 0}, 4, 512, 0x8200},
};
const BuildingRow kBuildings[] = {
    {0, 0xE, 0x1, {200, 0, 0, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 0, tier 1
    {1, 0xE, 0x1, {1000, 0, 5, 0, 0, 0, 0}, {0, -1}},  // dwelling, faction 0, tier 2
    {2, 0xE, 0x1, {1500, 5, 0, 0, 0, 0, 0}, {1, -1}},  // dwelling, faction 0, tier 3
    {3, 0xE, 0x1, {2000, 10, 10, 0, 0, 0, 0}, {2, -1}},  // dwelling, faction 0, tier 4
    {4, 0xE, 0x1, {3000, 0, 20, 0, 0, 0, 0}, {3, -1}},  // dwelling, faction 0, tier 5
    {5, 0xC, 0x1, {8000, 0, 20, 0, 0, 20, 0}, {3, -1}},  // dwelling, faction 0, tier 6
    {6, 0xE, 0x2, {300, 0, 0, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 1, tier 1
    {7, 0xE, 0x2, {800, 0, 5, 0, 0, 0, 0}, {6, -1}},  // dwelling, faction 1, tier 2
    {8, 0xE, 0x2, {1000, 0, 0, 0, 0, 0, 0}, {7, -1}},  // dwelling, faction 1, tier 3
    {9, 0xE, 0x2, {2000, 10, 10, 0, 0, 0, 0}, {7, -1}},  // dwelling, faction 1, tier 4
    {10, 0xE, 0x2, {4000, 20, 0, 0, 0, 0, 0}, {9, -1}},  // dwelling, faction 1, tier 5
    {11, 0xC, 0x2, {8000, 20, 0, 0, 0, 20, 0}, {8, -1}},  // dwelling, faction 1, tier 6
    {12, 0xE, 0x4, {400, 0, 0, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 2, tier 1
    {13, 0xE, 0x4, {800, 0, 0, 0, 0, 0, 0}, {12, -1}},  // dwelling, faction 2, tier 2
    {14, 0xE, 0x4, {1500, 5, 5, 5, 0, 0, 0}, {12, -1}},  // dwelling, faction 2, tier 3
    {15, 0xE, 0x4, {3000, 0, 5, 0, 0, 0, 0}, {13, -1}},  // dwelling, faction 2, tier 4
    {16, 0xE, 0x4, {3500, 5, 5, 5, 5, 5, 5}, {14, 36}},  // dwelling, faction 2, tier 5
    {17, 0xC, 0x4, {25000, 5, 5, 0, 30, 0, 0}, {15, 16}},  // dwelling, faction 2, tier 6
    {18, 0xE, 0x8, {500, 0, 0, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 3, tier 1
    {19, 0xE, 0x8, {1000, 10, 0, 0, 0, 0, 0}, {18, -1}},  // dwelling, faction 3, tier 2
    {20, 0xE, 0x8, {2000, 0, 0, 0, 0, 0, 0}, {19, -1}},  // dwelling, faction 3, tier 3
    {21, 0xE, 0x8, {3000, 0, 0, 0, 10, 0, 0}, {20, -1}},  // dwelling, faction 3, tier 4
    {22, 0xE, 0x8, {4000, 0, 0, 0, 0, 0, 10}, {21, -1}},  // dwelling, faction 3, tier 5
    {23, 0xC, 0x8, {30000, 30, 0, 0, 0, 0, 30}, {22, 37}},  // dwelling, faction 3, tier 6
    {24, 0xE, 0x10, {500, 0, 5, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 4, tier 1
    {25, 0xE, 0x10, {1500, 0, 5, 0, 0, 0, 0}, {24, -1}},  // dwelling, faction 4, tier 2
    {26, 0xE, 0x10, {2000, 0, 10, 0, 0, 0, 0}, {25, -1}},  // dwelling, faction 4, tier 3
    {27, 0xE, 0x10, {2500, 10, 0, 0, 10, 0, 0}, {26, 36}},  // dwelling, faction 4, tier 4
    {28, 0xE, 0x10, {3000, 0, 10, 0, 10, 0, 0}, {27, -1}},  // dwelling, faction 4, tier 5
    {29, 0xC, 0x10, {10000, 30, 0, 20, 0, 0, 0}, {28, -1}},  // dwelling, faction 4, tier 6
    {30, 0xE, 0x20, {400, 0, 0, 0, 0, 0, 0}, {42, -1}},  // dwelling, faction 5, tier 1
    {31, 0xE, 0x20, {1500, 0, 0, 0, 0, 0, 0}, {30, -1}},  // dwelling, faction 5, tier 2
    {32, 0xE, 0x20, {2000, 10, 0, 0, 0, 0, 0}, {31, -1}},  // dwelling, faction 5, tier 3
    {33, 0xE, 0x20, {3000, 0, 10, 0, 5, 0, 0}, {32, -1}},  // dwelling, faction 5, tier 4
    {34, 0xE, 0x20, {4000, 0, 10, 0, 0, 0, 5}, {33, -1}},  // dwelling, faction 5, tier 5
    {35, 0xC, 0x20, {10000, 10, 10, 20, 0, 0, 0}, {34, -1}},  // dwelling, faction 5, tier 6
    {36, 0xE, 0x3F, {2000, 5, 5, 0, 0, 0, 0}, {-1, -1}},  // mage guild level 1
    {37, 0xE, 0x3F, {1000, 5, 5, 4, 4, 4, 4}, {36, -1}},  // mage guild level 2
    {38, 0xE, 0x3F, {1000, 5, 5, 6, 6, 6, 6}, {37, -1}},  // mage guild level 3
    {39, 0xC, 0x3C, {1000, 5, 5, 8, 8, 8, 8}, {38, -1}},  // mage guild level 4
    {40, 0x8, 0xC, {1000, 5, 5, 10, 10, 10, 10}, {39, -1}},  // mage guild level 5
    {41, 0xE, 0xC, {3000, 10, 0, 2, 2, 2, 2}, {37, -1}},  // mana building
    {42, 0xE, 0x3F, {1000, 0, 5, 0, 0, 0, 0}, {-1, -1}},  // tavern
    {43, 0xE, 0x3F, {500, 0, 5, 0, 0, 0, 0}, {42, -1}},  // marketplace
    {44, 0x4, 0x3F, {2500, 0, 0, 0, 0, 0, 0}, {42, -1}},  // income, 500 of resource 0 a day
    {45, 0x8, 0x3F, {5000, 0, 0, 0, 0, 0, 0}, {36, 43}},  // income, 1500 of resource 0 a day
    {46, 0xE, 0x3F, {3000, 5, 0, 0, 0, 0, 0}, {43, -1}},  // income, 1 of resource 1 a day
    {47, 0xE, 0x3F, {3000, 0, 5, 0, 0, 0, 0}, {43, -1}},  // income, 1 of resource 2 a day
    {48, 0xC, 0x30, {5000, 5, 5, 0, 0, 0, 0}, {46, 47}},  // income, 1 of resource 3 a day
    {49, 0xC, 0x4, {5000, 5, 5, 0, 0, 0, 0}, {46, 47}},  // income, 1 of resource 4 a day
    {50, 0xC, 0x3, {5000, 5, 5, 0, 0, 0, 0}, {46, 47}},  // income, 1 of resource 5 a day
    {51, 0xC, 0x8, {5000, 5, 5, 0, 0, 0, 0}, {46, 47}},  // income, 1 of resource 6 a day
    {52, 0xC, 0x3F, {1000, 5, 5, 0, 0, 0, 0}, {-1, -1}},  // moat
    {53, 0xE, 0x3F, {2500, 5, 0, 0, 0, 0, 0}, {-1, -1}},  // tower
    {54, 0xC, 0x3, {1500, 5, 0, 0, 0, 0, 0}, {53, -1}},  // tower
    {55, 0xC, 0x3, {1500, 5, 0, 0, 0, 0, 0}, {53, -1}},  // tower
};
const SpellRow kSpells[] = {
    {0, 1, 0, 0, 5, 0, 0x7E, 3, 10, 0, 0},
    {1, 1, 0, 0, 5, 1, 0x7D, 3, 22, 30, 0},
    {2, 1, 0, 0, 6, 1, 0x7D, 3, 34, 3, 1},
    {3, 1, 0, 0, 5, 1, 0x7D, 3, 28, 30, 2},
    {4, 1, 1, 0, 10, 2, 0x7E, 3, 0, 0, 0},
    {5, 1, 1, 0, 10, 0, 0x7E, 3, 25, 0, 0},
    {6, 1, 1, 0, 8, 1, 0x5D, 3, 30, 6, 3},
    {7, 1, 1, 0, 12, 1, 0x7D, 7, 34, 3, 1},
    {8, 1, 1, 0, 12, 1, 0x7D, 3, 27, 50, 4},
    {9, 1, 2, 0, 14, 0, 0x67, 7, 10, 0, 0},
    {10, 1, 2, 0, 16, 1, 0x7D, 7, 28, 30, 2},
    {11, 1, 3, 0, 18, 0, 0x67, 7, 20, 0, 0},
    {12, 1, 3, 0, 20, 1, 0x7D, 3, 37, 2, 5},
    {13, 1, 4, 0, 25, 3, 0x71, 3, 50, 1, 0},
    {14, 1, 4, 0, 25, 4, 0x7F, 1, 42, 3, 0},
    {15, 1, 0, 1, 5, 1, 0x7D, 3, 21, 30, 6},
    {16, 1, 0, 1, 6, 1, 0x7E, 3, 34, -3, 7},
    {17, 1, 0, 1, 5, 1, 0x7D, 3, 1, 3, 8},
    {18, 1, 1, 1, 8, 1, 0x7D, 3, 1, 6, 9},
    {19, 0, 1, 1, 10, 13, 0x00, 0, 0, 0, 0},
    {20, 1, 1, 1, 12, 1, 0x7E, 7, 34, -3, 7},
    {21, 1, 2, 1, 15, 7, 0x7F, 2, 0, 0, 0},
    {22, 1, 3, 1, 16, 1, 0x7E, 3, 35, -2, 10},
    {23, 1, 3, 1, 18, 0, 0x7F, 4, 25, 0, 0},
    {24, 0, 3, 1, 20, 10, 0x00, 0, 0, 0, 0},
    {25, 0, 4, 1, 25, 10, 0x00, 0, 1, 0, 0},
    {26, 1, 4, 1, 30, 0, 0x7E, 3, 75, 0, 0},
    {27, 1, 4, 1, 25, 4, 0x00, 1, 41, 3, 0},
    {28, 1, 0, 2, 5, 1, 0x7D, 3, 31, 3, 11},
    {29, 1, 0, 2, 5, 1, 0x7D, 3, 24, 30, 12},
    {30, 1, 0, 2, 6, 5, 0x7A, 3, -1, 43, 13},
    {31, 1, 1, 2, 10, 6, 0x7E, 3, 1, 39, 14},
    {32, 1, 1, 2, 8, 1, 0x7E, 3, 0, -3, 15},
    {33, 1, 1, 2, 10, 0, 0x7B, 7, 5, 0, 0},
    {34, 1, 2, 2, 15, 0, 0x7F, 4, 15, 0, 0},
    {35, 1, 2, 2, 15, 0, 0x7B, 7, 10, 0, 0},
    {36, 1, 2, 2, 12, 1, 0x7E, 3, 35, -2, 16},
    {37, 1, 2, 2, 14, 5, 0x7A, 7, -1, 43, 13},
    {38, 1, 2, 2, 15, 3, 0x65, 3, 50, 1, 0},
    {39, 1, 3, 2, 18, 6, 0x7E, 3, 0, 31, 17},
    {40, 1, 3, 2, 16, 0, 0x7F, 5, 15, 0, 0},
    {41, 1, 4, 2, 30, 0, 0x7F, 7, 50, 0, 0},
    {42, 1, 4, 2, 25, 4, 0x7F, 1, 43, 3, 0},
    {43, 1, 0, 3, 5, 5, 0x79, 3, 1, 30, 18},
    {44, 1, 0, 3, 5, 1, 0x7D, 3, 23, 30, 19},
    {45, 1, 0, 3, 5, 8, 0x7F, 3, 0, 0, 0},
    {46, 1, 0, 3, 6, 9, 0x71, 3, 5, 0, 0},
    {47, 1, 1, 3, 8, 0, 0x7E, 3, 20, 0, 0},
    {48, 1, 1, 3, 7, 1, 0x7D, 3, 35, 2, 20},
    {49, 1, 1, 3, 8, 8, 0x7F, 7, 0, 0, 0},
    {50, 1, 2, 3, 14, 5, 0x79, 7, 1, 30, 18},
    {51, 1, 2, 3, 12, 1, 0x7D, 3, 36, 2, 21},
    {52, 1, 2, 3, 12, 0, 0x7E, 6, 10, 0, 0},
    {53, 1, 2, 3, 15, 11, 0x7D, 3, 22, 0, 0},
    {54, 1, 2, 3, 16, 9, 0x71, 7, 5, 0, 0},
    {55, 1, 3, 3, 18, 12, 0x7D, 3, 3, 23, 0},
    {56, 1, 4, 3, 25, 4, 0x00, 1, 44, 3, 0},
    {57, 0, 4, 3, 25, 14, 0x00, 0, 0, 0, 0},
};
const SkillRow kSkills[] = {
    {0, 38, {125, 250, 500, 1000}},
    {1, 35, {1, 2, 3, 4}},
    {2, 36, {1, 2, 3, 4}},
    {3, 11, {5, 15, 30, 60}},
    {4, 17, {1, 2, 3, 4}},
    {5, 18, {1, 2, 3, 4}},
    {6, 19, {1, 2, 3, 4}},
    {7, 20, {1, 2, 3, 4}},
    {8, 16, {1, 2, 3, 4}},
    {9, 12, {10, 20, 30, 40}},
    {10, 14, {1, 2, 3, 4}},
    {11, 15, {25, 50, 75, 100}},
    {12, 32, {5, 10, 15, 20}},
    {13, 13, {5, 10, 15, 20}},
    {14, 10, {5, 10, 15, 20}},
    {15, 7, {1, 2, 3, 4}},
    {16, 5, {5, 10, 20, 30}},
    {17, 6, {25, 50, 75, 100}},
    {18, 25, {5, 15, 30, 50}},
    {19, 9, {1, 2, 3, 4}},
    {20, 26, {5, 10, 20, 30}},
    {21, 29, {5, 10, 15, 20}},
};
const uint8_t kPrimaryWeights[6][4] = {
    {25, 50, 5, 20},
    {60, 25, 5, 10},
    {10, 10, 40, 40},
    {15, 10, 45, 30},
    {15, 15, 30, 40},
    {15, 15, 40, 30},
};
const uint8_t kSkillWeights[6][22] = {
    {2, 6, 6, 4, 1, 1, 0, 2, 1, 0, 0, 1, 2, 0, 4, 3, 4, 3, 3, 3, 2, 4},
    {2, 4, 4, 3, 1, 1, 2, 0, 1, 0, 0, 1, 1, 0, 2, 3, 3, 5, 4, 3, 5, 3},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 0, 0, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 1, 4, 3, 2, 5, 4, 4, 2, 3, 0, 0, 0, 0},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 1, 1, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 5, 4, 3, 2, 5, 4, 4, 2, 3, 1, 1, 0, 0},
};
const int32_t kStartingArmies[6][6] = {
    {0, 25, 50, 1, 0, 7},
    {6, 15, 30, 7, 0, 8},
    {12, 10, 20, 13, 0, 6},
    {18, 11, 22, 19, 0, 6},
    {24, 14, 28, 25, 0, 8},
    {30, 20, 40, 31, 0, 9},
};

const int kSpellEffects[][3] = {
    {0, 1, 867},
    {1, 1, 868},
    {2, 1, 869},
    {3, 1, 872},
    {4, 1, 874},
    {5, 1, 878},
    {6, 1, 881},
    {7, 2, 882},
    {8, 1, 883},
    {9, 1, 884},
    {10, 2, 888},
    {11, 1, 894},
    {12, 1, 895},
    {13, 2, 896},
    {14, 2, 897},
    {15, 2, 898},
    {16, 2, 902},
    {17, 2, 905},
    {18, 1, 909},
    {19, 1, 910},
    {20, 1, 914},
    {21, 1, 917},
    {22, 1, 919},
    {23, 1, 921},
};

TEST(FixedTables, CreaturesRowByRow) {
    ASSERT_EQ(sizeof kCreatures / sizeof kCreatures[0], 45u);
    for (const CreatureRow& r : kCreatures) {
        SCOPED_TRACE(r.type);
        const CreatureInfo& c = kCreatureInfo[r.type];
        EXPECT_EQ(c.tier, r.tier);
        EXPECT_EQ(c.faction, r.faction);
        EXPECT_EQ(c.attack, r.attack);
        EXPECT_EQ(c.defence, r.defence);
        EXPECT_EQ(c.speed, r.speed);
        EXPECT_EQ(c.size, r.size);
        EXPECT_EQ(c.flies, r.flies);
        EXPECT_EQ(c.shots, r.shots);
        EXPECT_EQ(c.hit_points, r.hp);
        EXPECT_EQ(c.min_damage, r.minDamage);
        EXPECT_EQ(c.max_damage, r.maxDamage);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(c.cost[k], r.cost[k]) << "cost " << k;
        EXPECT_EQ(c.growth, r.growth);
        EXPECT_EQ(c.power, r.power);
        EXPECT_EQ(c.abilities, r.abilities);
        // A faction's creature is 6 x (faction - 1) + (tier - 1).
        if (r.faction != 0) {
            EXPECT_EQ(r.type, 6 * (r.faction - 1) + r.tier - 1);
        }
    }
}

TEST(FixedTables, BuildingsRowByRow) {
    ASSERT_EQ(sizeof kBuildings / sizeof kBuildings[0], 56u);
    for (const BuildingRow& r : kBuildings) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(BuildingAvailability[r.type].sizeMask, r.sizeMask);
        EXPECT_EQ(BuildingAvailability[r.type].factionMask, r.factionMask);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingCosts[r.type][k], r.cost[k]) << "cost " << k;
        EXPECT_EQ(BuildingPrerequisites[r.type][0], r.prerequisites[0]);
        EXPECT_EQ(BuildingPrerequisites[r.type][1], r.prerequisites[1]);
    }
    // Types 56 to 61 exist in no castle: their rows are all zero.
    for (int t = 56; t < 62; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BuildingAvailability[t].sizeMask, 0);
        EXPECT_EQ(BuildingAvailability[t].factionMask, 0);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingCosts[t][k], 0);
        EXPECT_EQ(BuildingPrerequisites[t][0], 0);
        EXPECT_EQ(BuildingPrerequisites[t][1], 0);
    }
}

TEST(FixedTables, IncomeRowsRowByRow) {
    const int32_t rows[8][7] = {{500, 0, 0, 0, 0, 0, 0}, {1500, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0},
                                {0, 0, 1, 0, 0, 0, 0},   {0, 0, 0, 1, 0, 0, 0},    {0, 0, 0, 0, 1, 0, 0},
                                {0, 0, 0, 0, 0, 1, 0},   {0, 0, 0, 0, 0, 0, 1}};
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 7; ++k) EXPECT_EQ(BuildingIncome[r][k], rows[r][k]) << "row " << r << " resource " << k;
}

TEST(FixedTables, MageGuildMasksAndCountsRowByRow) {
    // Byte 0 accepts both battle flags, byte 1 the guild's spell level, byte 2 the schools.
    const uint32_t schools[6] = {0x0B, 0x07, 0x0B, 0x07, 0x0B, 0x07};
    const int topLevel[6] = {3, 3, 5, 5, 4, 4};
    const uint8_t counts[6][5] = {{5, 4, 3, 0, 0}, {5, 4, 3, 0, 0}, {5, 4, 3, 2, 1},
                                  {5, 4, 3, 2, 1}, {5, 4, 3, 2, 0}, {5, 4, 3, 2, 0}};
    for (int f = 0; f < 6; ++f)
        for (int level = 1; level <= 5; ++level) {
            const uint32_t word = level <= topLevel[f] ? 3u | (1u << (level - 1)) << 8 | schools[f] << 16 : 0u;
            EXPECT_EQ(GuildSpellMasks[f][level - 1], word) << "faction " << f << " level " << level;
            EXPECT_EQ(GuildSpellCounts[f][level - 1], counts[f][level - 1]) << "faction " << f << " level " << level;
        }
}

TEST(FixedTables, SpellsRowByRow) {
    ASSERT_EQ(sizeof kSpells / sizeof kSpells[0], 58u);
    for (const SpellRow& r : kSpells) {
        SCOPED_TRACE(r.id);
        const SpellInfo& s = kSpellInfo[r.id];
        EXPECT_EQ(s.battle, r.battle);
        EXPECT_EQ(s.level, r.level);
        EXPECT_EQ(s.school, r.school);
        EXPECT_EQ(s.mana, r.mana);
        EXPECT_EQ(s.kind, r.kind);
        EXPECT_EQ(s.unused, 0);
        EXPECT_EQ(s.target_flags, r.targetFlags);
        EXPECT_EQ(s.target_kind, r.targetKind);
        EXPECT_EQ(s.value1, r.value1);
        EXPECT_EQ(s.value2, r.value2);
        EXPECT_EQ(s.effect, r.effect);
    }
}

TEST(FixedTables, SpellEffectsRowByRow) {
    ASSERT_EQ(sizeof kSpellEffects / sizeof kSpellEffects[0], 24u);
    for (const auto& r : kSpellEffects) {
        SCOPED_TRACE(r[0]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].polarity, r[1]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].name_text, r[2]);
        EXPECT_EQ(kSpellEffectInfo[r[0]].unused, 0);
    }
}

TEST(FixedTables, SkillAmountsPerLevelRowByRow) {
    ASSERT_EQ(sizeof kSkills / sizeof kSkills[0], 22u);
    for (const SkillRow& r : kSkills) {
        SCOPED_TRACE(r.skill);
        EXPECT_EQ(SecondarySkillTable[r.skill].stat, r.stat);
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(SecondarySkillTable[r.skill].amount[level], r.amount[level]) << "level " << level;
    }
}

TEST(FixedTables, LevelUpWeightsRowByRow) {
    for (int c = 0; c < 6; ++c) {
        for (int s = 0; s < 4; ++s) EXPECT_EQ(LevelUpPrimaryWeights[c][s], kPrimaryWeights[c][s]) << c << " " << s;
        for (int s = 0; s < 22; ++s) EXPECT_EQ(LevelUpSkillWeights[c][s], kSkillWeights[c][s]) << c << " " << s;
    }
}

TEST(FixedTables, StartingArmiesRowByRow) {
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const StartingArmyRow& r = StartingArmyTable[c];
        EXPECT_EQ(r.creature1, kStartingArmies[c][0]);
        EXPECT_EQ(r.min1, kStartingArmies[c][1]);
        EXPECT_EQ(r.max1, kStartingArmies[c][2]);
        EXPECT_EQ(r.creature2, kStartingArmies[c][3]);
        EXPECT_EQ(r.min2, kStartingArmies[c][4]);
        EXPECT_EQ(r.max2, kStartingArmies[c][5]);
    }
}

// The step from level L to L + 1 comes at L x L x 500 experience.
class ExperienceLevels : public SmallWorld {};

TEST_F(ExperienceLevels, EachLevelStepsAtItsThreshold) {
    const uint16_t type = AddHeroTemplate(0);
    const struct {
        int level;
        int64_t threshold;
    } rows[] = {{1, 500}, {2, 2000}, {3, 4500}, {4, 8000}, {5, 12500}, {6, 18000}, {7, 24500}, {8, 32000},
                {9, 40500}, {10, 50000}, {20, 200000}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        Hero below(db().hero_pool.TemplateAt(type));
        below.level = static_cast<uint8_t>(r.level);
        below.experience = r.threshold - 2;
        below.AddExperience(1);
        EXPECT_EQ(below.level, r.level) << "one short of the threshold";
        Hero at(db().hero_pool.TemplateAt(type));
        at.level = static_cast<uint8_t>(r.level);
        at.experience = r.threshold - 1;
        at.AddExperience(1);
        EXPECT_EQ(at.level, r.level + 1) << "at the threshold";
    }
}

}  // namespace
