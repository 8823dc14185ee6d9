/*
 * Scores the acting entry's possible spells, targets and moves and gives the best one to Battle as
 * a command. AutoBattleHost calls ChooseSpell first, then ShouldRetreat, and ChooseAction only
 * when no spell was cast. TurnMovedOn sends that driver straight to the next entry; after other
 * results it plays the queued actions and ends the turn itself. Choices look at the present
 * position only, and among equal scores the first one seen stays.
 */
#include "ai/combat_ai.h"

#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "combat/cast_spell.h"
#include "combat/fortification.h"
#include "ai/ai_player.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "combat/combat_spell.h"

namespace {

// The wall column as the towers see it, by row.
const i16 kTowerWallColumn[11] = {8, 8, 7, 7, 6, 6, 6, 7, 7, 8, 8};

bool CannotStrikeBack(const BattleUnit* t) {
    if (t->disabledMode == 2) return true;
    // The strict comparison allows one strike back plus the extras: with 0 extra, 0 > 0 is false
    // and the stack can still answer, but after one answer 1 > 0 holds.
    return !(t->Abilities() & CreatureAbility::UnlimitedRetaliation) &&
           t->retaliationsDone > t->stats[Stat::ExtraRetaliations];
}

// What a damage spell takes from the stack, at most all its hit points.
i32 RawSpellValue(const Spell* spell, const Hero* hero, const BattleUnit* u) {
    const i64 d = spell->ComputeDamage(hero, u);
    // The top creature counts with its remaining hit points, the others with full ones: 10
    // creatures of 20 hit points with bonus 2 and 5 left on top have 5 + 9 * 22 = 203. Damage
    // beyond that earns nothing.
    const i64 hp =
        static_cast<i64>(u->topHitPoints) +
        static_cast<i64>(u->count - 1) * (static_cast<i64>(u->Info().hitPoints) + u->stats[Stat::HitPointBonus]);
    const i64 v = d < hp ? d : hp;
    return static_cast<i32>(v < -0x7FFFFFFF ? -0x7FFFFFFF : (v > 0x7FFFFFFF ? 0x7FFFFFFF : v));
}

// The raw value, more for shooters and fliers, less for stacks that are dead or cannot act.
i32 AdjustedSpellValue(const Spell* spell, const Hero* hero, const BattleUnit* u) {
    i32 v = RawSpellValue(spell, hero, u);
    // The bonuses build on each other: 100 becomes 150 for a shooter with shots left and 187 if it
    // also flies. A disabled one then drops to 46.
    if (u->HasShots() && u->shotsLeft != 0) v += v >> 1;
    if (u->Flies()) v += v >> 2;
    if (u->state == SLAIN || u->disabledMode != 0) v >>= 2;
    return v;
}

// Enemies count with their adjusted value, own stacks ten times their raw value against it.
i32 SpellSum(const Spell* spell, const Hero* hero, const Array<BattleUnit*>& units, i32 sideIndex) {
    // Two enemies worth 100 and 80 against an own stack losing 15 give 180 - 150 = 30; if the own
    // stack loses 20, the sum is -20 and the spell is not worth casting.
    i64 sum = 0;
    for (const BattleUnit* u : units) {
        if (u->SideIndex() == sideIndex)
            sum -= 10 * static_cast<i64>(RawSpellValue(spell, hero, u));
        else
            sum += AdjustedSpellValue(spell, hero, u);
    }
    return static_cast<i32>(sum < -0x7FFFFFFF ? -0x7FFFFFFF : (sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum));
}

// The command queued something: the driver plays it; otherwise it had nothing to play.
i32 QueueResult(const Battle& battle) { return battle.ActionsRunning() ? CombatAI::Queued : CombatAI::QueuedNothing; }

}  // namespace

