// The commands of the acting entry: each builds its whole sequence of actions from the state of
// the battle now and starts the first one.
#include <new>

#include "combat/battle.h"
#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "combat/battle_log.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "combat/hex_pathfinder.h"
#include "world/creature_info.h"

void Battle::Turn(BattleUnit* u) { actionQueue.PushBack(new RotateAction(u)); }

// Compares the facing after all queued turns with the present one. A unit with one turn queued
// gets a second; one with two is already back and gets none.
void Battle::TurnBack(BattleUnit* u) {
    if (actionQueue.FinalFacing(u, u->facing) != u->facing) Turn(u);
}

void Battle::Pause() { actionQueue.PushBack(new DelayAction()); }

// The caller owns the new actor and passes it to a MoatDamageAction, which deletes it.
MoatActor* Battle::NewMoatActor() { return new MoatActor(sides.defender, host); }

void Battle::LogUnitLine(BattleUnit* u, i32 text) {
    BattleLog(host).CreatureLine(SideColour(u->side), text, u->creatureType);
}

// Queues one strike, with its luck notice in front, and widens its target list by the striker's
// abilities. Call it after the approach has been queued, because StrikesAround reads the striker's
// final place from the queue.
void Battle::QueueMeleeStrike(BattleUnit* striker, BattleUnit* target, const Point& cell, i32 direction,
                              u8 retaliation) {
    const i32 luck = striker->RollLuck();
    if (luck == 2) actionQueue.PushBack(new GoodLuckAction(striker));
    if (luck == 1) actionQueue.PushBack(new BadLuckAction(striker));
    MeleeAction* strike = new MeleeAction(striker, cell, target, retaliation, luck);
    actionQueue.PushBack(strike);
    const u32 abilities = striker->Abilities();
    if (abilities & CreatureAbility::StrikesAround) {
        Point at = striker->cell;
        i32 facing = striker->facing;
        // The striker has not moved yet, so its own cell and facing would give the ring around the
        // place it is leaving.
        actionQueue.FinalPosition(striker, &at, &facing);
        if (InBattleField(at)) {
            for (const Point& offset : TwoCellRing[at.y & 1][facing & 1]) {
                const Point c = at + offset;
                if (!InBattleField(c) || striker->CodeAt(c) != CellEnemyUnit) continue;
                if (BattleUnit* other = UnitAt(c)) AppendUnique(strike->targets, other);
            }
        }
    }
    // Directions 1 and 7 reach nobody behind the target. The test for 0 to 11 also keeps the table
    // lookup within its range.
    if ((abilities & CreatureAbility::StrikesBehind) && direction != 1 && direction != 7 && direction >= 0 &&
        direction < 12 && InBattleField(cell)) {
        const Point behind = cell + BehindTarget[cell.y & 1][direction];
        if (InBattleField(behind)) {
            BattleUnit* other = UnitAt(behind);
            // Any unit other than the striker counts here, its own side's included, while the ring
            // above takes enemies only.
            if (other && other != striker) AppendUnique(strike->targets, other);
        }
    }
}

void Battle::QueueShot(BattleUnit* shooter, BattleUnit* target, const Point& cell, i32 divisor) {
    const i32 luck = shooter->RollLuck();
    if (luck == 2) actionQueue.PushBack(new GoodLuckAction(shooter));
    if (luck == 1) actionQueue.PushBack(new BadLuckAction(shooter));
    ShotAction* shot = new ShotAction(shooter, cell, target, divisor, luck);
    actionQueue.PushBack(shot);
    // The splash covers the six neighbours of the aimed cell and hits both sides. Units with
    // NoMorale or Lifeless are passed over, though such a unit is still hit when it is the target
    // itself.
    if ((shooter->Abilities() & CreatureAbility::SplashShot) && InBattleField(cell)) {
        for (i32 k = 0; k < 6; ++k) {
            const Point c = HexNeighbour(cell, k);
            if (!InBattleField(c)) continue;
            const u8 code = shooter->CodeAt(c);
            if (code != CellEnemyUnit && code != CellOwnUnit) continue;
            BattleUnit* other = UnitAt(c);
            if (!other || (other->Abilities() & (CreatureAbility::NoMorale | CreatureAbility::Lifeless))) continue;
            AppendUnique(shot->targets, other);
        }
    }
}

