// The 45-value record of numbers that heroes, artifacts, constructions, players and battle
// sides share, indexed by Stat.
#pragma once

#include "engine/util/types.h"

// Indexes of a StatBlock. A plain enum in a struct so that ranges read as
// Stat::SchoolMastery + school and Stat::Income + resource.
struct Stat {
    enum : int {
        Attack = 0,
        Defence = 1,
        SpellPower = 2,
        Knowledge = 3,
        MoveBonus = 4,
        MovePercent = 5,
        PathfindingPercent = 6,
        Vision = 7,
        // 8 is never read
        CatapultLevel = 9,
        ExperiencePercent = 10,
        Persuasion = 11,
        RaiseDeadPercent = 12,
        SpellEffectPercent = 13,
        ManaRegen = 14,
        ManaPercent = 15,
        SpellLevelLimit = 16,
        SchoolMastery = 17,            // + school 0..3
        SchoolResistancePercent = 21,  // + school 0..3
        RangedDamagePercent = 25,
        MeleeDamagePercent = 26,
        RangedDefencePercent = 27,
        MeleeDefencePercent = 28,
        DamageReductionPercent = 29,
        RangedAttack = 30,
        MeleeAttack = 31,
        MagicResistancePercent = 32,
        HitPointBonus = 33,
        SpeedBonus = 34,
        Morale = 35,
        Luck = 36,
        ExtraRetaliations = 37,  // beyond the one of each round
        Income = 38,             // + resource 0..6
        Count = 45,
    };
};

// A hero's base stats are kept in 16 bits in the file: gains stop at these bounds.
constexpr i32 kMaxBaseStat = 32767;
constexpr i32 kMinBaseStat = -32768;

struct StatBlock {
    i32 value[Stat::Count] = {};

    i32& operator[](int i) { return value[i]; }
    const i32& operator[](int i) const { return value[i]; }

    void Clear() {
        for (auto& v : value) v = 0;
    }

    // out[i] := a[i] + b[i] for every entry (out may be a or b). Wraps like the 32-bit
    // arithmetic it stands for instead of overflowing.
    static void Sum(const StatBlock& a, const StatBlock& b, StatBlock& out) {
        for (int i = 0; i < Stat::Count; ++i)
            out.value[i] = static_cast<i32>(static_cast<u32>(a.value[i]) + static_cast<u32>(b.value[i]));
    }

    void Add(const StatBlock& other) { Sum(*this, other, *this); }
    void Subtract(const StatBlock& other) {
        for (int i = 0; i < Stat::Count; ++i)
            value[i] = static_cast<i32>(static_cast<u32>(value[i]) - static_cast<u32>(other.value[i]));
    }

    bool operator==(const StatBlock& other) const {
        for (int i = 0; i < Stat::Count; ++i)
            if (value[i] != other.value[i]) return false;
        return true;
    }
    bool operator!=(const StatBlock& other) const { return !(*this == other); }
};
