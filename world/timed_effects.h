// A hero's temporary effects: each may add an amount to one stat of the hero's bonus block
// while it lasts, and records its source so that a construction can ask whether the hero
// already carries its effect.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "world/stat_block.h"

struct TimedEffect {
    int32_t source = 0;
    int32_t stat = -1;      // -1: a marker only, no stat changes
    int32_t duration = 0;   // TimedEffects::UntilNextDay, UntilNextWeek, UntilNextBattle
    int32_t amount = 0;
};

class TimedEffects {
public:
    static constexpr int32_t UntilNextDay = 0;
    static constexpr int32_t UntilNextWeek = 1;
    static constexpr int32_t UntilNextBattle = 2;

    explicit TimedEffects(StatBlock* bonus) : bonus_(bonus) {}

    // Appends the effect and, for a stat effect, adds its amount to the bonus block.
    void Add(int32_t source, int32_t stat, int32_t duration, int32_t amount);
    // Appends an effect whose amount the caller has already counted in the bonus block.
    void Append(const TimedEffect& effect);
    bool HasSource(int32_t source) const;
    // Removes every effect of that duration kind, taking its amount out of the bonus block;
    // the others keep their order.
    void RemoveByDuration(int32_t duration);
    // Removes every effect, taking the amounts out of the bonus block.
    void Clear();

    u32 Count() const { return effects_.Count(); }
    const TimedEffect& operator[](u32 i) const { return effects_[i]; }

private:
    static bool IsStat(int32_t stat) { return stat >= 0 && stat < Stat::Count; }

    StatBlock* bonus_;
    Array<TimedEffect> effects_;
};
