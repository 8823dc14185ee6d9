// The fixed record a hero is built from: one per section-1 record of objects.dat.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/resources.h"
#include "world/stat_block.h"

// A secondary skill held at a level: skill 0..21, level 0..3.
struct SecondarySkill {
    u8 skill;
    u8 level;
};

constexpr int kSkillCount = 22;
constexpr int kSkillLevelCount = 4;
constexpr int kHeroClassCount = 6;

struct HeroTemplate {
    u16 index = 0;  // position in section 1: the hero type number of map files
    i16 nameText = 0;
    i32 heroClass = 0;  // 0..5: the faction whose taverns offer the hero
    u16 portrait = 0;   // small picture of the hero buttons (bank 0)
    u16 largePortrait = 0;
    StatBlock stats;  // starting stats
    Array<SecondarySkill> skills;
    Array<u16> spells;  // ids below 58
    Resources hireCost;
};
