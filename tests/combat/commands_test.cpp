/*
 * Checks which actions battle commands put in the queue, how turns and rounds pass, and which
 * shots, strikes and moves a unit is offered. A typical test builds a ManualBattle from two
 * armies, calls Start, sets the scene with Place and gives a command to the acting unit.
 * QueueKinds then reads the plan before Play carries it out, and EndTurn hands over to the next
 * unit. Stacks are sized for the outcome: 500 creatures outlive the blows, while a single one dies
 * at the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/fortification.h"
#include "support/combat/battle_harness.h"

namespace {

// The kinds of the queued actions, in order, as short names.
std::vector<std::string> QueueKinds(Battle& b) {
    std::vector<std::string> out;
    // The walk stops at the End() marker or at null, so an empty queue gives an empty list.
    // Strikes and retaliations are both MeleeAction and differ only by their flag.
    for (BattleAction* a = b.actionQueue.First(); a && a != b.actionQueue.End(); a = a->next) {
        if (MeleeAction* m = ObjectAs<MeleeAction>(a))
            out.push_back(m->retaliation ? "retaliate" : "strike");
        else if (ObjectAs<ShotAction>(a))
            out.push_back("shot");
        else if (ObjectAs<RotateAction>(a))
            out.push_back("turn");
        else if (ObjectAs<MoveStepAction>(a))
            out.push_back("step");
        else if (ObjectAs<DelayAction>(a))
            out.push_back("pause");
        else if (ObjectAs<MoatDamageAction>(a))
            out.push_back("moat");
        else
            out.push_back("other");
    }
    return out;
}

// Puts units on cells and prepares the acting unit's turn again.
void Place(ManualBattle& m, std::initializer_list<std::pair<BattleUnit*, Point>> places) {
    // Cells are written directly, without SetPosition, so the options worked out earlier are stale
    // until BeginTurn prepares them again. The moat test calls SetPosition instead, because it
    // needs inMoat set.
    for (const auto& p : places) p.first->cell = p.second;
    m.battle.BeginTurn();
}

TEST(BattleActions, DurationsAreRoundedSinglePrecisionSeconds) {
    BattleUnit* u = nullptr;
    struct Case {
        BattleAction* action;
        i32 raw;
    };
    // Raw values are seconds times 65536, rounded to the nearest whole: 0.3 s is 19660.8 and
    // becomes 19661, while 0.9 s is 58982.4 and becomes 58982. Half a second and a full second
    // come out exact.
    const Case cases[] = {
        {new MoveStepAction(u, Point()), 19661},
        {new RotateAction(u), 19661},
        {new MeleeAction(u, Point(), u, 0, 0), 39322},
        {new ShotAction(u, Point(), u, 1, 0), 32768},
        {new MoatDamageAction(nullptr, u), 19661},
        {new TowerShotAction(nullptr, u), 32768},
        {new CatapultShotAction(nullptr, nullptr, -1, WorldRandom()), 65536},
        {new CastSpellAction(nullptr, nullptr, Point(), WorldRandom()), 39322},
        {new GatePassAction(u, nullptr, 1), 19661},
        {new GoodLuckAction(u), 58982},
        {new BadLuckAction(u), 58982},
        {new GoodMoraleAction(u), 58982},
        {new BadMoraleAction(u), 58982},
        {new DelayAction(), 58982},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->duration.Raw(), c.raw);
        delete c.action;
    }
}

// Two attackers strike the same defender in one round, and the retaliations queued for each strike
// are counted. The first strike must be played out before the second is commanded, so that the
// second sees what is left of the defender's allowance.
TEST(BattleCommands, RetaliationRules) {
    struct Case {
        const char* name;
        int attackerCreature;
        int extraRetaliations;
        int disabledMode;
        bool first, second;
    };
    // With one extra retaliation the defender answers both strikes; without it the first answer
    // uses up the round. Mode 1 leaves that single answer in place, mode 2 removes it, and
    // creature 24 is never answered as an attacker.
    const Case cases[] = {
        {"once a round", 2, 0, 0, true, false},
        {"extra retaliation", 2, 1, 0, true, true},
        {"no retaliation strikes", 24, 0, 0, false, false},
        {"disabled in mode 1", 2, 0, 1, true, false},
        {"disabled in mode 2", 2, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        StatBlock defenderStats;
        defenderStats[Stat::ExtraRetaliations] = c.extraRetaliations;
        ManualBattle m(MakeArmy({{c.attackerCreature, 5}, {c.attackerCreature, 5}}), MakeArmy({{0, 500}}), StatBlock(),
                       defenderStats);
        m.battle.Start();
        m.D(0)->disabledMode = c.disabledMode;
        // The defender on (6, 5) touches both (5, 4) and (5, 6), so neither attacker has to walk
        // and the queue holds no steps.
        Place(m, {{m.A(0), Point(5, 4)}, {m.A(1), Point(5, 6)}, {m.D(0), Point(6, 5)}});
        ASSERT_EQ(m.battle.ActingUnit(), m.A(0)) << c.name;
        m.battle.CommandMelee(Point(6, 5), 0);
        const std::vector<std::string> first = QueueKinds(m.battle);
        EXPECT_EQ(std::count(first.begin(), first.end(), "retaliate"), c.first ? 1 : 0) << c.name;
        m.Play();
        m.battle.EndTurn();
        ASSERT_EQ(m.battle.ActingUnit(), m.A(1)) << c.name;
        m.battle.CommandMelee(Point(6, 5), 8);
        const std::vector<std::string> second = QueueKinds(m.battle);
        EXPECT_EQ(std::count(second.begin(), second.end(), "retaliate"), c.second ? 1 : 0) << c.name;
        m.Play();
    }
}

// Every round gives each stack its retaliation back, and takes back a defend bonus and a wait:
// the attacker strikes in two rounds in a row and is struck back in both.
TEST(BattleCommands, ANewRoundGivesBackRetaliationAndEndsDefendAndWait) {
    ManualBattle m(MakeArmy({{3, 50}}), MakeArmy({{2, 50}}));
    m.battle.Start();
    Place(m, {{m.A(0), Point(5, 4)}, {m.D(0), Point(6, 5)}});
    const i32 defence = m.D(0)->stats[Stat::Defence];
    // Round 1 gives the starting state; rounds 2 and 3 show that the retaliation, the defend bonus
    // and the wait used in the round before have been reset.
    for (int round = 1; round <= 3; ++round) {
        ASSERT_EQ(m.battle.round, round);
        ASSERT_EQ(m.battle.ActingUnit(), m.A(0)) << round;
        m.battle.CommandMelee(Point(6, 5), 0);
        const std::vector<std::string> kinds = QueueKinds(m.battle);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "retaliate"), 1) << "round " << round;
        m.Play();
        m.battle.EndTurn();
        ASSERT_EQ(m.battle.ActingUnit(), m.D(0)) << round;
        EXPECT_EQ(m.D(0)->stats[Stat::Defence], defence) << "round " << round;
        EXPECT_EQ(m.battle.CanActorWait(), 1) << "round " << round;
        if (round == 1) {
            m.battle.CommandWait();  // waits once, then defends in the same round
            ASSERT_EQ(m.battle.ActingUnit(), m.D(0));
            EXPECT_EQ(m.battle.CanActorWait(), 0);
        }
        m.battle.CommandDefend();
        m.Play();
        // CommandDefend may already have handed the turn on. Ending it again without this check
        // would skip the attacker's turn in the new round.
        if (m.battle.ActingUnit() != m.A(0)) m.battle.EndTurn();
    }
}

// Creature 5 strikes twice. Disabling the defender in mode 2 keeps retaliations out of the queue,
// which leaves a pause after each strike.
TEST(BattleCommands, StrikeTwiceWithoutRetaliationPausesBetween) {
    ManualBattle m(MakeArmy({{5, 2}}), MakeArmy({{0, 500}}));
    m.battle.Start();
    m.D(0)->disabledMode = 2;
    Place(m, {{m.A(0), Point(5, 4)}, {m.D(0), Point(6, 5)}});
    m.battle.CommandMelee(Point(6, 5), 0);
    EXPECT_EQ(QueueKinds(m.battle), (std::vector<std::string>{"strike", "pause", "strike", "pause"}));
}

TEST(BattleCommands, AWalkerMovingBehindItselfTurnsWalksAndTurnsBack) {
    ManualBattle m(MakeArmy({{3, 1}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    Place(m, {{m.A(0), Point(6, 5)}});
    // From (6, 5) to (4, 5) is two cells in the same row, hence two steps. Passing the current
    // facing as the final one calls for the second turn at the end.
    m.battle.CommandMove(Point(4, 5), m.A(0)->facing);
    EXPECT_EQ(QueueKinds(m.battle), (std::vector<std::string>{"turn", "step", "step", "turn"}));
    m.Play();
    EXPECT_EQ(m.A(0)->cell, Point(4, 5));
    EXPECT_EQ(m.A(0)->facing, 0);
    m.battle.CommandMove(Point(4, 5), 0);  // to its own cell: nothing at all
    EXPECT_FALSE(m.battle.ActionsRunning());
}

// Fifty creatures that strike twice face a single one, so the first strike already wins.
// CheckVictory must then drop what is still queued, or the second strike would go on against a
// dead stack.
TEST(BattleCommands, TheLastDefenderKilledEndsTheSequenceAtOnce) {
    ManualBattle m(MakeArmy({{5, 50}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    Place(m, {{m.A(0), Point(5, 4)}, {m.D(0), Point(6, 5)}});
    m.battle.CommandMelee(Point(6, 5), 0);
    // AdvanceActions hands back the finished action, and the caller has to delete it.
    delete m.battle.AdvanceActions();  // the strike finishes
    EXPECT_EQ(m.battle.CheckVictory(), 1);
    EXPECT_FALSE(m.battle.ActionsRunning());
}

// Defending returns 0 when the turn has passed at once, and 1 when actions must be played first,
// as with the damage taken in a moat.
TEST(BattleCommands, DefendOutsideAndInsideTheMoat) {
    ManualBattle m(MakeArmy({{9, 2}}), MakeArmy({{0, 1}}));
    m.battle.Start();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    EXPECT_EQ(m.battle.CommandDefend(), 0);
    EXPECT_EQ(m.battle.ActingUnit(), m.D(0));  // the next turn is already prepared
    m.battle.EndTurn();

    m.battle.fortification = new Fortification(true, false, false, false);
    // The fortification was put in after Start, so the unit grids have to be rebuilt before the
    // moat counts.
    m.battle.RefreshUnitGrids();
    m.A(0)->SetPosition(Point(6, 4));
    ASSERT_EQ(m.A(0)->inMoat, 1);
    m.battle.BeginTurn();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    // A leftover morale result is planted here to show that defending clears it.
    m.A(0)->moraleResult = 2;
    EXPECT_EQ(m.battle.CommandDefend(), 1);
    EXPECT_EQ(m.A(0)->moraleResult, 0);
    m.Play();
    // Two creatures with 120 hit points between them lose 50 to the moat, which leaves 70.
    EXPECT_EQ(m.A(0)->TotalHitPoints(), 120 - 50);
}

// Seven cells is the longest shot at full strength; the eighth halves it. A wall in the way halves
// an attacker's shot as well, so ten cells across the wall give 2 * 2 = 4. The defender's long
// shot over the same wall is divided by 2 only, for distance.
TEST(BattleOptions, ShotDivisors) {
    ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{7, 5}}));
    m.battle.Start();
    BattleUnit* shooter = m.A(0);
    shooter->cell = Point(0, 5);
    EXPECT_EQ(m.battle.ShotDivisor(shooter, Point(7, 5)), 1);
    EXPECT_EQ(m.battle.ShotDivisor(shooter, Point(8, 5)), 2);
    m.battle.fortification = new Fortification(false, false, false, false);
    shooter->cell = Point(5, 4);
    EXPECT_EQ(m.battle.ShotDivisor(shooter, Point(10, 4)), 2);
    shooter->cell = Point(0, 4);
    EXPECT_EQ(m.battle.ShotDivisor(shooter, Point(10, 4)), 4);
    BattleUnit* defender = m.D(0);
    defender->cell = Point(12, 0);
    EXPECT_EQ(m.battle.ShotDivisor(defender, Point(0, 10)), 2);
}

TEST(BattleOptions, AShooterNextToAnEnemyGetsNoShotsAndATwoCellEnemyGivesTwoEntries) {
    ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{4, 2}, {7, 5}}));
    m.battle.Start();
    ASSERT_EQ(m.battle.ActingUnit(), m.D(0));  // creature 4 (speed 11) first
    m.battle.EndTurn();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    // Creature 4 stands on (11, 3) and (12, 3).
    EXPECT_EQ(m.A(0)->shotOptions.Count(), 3u);
    EXPECT_EQ(m.A(0)->shotOptions[0].cell, Point(11, 3));
    EXPECT_EQ(m.A(0)->shotOptions[1].cell, Point(12, 3));
    // Place prepares the turn again, so the options now reflect the new neighbour: shots are gone
    // and melee is offered instead.
    Place(m, {{m.D(1), Point(1, 5)}});  // a neighbour of (0, 5)
    EXPECT_TRUE(m.A(0)->shotOptions.IsEmpty());
    EXPECT_FALSE(m.A(0)->meleeOptions.IsEmpty());
    m.D(1)->disabledMode = 1;  // a disabled neighbour still stops the shooting
    m.battle.BeginTurn();
    EXPECT_TRUE(m.A(0)->shotOptions.IsEmpty());
}

// Neither enemy can be struck this turn, so melee options stay empty and there is one move option
// for each of the two stacks.
TEST(BattleOptions, ComputerUnitsGetMoveOptionsForEveryReachableEnemy) {
    ManualBattle m(MakeArmy({{0, 5}}), MakeArmy({{0, 5}, {0, 5}}));
    m.battle.Start();
    ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
    EXPECT_TRUE(m.A(0)->meleeOptions.IsEmpty());
    EXPECT_EQ(m.A(0)->moveOptions.Count(), 2u);
    EXPECT_EQ(m.battle.UnitAt(Point(12, 3)), m.D(0));
    m.D(0)->Kill();
    EXPECT_EQ(m.battle.UnitAt(Point(12, 3)), nullptr);
    // A killed stack keeps its cell but is skipped by UnitAt unless the last argument asks for the
    // dead too.
    EXPECT_EQ(m.battle.UnitAt(Point(12, 3), true), m.D(0));
}

}  // namespace
