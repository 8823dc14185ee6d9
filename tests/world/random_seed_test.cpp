/*
 * Pins a deterministic generator to known draws, then checks the game helpers built on it by
 * predicting those draws by hand. A fresh generator has state 1, so its first values are 41,
 * 18467, 6334 and 26500, and most expected numbers follow from these by a modulus. Comparing the
 * state before and after a call shows whether a helper drew at all. Adding, dropping or reordering
 * a draw in a helper therefore breaks these tests even when its results stay in range.
 */
#include <gtest/gtest.h>

#include "engine/util/array.h"
#include "world/army.h"
#include "world/creature_info.h"
#include "world/random_seed.h"
#include "world/spell_info.h"

TEST(RandomSeed, SequenceFromStateOne) {
    RandomSeed rng;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int v : expected) EXPECT_EQ(rng.Next(), v);
}

TEST(RandomSeed, RandomModuloAndTheRawValueFor32767) {
    RandomSeed a, b;
    EXPECT_EQ(a.Random(32767), 41);
    EXPECT_EQ(a.Random(32767), 18467);
    EXPECT_EQ(b.Random(100), 41);
    EXPECT_EQ(b.Random(100), 67);
    // A state whose value is 32767 shows the difference: % 32767 would give 0.
    RandomSeed c;
    bool seen_max = false;
    // The probe copies the current state and draws from the copy, so c still stands just before
    // the value 32767 when Random is called. The loop is capped, and seen_max keeps the test from
    // passing if that value never turns up.
    for (int i = 0; i < 200000 && !seen_max; ++i) {
        RandomSeed probe(c.State());
        if (probe.Next() == 32767) {
            EXPECT_EQ(c.Random(32767), 32767);
            seen_max = true;
        } else {
            c.Next();
        }
    }
    EXPECT_TRUE(seen_max);
}

TEST(RandomSeed, StateRoundTrips) {
    RandomSeed a;
    for (int i = 0; i < 10; ++i) a.Next();
    RandomSeed b(a.State());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST(RandomSeed, StartExperienceIn50To149) {
    RandomSeed rng;
    // The first draw is 41, and 41 % 100 added to the base of 50 gives 91.
    EXPECT_EQ(RandomStartExperience(rng), 50 + 41);
    for (int i = 0; i < 1000; ++i) {
        int e = RandomStartExperience(rng);
        EXPECT_GE(e, 50);
        EXPECT_LE(e, 149);
    }
}

TEST(RandomWeightedIndex, PicksByCumulativeWeight) {
    const u8 only_last[] = {0, 0, 5};
    RandomSeed rng;
    // The weights sum to 5, so r runs from 0 to 4. Even r = 0 must pass over both empty bands: an
    // entry of weight 0 can't be picked.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomWeightedIndex(rng, only_last, 3), 2);

    // r = 41 % 100 = 41 falls in the second band [25, 75).
    const u8 bands[] = {25, 50, 5, 20};
    RandomSeed fresh;
    EXPECT_EQ(RandomWeightedIndex(fresh, bands, 4), 1);
    // r = 18467 % 100 = 67: still the second band; 6334 % 100 = 34: second; 26500 % 100 = 0: first.
    EXPECT_EQ(RandomWeightedIndex(fresh, bands, 4), 1);
    EXPECT_EQ(RandomWeightedIndex(fresh, bands, 4), 1);
    // With r = 0 the first band wins, so a band includes its lower bound.
    EXPECT_EQ(RandomWeightedIndex(fresh, bands, 4), 0);
}

TEST(RandomWeightedIndex, AllZeroOrEmptyAnswersMinusOneWithoutDrawing) {
    const u8 zeros[] = {0, 0, 0, 0};
    RandomSeed rng;
    EXPECT_EQ(RandomWeightedIndex(rng, zeros, 4), -1);
    EXPECT_EQ(RandomWeightedIndex(rng, zeros, 0), -1);
    EXPECT_EQ(rng.State(), 1u);
}

// Packs three bit masks into one word: battle in bits 0 to 7, levels in 8 to 15, schools in 16 to
// 23. Masks(2, 1, 1) is 0x010102.
static u32 Masks(u8 battle, u8 levels, u8 schools) {
    return battle | static_cast<u32>(levels) << 8 | static_cast<u32>(schools) << 16;
}

TEST(RandomSpellSelection, AppendsMatchesInIdOrderWithoutDrawingWhenFew) {
    Array<u16> list;
    list.Append(99);  // the list is not cleared first
    RandomSeed rng;
    // Battle spells (bit 1) of level 0, school 0: ids 0, 1, 2, 3.
    EXPECT_EQ(RandomSpellSelection(rng, list, Masks(2, 1, 1), 10), 5);
    // The result 5 is the length of the whole list, the earlier 99 included, not the number of
    // matches.
    const u16 expected[] = {99, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], expected[i]);
    EXPECT_EQ(rng.State(), 1u);

    // Adventure spells (bit 0) of every level and school: 19, 24, 25, 57; n = 0 keeps them all.
    Array<u16> adventure;
    EXPECT_EQ(RandomSpellSelection(rng, adventure, Masks(1, 0x1F, 0xF), 0), 4);
    EXPECT_EQ(adventure[0], 19);
    EXPECT_EQ(adventure[3], 57);
    EXPECT_EQ(rng.State(), 1u);
}

