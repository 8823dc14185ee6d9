// A hero's temporary effects: each may add an amount to one stat of the hero's bonus block
// while it lasts, and records its source so that a construction can ask whether the hero
// already carries its effect.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/stat_block.h"

struct TimedEffect {
    i32 source = 0;
    i32 stat = -1;     // -1: a marker only, no stat changes
    i32 duration = 0;  // TimedEffects::UntilNextDay, UntilNextWeek, UntilNextBattle
    i32 amount = 0;
};

class TimedEffects {
public:
    static constexpr i32 UntilNextDay = 0;
    static constexpr i32 UntilNextWeek = 1;
    static constexpr i32 UntilNextBattle = 2;

    explicit TimedEffects(StatBlock* bonus) : bonus_(bonus) {}

    // Appends the effect and, for a stat effect, adds its amount to the bonus block.
    void Add(i32 source, i32 stat, i32 duration, i32 amount);
    // Appends an effect whose amount the caller has already counted in the bonus block.
    void Append(const TimedEffect& effect);
    bool HasSource(i32 source) const;
    // Removes every effect of that duration kind, taking its amount out of the bonus block;
    // the others keep their order.
    void RemoveByDuration(i32 duration);
    // Removes every effect, taking the amounts out of the bonus block.
    void Clear();

    u32 Count() const { return effects_.Count(); }
    const TimedEffect& operator[](u32 i) const { return effects_[i]; }

private:
    static bool IsStat(i32 stat) { return stat >= 0 && stat < Stat::Count; }

    StatBlock* bonus_;
    Array<TimedEffect> effects_;
};
