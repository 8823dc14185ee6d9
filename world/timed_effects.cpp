#include "world/timed_effects.h"

void TimedEffects::Add(int32_t source, int32_t stat, int32_t duration, int32_t amount) {
    TimedEffect effect{source, stat, duration, amount};
    if (!effects_.Append(effect)) return;
    if (IsStat(stat)) (*bonus_)[stat] += amount;
}

void TimedEffects::Append(const TimedEffect& effect) { effects_.Append(effect); }

bool TimedEffects::HasSource(int32_t source) const {
    for (const TimedEffect& e : effects_)
        if (e.source == source) return true;
    return false;
}

void TimedEffects::RemoveByDuration(int32_t duration) {
    u32 i = 0;
    while (i < effects_.Count()) {
        const TimedEffect& e = effects_[i];
        if (e.duration != duration) {
            ++i;
            continue;
        }
        if (IsStat(e.stat)) (*bonus_)[e.stat] -= e.amount;
        effects_.RemoveAt(i);
    }
}

void TimedEffects::Clear() {
    for (const TimedEffect& e : effects_)
        if (IsStat(e.stat)) (*bonus_)[e.stat] -= e.amount;
    effects_.Clear();
}
