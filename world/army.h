// Creature stacks and armies: every creature force of the game (a hero's army, a garrison,
// a guard, a battle side) is an Army of seven stacks.
#pragma once

#include "engine/util/types.h"

class MemoryStream;
class RandomSeed;

struct CreatureStack {
    i32 creature = -1;  // -1 marks an empty slot
    i32 count = 0;

    CreatureStack() = default;
    CreatureStack(i32 creature_type, i32 creature_count) : creature(creature_type), count(creature_count) {}

    bool IsEmpty() const { return creature == -1; }

    // Takes the creatures of a stack of the same creature; what would pass kMaxCount stays in
    // that stack, which is emptied only when all of them fit.
    void TakeFrom(CreatureStack& other);

    // Grows by a seventh, rounded up, once per week: count := (count x 8 + 7) / 7.
    // Saturates at kMaxCount instead of wrapping.
    void Grow(int weeks);
};

class Army {
public:
    static constexpr int kSlots = 7;

    Army() = default;

    void Clear();
    void SetSlot(int slot, i32 creature, i32 count);

    CreatureStack& operator[](int slot) { return stacks_[slot]; }
    const CreatureStack& operator[](int slot) const { return stacks_[slot]; }

    bool IsEmpty() const;

    // Sum of count x power over the stacks; saturates at the largest 32-bit value.
    i32 Power() const;

    // Adds every later stack of a creature to its first stack; true when something merged.
    bool MergeDuplicates();
    // Whether MergeDuplicates would merge something.
    bool HasDuplicates() const;
    // How many creatures of that type the stacks hold.
    i64 CountOf(i32 creature) const;

    // The stack with the smallest count x power (the first on a tie). The army must hold at
    // least one stack; an empty army answers slot 0.
    CreatureStack& WeakestStack();

    // The lowest creature speed; 21 for an empty army (faster than any creature).
    int SlowestSpeed() const;

    // The stack of that creature gets the count; else the first empty slot takes it;
    // false (nothing changed) when neither exists.
    bool Add(i32 creature, i32 count);

    bool HasRoomFor(i32 creature) const;
    // How many more of the creature Add can take before its stack is at the largest count (the
    // largest count when no stack holds it yet).
    i32 CountRoomFor(i32 creature) const;

    // Random counts for the stacks that hold a creature with count 0, in slot order.
    void FillRandomCounts(RandomSeed& rng);

    bool operator==(const Army& other) const;
    bool operator!=(const Army& other) const { return !(*this == other); }

private:
    CreatureStack stacks_[kSlots];
};

// An army in a stream: 7 x {i16 creature type, i32 count}. Reading gives the result of the last
// count read; a slot whose reads fail keeps its values.
bool ReadArmy(MemoryStream& in, Army* target);
bool WriteArmy(MemoryStream& out, const Army& source);

// Clamps a 64-bit count or value into the signed 32-bit range.
i32 SaturateToInt32(i64 value);

// The most creatures a stack or a dwelling's stock holds, the largest its 32-bit field keeps.
// Every count that grows (merges, splits, recruits, joins, raising, weekly growth) stops here,
// and the loader takes every count from 0 up to it.
constexpr i32 kMaxCount = 0x7FFFFFFF;
// A count of creatures held within 0..kMaxCount.
i32 SaturateCount(i64 count);
