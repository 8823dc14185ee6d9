#pragma once
#include "engine/util/types.h"

// The fixed tables that govern castle buildings: what each of the 62 building types
// costs, which buildings it needs first, which castles can have it, and the income and
// mage-guild data of the building kinds that have them.

constexpr int kBuildingTypeCount = 62;

// Building types named by other code.
enum BuildingType : i32 {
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
    u16 sizeMask;     // bit s: castles of size class s
    u16 factionMask;  // bit f: castles of faction f
};

extern const i32 BuildingCosts[kBuildingTypeCount][7];
extern const i32 BuildingPrerequisites[kBuildingTypeCount][2];
extern const BuildingAvailabilityRow BuildingAvailability[kBuildingTypeCount];
extern const i32 BuildingIncome[8][7];
// Per faction and guild level: byte 0 a mask over the spell's battle flag, byte 1 over its
// level, byte 2 over its school.
extern const u32 GuildSpellMasks[6][5];
extern const u8 GuildSpellCounts[6][5];

// Whether a castle of this faction and size class has buildings of this type.
bool CastleHasBuildingType(int type, int faction, int sizeClass);
