/*
 * Runs a battle between two armies on a hex grid. Setup places the units, Start opens the first
 * round, and EndTurn passes to the next actor, or to a new round once the queue runs out. A unit's
 * turn refreshes the grids, then its reach, then its options, in that order because each stage
 * reads the one before. Queued actions are finished and started one at a time by AdvanceActions.
 * At the end ComputeResult names winner and loser, which ApplyResult needs to write the armies
 * back.
 */
#include "combat/battle.h"

#include <cstring>
#include <new>

#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "combat/battle_log.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "combat/hex_pathfinder.h"
#include "world/game_core.h"

namespace {

const i32 kPlacementRows[7][7] = {
    {5}, {3, 7}, {2, 5, 8}, {0, 4, 6, 10}, {0, 2, 5, 8, 10}, {0, 2, 4, 6, 8, 10}, {0, 2, 4, 5, 6, 8, 10},
};

}  // namespace

// Units past the seventh reuse rows: for n = 9 and i = 8, n becomes 7 and 8 % 7 = 1 gives row 2.
i32 PlacementRow(i32 n, i32 i) {
    if (n < 1 || i < 0) return 5;
    if (n > 7) n = 7;
    if (i >= n) return kPlacementRows[n - 1][i % n];
    return kPlacementRows[n - 1][i];
}

Battle::Battle(BattleHost* h, GameCore& c)
    : turnQueue(h), attackerArmy(h, c.GetWorld().Seed()), defenderArmy(h, c.GetWorld().Seed()), host(h), core(c) {
    if (grid.Resize(kBattleColumns, kBattleRows)) grid.Fill(CellFree);
}

// A reference to the world's seed, so draws made in battle advance the world's own sequence.
RandomSeed& Battle::Random() const { return core.GetWorld().Seed(); }

Battle::~Battle() {
    grid.Resize(0, 0);
    // The armies go with the members, defender before attacker; the queue deletes its actions.
    actionQueue.Clear();
    // A running action normally stays linked in the queue, so Clear has just deleted it too.
    currentAction = nullptr;
    delete fortification;
    fortification = nullptr;
}

void Battle::Setup(const BattleSides& pair) {
    sides = pair;
    Army* attackerStacks = sides.attacker ? sides.attacker->GetArmy() : nullptr;
    Army* defenderStacks = sides.defender ? sides.defender->GetArmy() : nullptr;
    if (attackerStacks) attackerArmy.CreateUnits(*attackerStacks, sides.attacker);
    if (defenderStacks) defenderArmy.CreateUnits(*defenderStacks, sides.defender);
    if (CastleSide* castleSide = ObjectAs<CastleSide>(sides.defender))
        fortification = new (std::nothrow) Fortification(castleSide->castle);
    BattleArmy* armies[2] = {&attackerArmy, &defenderArmy};
    for (i32 s = 0; s < 2; ++s) {
        const i32 n = static_cast<i32>(armies[s]->units.Count());
        for (i32 i = 0; i < n; ++i) {
            BattleUnit* u = armies[s]->units[static_cast<u32>(i)];
            u->InitGrid(grid, fortification);
            // Two-cell units start one column further in, which leaves the edge column free beside
            // them.
            const i32 column = s == 0 ? (u->size == 2 ? 1 : 0) : (u->size == 2 ? 11 : 12);
            u->SetPosition(Point(column, PlacementRow(n, i)));
        }
    }
    inProgress = 1;
}

// The armies are written back before OnVictory and OnDefeat, so these see them as the battle left
// them.
void Battle::ApplyResult(BattleResult r) {
    if (sides.attacker) {
        if (Army* a = sides.attacker->GetArmy()) attackerArmy.WriteBack(*a);
    }
    if (sides.defender) {
        if (Army* a = sides.defender->GetArmy()) defenderArmy.WriteBack(*a);
    }
    if (r.winner) r.winner->OnVictory(r);
    if (r.loser) r.loser->OnDefeat(r);
    delete fortification;
    fortification = nullptr;
    inProgress = 0;
}

// ---------------------------------------------------------------------------------------------
// Rounds and turns

void Battle::Start() {
    NewRound();
    BeginTurn();
}

// The queue begins its round after the units have begun theirs, so it is ordered from their new
// state.
void Battle::NewRound() {
    ++round;
    for (BattleUnit* u : attackerArmy.units) u->BeginRound();
    for (BattleUnit* u : defenderArmy.units) u->BeginRound();
    turnQueue.BeginRound(attackerArmy, defenderArmy, fortification);
    BattleLog(host).NewRound(round);
    if (sides.attacker) sides.attacker->castThisRound = 0;
    if (sides.defender) sides.defender->castThisRound = 0;
}

