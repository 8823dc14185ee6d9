// The game's one random generator and the shared random choices drawn from it.
// Every random decision of a game goes through the World's RandomSeed, so the order of the
// draws is part of the game's behaviour: a fixed seed replays the same game.
#pragma once

#include "engine/util/types.h"

struct CreatureStack;
class Army;
template <class T>
class Array;

class RandomSeed {
public:
    RandomSeed() = default;
    explicit RandomSeed(u32 state) : state_(state) {}

    // 0..32767: x := x * 214013 + 2531011, value (x >> 16) & 0x7FFF.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

    // Next() % n; n = 32767 returns the raw value (0..32767). n must not be 0.
    int Random(int n) {
        int v = Next();
        return n == 32767 ? v : v % n;
    }

    u32 State() const { return state_; }
    void SetState(u32 state) { state_ = state; }

private:
    u32 state_ = 1;
};

// Creature-count ranges by tier (index 0 = tier 1): a total army value from which a stack's
// count is made by dividing by the creature's power.
struct CreatureCountRange {
    int low;
    int high;
};
extern const CreatureCountRange kCreatureCountRanges[6];

// 50..149: the experience of a newly built hero.
int RandomStartExperience(RandomSeed& rng);

// Index 0..n-1 chosen with probability weights[i] / sum; -1 (and no draw) when the sum is 0.
int RandomWeightedIndex(RandomSeed& rng, const u8* weights, int n);

// Appends every spell id whose battle flag, level and school have their bits set in the three
// low bytes of masks, then removes random entries until at most n remain (n = 0: no thinning).
// Returns the list's new length. The list is not cleared first.
int RandomSpellSelection(RandomSeed& rng, Array<u16>& list, u32 masks, int n);

// A random count lo..hi-1 for a stack of the creature, from its tier's range and its power.
int RandomCreatureCount(RandomSeed& rng, int creature);

// Gives a stack that holds a creature and has count 0 a random count; others are left alone.
void RandomCreatureCountForStack(RandomSeed& rng, CreatureStack& stack);
