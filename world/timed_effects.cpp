/*
 * Keeps the bonus block in step with the listed effects: Add puts a stat effect's amount in, and
 * RemoveByDuration and Clear take the same amount out.
 */
#include "world/timed_effects.h"

void TimedEffects::Add(i32 source, i32 stat, i32 duration, i32 amount) {
    TimedEffect effect{source, stat, duration, amount};
    // An effect that was not stored must not change the bonus, since no removal would undo it.
    if (!effects_.Append(effect)) return;
    if (IsStat(stat)) (*bonus_)[stat] += amount;
}

void TimedEffects::Append(const TimedEffect& effect) { effects_.Append(effect); }

bool TimedEffects::HasSource(i32 source) const {
    for (const TimedEffect& e : effects_)
        if (e.source == source) return true;
    return false;
}

void TimedEffects::RemoveByDuration(i32 duration) {
    u32 i = 0;
    while (i < effects_.Count()) {
        const TimedEffect& e = effects_[i];
        if (e.duration != duration) {
            ++i;
            continue;
        }
        if (IsStat(e.stat)) (*bonus_)[e.stat] -= e.amount;
        // The next effect moves into slot i, so i does not advance.
        effects_.RemoveAt(i);
    }
}

void TimedEffects::Clear() {
    for (const TimedEffect& e : effects_)
        if (IsStat(e.stat)) (*bonus_)[e.stat] -= e.amount;
    effects_.Clear();
}