void Battle::EndTurn() {
    if (turnQueue.Advance() == nullptr) NewRound();
    BeginTurn();
}

i32 Battle::CanActorWait() {
    BattleActor* a = ActingEntry();
    return a ? a->CanWait() : 0;
}

// Null when the acting entry is not a unit; BeginTurn then prepares nothing.
BattleUnit* Battle::ActingUnit() const {
    UnitActor* ua = ObjectAs<UnitActor>(ActingEntry());
    return ua ? ua->unit : nullptr;
}

void Battle::RefreshUnitGrids() {
    if (fortification) fortification->Gate()->DropSlain();
    // The unit's own army goes first and its enemies second; swapped, friends would be marked as
    // enemies.
    for (BattleUnit* u : attackerArmy.units)
        if (u->state != SLAIN) u->RefreshGrid(grid, attackerArmy.units, defenderArmy.units, fortification);
    for (BattleUnit* u : defenderArmy.units)
        if (u->state != SLAIN) u->RefreshGrid(grid, defenderArmy.units, attackerArmy.units, fortification);
}

void Battle::BeginTurn() {
    BattleUnit* u = ActingUnit();
    if (!u) return;
    RefreshUnitGrids();
    const bool unlimited = SideIsComputerControlled(u->side);
    // With the limit lifted for the computer, a reachable cell may cost more than the unit's
    // speed, so OptionStep compares the two itself.
    HexPathfinder(u, forms).UpdateReach(unlimited);
    PrepareOptions(u);
}

void Battle::PrepareOptions(BattleUnit* u) {
    BattleArmy& enemies = ArmyOf(1 - (u->SideIndex() & 1));
    for (BattleUnit* e : enemies.units) {
        if (e->state == SLAIN) continue;
        if (e->size == 2) {
            // Sorted by column, because which of the two cells lies left depends on the enemy's
            // facing.
            const Point a = e->cell, b = e->SecondCell();
            const Point left = a.x < b.x ? a : b, right = a.x < b.x ? b : a;
            OptionStep(u, e, left, true);
            OptionStep(u, e, right, false);
        } else {
            OptionStep(u, e, e->cell, true);
        }
    }

    // An adjacent enemy rules out shooting, but the melee and move options added above remain. Any
    // nonzero count, even a negative one, passes as having shots.
    if (u->shotsLeft != 0 && InBattleField(u->cell)) {
        for (i32 k = 0; k < 6; ++k) {
            const Point n = HexNeighbour(u->cell, k);
            if (InBattleField(n) && u->CodeAt(n) == CellEnemyUnit) return;
        }
        for (BattleUnit* e : enemies.units) {
            if (e->state == SLAIN) continue;
            u->AddShotOption(e->cell, ShotDivisor(u, e->cell));
            if (e->size == 2) u->AddShotOption(e->SecondCell(), ShotDivisor(u, e->SecondCell()));
        }
    }
}

// Collects the directions from which u can attack one enemy cell, as bits 0 to 11: even bit 2 * k
// is neighbour k, odd bits lie between neighbours. r holds what can be reached at all, strike what
// this turn's speed allows. With speed 5, a count of 4 at neighbour 2 sets bit 4 in both; a count
// of 7 sets it only in r.
void Battle::OptionStep(BattleUnit* u, BattleUnit* enemy, const Point& target, bool enemyLeftCell) {
    const i32 s = u->Speed();
    i32 r = 0, strike = 0;
    if (!InBattleField(target)) return;
    const i32 parity = target.y & 1;
    Point around[6];
    for (i32 k = 0; k < 6; ++k) around[k] = target + HexNeighbours[parity][k];
    for (i32 k = 0; k < 6; ++k) {
        const Point n = around[k];
        const i32 d = 2 * k;
        // Neighbours 1 to 3 are on the target's right, the others on its left; the side decides
        // the facing, and with it the second cell.
        const i32 f = (k == 1 || k == 2 || k == 3) ? 1 : 0;
        if (u->size == 2) {
            const Point second(n.x + SecondCellOffset[f], n.y);
            if (!InBattleField(second) || !u->CanReach(second)) continue;
        }
        if (!u->CanReach(n)) continue;
        r |= 1 << d;
        // A moat cell allows no strike unless the unit already stands in it.
        if (u->reach.Count(n, f) <= s && (u->CodeAt(n) != CellMoat || u->Occupies(n))) strike |= 1 << d;
    }
    if (u->size == 2) {
        const i32 pairs[2][3] = {{1, 1, 0}, {7, 3, 4}};  // direction, right neighbour, left neighbour
        for (const auto& pr : pairs) {
            const Point rightCell = around[pr[1]], leftCell = around[pr[2]];
            if (u->CanReach(rightCell) && u->CanReach(leftCell)) {
                r |= 1 << pr[0];
                if (u->reach.Count(rightCell, 0) <= s && u->reach.Count(leftCell, 1) <= s) strike |= 1 << pr[0];
            }
        }
    }
    // The spot above the join of the enemy's two cells is direction 3 from the left cell but 11
    // from the right; below it is 5 or 9.
    if (enemy->size == 2) {
        const Point* ring = TwoCellRing[enemy->cell.y & 1][enemy->facing & 1];
        const Point above = enemy->cell + ring[1], below = enemy->cell + ring[5];
        const i32 dirs[2] = {enemyLeftCell ? 3 : 11, enemyLeftCell ? 5 : 9};
        const Point xs[2] = {above, below};
        for (i32 i = 0; i < 2; ++i) {
            if (!u->CanReach(xs[i])) continue;
            r |= 1 << dirs[i];
            if (u->reach.Count(xs[i], 0) <= s || u->reach.Count(xs[i], 1) <= s) strike |= 1 << dirs[i];
        }
    }
    // Once any strike is possible, directions that are merely reachable are dropped.
    if (strike)
        u->AddMeleeOption(target, strike);
    else if (r)
        u->AddMoveOption(target, r);
}