TEST(RandomSpellSelection, ThinsByRemovingDrawnPositions) {
    Array<u16> list;
    RandomSeed rng;
    // ids 0, 1, 2, 3 thinned to 2: draw 41 % 4 = 1 removes id 1, then 18467 % 3 = 2 removes id 3.
    EXPECT_EQ(RandomSpellSelection(rng, list, Masks(2, 1, 1), 2), 2);
    // The modulus shrinks with the list. Once id 1 is gone the list is 0, 2, 3, so position 2
    // holds id 3, and the survivors keep their order.
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 2);
}

TEST(RandomCreatureCount, EveryTierStaysInItsRange) {
    struct Case {
        int creature, lo, hi;  // count in [lo, hi)
    } cases[] = {
        {0, 50, 100},  // tier 1, power 15
        {1, 7, 14},    // tier 2, power 140
        {2, 6, 12},    // tier 3, power 250
        {3, 4, 9},     // tier 4, power 409
        {4, 4, 8},     // tier 5, power 689
        {17, 1, 3},    // tier 6, power 6950
        {23, 1, 2},    // tier 6, power 8528: always 1
        {36, 13, 27},  // neutral tier 1, power 54
    };
    // Power divides the range of the tier, so stronger creatures of one tier come in smaller
    // numbers: tier 1 gives 50 to 99 at power 15 but 13 to 26 at power 54.
    for (const Case& c : cases) {
        RandomSeed rng;
        for (int i = 0; i < 300; ++i) {
            int n = RandomCreatureCount(rng, c.creature);
            EXPECT_GE(n, c.lo) << "creature " << c.creature;
            EXPECT_LT(n, c.hi) << "creature " << c.creature;
        }
    }
    // Integer division could make both ends of a range equal for a strong creature. Every type
    // needs a width of at least 1, or there would be no count to choose. Tiers start at 1, hence
    // the index tier - 1.
    for (int type = 0; type < kCreatureTypeCount; ++type) {
        const CreatureCountRange& r = kCreatureCountRanges[kCreatureInfo[type].tier - 1];
        EXPECT_GE(r.high / kCreatureInfo[type].power - r.low / kCreatureInfo[type].power, 1) << type;
    }
}

TEST(RandomCreatureCount, FillsOnlyStacksWithoutCount) {
    Army army;
    army.SetSlot(0, 0, 0);
    army.SetSlot(2, 5, 3);
    RandomSeed rng;
    army.FillRandomCounts(rng);
    EXPECT_EQ(army[0].count, 50 + 41 % 50);
    EXPECT_EQ(army[2].count, 3);
    // An empty slot also has count 0, but its creature is -1, so it must stay empty and use no
    // draw.
    EXPECT_EQ(army[1].count, 0);
    EXPECT_EQ(army[1].creature, -1);

    const u32 state = rng.State();
    army.FillRandomCounts(rng);  // every stack has a count now
    EXPECT_EQ(rng.State(), state);
}
