// The records of objects.dat as the content builder holds them, the writer of the exact file
// format, and the reader of their readable sources in content/objects/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/block_file.h"

namespace tools {

struct StatEntry {
    uint16_t index = 0;
    int16_t value = 0;
};

struct CellEntry {
    int16_t dx = 0;
    int16_t dy = 0;
};

struct HeroRecord {
    std::string id;
    uint8_t hero_class = 0;
    uint16_t portrait = 0;
    uint16_t large_portrait = 0;
    int16_t name = 0;
    std::vector<StatEntry> stats;
    std::vector<std::pair<uint8_t, uint8_t>> skills;  // skill, level
    std::vector<uint16_t> spells;
    uint32_t hire_cost[7] = {0, 0, 0, 0, 0, 0, 0};
};

struct VisCnstRecord {
    std::string id;
    uint16_t kind = 0;
    int16_t name = 0, text1 = 0, text2 = 0, text3 = 0;
    int16_t amount = 0;            // kind 1 movement, kind 3 mana factor
    int8_t morale = 0, luck = 0;   // kind 4
    uint32_t stats[4] = {0, 0, 0, 0};  // kind 5
    uint16_t creature = 0;         // kind 8
    std::vector<CellEntry> cells;
};

struct OwnCnstRecord {
    std::string id;
    uint16_t kind = 0;
    uint8_t vision = 0;
    int16_t name = 0, info = 0;
    uint16_t picture = 0xFFFF;
    std::vector<StatEntry> bonuses;  // kind 1 only
    std::vector<CellEntry> cells;
};

struct CastleRecord {
    std::string id;
    uint8_t faction = 0, size_class = 1, orientation = 0;
    std::vector<CellEntry> cells;
};

struct ArtifactRecord {
    std::string id;
    int16_t name = 0, description = 0;
    uint16_t picture = 0;
    uint16_t kind = 1;
    uint8_t value = 0, slot_type = 0;
    uint16_t required_level = 0;
    int8_t required_skill = -1;
    std::vector<StatEntry> bonuses;  // kind 1 only
};

struct ObstacleRecord {
    std::string id;
    uint16_t terrain_mask = 0, sprite = 0;
    int16_t dx = 0, dy = 0;
    uint8_t width = 1, unused = 0;
};

struct ObjectsData {
    std::vector<HeroRecord> heroes;
    std::vector<VisCnstRecord> vis_cnsts;
    std::vector<OwnCnstRecord> own_cnsts;
    std::vector<CastleRecord> castles;
    std::vector<ArtifactRecord> artifacts;
    std::vector<ObstacleRecord> obstacles;
};

// The bytes of objects.dat: the magic and the six sections, little-endian.
std::vector<uint8_t> WriteObjectsDat(const ObjectsData& data);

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