i32 CombatAI::ShouldRetreat(Battle& battle, BattleResult* result) {
    BattleUnit* u = battle.ActingUnit();
    // The results run against the name: 1 means fight on and 0 means retreat. The battle result is
    // written only on the way to 0.
    if (!u || !u->side) return 1;
    HeroSide* side = ObjectAs<HeroSide>(u->side);
    if (!side || !side->hero) return 1;
    if (HeroStandsInCastle(side->hero)) return 1;
    const i32 sideIndex = side->sideIndex & 1;
    const u32 own = static_cast<u32>(battle.ArmyOf(sideIndex).Value());
    const u32 enemy = static_cast<u32>(battle.ArmyOf(1 - sideIndex).Value());
    // Retreat needs an enemy worth at least five times as much: with 100 of its own, the side
    // fights on against 499 (99 < 100) and may leave at 500. Dividing the enemy's value avoids the
    // overflow that multiplying its own could bring.
    if (enemy / 5 < own) return 1;
    Player* owner = ComputerOwner(side->hero);
    if (!owner) return 1;
    // A computer player of another make knows no refuge: its hero fights on.
    AIPlayer* ai = ObjectAs<AIPlayer>(owner);
    // A refugeFinder, when set, takes the place of BestCastleForHero. Without a castle to flee to,
    // the hero stays in the fight.
    Castle* refuge = !ai                ? nullptr
                     : ai->refugeFinder ? ai->refugeFinder(owner, side->hero)
                                        : ai->BestCastleForHero(side->hero);
    if (!refuge) return 1;
    // The side that leaves loses, so the outcome names the other one; side 0 is the attacker.
    result->outcome = sideIndex == 0 ? BattleResult::DefenderWon : BattleResult::AttackerWon;
    result->endKind = BattleResult::Retreat;
    result->refugeCastle = refuge;
    return 0;
}

