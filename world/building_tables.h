#pragma once
#include <cstdint>

// The fixed tables that govern castle buildings: what each of the 62 building types
// costs, which buildings it needs first, which castles can have it, and the income and
// mage-guild data of the building kinds that have them.

constexpr int kBuildingTypeCount = 62;

// Building types named by other code.
enum BuildingType : int32_t {
    kFirstDwelling = 0,
    kLastDwelling = 35,
    kMageGuild1 = 36,
    kMageGuild5 = 40,
    kManaBuildingType = 41,
    kTavernType = 42,
    kMarketplace = 43,
    kFirstIncome = 44,
    kLastIncome = 51,
    kMoat = 52,
    kKeepTower = 53,
    kLowerTower = 54,
    kUpperTower = 55,
};

struct BuildingAvailabilityRow {
    uint16_t sizeMask;     // bit s: castles of size class s
    uint16_t factionMask;  // bit f: castles of faction f
};

extern const int32_t BuildingCosts[kBuildingTypeCount][7];
extern const int32_t BuildingPrerequisites[kBuildingTypeCount][2];
extern const BuildingAvailabilityRow BuildingAvailability[kBuildingTypeCount];
extern const int32_t BuildingIncome[8][7];
// Per faction and guild level: byte 0 a mask over the spell's battle flag, byte 1 over its
// level, byte 2 over its school.
extern const uint32_t GuildSpellMasks[6][5];
extern const uint8_t GuildSpellCounts[6][5];

// Whether a castle of this faction and size class has buildings of this type.
bool CastleHasBuildingType(int type, int faction, int sizeClass);
