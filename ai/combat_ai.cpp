#include "ai/combat_ai.h"

#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "world/ai_player.h"
#include "world/creature_info.h"

namespace {

// The wall column as the towers see it, by row.
const i16 kTowerWallColumn[11] = {8, 8, 7, 7, 6, 6, 6, 7, 7, 8, 8};

bool CannotStrikeBack(const BattleUnit* t) {
    if (t->disabledMode == 2) return true;
    return !(t->Abilities() & CreatureAbility::UnlimitedRetaliation) && t->retaliationsDone > t->stats[37];
}

// The command queued something: the driver plays it; otherwise it had nothing to play.
i32 QueueResult(const Battle& battle) {
    return battle.ActionsRunning() ? CombatAI::Queued : CombatAI::QueuedNothing;
}

}  // namespace

CombatAI::RefugeFinder CombatAI::refugeFinder = nullptr;

i32 CombatAI::ShouldRetreat(Battle& battle, BattleResult* result) {
    BattleUnit* u = battle.ActingUnit();
    if (!u || !u->side) return 1;
    HeroSide* side = ObjectAs<HeroSide>(u->side);
    if (!side || !side->hero) return 1;
    if (HeroStandsInCastle(side->hero)) return 1;
    const i32 sideIndex = side->sideIndex & 1;
    const u32 own = static_cast<u32>(battle.ArmyOf(sideIndex).Value());
    const u32 enemy = static_cast<u32>(battle.ArmyOf(1 - sideIndex).Value());
    if (enemy / 5 < own) return 1;
    Player* owner = ComputerOwner(side->hero);
    if (!owner) return 1;
    Castle* refuge = refugeFinder ? refugeFinder(owner, side->hero)
                                  : static_cast<AIPlayer*>(owner)->BestCastleForHero(side->hero);
    if (!refuge) return 1;
    result->outcome = sideIndex == 0 ? BattleResult::DefenderWon : BattleResult::AttackerWon;
    result->endKind = BattleResult::Retreat;
    result->refugeCastle = refuge;
    return 0;
}

BattleUnit* CombatAI::ChooseShotTarget(Battle& battle) {
    BattleUnit* best = nullptr;
    i32 bestScore = 0;
    for (BattleUnit* u : battle.attackerArmy.units) {
        if (u->state == SLAIN) continue;
        i32 score = u->Flies() ? 3 : 1;
        if (u->HasShots() && u->shotsLeft != 0) score += 3;
        if (u->cell.y >= 0 && u->cell.y < kBattleRows && u->cell.x >= kTowerWallColumn[u->cell.y]) score += 4;
        if (!best || score > bestScore) {
            best = u;
            bestScore = score;
        }
    }
    return best;
}

i32 CombatAI::ChooseAction(Battle& battle) {
    BattleActor* acting = battle.ActingEntry();
    if (!acting) return TurnMovedOn;
    if (ObjectAs<CatapultActor>(acting)) {
        if (!battle.fortification) return QueuedNothing;
        battle.CommandCatapult(battle.fortification->PickCatapultTarget(-1, 100));
        return QueueResult(battle);
    }
    if (acting->kind == BattleActor::KindTower) {
        battle.CommandTowerShot(ChooseShotTarget(battle));
        return QueueResult(battle);
    }
    UnitActor* ua = ObjectAs<UnitActor>(acting);
    if (!ua) return TurnMovedOn;
    BattleUnit* u = ua->unit;

    if (!u->shotOptions.IsEmpty()) {
        const UnitOption* best = nullptr;
        i32 bestScore = 0;
        for (const UnitOption& o : u->shotOptions) {
            BattleUnit* t = battle.UnitAt(o.cell);
            i32 score = o.value == 1 ? 5 : 0;
            if (t && t->HasShots()) score += 3;
            if (t && t->Flies()) score += 1;
            if (!best || score > bestScore) {
                best = &o;
                bestScore = score;
            }
        }
        const UnitOption choice = *best;
        battle.CommandShoot(choice.cell, choice.value);
        return QueueResult(battle);
    }

    if (!u->meleeOptions.IsEmpty()) {
        bool found = false;
        i32 bestScore = 0, bestDirection = 0;
        Point bestCell;
        for (const UnitOption& o : u->meleeOptions) {
            BattleUnit* t = battle.UnitAt(o.cell);
            if (!t) continue;
            i32 base = 0;
            if (t->HasShots() && t->shotsLeft != 0) base += 20;
            if (t->Flies()) base += 10;
            if (!(u->Abilities() & CreatureAbility::NoRetaliation) && CannotStrikeBack(t)) base += 15;
            for (i32 i = 0; i < 12; ++i) {
                if (!(o.value & (1 << i))) continue;
                i32 f = 0;
                const Point c = u->AttackFromCell(o.cell, i, &f);
                const i32 score = base - u->reach.CountOrNone(c, f);
                if (!found || score > bestScore) {
                    found = true;
                    bestScore = score;
                    bestCell = o.cell;
                    bestDirection = i;
                }
            }
        }
        if (found) {
            battle.CommandMelee(bestCell, bestDirection);
            return QueueResult(battle);
        }
    }

    if (!u->moveOptions.IsEmpty()) {
        if (acting->CanWait()) {
            battle.CommandWait();
            return TurnMovedOn;
        }
        bool found = false;
        i32 bestScore = 0, bestFacing = 0;
        Point bestCell;
        for (const UnitOption& o : u->moveOptions) {
            BattleUnit* t = battle.UnitAt(o.cell);
            if (!t) continue;
            i32 base = 0;
            if (t->HasShots()) base += 20;
            if (t->Flies()) base += 10;
            for (i32 i = 0; i < 12; ++i) {
                if (!(o.value & (1 << i))) continue;
                i32 f = 0;
                const Point c = u->AttackFromCell(o.cell, i, &f);
                const i32 score = base - u->reach.CountOrNone(c, f);
                if (!found || score > bestScore) {
                    found = true;
                    bestScore = score;
                    bestCell = c;
                    bestFacing = f;
                }
            }
        }
        if (found) {
            u->ClipMoveTarget(&bestCell, &bestFacing);
            // A unit never "moves" to where it stands.
            if (!u->Occupies(bestCell)) {
                battle.CommandMove(bestCell, bestFacing);
                if (battle.ActionsRunning()) return Queued;
            }
        }
    }

    if (acting->CanWait()) {
        battle.CommandWait();
        return TurnMovedOn;
    }
    return battle.CommandDefend() == 0 ? TurnMovedOn : Queued;
}

i32 CombatAI::ChooseSpell(Battle& battle) {
    BattleActor* acting = battle.ActingEntry();
    if (!acting || !acting->side) return 0;
    // Spells in battle are cast through the spell command; its hero's choice comes with it.
    return 0;
}
