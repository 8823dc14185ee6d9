/*
 * Checks the siege side of battle: the twelve fortification elements, the cell codes they write
 * into a unit's grid, the gate, and the catapult's aim and damage. The first tests build a
 * Fortification from four flags and work on its elements directly. The SiegeTest ones start real
 * battles over a castle, where completed buildings decide the moat and towers. Element state links
 * it all: TakeDamage and GatePassAction change it, ApplyToGrid turns it into blocked or open
 * cells, and PickCatapultTarget chooses from what still stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "support/combat/battle_harness.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "support/combat/hero_battle.h"
#include "world/building.h"
#include "world/castle.h"

namespace {

// The caller owns the grid. Filling it with CellFree first means that whatever else is found later
// was written by ApplyToGrid.
Grid<u8>* FreshGrid() {
    Grid<u8>* g = new Grid<u8>;
    g->Resize(kBattleColumns, kBattleRows);
    g->Fill(CellFree);
    return g;
}

// Masks off the other bits of the cell, so that comparisons see the cell code alone.
u8 Code(const Grid<u8>& g, int x, int y) { return g.At(x, y) & kCellCodeMask; }

// Indexes 1, 3, 8 and 10 are walls, 5 is the gate, 0, 6 and 11 are towers, and 2, 4, 7 and 9 are
// fixed pieces. The flags stand for the moat and then towers 0, 6 and 11.
TEST(Fortification, ElementsOfABareCastle) {
    Fortification f(false, false, false, false);
    EXPECT_EQ(f.moat, 0);
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(f.elements[i], nullptr);
        EXPECT_EQ(f.elements[i]->index, i);
        EXPECT_EQ(f.elements[i]->hitPoints, 100);
        // An unbuilt tower is also Intact with 100 hit points. Only the Built state marks a real
        // one, which is why AnyTowerStands is false below.
        EXPECT_EQ(f.elements[i]->state, SiegeElement::Intact);
    }
    EXPECT_TRUE(f.AnyWallStands());
    EXPECT_FALSE(f.AnyTowerStands());
    EXPECT_TRUE(f.NeedsCatapult());

    Fortification full(true, true, true, true);
    EXPECT_EQ(full.moat, 1);
    for (int i : {0, 6, 11}) EXPECT_EQ(full.elements[i]->state, SiegeElement::Built) << i;
    for (int i : {2, 4, 7, 9}) EXPECT_EQ(full.elements[i]->state, SiegeElement::Intact) << i;
    EXPECT_TRUE(full.AnyTowerStands());
}

TEST(Fortification, GridOfWallsGateAndMoat) {
    Fortification f(true, false, false, false);
    // The same fortification gives each side its own grid: a shut gate blocks the attackers but
    // shows as a gate to the defenders.
    std::unique_ptr<Grid<u8>> attackers(FreshGrid()), defenders(FreshGrid());
    f.ApplyToGrid(*attackers, false);
    f.ApplyToGrid(*defenders, true);
    for (int row = 0; row < 11; ++row) {
        const Point m = MoatCells[row];
        if (row == 5) continue;
        EXPECT_EQ(Code(*attackers, m.x, m.y), CellMoat) << row;
    }
    // Row 5 has no moat: the gateway is written over it.
    for (int x = 6; x <= 8; ++x) {
        EXPECT_EQ(Code(*attackers, x, 5), CellBlocked) << x;
        EXPECT_EQ(Code(*defenders, x, 5), CellGate) << x;
    }
    // Walls and the fixed pieces and unbuilt towers block their cells; the keep is off the field.
    for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11})
        EXPECT_EQ(Code(*attackers, ElementCells[i].x, ElementCells[i].y), CellBlocked) << i;
    EXPECT_EQ(Code(*attackers, 12, 5), CellFree);
    EXPECT_EQ(Code(*attackers, 10, 3), CellFree);

    // A destroyed segment leaves its cell as it was; an open or destroyed gate lets anybody in.
    f.elements[3]->TakeDamage(100);
    f.Gate()->state = SiegeElement::Open;
    std::unique_ptr<Grid<u8>> after(FreshGrid());
    f.ApplyToGrid(*after, false);
    EXPECT_EQ(Code(*after, 8, 3), CellFree);
    for (int x = 6; x <= 8; ++x) EXPECT_EQ(Code(*after, x, 5), CellGate);
    EXPECT_TRUE(f.elements[3]->IsPassable());
    EXPECT_TRUE(f.Gate()->IsPassable());
    EXPECT_FALSE(f.elements[1]->IsPassable());
    EXPECT_FALSE(f.elements[2]->IsPassable());
    // A damaged gate is still shut; only Open and Destroyed let units through.
    f.Gate()->state = SiegeElement::Damaged;
    EXPECT_FALSE(f.Gate()->IsPassable());
}

TEST(Fortification, DamageWearsDownThenDestroys) {
    Fortification f(false, true, false, false);
    SiegeElement* wall = f.elements[8];
    // 100 - 60 leaves 40 and the state Damaged; the next 40 bring it to zero and Destroyed.
    wall->TakeDamage(60);
    EXPECT_EQ(wall->state, SiegeElement::Damaged);
    EXPECT_EQ(wall->hitPoints, 40);
    wall->TakeDamage(40);
    EXPECT_EQ(wall->state, SiegeElement::Destroyed);
    f.elements[0]->TakeDamage(500);
    EXPECT_FALSE(f.AnyTowerStands());
    for (int i : {1, 3, 10}) f.elements[i]->TakeDamage(100);
    EXPECT_FALSE(f.AnyWallStands());
    // With the walls and the one tower gone, the gate alone still calls for a catapult.
    EXPECT_TRUE(f.NeedsCatapult());  // the gate
    f.Gate()->TakeDamage(100);
    EXPECT_FALSE(f.NeedsCatapult());
}

TEST(Fortification, CatapultAimsAtWallsThenGateThenBuiltTowers) {
    // A fixed random state makes the draws repeat from run to run. The 200 picks are there so that
    // every candidate turns up in the set.
    WorldRandom().SetState(5);
    Fortification f(false, true, false, true);  // towers 0 and 11, no keep
    std::set<int> seen;
    // A previous target of -1 means there is none to keep, so even a chance of 100 leads to a
    // fresh pick.
    for (int i = 0; i < 200; ++i) seen.insert(f.PickCatapultTarget(WorldRandom(), -1, 100));
    EXPECT_EQ(seen, (std::set<int>{1, 3, 8, 10}));
    for (int i : {1, 3, 8, 10}) f.elements[i]->TakeDamage(100);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f.PickCatapultTarget(WorldRandom(), -1, 100), 5);
    f.Gate()->TakeDamage(100);
    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(f.PickCatapultTarget(WorldRandom(), -1, 100));
    EXPECT_EQ(seen, (std::set<int>{0, 11}));
    f.elements[0]->TakeDamage(100);
    f.elements[11]->TakeDamage(100);
    // Nothing is left to aim at: the keep, element 6, was never built, so it is not a target and
    // the result is -1.
    EXPECT_EQ(f.PickCatapultTarget(WorldRandom(), -1, 100), -1);

    // A previous target is kept by the chance, after one draw.
    Fortification g(false, false, false, false);
    const u32 before = WorldRandom().State();
    EXPECT_EQ(g.PickCatapultTarget(WorldRandom(), 3, 100), 3);
    EXPECT_NE(WorldRandom().State(), before);
    // Element 7 is a fixed piece and never a fresh pick, so getting 7 back could only mean that
    // the previous target was kept. A chance of -1 must rule that out.
    for (int i = 0; i < 50; ++i) EXPECT_NE(g.PickCatapultTarget(WorldRandom(), 7, -1), 7);
}

// The gate keeps a list of the units inside and closes when the last one leaves. Units from both
// sides go in and the first comes out, which must not shut it on the other.
TEST(Fortification, TheGateStaysOpenWhileAnyoneStandsInIt) {
    // Battered before the first unit comes through, or while units stand in it: a hit does not
    // shut it on them (the attackers may still use it), and once the last one is out the gate
    // is shut, shown intact, with the hit points it had.
    for (const bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "damaged while open" : "damaged while shut");
        Fortification f(false, false, false, false);
        SiegeGate* gate = f.Gate();
        if (!whileOpen) gate->TakeDamage(30);
        BattleUnit ua(CreatureStack{0, 1}, 0, nullptr, nullptr, WorldRandom()),
            ub(CreatureStack{0, 1}, 1, nullptr, nullptr, WorldRandom());
        GatePassAction enterA(&ua, gate, 1), enterB(&ub, gate, 1), leaveA(&ua, gate, 0), leaveB(&ub, gate, 0);
        // Finish is called directly, without a battle or a queue, since the gate changes when the
        // pass completes.
        enterA.Finish();
        enterB.Finish();
        EXPECT_EQ(gate->state, SiegeElement::Open);
        if (whileOpen) gate->TakeDamage(30);
        // The hit lowers the hit points from 100 to 70, but the state has to stay Open, or the
        // grid would block the units standing inside.
        EXPECT_EQ(gate->state, SiegeElement::Open);
        EXPECT_TRUE(gate->IsPassable());
        std::unique_ptr<Grid<u8>> attackers(FreshGrid());
        f.ApplyToGrid(*attackers, false);
        for (int x = 6; x <= 8; ++x) EXPECT_EQ(Code(*attackers, x, 5), CellGate) << x;
        leaveA.Finish();
        EXPECT_EQ(gate->state, SiegeElement::Open);
        leaveB.Finish();
        EXPECT_EQ(gate->state, SiegeElement::Intact);  // shows intact, keeps its wear
        EXPECT_EQ(gate->hitPoints, 70);
        EXPECT_FALSE(gate->IsPassable());
    }
    // A gate broken down while open stays down.
    Fortification f(false, false, false, false);
    SiegeGate* gate = f.Gate();
    BattleUnit ua(CreatureStack{0, 1}, 0, nullptr, nullptr, WorldRandom());
    GatePassAction enter(&ua, gate, 1), leave(&ua, gate, 0);
    enter.Finish();
    gate->TakeDamage(100);
    // The last unit leaving would normally shut the gate; a destroyed one must not come back as
    // intact.
    leave.Finish();
    EXPECT_EQ(gate->state, SiegeElement::Destroyed);
}

// ---------------------------------------------------------------------------------------------
// Sieges of real castles

class SiegeTest : public HeroBattleTest {
protected:
    // A castle of the computer player of the size class, with the fortification buildings that
    // its list has completed as asked.
    Castle* MakeCastle(int sizeClass, std::initializer_list<int> built) {
        Castle* c = new Castle(world(), AddCastleType(0, sizeClass), Point(10, 10), String(u"Keep"));
        c->SetOwner(computer->ColourId());
        world().AddCastle(c);
        // Types that the castle does not list are skipped silently, so a test that depends on a
        // building has to check for it itself.
        for (int type : built)
            if (Building* b = c->FindBuilding(type)) b->Complete();
        return c;
    }
    void Siege(Castle* c, int catapultLevel) {
        attacker->Base()[Stat::CatapultLevel] = catapultLevel;
        Army a, d;
        a.SetSlot(0, 0, 5);
        d.SetSlot(0, 2, 5);
        StartBattle(a, d, c);
    }
    // Ends turns until the catapult acts.
    CatapultActor* CatapultTurn() {
        // Towers and the catapult take turns too, so this looks at ActingEntry rather than
        // ActingUnit. The limit of 64 turns keeps a battle without a catapult from looping
        // forever; the result is then null.
        for (int guard = 0; guard < 64; ++guard) {
            if (CatapultActor* c = ObjectAs<CatapultActor>(battle().ActingEntry())) return c;
            battle().EndTurn();
        }
        return nullptr;
    }
};

TEST_F(SiegeTest, BuildingsMakeMoatAndTowers) {
    Castle* bare = MakeCastle(3, {});
    {
        Fortification f(bare);
        EXPECT_EQ(f.moat, 0);
        EXPECT_FALSE(f.AnyTowerStands());
    }
    Siege(bare, 0);
    ASSERT_NE(battle().fortification, nullptr);
    EXPECT_TRUE(battle().turnQueue.towers.IsEmpty());
    EXPECT_NE(CatapultTurn(), nullptr);  // the walls still call for it
    EndBattle();

    // The four buildings together supply the moat and all three towers.
    Castle* strong = MakeCastle(3, {52, 53, 54, 55});
    for (int type : {52, 53, 54, 55}) {
        ASSERT_NE(strong->FindBuilding(type), nullptr) << type;
        ASSERT_TRUE(strong->FindBuilding(type)->IsBuilt()) << type;
    }
    Siege(strong, 0);
    ASSERT_NE(battle().fortification, nullptr);
    EXPECT_EQ(battle().fortification->moat, 1);
    for (int tower : {0, 6, 11}) EXPECT_TRUE(battle().fortification->TowerStands(tower)) << tower;
    // Three towers stand, and the one whose turn it is has left the queue, so two remain.
    ASSERT_EQ(battle().turnQueue.towers.Count(), 2u);  // the first one is acting already
    EXPECT_NE(ObjectAs<TowerActor>(battle().ActingEntry()), nullptr);
}

// Death is a way out of the gateway that runs no leaving GatePassAction. Unless the dead unit were
// taken off the gate's list, the gate would stay open for the rest of the battle.
TEST_F(SiegeTest, AUnitKilledInTheGatewayLetsTheGateClose) {
    Castle* castle = MakeCastle(1, {});
    Army a, d;
    a.SetSlot(0, 0, 5);
    d.SetSlot(0, 3, 5);
    d.SetSlot(1, 3, 5);
    StartBattle(a, d, castle);
    SiegeGate* gate = battle().fortification->Gate();
    const Point gateway = ElementCells[Fortification::kGate];

    // A defender walks into the gateway: the gate opens for everyone.
    BattleUnit* walker = nullptr;
    // Turns pass until a defender that can reach the gateway is up; the guard ends the search if
    // none ever is.
    for (int guard = 0; guard < 64 && !walker; ++guard) {
        BattleUnit* u = battle().ActingUnit();
        if (u && u->SideIndex() == 1 && u->CanReach(gateway))
            walker = u;
        else
            battle().EndTurn();
    }
    ASSERT_NE(walker, nullptr);
    battle().CommandMove(gateway, walker->facing);
    Play();
    ASSERT_EQ(walker->cell, gateway);
    EXPECT_EQ(gate->state, SiegeElement::Open);
    ActAs(0);
    ASSERT_EQ(battle().ActingUnit(), A(0));
    // The gateway's cells beside him lie open to the attackers.
    for (int x : {6, 8}) EXPECT_EQ(Code(A(0)->grid, x, 5), CellGate) << x;

    // It dies there: the gate closes, and the attackers find it shut at the next turn.
    i32 damage = walker->TotalHitPoints();
    walker->TakeDamage(&damage);
    ASSERT_EQ(walker->state, SLAIN);
    battle().EndTurn();
    ActAs(0);
    ASSERT_EQ(battle().ActingUnit(), A(0));
    EXPECT_TRUE(gate->units.IsEmpty());
    EXPECT_EQ(gate->state, SiegeElement::Intact);
    EXPECT_FALSE(gate->IsPassable());
    // The attacker's grid is prepared again for his new turn, and the three gateway cells that lay
    // open before are now blocked.
    for (int x = 6; x <= 8; ++x) EXPECT_EQ(Code(A(0)->grid, x, 5), CellBlocked) << x;
}

TEST_F(SiegeTest, ANonCastleDefenderBringsNoFortification) {
    Army a, d;
    a.SetSlot(0, 0, 5);
    d.SetSlot(0, 0, 5);
    StartBattle(a, d);
    EXPECT_EQ(battle().fortification, nullptr);
}

// Levels 0 and 1 fire one shot and higher ones two. The damage is then sampled with single shots
// run outside the queue, against the same wall each time.
TEST_F(SiegeTest, CatapultShotsAndDamageByLevel) {
    Castle* castle = MakeCastle(1, {});
    for (int level = 0; level <= 4; ++level) {
        Siege(castle, level);
        CatapultActor* catapult = CatapultTurn();
        ASSERT_NE(catapult, nullptr) << level;
        battle().CommandCatapult(battle().fortification->PickCatapultTarget(WorldRandom(), -1, 100));
        u32 shots = 0;
        for (BattleAction* a = battle().actionQueue.First(); a && a != battle().actionQueue.End(); a = a->next)
            if (ObjectAs<CatapultShotAction>(a)) ++shots;
        EXPECT_EQ(shots, level >= 2 ? 2u : 1u) << level;
        Play();

        // Every draw of the damage lies in the level's range, ends included.
        const CatapultLevel& row = CatapultRow(level);
        int lowest = 1000, highest = -1;
        for (int i = 0; i < 3000; ++i) {
            SiegeElement* wall = battle().fortification->elements[1];
            // Each shot needs a whole wall, since the damage is read back from the hit points it
            // took off.
            wall->hitPoints = 100;
            wall->state = SiegeElement::Intact;
            CatapultShotAction shot(battle().fortification, catapult, 1, WorldRandom());
            shot.Start();
            // The hit mark is up only between Start and Finish.
            EXPECT_EQ(wall->hit, 1);
            shot.Finish();
            EXPECT_EQ(wall->hit, 0);
            // Hit points may fall below zero, so damage above 100 can still be measured: a draw of
            // 124 leaves -24, and 100 - (-24) gives 124 again.
            const int damage = 100 - wall->hitPoints;
            lowest = std::min(lowest, damage);
            highest = std::max(highest, damage);
            if (level == 4) {
                EXPECT_EQ(wall->state, SiegeElement::Destroyed);
            }
        }
        EXPECT_EQ(lowest, row.minimum) << level;
        // The upper bound is exclusive: level 0 has 25 and 125, so its draws run from 25 to 124.
        EXPECT_EQ(highest, row.maximum - 1) << level;
        EndBattle();
    }
    EXPECT_EQ(CatapultRow(0).minimum, 25);
    EXPECT_EQ(CatapultRow(0).maximum, 125);
    // Levels outside the table still yield a usable row, both below zero and past the end.
    EXPECT_EQ(CatapultRow(-3).shots, 1);
    EXPECT_EQ(CatapultRow(9).minimum, 150);
}

}  // namespace