// Searches the queued steps, so the path must be complete before this is called. The damage goes
// in directly behind the first step that enters the moat, and later moat cells on the way add
// none.
void Battle::QueueMoatDamage(BattleUnit* u) {
    if (!HasMoat()) return;
    bool dryStep = false;
    for (BattleAction* a = actionQueue.First(); a && a != actionQueue.End(); a = a->next) {
        MoveStepAction* step = ObjectAs<MoveStepAction>(a);
        if (!step) continue;
        if (InBattleField(step->targetCell) && u->CodeAt(step->targetCell) == CellMoat) {
            actionQueue.InsertAfter(step, new MoatDamageAction(NewMoatActor(), u));
            break;
        }
        dryStep = true;
    }
    // A unit that stands in the moat and stays there, for example to strike from its place, pays
    // at the end of the queue. One whose first step is dry has left in time.
    if (!dryStep && u->inMoat) actionQueue.PushBack(new MoatDamageAction(NewMoatActor(), u));
}

void Battle::CommandMove(const Point& target, i32 facing) {
    BattleUnit* u = ActingUnit();
    if (!u) return;
    const i32 f0 = u->facing;
    const Point p0 = u->cell;
    // The old queue is dropped before the target is tested, so a refused move leaves it empty.
    actionQueue.Clear();
    if (target == p0 || !InBattleField(target)) return;
    if (!u->Flies()) {
        if (HexPathfinder(u).BuildPath(target, facing, true, &actionQueue) && (facing & 1) != f0) Turn(u);
    } else {
        // A flyer turns towards the target, crosses in a single step and turns back, which leaves
        // it with the facing it started with.
        const i32 g = FacingTowards(p0, target, f0);
        const bool turned = g != f0;
        if (turned) Turn(u);
        Point landing = target;
        // A turn shifts the cell of a two-cell unit, so when a closing turn follows, the landing
        // is moved ahead to allow for it, if that cell can be reached. Without a turn the landing
        // stays on the target unless the cell ahead is out of reach; then it moves by the opposite
        // offset.
        if (u->size == 2) {
            const Point ahead(target.x + SecondCellOffset[f0], target.y);
            if (turned) {
                if (u->CanReach(ahead)) landing = ahead;
            } else if (!u->CanReach(ahead)) {
                landing = Point(target.x + SecondCellOffset[1 - f0], target.y);
            }
        }
        actionQueue.PushBack(new MoveStepAction(u, landing));
        if (turned) Turn(u);
    }
    // No path was found, so nothing starts and the unit keeps its turn.
    if (actionQueue.IsEmpty()) return;
    QueueMoatDamage(u);
    if (u->moraleResult == 2) actionQueue.PushBack(new GoodMoraleAction(u));
    AdvanceActions();
}

void Battle::CommandMelee(const Point& target, i32 direction) {
    BattleUnit* a = ActingUnit();
    if (!a) return;
    actionQueue.Clear();
    BattleUnit* t = UnitAt(target);
    if (!t || t == a) return;
    i32 strikeFacing = a->facing;
    // Gives the cell to strike from and also writes the facing the attacker needs there.
    const Point k = a->AttackFromCell(target, direction, &strikeFacing);

    if (!a->Flies()) {
        HexPathfinder(a).BuildPath(k, strikeFacing, false, &actionQueue);
    } else if (a->Occupies(k)) {
        if (a->facing != strikeFacing) Turn(a);
    } else {
        const i32 g = FacingTowards(a->cell, target, a->facing);
        if (g != a->facing) Turn(a);
        Point landing = k;
        // The turn queued after the landing shifts a two-cell unit, so the landing is offset
        // beforehand.
        if (a->size == 2 && strikeFacing != g) landing = Point(k.x + SecondCellOffset[strikeFacing & 1], k.y);
        actionQueue.PushBack(new MoveStepAction(a, landing));
        if (strikeFacing != g) Turn(a);
    }

    // Equal facings mean the target has its back to the attacker, so it turns round first.
    if (t->facing == strikeFacing) Turn(t);
    QueueMeleeStrike(a, t, target, direction, 0);

    const u32 tAbilities = t->Abilities();
    // Decided now, before any blow has fallen. With ExtraRetaliations 0 the first attack is
    // answered (0 >= 0) and the next is not (0 >= 1). A target slain by the first strike is caught
    // later, when its own strike fails IsValid.
    const bool retaliates = t->disabledMode != 2 &&
                            ((tAbilities & CreatureAbility::UnlimitedRetaliation) ||
                             t->stats[Stat::ExtraRetaliations] >= t->retaliationsDone) &&
                            !(a->Abilities() & CreatureAbility::NoRetaliation);
    // The answer goes to the cell the attacker strikes from, in the opposite of the twelve
    // directions: 2 becomes 8, and 9 becomes 15 % 12 = 3.
    if (retaliates) QueueMeleeStrike(t, a, k, (direction + 6) % 12, 1);
    if (a->Abilities() & CreatureAbility::StrikesTwice) {
        // Without a retaliation between them the two strikes would follow each other directly.
        if (!retaliates) Pause();
        QueueMeleeStrike(a, t, target, direction, 0);
    }
    TurnBack(t);
    TurnBack(a);
    Pause();
    // Although called last, this puts the damage right behind the step into the moat, so an
    // attacker that walks into it is hurt before it strikes.
    QueueMoatDamage(a);
    if (a->moraleResult == 2) actionQueue.PushBack(new GoodMoraleAction(a));
    AdvanceActions();
}

