/*
 * Checks the arithmetic and slot rules of creature stacks, armies and resource sets, plus rows of
 * the creature table, against literal numbers. Each test builds its own values on the stack, so
 * none depends on another or on order. Powers and speeds come from the creature table, so changing
 * a row there also changes the sums expected here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "world/army.h"
#include "world/creature_info.h"
#include "world/resources.h"

TEST(CreatureStack, GrowsBySeventhRoundedUp) {
    struct Case {
        // Each week adds count / 7 + 1 in whole numbers, so 6 gains 1 but 7 gains 2, and a count
        // of 0 becomes 1. Two weeks from 7 add 2 and 2, giving 11.
        i32 count, weeks, expected;
    } cases[] = {{1, 1, 2}, {6, 1, 7}, {7, 1, 9}, {14, 1, 17}, {0, 1, 1}, {7, 2, 11}, {5, 0, 5}};
    for (const Case& c : cases) {
        CreatureStack s(3, c.count);
        s.Grow(c.weeks);
        EXPECT_EQ(s.count, c.expected) << c.count << " for " << c.weeks << " weeks";
    }
}

TEST(CreatureStack, GrowthSaturatesInsteadOfWrapping) {
    CreatureStack s(0, std::numeric_limits<i32>::max() / 2);
    s.Grow(10);
    EXPECT_EQ(s.count, std::numeric_limits<i32>::max());
}

TEST(Army, AddPrefersTheExistingStackThenTheFirstEmptySlot) {
    Army army;
    army.SetSlot(4, 5, 3);
    // Slots 0 to 3 are empty, so a search for the first free slot alone would miss the stack in
    // slot 4.
    EXPECT_TRUE(army.Add(5, 10));
    EXPECT_EQ(army[4].count, 13);
    EXPECT_TRUE(army[0].IsEmpty());

    EXPECT_TRUE(army.Add(7, 2));
    EXPECT_EQ(army[0].creature, 7);
    EXPECT_EQ(army[0].count, 2);

    Army full;
    // A different creature in every slot leaves 20 with neither a stack to join nor a free slot,
    // while 3 can still join its own.
    for (int i = 0; i < Army::kSlots; ++i) full.SetSlot(i, i, 1);
    Army before = full;
    EXPECT_FALSE(full.Add(20, 5));
    EXPECT_TRUE(full == before);
    EXPECT_FALSE(full.HasRoomFor(20));
    EXPECT_TRUE(full.HasRoomFor(3));
    EXPECT_TRUE(Army().HasRoomFor(20));
}

TEST(Army, MergeDuplicatesGathersIntoTheFirstStack) {
    const int A = 2, B = 9;
    Army army;
    army.SetSlot(0, A, 1);
    army.SetSlot(1, B, 2);
    army.SetSlot(2, A, 3);
    army.SetSlot(4, A, 4);
    EXPECT_TRUE(army.MergeDuplicates());
    EXPECT_EQ(army[0].creature, A);
    EXPECT_EQ(army[0].count, 8);
    EXPECT_EQ(army[1].count, 2);
    EXPECT_TRUE(army[2].IsEmpty());
    EXPECT_TRUE(army[4].IsEmpty());
    EXPECT_EQ(army[2].count, 0);
    // The result tells whether anything was merged, so a second pass over the gathered army
    // returns false.
    EXPECT_FALSE(army.MergeDuplicates());
}

TEST(Army, WeakestStackByCountTimesPowerFirstOnTie) {
    Army army;
    army.SetSlot(0, 5, 1);   // 1764
    army.SetSlot(1, 0, 20);  // 300
    army.SetSlot(3, 0, 20);  // 300, later
    army.SetSlot(5, 1, 3);   // 420
    // Compared by address, because slots 1 and 3 hold equal stacks. Empty slots are passed over
    // although their count is 0.
    EXPECT_EQ(&army.WeakestStack(), &army[1]);
}

TEST(Army, SlowestSpeedAndPower) {
    Army army;
    // An army with no stacks answers 21, above the speed of the fastest creature.
    EXPECT_EQ(army.SlowestSpeed(), 21);
    EXPECT_EQ(army.Power(), 0);
    army.SetSlot(2, 29, 1);  // speed 18, the fastest creature
    EXPECT_EQ(army.SlowestSpeed(), 18);
    army.SetSlot(6, 0, 10);  // speed 2
    EXPECT_EQ(army.SlowestSpeed(), 2);
    EXPECT_EQ(army.Power(), 3064 + 150);
}

TEST(Army, PowerOfHugeStacksSaturates) {
    Army army;
    army.SetSlot(0, 23, 2000000);  // 2e6 x 8528 is far above 32 bits
    army.SetSlot(1, 23, 2000000);
    EXPECT_EQ(army.Power(), std::numeric_limits<i32>::max());
    // The weakest comparison does not wrap either.
    army.SetSlot(2, 0, 1);
    // Cut to 32 bits, 2,000,000 x 8528 would become -123,869,184 and seem weaker than the 15 of
    // slot 2.
    EXPECT_EQ(&army.WeakestStack(), &army[2]);
}

TEST(Resources, TimesAffordable) {
    Resources stock, cost, zero;
    stock[0] = 1000;
    stock[1] = 5;
    cost[0] = 300;
    cost[1] = 2;
    // The scarcest resource decides: 1000 / 300 gives 3 and 5 / 2 gives 2. Resources that cost
    // nothing set no limit, but a cost of nothing at all yields 0.
    EXPECT_EQ(stock.TimesAffordable(cost), 2);
    EXPECT_EQ(stock.TimesAffordable(zero), 0);
    cost[4] = 1;  // a resource the stock lacks
    EXPECT_EQ(stock.TimesAffordable(cost), 0);
}

TEST(Resources, Shortfall) {
    Resources stock, need, out;
    stock[0] = 100;
    need[0] = 250;
    stock[3] = 4;
    need[3] = 1;
    stock.Shortfall(out, need);
    EXPECT_EQ(out[0], 150);
    // A surplus counts as 0, not as -3.
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[6], 0);
}

TEST(CreatureInfo, TableRowsMatchTheirTypes) {
    for (int type = 0; type < 36; ++type) {
        EXPECT_EQ(kCreatureInfo[type].faction, type / 6 + 1) << type;
        EXPECT_EQ(kCreatureInfo[type].tier, type % 6 + 1) << type;
    }
    for (int type = 36; type < kCreatureTypeCount; ++type) EXPECT_EQ(kCreatureInfo[type].faction, 0) << type;
    EXPECT_EQ(kCreatureInfo[23].abilities, 0xF020u);
    EXPECT_EQ(kCreatureInfo[17].cost[4], 2);
    EXPECT_EQ(kCreatureInfo[29].speed, 18);
}