// Yields 1, 2 or 4: an attacker shooting from distance 9 at a target behind the wall gets 2 * 2 =
// 4. The row test keeps the WallColumn index in range.
i32 Battle::ShotDivisor(const BattleUnit* shooter, const Point& target) const {
    i32 d = 1;
    if (HexDistance(shooter->cell, target) >= 8) d = 2;
    if (shooter->SideIndex() == 0 && fortification && target.y >= 0 && target.y < kBattleRows &&
        target.x > WallColumn[target.y])
        d *= 2;
    return d;
}

// Attackers are searched first. With includeSlain, a fallen unit may be returned ahead of a living
// one on the same cell.
BattleUnit* Battle::UnitAt(const Point& cell, bool includeSlain) const {
    for (const BattleArmy* army : {&attackerArmy, &defenderArmy}) {
        for (BattleUnit* u : army->units) {
            if (!includeSlain && u->state == SLAIN) continue;
            if (u->Occupies(cell)) return u;
        }
    }
    return nullptr;
}

bool Battle::HasMoat() const { return fortification && fortification->moat; }

// ---------------------------------------------------------------------------------------------
// Outcome

i32 Battle::CheckVictory() const {
    // Tested first, so if both armies are gone the attacker has won.
    if (defenderArmy.LivingCount() == 0) return BattleResult::AttackerWon;
    if (attackerArmy.LivingCount() == 0) return BattleResult::DefenderWon;
    return 0;
}

// The caller sets outcome and endKind beforehand; any outcome but DefenderWon counts as the
// attacker's victory.
void Battle::ComputeResult(BattleResult* r) {
    const bool attackerWon = r->outcome != BattleResult::DefenderWon;
    BattleSide* winner = attackerWon ? sides.attacker : sides.defender;
    BattleSide* loser = attackerWon ? sides.defender : sides.attacker;
    const BattleArmy& winnerArmy = attackerWon ? attackerArmy : defenderArmy;
    const BattleArmy& loserArmy = attackerWon ? defenderArmy : attackerArmy;
    r->winner = winner;
    r->loser = loser;
    i64 experience = winner ? winner->damageTotal : 0;
    r->winnerLosses = winnerArmy.Losses();
    r->loserLosses = loserArmy.Losses();
    if (HeroSide* beaten = ObjectAs<HeroSide>(loser)) {
        if (r->endKind == BattleResult::FoughtOut) experience += 500 * static_cast<i64>(HeroLevel(beaten->hero));
    }
    if (CastleSide* castle = ObjectAs<CastleSide>(loser)) {
        experience += 1000 * static_cast<i64>(CastleSizeClass(castle->castle));
        if (Hero* garrison = castle->GetHero()) experience += 500 * static_cast<i64>(HeroLevel(garrison));
    }
    // Clamped before the percentage so the product fits 64 bits, and again after it. For example,
    // 4000 with 10 percent becomes 4400.
    experience = SaturateToInt32(experience);
    if (HeroSide* victor = ObjectAs<HeroSide>(winner))
        experience += experience * HeroStat(victor->hero, Stat::ExperiencePercent) / 100;
    r->experience = SaturateToInt32(experience);
}

