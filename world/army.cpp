/*
 * Does the arithmetic of creature stacks and of armies of seven slots: merging, growing, adding
 * and measuring strength. Sums that go back into a 32-bit field are formed in 64 bits and pass
 * through SaturateCount or SaturateToInt32, so they stop at a limit instead of wrapping. An empty
 * slot is marked by creature -1, not by count 0, so a stack with count 0 still occupies its slot.
 */
#include "world/army.h"

#include "engine/util/types.h"
#include <limits>

#include "world/creature_info.h"
#include "world/random_seed.h"

i32 SaturateToInt32(i64 value) {
    if (value > std::numeric_limits<i32>::max()) return std::numeric_limits<i32>::max();
    if (value < std::numeric_limits<i32>::min()) return std::numeric_limits<i32>::min();
    return static_cast<i32>(value);
}

i32 SaturateCount(i64 count) { return count < 0 ? 0 : count > kMaxCount ? kMaxCount : static_cast<i32>(count); }

// An invalid type must not index the table, so it is worth 0. The count is widened before the
// multiplication because the product can pass 32 bits.
static i64 StackPower(const CreatureStack& s) {
    if (!IsCreatureType(s.creature)) return 0;
    return static_cast<i64>(s.count) * kCreatureInfo[s.creature].power;
}

// The creature types are not compared here; the caller must pass a stack of the same creature.
void CreatureStack::TakeFrom(CreatureStack& other) {
    const i64 total = static_cast<i64>(count) + other.count;
    count = SaturateCount(total);
    // With kMaxCount - 10 here and 25 in the other stack, 10 move over and 15 stay behind.
    if (total > count)
        other.count = static_cast<i32>(total - count);
    else
        other = CreatureStack();
}

void CreatureStack::Grow(int weeks) {
    for (int w = 0; w < weeks; ++w) {
        // 10 becomes 87 / 7 = 12. A multiple of seven gains one more than its seventh: 7 becomes
        // 63 / 7 = 9.
        i64 grown = (static_cast<i64>(count) * 8 + 7) / 7;
        count = SaturateCount(grown);
        if (count == kMaxCount) break;
    }
}

void Army::Clear() {
    for (auto& s : stacks_) s = CreatureStack();
}

void Army::SetSlot(int slot, i32 creature, i32 count) {
    stacks_[slot].creature = creature;
    stacks_[slot].count = count;
}

bool Army::IsEmpty() const {
    for (const auto& s : stacks_)
        if (!s.IsEmpty()) return false;
    return true;
}

i32 Army::Power() const {
    i64 sum = 0;
    for (const auto& s : stacks_) {
        if (s.IsEmpty()) continue;
        sum += StackPower(s);
        if (sum > std::numeric_limits<i32>::max()) break;
    }
    return SaturateToInt32(sum);
}

bool Army::MergeDuplicates() {
    bool merged = false;
    for (int i = 0; i < kSlots; ++i) {
        // Empty slots share creature -1 and would otherwise count as duplicates of each other.
        if (stacks_[i].IsEmpty()) continue;
        for (int j = i + 1; j < kSlots; ++j) {
            if (stacks_[j].creature != stacks_[i].creature) continue;
            // The later slot is cleared even when the sum is capped, so the excess is dropped
            // here, while TakeFrom leaves it behind.
            stacks_[i].count = SaturateCount(static_cast<i64>(stacks_[i].count) + stacks_[j].count);
            stacks_[j] = CreatureStack();
            merged = true;
        }
    }
    return merged;
}

bool Army::HasDuplicates() const {
    for (int i = 0; i < kSlots; ++i) {
        if (stacks_[i].IsEmpty()) continue;
        for (int j = i + 1; j < kSlots; ++j)
            if (stacks_[j].creature == stacks_[i].creature) return true;
    }
    return false;
}

i64 Army::CountOf(i32 creature) const {
    i64 n = 0;
    for (const auto& s : stacks_)
        if (s.creature == creature) n += s.count;
    return n;
}

// The result refers into this army, so assigning to it replaces the slot itself.
CreatureStack& Army::WeakestStack() {
    int best = -1;
    i64 best_value = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (stacks_[i].IsEmpty()) continue;
        i64 v = StackPower(stacks_[i]);
        if (best < 0 || v < best_value) {
            best = i;
            best_value = v;
        }
    }
    return stacks_[best < 0 ? 0 : best];
}

int Army::SlowestSpeed() const {
    int slowest = 21;
    for (const auto& s : stacks_) {
        if (!IsCreatureType(s.creature)) continue;
        int speed = kCreatureInfo[s.creature].speed;
        if (speed < slowest) slowest = speed;
    }
    return slowest;
}

bool Army::Add(i32 creature, i32 count) {
    // Creature -1 would match an empty slot in the loop below.
    if (creature < 0) return false;
    // The whole army is searched for a matching stack before an empty slot is used, so a gap in
    // front of that stack does not split the creature in two.
    for (auto& s : stacks_) {
        if (s.creature == creature) {
            s.count = SaturateCount(static_cast<i64>(s.count) + count);
            return true;
        }
    }
    for (auto& s : stacks_) {
        if (s.IsEmpty()) {
            s = CreatureStack(creature, count);
            return true;
        }
    }
    return false;
}

bool Army::HasRoomFor(i32 creature) const {
    for (const auto& s : stacks_)
        if (s.creature == creature || s.IsEmpty()) return true;
    return false;
}

// Without a stack of the creature the answer is kMaxCount even if no slot is free; HasRoomFor
// tells that. A negative count is taken as 0 so that the subtraction cannot overflow.
i32 Army::CountRoomFor(i32 creature) const {
    for (const auto& s : stacks_)
        if (s.creature == creature) return s.count >= kMaxCount ? 0 : kMaxCount - (s.count > 0 ? s.count : 0);
    return kMaxCount;
}

void Army::FillRandomCounts(RandomSeed& rng) {
    for (auto& s : stacks_) RandomCreatureCountForStack(rng, s);
}

bool Army::operator==(const Army& other) const {
    for (int i = 0; i < kSlots; ++i)
        if (stacks_[i].creature != other.stacks_[i].creature || stacks_[i].count != other.stacks_[i].count)
            return false;
    return true;
}
