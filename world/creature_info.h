// The fixed table of the 45 creatures every subsystem reads: six factions of six tiers
// (type 6 x (faction - 1) + (tier - 1)) and nine neutral creatures (types 36 to 44).
#pragma once

#include <cstdint>

#include "world/resources.h"

struct CreatureInfo {
    uint8_t tier;     // 1..6
    uint8_t faction;  // 1..6, 0 for the neutral creatures
    uint8_t attack;
    uint8_t defence;
    uint8_t speed;
    uint8_t size;     // battlefield cells, 1 or 2
    uint8_t flies;    // 0 or 1
    uint8_t shots;    // 0 without a ranged attack
    uint16_t hit_points;
    uint16_t min_damage;
    uint16_t max_damage;
    Resources cost;   // of one creature
    uint16_t growth;  // added to a dwelling each week
    uint16_t power;   // the creature's value (army strength, random counts, estimates)
    uint32_t abilities;
};

constexpr int kCreatureTypeCount = 45;
constexpr int kFirstNeutralCreature = 36;

extern const CreatureInfo kCreatureInfo[kCreatureTypeCount];

inline bool IsCreatureType(int type) { return type >= 0 && type < kCreatureTypeCount; }

// The creature's name is language text 632 + 3 x type.
inline int CreatureNameText(int type) { return 632 + 3 * type; }