// The strength of the army facing the asker, less the Persuasion percentage: 10000 at 15 gives
// 8500. A null asker is priced against the defender, without a discount.
i32 Battle::SurrenderPrice(const BattleSide* asking) const {
    const i64 s = (asking && asking->sideIndex == 1 ? attackerArmy : defenderArmy).Strength();
    const i64 p = asking ? asking->stats[Stat::Persuasion] : 0;
    return SaturateToInt32(s - s * p / 100);
}

// An invalid side or cell makes this do nothing, and the caller is not told.
void Battle::SummonUnit(i32 sideIndex, const CreatureStack& stack, const Point& cell) {
    if (sideIndex != 0 && sideIndex != 1) return;
    // A summon lands only on a free cell of the field.
    if (!InBattleField(cell) || UnitAt(cell) != nullptr) return;
    BattleUnit* u = ArmyOf(sideIndex).AddUnit(stack, cell, grid, fortification);
    if (u) turnQueue.AdmitUnit(u);
}

// Layers go on in order, field, fortification, living units, so a unit standing in the gate shows
// as a unit.
void Battle::BuildOccupancyGrid(Grid<u8>& out, i32 sideIndex) const {
    if (out.Width() != grid.Width() || out.Height() != grid.Height()) out.Resize(grid.Width(), grid.Height());
    if (!out.Cells() || !grid.Cells()) return;
    // The length is a cell count used as bytes, so both grids must have one-byte cells.
    std::memcpy(out.Cells(), grid.Cells(), static_cast<std::size_t>(grid.Width()) * grid.Height());
    if (fortification) fortification->ApplyToGrid(out, sideIndex == 1);
    for (i32 s = 0; s < 2; ++s) {
        const u8 code = s == sideIndex ? CellOwnUnit : CellEnemyUnit;
        for (const BattleUnit* u : (s == 0 ? attackerArmy : defenderArmy).units) {
            if (u->state == SLAIN) continue;
            for (const Point& p : {u->cell, u->SecondCell()})
                if (out.InBounds(p.x, p.y)) out.At(p.x, p.y) = code;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

BattleAction* Battle::AdvanceActions() {
    BattleAction* finished = nullptr;
    if (currentAction) {
        finished = currentAction;
        // Unlinked before the queue can be cleared, so the returned action outlives Clear and
        // passes to the caller. Its next is null if it has already left the list.
        if (finished->next) actionQueue.Unlink(finished);
        currentAction = nullptr;
        finished->Finish();
        if (CheckVictory() != 0) {
            actionQueue.Clear();
            return finished;
        }
        // Finishing an action can make later ones pointless. Only the front is pruned; the rest
        // are tested when they get there.
        while (BattleAction* first = actionQueue.First()) {
            if (first->IsValid() && first->StillNeeded()) break;
            actionQueue.Unlink(first);
            delete first;
        }
    }
    if (!actionQueue.IsEmpty()) {
        if (fortification) ApplyGateRule(actionQueue.First());
        // Read again, because ApplyGateRule may have put a gate action in front of the step.
        currentAction = actionQueue.First();
        currentAction->Start();
    }
    turnQueue.Rebuild(TurnQueue::Resort | TurnQueue::Readmit);
    return finished;
}

// The caller ensures there is a fortification. A two-cell unit passing through gets one action
// before the step that first touches the gate, nothing while either cell stays on it, and one
// after the step that clears it.
void Battle::ApplyGateRule(BattleAction* first) {
    MoveStepAction* step = ObjectAs<MoveStepAction>(first);
    if (!step || step->gateChecked) return;
    SiegeGate* gate = fortification->Gate();
    if (!gate || gate->state == SiegeElement::Destroyed) return;
    BattleUnit* u = step->unit;
    auto isGate = [u](const Point& p) {
        return u->grid.InBounds(p.x, p.y) && (u->grid.At(p.x, p.y) & kCellCodeMask) == CellGate;
    };
    const i32 off = SecondCellOffset[u->facing & 1];
    const bool inNow = isGate(u->cell) || (u->size == 2 && isGate(Point(u->cell.x + off, u->cell.y)));
    const Point t = step->targetCell;
    const bool inAfter = isGate(t) || (u->size == 2 && isGate(Point(t.x + off, t.y)));
    if (inNow && !inAfter) {
        step->gateChecked = 1;
        actionQueue.InsertAfter(step, new GatePassAction(u, gate, 0));
    } else if (!inNow && inAfter) {
        // Marked because the step returns to the front once the gate action is done, and would
        // otherwise be given another.
        step->gateChecked = 1;
        actionQueue.PushFront(new GatePassAction(u, gate, 1));
    }
}
