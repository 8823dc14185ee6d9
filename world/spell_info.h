// The fixed table of the 58 spells and of the 24 effects their timed spells put on units.
// Spell names are language texts 866 + id, spell pictures sprites 727 + id.
#pragma once

#include <cstdint>

struct SpellInfo {
    uint8_t battle;   // 1 battle spell, 0 adventure spell
    uint8_t level;    // 0..4 (shown as 1..5)
    uint8_t school;   // 0..3
    uint8_t mana;     // mana cost
    uint8_t kind;     // 0..14, selects the spell class
    uint8_t unused;
    uint16_t target_flags;  // low 7 bits: side, creature class and shooting groups
    int16_t target_kind;    // how the battle collects targets; 0 for adventure spells
    int16_t value1;
    int16_t value2;
    int16_t effect;  // SpellEffectInfo index for kinds 1, 5 and 6
};

struct SpellEffectInfo {
    uint16_t polarity;   // 1 good, 2 bad
    uint16_t name_text;  // the name of the first spell that causes the effect
    uint16_t unused;
};

constexpr int kSpellCount = 58;
constexpr int kSpellEffectCount = 24;

extern const SpellInfo kSpellInfo[kSpellCount];
extern const SpellEffectInfo kSpellEffectInfo[kSpellEffectCount];

inline bool IsSpellId(int id) { return id >= 0 && id < kSpellCount; }
inline int SpellNameText(int id) { return 866 + id; }
inline int SpellPicture(int id) { return 727 + id; }
