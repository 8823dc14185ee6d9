#include <gtest/gtest.h>

#include <vector>

#include "combat/battle_actor.h"
#include "support/combat/battle_harness.h"

namespace {

BattleUnit* UnitOf(BattleActor* a) {
    UnitActor* ua = ObjectAs<UnitActor>(a);
    return ua ? ua->unit : nullptr;
}

// The acting unit of every turn of the round, ending each turn without a command.
std::vector<BattleUnit*> RoundOrder(ManualBattle& m) {
    std::vector<BattleUnit*> order;
    const int round = m.battle.round;
    while (m.battle.round == round && order.size() < 40) {
        order.push_back(UnitOf(m.battle.ActingEntry()));
        m.battle.EndTurn();
    }
    return order;
}

TEST(TurnOrder, FasterFirstAndEqualSpeedsAlternateStartingWithTheAttacker) {
    // Creature 2 has speed 5, creature 3 speed 7, creature 0 speed 2.
    ManualBattle m(MakeArmy({{2, 1}, {2, 1}, {0, 1}}), MakeArmy({{2, 1}, {3, 1}, {2, 1}}));
    m.battle.Start();
    const std::vector<BattleUnit*> order = RoundOrder(m);
    const std::vector<BattleUnit*> expected = {m.D(1), m.A(0), m.D(0), m.A(1), m.D(2), m.A(2)};
    EXPECT_EQ(order, expected);
}

TEST(TurnOrder, SameSideEqualSpeedLowerRowFirstAndWaitersComeBackSlowestHigherRowFirst) {
    ManualBattle m(MakeArmy({{2, 1}, {2, 1}, {3, 1}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    // Rows 2, 5, 8: the fast creature 3 (row 8) first, then the two of speed 5, row 2 first.
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(2));
    m.battle.EndTurn();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(0));
    m.battle.CommandWait();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(1));
    m.battle.CommandWait();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.D(0));
    EXPECT_EQ(m.battle.CanActorWait(), 1);
    m.battle.EndTurn();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(1));  // row 5 before row 2
    EXPECT_EQ(m.battle.CanActorWait(), 0);
    m.battle.EndTurn();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(0));
    m.battle.EndTurn();
    EXPECT_EQ(m.battle.round, 2);
}

TEST(TurnOrder, GoodMoraleGivesOneExtraTurnAlsoAfterWaiting) {
    ManualBattle m(MakeArmy({{3, 1}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    BattleUnit* fast = m.A(0);
    fast->moraleResult = 2;
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), fast);
    m.battle.CommandWait();  // a wait moves the turn on without the extra turn
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.D(0));
    m.battle.EndTurn();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), fast);  // the delayed turn
    m.battle.EndTurn();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), fast);  // and the extra one
    EXPECT_EQ(fast->moraleResult, 0);
    m.battle.EndTurn();
    EXPECT_EQ(m.battle.round, 2);
}

TEST(TurnOrder, DisabledUnitsSitOutUntilWokenAndSlainOnesDropOut) {
    ManualBattle m(MakeArmy({{3, 1}, {2, 1}}), MakeArmy({{0, 1}, {0, 1}}));
    m.A(1)->disabledMode = 1;
    m.battle.Start();
    EXPECT_EQ(UnitOf(m.battle.ActingEntry()), m.A(0));
    m.D(1)->Kill();
    m.battle.turnQueue.Rebuild(TurnQueue::Resort | TurnQueue::Readmit);
    for (BattleActor* e : m.battle.turnQueue.entries) {
        EXPECT_NE(UnitOf(e), m.A(1));
        EXPECT_NE(UnitOf(e), m.D(1));
    }
    m.A(1)->disabledMode = 0;  // the effect ended during the round
    m.battle.turnQueue.Rebuild(TurnQueue::Resort | TurnQueue::Readmit);
    ASSERT_FALSE(m.battle.turnQueue.entries.IsEmpty());
    EXPECT_EQ(UnitOf(m.battle.turnQueue.entries[0]), m.A(1));
}

TEST(TurnOrder, SummonedStackJoinsTheRound) {
    ManualBattle m(MakeArmy({{0, 1}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    m.battle.SummonUnit(1, CreatureStack(3, 4), Point(6, 5));
    ASSERT_EQ(m.battle.defenderArmy.units.Count(), 2u);
    BattleUnit* summoned = m.D(1);
    EXPECT_EQ(summoned->armySlot, -1);
    ASSERT_FALSE(m.battle.turnQueue.entries.IsEmpty());
    EXPECT_EQ(UnitOf(m.battle.turnQueue.entries[0]), summoned);  // speed 7 before speed 2
    m.battle.SummonUnit(1, CreatureStack(3, 4), Point(6, 5));    // the cell is taken now
    m.battle.SummonUnit(2, CreatureStack(3, 4), Point(7, 5));    // no such side
    EXPECT_EQ(m.battle.defenderArmy.units.Count(), 2u);
}

TEST(TurnOrder, ExactDrawsBeforeTheFirstCommand) {
    // Each unit rolls morale once when it is made and once for round 1; nothing else draws.
    for (int n = 1; n <= 7; ++n) {
        Army a, d;
        for (int i = 0; i < n; ++i) a.SetSlot(i, i, 3);
        d.SetSlot(0, 10, 2);
        ManualBattle m(a, d, StatBlock(), StatBlock(), 99);
        m.battle.Start();
        RandomSeed expected(99);
        for (int i = 0; i < 2 * (n + 1); ++i) expected.Next();
        EXPECT_EQ(WorldRandom().State(), expected.State()) << n;
    }
}

}  // namespace