// Turns to the target, shoots once or twice and turns back. The shooter makes no step, so moat
// damage depends only on where it stands and can be queued directly.
void Battle::CommandShoot(const Point& target, i32 divisor) {
    BattleUnit* s = ActingUnit();
    if (s) {
        const i32 g = FacingTowards(s->cell, target, s->facing);
        if (g != s->facing) Turn(s);
        BattleUnit* t = UnitAt(target);
        if (t) {
            QueueShot(s, t, target, divisor);
            if (s->Abilities() & CreatureAbility::ShootsTwice) {
                Pause();
                QueueShot(s, t, target, divisor);
            }
        }
        TurnBack(s);
        Pause();
        if (s->inMoat) actionQueue.PushBack(new MoatDamageAction(NewMoatActor(), s));
        if (s->moraleResult == 2) actionQueue.PushBack(new GoodMoraleAction(s));
    }
    if (!actionQueue.IsEmpty()) AdvanceActions();
}

// Returns 1 when moat damage was started and the turn is still running, and 0 when the turn has
// already passed on or no unit is acting.
i32 Battle::CommandDefend() {
    BattleUnit* u = ActingUnit();
    if (!u) return 0;
    LogUnitLine(u, 138);
    u->Defend();
    if (!u->inMoat) {
        // No further entry means the round is over; the new round must be set up before BeginTurn.
        if (turnQueue.RebuildAndNext() == nullptr) NewRound();
        BeginTurn();
        return 0;
    }
    u->moraleResult = 0;
    actionQueue.PushBack(new MoatDamageAction(NewMoatActor(), u));
    AdvanceActions();
    return 1;
}

void Battle::CommandWait() {
    BattleUnit* u = ActingUnit();
    if (!u) return;
    u->MarkWaited();
    LogUnitLine(u, 137);
    // The waiting entry has to be put off first, so that BeginTurn starts the one that follows. No
    // action is queued.
    turnQueue.WaitCurrent();
    BeginTurn();
}

void Battle::CommandSkipTurn() {
    BattleUnit* u = ActingUnit();
    if (!u) return;
    actionQueue.PushBack(new BadMoraleAction(u));
    AdvanceActions();
}

void Battle::CommandTowerShot(BattleUnit* target) {
    BattleActor* acting = ActingEntry();
    // Tower and moat actors answer the same type tag, so the kind is what makes the cast below
    // correct.
    if (!acting || acting->kind != BattleActor::KindTower || !target) return;
    actionQueue.PushBack(new TowerShotAction(static_cast<TowerActor*>(acting), target));
    Pause();
    AdvanceActions();
}

void Battle::CommandCatapult(i32 element) {
    CatapultActor* catapult = ObjectAs<CatapultActor>(ActingEntry());
    if (!catapult || !fortification) return;
    const i32 level = HeroStat(catapult->side ? catapult->side->GetHero() : nullptr, Stat::CatapultLevel);
    const i32 shots = CatapultRow(level).shots;
    for (i32 i = 0; i < shots; ++i) {
        // Only the first shot takes the chosen element. With three shots at element 5 the queue
        // holds 5, -1 and -1, and each -1 is resolved when its shot starts.
        actionQueue.PushBack(new CatapultShotAction(fortification, catapult, i == 0 ? element : -1, Random()));
        Pause();
    }
    AdvanceActions();
}
