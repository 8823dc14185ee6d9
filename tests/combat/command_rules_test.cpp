// The battle commands' special rules, one case each: splash shots, strikes behind and around
// the striker, unlimited retaliation, shooting twice, where moat damage is queued, where a
// two-cell flyer lands, and a walk through the castle gateway.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/fortification.h"
#include "support/combat/battle_harness.h"
#include "support/engine/printers.h"

namespace {

// The queued actions in order as short names; steps carry their target cell.
std::vector<std::string> Queue(Battle& b) {
    std::vector<std::string> out;
    // Follows the next links from the first action. End() closes the list and is not itself an
    // action, so the walk stops before it.
    for (BattleAction* a = b.actionQueue.First(); a && a != b.actionQueue.End(); a = a->next) {
        // The kinds are tried one after another. A kind not listed here still appears, as "other",
        // so an unexpected action makes a comparison fail instead of vanishing from the list.
        if (MeleeAction* m = ObjectAs<MeleeAction>(a))
            out.push_back(m->retaliation ? "retaliate" : "strike");
        else if (ObjectAs<ShotAction>(a))
            out.push_back("shot");
        else if (ObjectAs<RotateAction>(a))
            out.push_back("turn");
        else if (MoveStepAction* s = ObjectAs<MoveStepAction>(a))
            out.push_back("step " + std::to_string(s->targetCell.x) + "," + std::to_string(s->targetCell.y));
        else if (ObjectAs<DelayAction>(a))
            out.push_back("pause");
        else if (ObjectAs<MoatDamageAction>(a))
            out.push_back("moat");
        else if (GatePassAction* g = ObjectAs<GatePassAction>(a))
            out.push_back(g->enter ? "gate in" : "gate out");
        else
            out.push_back("other");
    }
    return out;
}

// Looks only at the first queued action of type T and copies its targets in their order, which the
// tests compare too. With no such action the list is empty, so a comparison fails without touching
// a null pointer.
template <class T>
std::vector<BattleUnit*> TargetsOf(Battle& b) {
    for (BattleAction* a = b.actionQueue.First(); a && a != b.actionQueue.End(); a = a->next)
        if (T* t = ObjectAs<T>(a)) return std::vector<BattleUnit*>(t->targets.begin(), t->targets.end());
    return {};
}

// Puts units on cells (entering or leaving the moat as they land) and prepares the acting
// unit's turn again.
void Place(ManualBattle& m, std::initializer_list<std::pair<BattleUnit*, Point>> places) {
    // All cells are written before the grids are refreshed, so each unit's copy of the field shows
    // the complete new placement. SetPosition comes after that because it looks up the moat in the
    // unit's own grid. The turn is begun last, from the final positions.
    for (const auto& p : places) p.first->cell = p.second;
    m.battle.RefreshUnitGrids();
    for (const auto& p : places) p.first->SetPosition(p.second);
    m.battle.BeginTurn();
}

using Strings = std::vector<std::string>;

// Each case builds its own battle, so nothing carries over to the next. A failed ASSERT returns
// only from that case's lambda and the later cases still run; the trace names the case in the
// failure message.
TEST(BattleCommandRules, SpecialRulesOfTheCommands) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a splash shot hits the six cells around the target, friends too, not the lifeless",
         [] {
             // Creature 34 shoots with a splash; creature 30 has no morale.
             ManualBattle m(MakeArmy({{34, 5}, {0, 1}}), MakeArmy({{0, 9}, {0, 9}, {30, 9}}));
             m.battle.Start();
             // The neighbours of (8, 5), in an odd row, are (7, 4), (8, 4), (7, 5), (9, 5), (7, 6)
             // and (8, 6). All three extra units therefore stand in the splash, and D(2) is spared
             // for its kind, not its place.
             Place(m, {{m.A(0), Point(1, 5)},
                       {m.A(1), Point(8, 4)},
                       {m.D(0), Point(8, 5)},
                       {m.D(1), Point(9, 5)},
                       {m.D(2), Point(7, 6)}});
             ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
             m.battle.CommandShoot(Point(8, 5), 1);
             EXPECT_EQ(TargetsOf<ShotAction>(m.battle), (std::vector<BattleUnit*>{m.D(0), m.A(1), m.D(1)}));
         }},
        {"a strike behind also hits the unit behind the target, whatever its side",
         [] {
             // Creature 11 strikes behind. Direction 0 at (6, 5), an odd row: behind is (6, 6).
             for (bool friendBehind : {false, true}) {
                 ManualBattle m(MakeArmy({{11, 5}, {0, 1}}), MakeArmy({{0, 9}, {0, 9}}));
                 m.battle.Start();
                 // The unit behind is once an enemy and once a friend of the striker. The other
                 // one waits at (1, 9), far from the strike, so it can't be taken for the second
                 // target.
                 BattleUnit* behind = friendBehind ? m.A(1) : m.D(1);
                 BattleUnit* aside = friendBehind ? m.D(1) : m.A(1);
                 // The three cells lie on one straight line. The step from (5, 4), in an even row,
                 // adds one to the column, while the same step from the odd row of (6, 5) keeps
                 // it.
                 Place(m, {{m.A(0), Point(5, 4)}, {m.D(0), Point(6, 5)}, {behind, Point(6, 6)}, {aside, Point(1, 9)}});
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 m.battle.CommandMelee(Point(6, 5), 0);
                 EXPECT_EQ(TargetsOf<MeleeAction>(m.battle), (std::vector<BattleUnit*>{m.D(0), behind}))
                     << (friendBehind ? "a friend behind" : "an enemy behind");
             }
         }},
        {"a strike around hits every enemy on the ring of the two-cell striker",
         [] {
             // Creature 22 (two cells, strikes around) at (5, 5) facing column 12 strikes (6, 5)
             // from its left; the ring of an odd row, facing 0, holds (4, 4) and (3, 6).
             ManualBattle m(MakeArmy({{22, 5}, {0, 1}}), MakeArmy({{0, 9}, {0, 9}, {0, 9}}));
             m.battle.Start();
             // Facing 0 puts the second cell one column back, at (4, 5). D(2) at (3, 6) touches
             // only that cell, so a ring around the front cell alone would miss it. A(1) at (5, 6)
             // touches the front cell but is a friend and must not be hit.
             m.A(0)->facing = 0;
             Place(m, {{m.A(0), Point(5, 5)},
                       {m.A(1), Point(5, 6)},
                       {m.D(0), Point(6, 5)},
                       {m.D(1), Point(4, 4)},
                       {m.D(2), Point(3, 6)}});
             ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
             m.battle.CommandMelee(Point(6, 5), 10);
             EXPECT_EQ(TargetsOf<MeleeAction>(m.battle), (std::vector<BattleUnit*>{m.D(0), m.D(1), m.D(2)}));
         }},
        {"unlimited retaliation strikes back at every attacker of the round",
         [] {
             // Creature 20 retaliates without limit; two attackers in one round.
             ManualBattle m(MakeArmy({{2, 5}, {2, 5}}), MakeArmy({{20, 50}}));
             m.battle.Start();
             Place(m, {{m.A(0), Point(5, 4)}, {m.A(1), Point(5, 6)}, {m.D(0), Point(7, 5)}});
             for (int attacker = 0; attacker < 2; ++attacker) {
                 SCOPED_TRACE(attacker);
                 // Let the flyer's own turn pass without acting.
                 while (m.battle.ActingUnit() == m.D(0)) m.battle.EndTurn();
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(attacker));
                 // Neither attacker starts next to the target. Direction 0 strikes from (6, 4) and
                 // direction 8 from (6, 6), one step ahead of each, so the second attacker does
                 // not need the cell taken by the first.
                 m.battle.CommandMelee(Point(7, 5), attacker == 0 ? 0 : 8);
                 const Strings q = Queue(m.battle);
                 // The second pass is the one that matters: a stack with a single retaliation
                 // would have spent it on the first attacker. The queue is read before Play, which
                 // empties it.
                 EXPECT_EQ(std::count(q.begin(), q.end(), "retaliate"), 1);
                 m.Play();
                 m.battle.EndTurn();
             }
         }},
        {"a creature that shoots twice shoots, pauses and shoots again",
         [] {
             ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{0, 90}}));
             m.battle.Start();
             Place(m, {{m.A(0), Point(1, 5)}, {m.D(0), Point(9, 5)}});
             ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
             m.battle.CommandShoot(Point(9, 5), 1);
             // A pause follows the last shot as well, so the list is the same pair twice.
             EXPECT_EQ(Queue(m.battle), (Strings{"shot", "pause", "shot", "pause"}));
         }},
        {"moat damage follows the step into the moat, or ends the turn of a unit that stays in it",
         [] {
             // The moat of row 4 is (6, 4).
             {
                 ManualBattle m(MakeArmy({{3, 5}}), MakeArmy({{0, 1}}));
                 m.battle.Start();
                 // The fortification has to be in place before Place runs, because the refresh
                 // there brings the moat into the units' grids, where SetPosition finds it.
                 m.battle.fortification = new Fortification(true, false, false, false);
                 Place(m, {{m.A(0), Point(3, 4)}, {m.D(0), Point(11, 9)}});
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 m.battle.CommandMove(Point(6, 4), m.A(0)->facing);
                 EXPECT_EQ(Queue(m.battle), (Strings{"step 4,4", "step 5,4", "step 6,4", "moat"})) << "walking in";
             }
             {
                 ManualBattle m(MakeArmy({{3, 5}}), MakeArmy({{0, 1}}));
                 m.battle.Start();
                 m.battle.fortification = new Fortification(true, false, false, false);
                 Place(m, {{m.A(0), Point(6, 4)}, {m.D(0), Point(11, 9)}});
                 ASSERT_EQ(m.A(0)->inMoat, 1);
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 m.battle.CommandMove(Point(4, 4), m.A(0)->facing);
                 // An empty queue would hold no moat entry either, so the command must first be
                 // seen to have queued something.
                 ASSERT_FALSE(Queue(m.battle).empty());
                 const Strings q = Queue(m.battle);
                 EXPECT_EQ(std::count(q.begin(), q.end(), "moat"), 0) << "leaving by the first step";
             }
             {
                 // A melee whose approach ends in the moat: hurt right after that step, before the strike.
                 ManualBattle m(MakeArmy({{3, 5}}), MakeArmy({{0, 9}}));
                 m.battle.Start();
                 m.battle.fortification = new Fortification(true, false, false, false);
                 Place(m, {{m.A(0), Point(4, 4)}, {m.D(0), Point(7, 4)}});
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 // Direction 10 strikes from the cell to the left of the target, here the moat
                 // cell (6, 4) itself. The approach is thus two steps, (5, 4) and (6, 4), and the
                 // second one enters the moat.
                 m.battle.CommandMelee(Point(7, 4), 10);
                 const Strings q = Queue(m.battle);
                 const auto moat = std::find(q.begin(), q.end(), "moat");
                 const auto strike = std::find(q.begin(), q.end(), "strike");
                 ASSERT_NE(moat, q.end());
                 ASSERT_NE(strike, q.end());
                 EXPECT_EQ(*(moat - 1), "step 6,4");
                 EXPECT_LT(moat - q.begin(), strike - q.begin()) << "moat before the strike";
             }
             {
                 // A shooter standing in the moat is hurt at the end of its shots.
                 ManualBattle m(MakeArmy({{1, 5}}), MakeArmy({{0, 90}}));
                 m.battle.Start();
                 m.battle.fortification = new Fortification(true, false, false, false);
                 Place(m, {{m.A(0), Point(6, 4)}, {m.D(0), Point(11, 9)}});
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 // Creature 1 shoots twice without moving, so the damage is expected behind both
                 // shots and their pauses, as the last entry.
                 m.battle.CommandShoot(Point(11, 9), 1);
                 const Strings q = Queue(m.battle);
                 ASSERT_FALSE(q.empty());
                 EXPECT_EQ(q.back(), "moat") << "staying in the moat";
             }
         }},
        {"a two-cell flyer lands by its facing",
         [] {
             // Creature 20 flies and covers two cells.
             struct Flight {
                 Point from;
                 Point to;
                 bool blockBehind;  // a unit on to + second-cell offset of the present facing
                 Strings queue;
             } flights[] = {
                 {Point(2, 5), Point(6, 5), false, {"step 6,5"}},
                 {Point(2, 5), Point(6, 5), true, {"step 7,5"}},
                 {Point(9, 5), Point(4, 5), false, {"turn", "step 3,5", "turn"}},
             };
             // At facing 0 the second cell is one column behind the front. Flying to (6, 5), the
             // unit covers (5, 5) as well; if that is taken, it lands at (7, 5), so that (6, 5)
             // becomes its second cell. Flying back to (4, 5), it first turns, which makes its
             // rear cell the front, lands at (3, 5) covering (4, 5), and turns again. The front is
             // then at (4, 5) with facing 0, as was asked.
             for (const Flight& f : flights) {
                 ManualBattle m(MakeArmy({{20, 5}, {0, 1}}), MakeArmy({{0, 1}}));
                 m.battle.Start();
                 m.A(0)->facing = 0;
                 Place(m, {{m.A(0), f.from},
                           {m.A(1), f.blockBehind ? Point(f.to.x - 1, f.to.y) : Point(0, 10)},
                           {m.D(0), Point(12, 0)}});
                 ASSERT_EQ(m.battle.ActingUnit(), m.A(0));
                 m.battle.CommandMove(f.to, 0);
                 EXPECT_EQ(Queue(m.battle), f.queue) << "to " << f.to.x << "," << f.to.y;
             }
         }},
        {"a walk through the gateway opens the gate, passes and closes it",
         [] {
             ManualBattle m(MakeArmy({{0, 1}}), MakeArmy({{3, 5}}));
             m.defender->kind = BattleSide::KindCastle;  // the gateway is open to the castle's units
             m.battle.fortification = new Fortification(false, false, false, false);
             m.battle.Start();
             // Facing 1 looks towards column 0, the way of the walk, so no turn is queued before
             // the gate opens.
             m.D(0)->facing = 1;
             Place(m, {{m.D(0), Point(9, 5)}, {m.A(0), Point(0, 0)}});
             ASSERT_EQ(m.battle.ActingUnit(), m.D(0));
             SiegeGate* gate = m.battle.fortification->Gate();
             ASSERT_EQ(gate->state, SiegeElement::Intact);
             m.battle.CommandMove(Point(5, 5), 1);
             Strings played;
             std::vector<int> states;
             while (m.battle.ActionsRunning()) {
                 BattleAction* a = m.battle.actionQueue.First();
                 const std::string name =
                     ObjectAs<GatePassAction>(a)   ? (ObjectAs<GatePassAction>(a)->enter ? "gate in" : "gate out")
                     : ObjectAs<MoveStepAction>(a) ? "step " + std::to_string(ObjectAs<MoveStepAction>(a)->targetCell.x)
                                                   : "other";
                 // AdvanceActions hands back the finished action for the caller to delete, so the
                 // name has to be taken beforehand and the pointer a must not be used after this
                 // line.
                 delete m.battle.AdvanceActions();
                 played.push_back(name);
                 states.push_back(gate->state);
             }
             EXPECT_EQ(played, (Strings{"gate in", "step 8", "step 7", "step 6", "step 5", "gate out"}));
             // Each state is taken after the action with the same index. The gate opens before the
             // first step and stays open until the last one is done; Intact at the end means
             // closed again.
             EXPECT_EQ(states, (std::vector<int>{SiegeElement::Open, SiegeElement::Open, SiegeElement::Open,
                                                 SiegeElement::Open, SiegeElement::Open, SiegeElement::Intact}));
             EXPECT_EQ(m.D(0)->cell, Point(5, 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

}  // namespace
