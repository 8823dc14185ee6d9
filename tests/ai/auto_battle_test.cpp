/*
 * Fights one fixed battle twice from the same setup and checks that outcome, rounds, experience,
 * armies, final seed and log all agree.
 */
#include <gtest/gtest.h>

#include "support/ai/battle_runs.h"

namespace {

BattleSetup MakeSetup(Army a, Army d, u32 seed) {
    BattleSetup s;
    s.attacker = a;
    s.defender = d;
    s.seed = seed;
    return s;
}

TEST(AutoBattle, SameSeedSameResultAndLog) {
    const BattleSetup s = MakeSetup(MakeArmy({{1, 20}, {3, 5}, {4, 2}}), MakeArmy({{7, 15}, {9, 4}, {11, 1}}), 1234);
    const BattleRun a = RunBattle(s);
    const BattleRun b = RunBattle(s);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.experience, b.experience);
    EXPECT_EQ(a.attacker, b.attacker);
    EXPECT_EQ(a.defender, b.defender);
    EXPECT_EQ(a.seedAfter, b.seedAfter);
    // Asserted before the loop, which indexes both logs by the length of the first.
    ASSERT_EQ(a.log.size(), b.log.size());
    for (size_t i = 0; i < a.log.size(); ++i) EXPECT_EQ(a.log[i], b.log[i]) << i;
    EXPECT_NE(a.outcome, 0);
}

}  // namespace
