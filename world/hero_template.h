// The fixed record a hero is built from: one per section-1 record of objects.dat.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "world/resources.h"
#include "world/stat_block.h"

// A secondary skill held at a level: skill 0..21, level 0..3.
struct SecondarySkill {
    uint8_t skill;
    uint8_t level;
};

constexpr int kSkillCount = 22;
constexpr int kSkillLevelCount = 4;
constexpr int kHeroClassCount = 6;

struct HeroTemplate {
    uint16_t index = 0;        // position in section 1: the hero type number of map files
    int16_t name_text = 0;
    int32_t hero_class = 0;    // 0..5: the faction whose taverns offer the hero
    uint16_t portrait = 0;     // small picture of the hero buttons (bank 0)
    uint16_t large_portrait = 0;
    StatBlock stats;           // starting stats
    Array<SecondarySkill> skills;
    Array<uint16_t> spells;    // ids below 58
    Resources hire_cost;
};