BattleUnit* CombatAI::ChooseShotTarget(Battle& battle) {
    BattleUnit* best = nullptr;
    i32 bestScore = 0;
    // Towers shoot for the defender, so only the attacking army is searched. Null comes back when
    // it has no living stack.
    for (BattleUnit* u : battle.attackerArmy.units) {
        if (u->state == SLAIN) continue;
        i32 score = u->Flies() ? 3 : 1;
        if (u->HasShots() && u->shotsLeft != 0) score += 3;
        // The row is checked before it indexes the table. A plain walker at or past the wall
        // column scores 1 + 4 = 5, which beats a flier outside with 3 but not a flying shooter
        // outside with 6.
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
    // For a unit the order of preference is fixed: shoot, strike, then wait or approach, and
    // defend as the last resort. A later step is reached only when the earlier ones gave no
    // command.
    if (!acting) return TurnMovedOn;
    if (ObjectAs<CatapultActor>(acting)) {
        if (!battle.fortification) return QueuedNothing;
        battle.CommandCatapult(battle.fortification->PickCatapultTarget(battle.Random(), -1, 100));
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
            // An option of value 1 outweighs the other bonuses together, since a flying shooter
            // adds only 3 + 1 = 4.
            i32 score = o.value == 1 ? 5 : 0;
            if (t && t->HasShots()) score += 3;
            if (t && t->Flies()) score += 1;
            if (!best || score > bestScore) {
                best = &o;
                bestScore = score;
            }
        }
        // Copied out of the list, so the choice no longer depends on shotOptions once the command
        // runs. The list is not empty here, so best is set.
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
            // A target that cannot answer is worth more only to an attacker that would otherwise
            // be struck back.
            if (!(u->Abilities() & CreatureAbility::NoRetaliation) && CannotStrikeBack(t)) base += 15;
            for (i32 i = 0; i < 12; ++i) {
                // The option's value is a bit mask: bit i is set when the target can be struck
                // from direction i.
                if (!(o.value & (1 << i))) continue;
                i32 f = 0;
                const Point c = u->AttackFromCell(o.cell, i, &f);
                // The count that reach holds for the standing cell is subtracted, so nearer cells
                // win. A shooter with base 20 at count 8 scores 12 and beats a base of 0 at count
                // 2. Scores can be negative, which is why found is tracked apart from bestScore.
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
        // A unit with no one to strike waits first if it still can, and approaches only when
        // waiting is no longer open to it.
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
            // Unlike in the melee choice, a shooter counts here even without shots left.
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
                    // Keeps the cell to stand on and its facing, where the melee choice keeps the
                    // target's cell and the direction.
                    bestCell = c;
                    bestFacing = f;
                }
            }
        }
        if (found) {
            // May change both the cell and the facing, so the test for standing still has to come
            // after it.
            u->ClipMoveTarget(&bestCell, &bestFacing);
            // A unit never "moves" to where it stands.
            if (!u->Occupies(bestCell)) {
                battle.CommandMove(bestCell, bestFacing);
                // If the move queued nothing, control falls through to waiting or defending, so
                // the unit's turn still gets a command.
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
    BattleSide* side = acting->side;
    Hero* hero = side->GetHero();
    // One spell per side and round. The result is 1 when a cast was commanded and 0 otherwise.
    if (!hero || side->castThisRound) return 0;
    const i32 sideIndex = side->sideIndex & 1;
    BattleUnit* actingUnit = battle.ActingUnit();
    HeroCasterActor caster(side);

    CombatSpell* best = nullptr;
    // Starting at 0 means that a spell whose gain is zero or negative is never cast.
    i32 bestValue = 0;
    Point bestCell = kNonePoint;
    const Array<u16>& known = hero->Spells().Known();
    for (u32 k = 0; k < known.Count(); ++k) {
        CombatSpell* spell = ObjectAs<CombatSpell>(hero->Spells().KnownSpellAt(battle.core.Database(), k));
        if (!spell) continue;
        const SpellInfo& info = spell->Info();
        // Mastery must be above the spell's level: a level 2 spell needs a mastery of at least 3
        // in its school.
        if (info.level >= hero->GetStat(Stat::SchoolMastery + info.school)) continue;
        if (hero->spellPoints < info.mana || info.kind != 0) continue;
        if (info.targetKind == SpellTargetUnit) {
            Array<BattleUnit*> targets;
            battle.CollectSpellTargets(spell, targets);
            BattleUnit* kept = nullptr;
            i32 keptValue = 0;
            for (BattleUnit* u : targets) {
                const i32 v = AdjustedSpellValue(spell, hero, u);
                // The first enemy is kept whatever its value, and later targets must exceed it. A
                // kept value of 0 still fails the comparison with bestValue below.
                if ((!kept && u->SideIndex() != sideIndex) || v > keptValue) {
                    kept = u;
                    keptValue = v;
                }
            }
            if (kept && keptValue > bestValue) {
                best = spell;
                bestValue = keptValue;
                bestCell = kept->cell;
            }
        } else if (AreaShapeOf(info.targetKind)) {
            bool found = false;
            i32 keptSum = 0;
            Point keptCell = kNonePoint;
            Array<Point> area;
            Array<BattleUnit*> hit;
            // Tries each cell of the field as the spot to cast at and keeps the one with the best
            // sum.
            for (i32 y = 0; y < kBattleRows; ++y) {
                for (i32 x = 0; x < kBattleColumns; ++x) {
                    area.Truncate(0);
                    hit.Truncate(0);
                    battle.SpellAreaCells(spell, Point(x, y), area);
                    for (const Point& c : area) {
                        // Seen as the acting unit sees the field; without one, every living unit.
                        if (actingUnit) {
                            const u8 code = actingUnit->CodeAt(c);
                            if (code != CellOwnUnit && code != CellEnemyUnit) continue;
                        }
                        BattleUnit* u = battle.UnitAt(c);
                        // A unit that covers several cells of the area is counted once.
                        if (u && spell->CanTarget(&caster, u)) AppendUnique(hit, u);
                    }
                    const i32 sum = SpellSum(spell, hero, hit, sideIndex);
                    // The first sum other than 0 is kept even when negative, then replaced by
                    // larger ones: -50, -20, 40 ends at 40. If all are negative, the test against
                    // bestValue rejects the spell.
                    if ((!found && sum != 0) || (found && sum > keptSum)) {
                        found = true;
                        keptSum = sum;
                        keptCell = Point(x, y);
                    }
                }
            }
            if (found && keptSum > bestValue) {
                best = spell;
                bestValue = keptSum;
                bestCell = keptCell;
            }
        } else if (info.targetKind == SpellTargetEveryUnit) {
            Array<BattleUnit*> targets;
            battle.CollectSpellTargets(spell, targets);
            // The player's own stacks among the targets weigh tenfold here too, so the enemy must
            // lose far more. There is no spot to choose, hence the empty cell.
            const i32 sum = SpellSum(spell, hero, targets, sideIndex);
            if (sum > bestValue) {
                best = spell;
                bestValue = sum;
                bestCell = kNonePoint;
            }
        }
    }
    if (!best) return 0;
    battle.CommandCastSpell(best, bestCell);
    return 1;
}
