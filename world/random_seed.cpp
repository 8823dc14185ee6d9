/*
 * Turns draws from the shared generator into start experience, weighted picks, spell lists and
 * stack sizes. The generator comes in by reference, so a draw made here moves the sequence on for
 * whoever draws next. How many draws a call makes depends on its input: none on an early return,
 * one for a count, one for each spell removed.
 */
#include "world/random_seed.h"

#include "engine/util/array.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/spell_info.h"

const CreatureCountRange kCreatureCountRanges[6] = {
    {750, 1500}, {1000, 2000}, {1500, 3000}, {2000, 4000}, {3000, 6000}, {10000, 25000},
};

int RandomStartExperience(RandomSeed& rng) { return 50 + rng.Random(100); }

int RandomWeightedIndex(RandomSeed& rng, const u8* weights, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += weights[i];
    if (sum == 0) return -1;
    // Weights {2, 0, 3} sum to 5: r of 0 or 1 picks index 0, r of 2 to 4 picks index 2, and index
    // 1 is passed over because it adds nothing to the running total.
    int r = rng.Random(sum);
    int running = 0;
    for (int i = 0; i < n; ++i) {
        running += weights[i];
        if (r < running) return i;
    }
    return n - 1;  // not reached: r < sum
}

int RandomSpellSelection(RandomSeed& rng, Array<u16>& list, u32 masks, int n) {
    const u32 battle_mask = masks & 0xFF;
    const u32 level_mask = (masks >> 8) & 0xFF;
    const u32 school_mask = (masks >> 16) & 0xFF;
    for (int id = 0; id < kSpellCount; ++id) {
        const SpellInfo& s = kSpellInfo[id];
        if ((battle_mask >> s.battle & 1) && (level_mask >> s.level & 1) && (school_mask >> s.school & 1))
            list.Append(static_cast<u16>(id));
    }
    if (n <= 0) return static_cast<int>(list.Count());
    // The count includes entries the caller already had in the list, so those can be removed too.
    // Ten entries with n = 3 cost seven draws.
    while (static_cast<int>(list.Count()) > n) {
        int k = rng.Random(static_cast<int>(list.Count()));
        list.RemoveAt(static_cast<u32>(k));
    }
    return static_cast<int>(list.Count());
}

int RandomCreatureCount(RandomSeed& rng, int creature) {
    if (!IsCreatureType(creature)) return 0;
    const CreatureInfo& info = kCreatureInfo[creature];
    const CreatureCountRange& range = kCreatureCountRanges[info.tier - 1];
    // Both divisions drop the remainder: in tier 1 a power of 100 gives lo 7 and hi 15, so the
    // count is 7 + Random(8), that is 7 to 14.
    int lo = range.low / info.power;
    int hi = range.high / info.power;
    if (hi <= lo) return lo;  // every creature of the table has a span of at least 1
    return lo + rng.Random(hi - lo);
}

void RandomCreatureCountForStack(RandomSeed& rng, CreatureStack& stack) {
    if (stack.creature == -1 || stack.count != 0) return;
    stack.count = RandomCreatureCount(rng, stack.creature);
}
