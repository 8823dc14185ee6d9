/*
 * Plays small hand-built battles and checks what CombatAI picks for the acting unit, and which
 * attacker ChooseShotTarget names. A test that moves units writes their cells directly and then
 * calls BeginTurn before ChooseAction, so that the choice starts from the new positions.
 * ChooseAction either fills actionQueue, which is inspected before Play runs it, or reports that
 * the turn has moved on.
 */
#include <gtest/gtest.h>

#include "ai/combat_ai.h"
#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "support/combat/battle_harness.h"

namespace {

// Walks the linked queue up to its End node. The null test also ends the walk, so a queue with no
// first action simply answers false.
bool Queued(Battle& b, const TypeTag& tag) {
    for (BattleAction* a = b.actionQueue.First(); a && a != b.actionQueue.End(); a = a->next)
        if (a->As(tag)) return true;
    return false;
}

TEST(CombatAI, AShooterWithShotsAndStrikesShoots) {
    ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{0, 5}}));
    m.battle.Start();
    m.D(0)->cell = Point(3, 5);
    m.battle.BeginTurn();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    ASSERT_FALSE(m.A(0)->meleeOptions.IsEmpty());
    ASSERT_FALSE(m.A(0)->shotOptions.IsEmpty());
    EXPECT_EQ(CombatAI::ChooseAction(m.battle), CombatAI::Queued);
    EXPECT_TRUE(Queued(m.battle, ShotAction::Tag));
    m.Play();
}

TEST(CombatAI, ShotTargetsPreferFullDamageThenShootersThenFlyers) {
    // Enemies: a walker near, a shooter far (divisor 2), a shooter near.
    ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{0, 5}, {7, 5}, {7, 5}}));
    // ChooseAction decides for the acting unit, so turns are ended until the shooter is the one to
    // act.
    m.battle.Start();
    while (m.battle.ActingUnit() != m.A(0)) m.battle.EndTurn();
    m.D(0)->cell = Point(4, 5);
    m.D(1)->cell = Point(12, 0);
    m.D(2)->cell = Point(5, 9);
    m.battle.BeginTurn();
    EXPECT_EQ(CombatAI::ChooseAction(m.battle), CombatAI::Queued);
    // Each pass overwrites shot, so it is null after the loop when no queued action is a
    // ShotAction, and the assertion reports that.
    ShotAction* shot = nullptr;
    for (BattleAction* a = m.battle.actionQueue.First(); a != m.battle.actionQueue.End(); a = a->next)
        if ((shot = ObjectAs<ShotAction>(a)) != nullptr) break;
    ASSERT_NE(shot, nullptr);
    // D(2) wins over the closer walker because it shoots, and over D(1), the same creature,
    // because distance does not halve the damage.
    EXPECT_EQ(shot->targetCell, Point(5, 9));
    m.Play();
}

TEST(CombatAI, AUnitThatCanWaitWaitsUntilAnEnemyIsInReachThenApproaches) {
    ManualBattle m(MakeArmy({{3, 5}}), MakeArmy({{0, 5}}));
    m.battle.Start();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    // The first call only delays the unit, so nothing is queued and D(0) acts next. On the delayed
    // turn the same call has to queue a move.
    EXPECT_EQ(CombatAI::ChooseAction(m.battle), CombatAI::TurnMovedOn);
    EXPECT_EQ(m.battle.ActingUnit(), m.D(0));
    m.battle.EndTurn();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));  // its delayed turn
    const Point before = m.A(0)->cell;
    EXPECT_EQ(CombatAI::ChooseAction(m.battle), CombatAI::Queued);
    m.Play();
    EXPECT_NE(m.A(0)->cell, before);
    EXPECT_LE(HexDistance(m.A(0)->cell, before), m.A(0)->Speed());
    EXPECT_EQ(m.A(0)->facing, 0);
}

TEST(CombatAI, MeleePrefersTheCheapestApproachAndTheFirstOnTies) {
    ManualBattle m(MakeArmy({{2, 5}}), MakeArmy({{0, 5}, {0, 5}}));
    m.battle.Start();
    m.A(0)->cell = Point(5, 5);
    m.D(0)->cell = Point(7, 5);  // two steps
    m.D(1)->cell = Point(6, 5);  // next to it
    m.battle.BeginTurn();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    EXPECT_EQ(CombatAI::ChooseAction(m.battle), CombatAI::Queued);
    MeleeAction* strike = nullptr;
    for (BattleAction* a = m.battle.actionQueue.First(); a != m.battle.actionQueue.End(); a = a->next)
        if ((strike = ObjectAs<MeleeAction>(a)) != nullptr) break;
    ASSERT_NE(strike, nullptr);
    // D(1) comes second in the target list, so its being picked shows that the cost of the
    // approach outranks list order.
    EXPECT_EQ(strike->targets[0], m.D(1));
    m.Play();
    // The target was adjacent, so the strike is made without leaving the cell.
    EXPECT_EQ(m.A(0)->cell, Point(5, 5));
}

TEST(CombatAI, TowersShootAtTheBestAttacker) {
    ManualBattle m(MakeArmy({{0, 5}, {1, 5}, {24, 5}}), MakeArmy({{0, 5}}));
    m.battle.Start();
    EXPECT_EQ(CombatAI::ChooseShotTarget(m.battle), m.A(1));  // a shooter with shots: 1 + 3
    m.A(2)->cell = Point(8, 2);                               // a flyer inside the walls: 3 + 4
    // The larger sum wins, 7 against 4. The new cell counts at once, with no BeginTurn in between.
    EXPECT_EQ(CombatAI::ChooseShotTarget(m.battle), m.A(2));
}

TEST(CombatAI, NoRetreatWithoutAHero) {
    ManualBattle m(MakeArmy({{0, 1}}), MakeArmy({{17, 50}}));
    m.battle.Start();
    BattleResult r;
    // One creature faces fifty and the answer is still 1 with outcome 0, so the return value is
    // not a plain yes to retreating.
    EXPECT_EQ(CombatAI::ShouldRetreat(m.battle, &r), 1);
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(CombatAI::ChooseSpell(m.battle), 0);
}

}  // namespace
