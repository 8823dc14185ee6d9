// The fixed table of the 45 creatures every subsystem reads: six factions of six tiers
// (type 6 x (faction - 1) + (tier - 1)) and nine neutral creatures (types 36 to 44).
#pragma once

#include "engine/util/types.h"

#include "world/resources.h"

struct CreatureInfo {
    u8 tier;     // 1..6
    u8 faction;  // 1..6, 0 for the neutral creatures
    u8 attack;
    u8 defence;
    u8 speed;
    u8 size;   // battlefield cells, 1 or 2
    u8 flies;  // 0 or 1
    u8 shots;  // 0 without a ranged attack
    u16 hitPoints;
    u16 minDamage;
    u16 maxDamage;
    Resources cost;  // of one creature
    u16 growth;      // added to a dwelling each week
    u16 power;       // the creature's value (army strength, random counts, estimates)
    u32 abilities;
};

constexpr int kCreatureTypeCount = 45;
constexpr int kFirstNeutralCreature = 36;

extern const CreatureInfo kCreatureInfo[kCreatureTypeCount];

inline bool IsCreatureType(int type) { return type >= 0 && type < kCreatureTypeCount; }

// The creature's name is language text 632 + 3 x type; the text before it is its title form
// (questions, dialog titles, the battle's pop-up).
inline int CreatureNameText(int type) { return 632 + 3 * type; }
inline int CreatureTitleText(int type) { return 631 + 3 * type; }
// The creature standing and facing right: in battle, portraits and a wandering guard on the map.
inline int CreaturePicture(int type) { return 785 + type; }
