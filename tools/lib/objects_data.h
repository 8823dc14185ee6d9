// The records of objects.dat as the content builder holds them, the writer of the exact file
// format, and the reader of their readable sources in content/objects/.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

#include "tools/lib/block_file.h"

namespace tools {

struct StatEntry {
    u16 index = 0;
    i16 value = 0;
};

struct CellEntry {
    i16 dx = 0;
    i16 dy = 0;
};

struct HeroRecord {
    std::string id;
    u8 heroClass = 0;
    u16 portrait = 0;
    u16 largePortrait = 0;
    i16 name = 0;
    std::vector<StatEntry> stats;
    std::vector<std::pair<u8, u8>> skills;  // skill, level
    std::vector<u16> spells;
    u32 hireCost[7] = {0, 0, 0, 0, 0, 0, 0};
};

struct VisCnstRecord {
    std::string id;
    u16 kind = 0;
    i16 name = 0, text1 = 0, text2 = 0, text3 = 0;
    i16 amount = 0;               // kind 1 movement, kind 3 mana factor
    i8 morale = 0, luck = 0;      // kind 4
    u32 stats[4] = {0, 0, 0, 0};  // kind 5
    u16 creature = 0;             // kind 8
    std::vector<CellEntry> cells;
};

struct OwnCnstRecord {
    std::string id;
    u16 kind = 0;
    u8 vision = 0;
    i16 name = 0, info = 0;
    u16 picture = 0xFFFF;
    std::vector<StatEntry> bonuses;  // kind 1 only
    std::vector<CellEntry> cells;
};

struct CastleRecord {
    std::string id;
    u8 faction = 0, sizeClass = 1, orientation = 0;
    std::vector<CellEntry> cells;
};

struct ArtifactRecord {
    std::string id;
    i16 name = 0, description = 0;
    u16 picture = 0;
    u16 kind = 1;
    u8 value = 0, slotType = 0;
    u16 requiredLevel = 0;
    i8 requiredSkill = -1;
    std::vector<StatEntry> bonuses;  // kind 1 only
};

struct ObstacleRecord {
    std::string id;
    u16 terrainMask = 0, sprite = 0;
    i16 dx = 0, dy = 0;
    u8 width = 1, unused = 0;
};

struct ObjectsData {
    std::vector<HeroRecord> heroes;
    std::vector<VisCnstRecord> visCnsts;
    std::vector<OwnCnstRecord> ownCnsts;
    std::vector<CastleRecord> castles;
    std::vector<ArtifactRecord> artifacts;
    std::vector<ObstacleRecord> obstacles;
};

// The bytes of objects.dat: the magic and the six sections, little-endian.
std::vector<u8> WriteObjectsDat(const ObjectsData& data);

// Appends the records of parsed blocks ([hero], [viscnst], [owncnst], [castle], [artifact],
// [obstacle]) to data, checking every field's range and every footprint (entry cell (0, 0),
// the other cells up and to the left of it).
bool ReadObjectBlocks(const std::vector<Block>& blocks, ObjectsData* data, std::string* error);
// Every *.txt of the folder, in name order.
bool LoadObjectsSources(const std::string& folder, ObjectsData* data, std::string* error);

// Stat names as the sources write them ("Attack", "SchoolMastery2", "Income0"...).
int StatIndexByName(const std::string& name);
const char* StatName(int index);

}  // namespace tools
