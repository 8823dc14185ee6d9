// The fixed table of the 58 spells and of the 24 effects their timed spells put on units.
// Spell names are language texts 866 + id, spell pictures sprites 727 + id.
#pragma once

#include "engine/util/types.h"

struct SpellInfo {
    u8 battle;  // 1 battle spell, 0 adventure spell
    u8 level;   // 0..4 (shown as 1..5)
    u8 school;  // 0..3
    u8 mana;    // mana cost
    u8 kind;    // 0..14, selects the spell class
    u8 unused;
    u16 targetFlags;  // low 7 bits: side, creature class and shooting groups
    i16 targetKind;   // how the battle collects targets; 0 for adventure spells
    i16 value1;
    i16 value2;
    i16 effect;  // SpellEffectInfo index for kinds 1, 5 and 6
};

struct SpellEffectInfo {
    u16 polarity;  // 1 good, 2 bad
    u16 nameText;  // the name of the first spell that causes the effect
    u16 unused;
};

constexpr int kSpellCount = 58;
constexpr int kSpellEffectCount = 24;
// The spell whose lowered defence lasts the battle: its effect goes by the spell's own name.
constexpr int kDefenceDropSpell = 4;

extern const SpellInfo kSpellInfo[kSpellCount];
extern const SpellEffectInfo kSpellEffectInfo[kSpellEffectCount];

inline bool IsSpellId(int id) { return id >= 0 && id < kSpellCount; }

// Whether the spell may land on a creature of these abilities: its side (cast on the caster's
// own side or the enemy's), its kind (without morale, lifeless or living), whether it shoots,
// and no immunity to the spell's school.
bool SpellAdmitsCreature(const SpellInfo& info, u32 abilities, bool shoots, bool ownSide);
inline int SpellNameText(int id) { return 866 + id; }
inline int SpellPicture(int id) { return 727 + id; }
