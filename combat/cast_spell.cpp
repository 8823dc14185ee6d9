// A hero's spell in battle: whom it touches, who resists, and the one action that plays it.
#include "combat/cast_spell.h"

#include <new>

#include "combat/battle.h"
#include "combat/battle_actions.h"
#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "combat/battle_log.h"
#include "combat/battle_side.h"
#include "combat/fortification.h"
#include "world/creature_info.h"
#include "world/hero.h"
#include "world/player.h"
#include "combat/combat_spell.h"
#include "world/random_seed.h"

namespace {

// The first list serves even rows and the second odd rows, because odd rows sit half a cell to the
// other side. From (5, 4) the upper neighbours are (5, 3) and (6, 3); from (5, 3) they are (4, 2)
// and (5, 2).
const AreaShape kSmallArea = {
    7,
    {{{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}}},
};

// Rows of 3, 4, 5, 4 and 3 cells make up the 19. Rows two away share the centre's parity, so their
// offsets are the same in both lists; only the rows one away shift.
const AreaShape kLargeArea = {
    19,
    {{{-1, -2},
      {0, -2},
      {1, -2},
      {-1, -1},
      {0, -1},
      {1, -1},
      {2, -1},
      {-2, 0},
      {-1, 0},
      {0, 0},
      {1, 0},
      {2, 0},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 1},
      {-1, 2},
      {0, 2},
      {1, 2}},
     {{-1, -2},
      {0, -2},
      {1, -2},
      {-2, -1},
      {-1, -1},
      {0, -1},
      {1, -1},
      {-2, 0},
      {-1, 0},
      {0, 0},
      {1, 0},
      {2, 0},
      {-2, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {-1, 2},
      {0, 2},
      {1, 2}}},
};

// The centre is left out, yet a two-cell stack standing on it can still be hit, because its other
// cell lies in the ring.
const AreaShape kRing = {
    6,
    {{{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}}, {{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}}},
};

bool Contains(const Array<BattleUnit*>& list, const BattleUnit* unit) {
    for (const BattleUnit* u : list)
        if (u == unit) return true;
    return false;
}

}  // namespace

const AreaShape* AreaShapeOf(i32 targetKind) {
    switch (targetKind) {
        case SpellTargetSmallArea: return &kSmallArea;
        case SpellTargetLargeArea: return &kLargeArea;
        case SpellTargetRing: return &kRing;
        default: return nullptr;
    }
}

void Battle::SpellAreaCells(CombatSpell* spell, const Point& cell, Array<Point>& out) const {
    // A null spell or a kind without a shape leaves the output as it was.
    const AreaShape* shape = spell ? AreaShapeOf(spell->Info().targetKind) : nullptr;
    if (!shape) return;
    const i32 parity = cell.y & 1;
    for (i32 i = 0; i < shape->count; ++i) {
        const Point c = cell + shape->offsets[parity][i];
        // Near the edge the shape is cut to the field, so fewer cells than the shape's count may
        // come out.
        if (InBattleField(c)) out.Append(c);
    }
}

// Asks the spell about each unit of both armies, attackers first, on behalf of the side whose turn
// it is. The caster made here lives only for these questions. Nothing is appended when no one is
// acting.
void Battle::CollectSpellTargets(CombatSpell* spell, Array<BattleUnit*>& out) {
    BattleActor* acting = ActingEntry();
    if (!spell || !acting) return;
    HeroCasterActor caster(acting->side);
    const bool dead = spell->CanTargetDead();
    for (BattleArmy* army : {&attackerArmy, &defenderArmy}) {
        for (BattleUnit* u : army->units) {
            if (!spell->CanTarget(&caster, u)) continue;
            if (dead && u->state == SLAIN) {
                // A dead stack lies under whoever stands on its cells now.
                if (UnitAt(u->cell) != nullptr) continue;
                // A wide stack needs both of its cells clear, not just the first.
                if (u->size == 2 && UnitAt(u->SecondCell()) != nullptr) continue;
            }
            out.Append(u);
        }
    }
}

// Gives the cells of the acceptable targets, two for a wide stack, so the list can be longer than
// the list of units.
void Battle::SpellTargetCells(CombatSpell* spell, Array<Point>& out) {
    Array<BattleUnit*> targets;
    CollectSpellTargets(spell, targets);
    for (BattleUnit* u : targets) {
        out.Append(u->cell);
        if (u->size == 2) out.Append(u->SecondCell());
    }
}

void Battle::LogSpell(HeroCasterActor* caster, CombatSpell* spell, const BattleUnit* first) {
    const BattleLog log(host);
    if (!log.Wanted()) return;
    Hero* hero = caster->CasterHero();
    Player* owner = hero ? hero->Owner() : nullptr;
    // Without a hero or an owner the colour falls back to that of the caster's side.
    const i32 colour = owner ? owner->ColourId() : SideColour(caster->side);
    // A creature is named only for a spell aimed at a single unit; the other kinds pass -1.
    const bool onOne = spell->Info().targetKind == SpellTargetUnit && first;
    log.Spell(colour, hero ? hero->GetName() : String(), spell->Id(), onOne ? first->creatureType : -1);
}

// Returns 1 once the cast has been queued and 0 when nothing happens. Each early exit after the
// allocations must delete what was made so far, since neither object has been handed to a queue
// yet.
i32 Battle::CommandCastSpell(CombatSpell* spell, const Point& cell) {
    BattleActor* acting = ActingEntry();
    if (!spell || !acting) return 0;
    HeroCasterActor* caster = new (std::nothrow) HeroCasterActor(acting->side);
    if (!caster) return 0;
    CastSpellAction* action = new (std::nothrow) CastSpellAction(caster, spell, cell, Random());
    if (!action) {
        delete caster;
        return 0;
    }
    const SpellInfo& info = spell->Info();

    if (info.targetKind == SpellTargetWalls) {
        if (fortification) {
            // Room for the four elements listed below; destroyed ones are left out, so n may be
            // anything from 0 to 4.
            SiegeElement* pool[4];
            i32 n = 0;
            for (i32 i : {3, 1, 8, 10})
                if (fortification->elements[i]->state != SiegeElement::Destroyed)
                    pool[n++] = fortification->elements[i];
            for (i32 shot = 0; shot < 2 && n > 0; ++shot) {
                const i32 k = Random().Random(n);
                action->walls.Append(pool[k]);
                // Closing the gap keeps the same element from being drawn twice. With four left
                // and k = 1, entries 2 and 3 move down to 1 and 2, and the next draw is among
                // three.
                for (i32 j = k; j + 1 < n; ++j) pool[j] = pool[j + 1];
                --n;
            }
        }
        if (action->walls.IsEmpty()) {
            delete action;
            delete caster;
            return 0;
        }
        turnQueue.SetInterrupt(caster);
        actionQueue.PushBack(action);
        AdvanceActions();
        LogSpell(caster, spell, nullptr);
        return 1;
    }

    Array<BattleUnit*> candidates;
    switch (info.targetKind) {
        case SpellTargetUnit:
            if (BattleUnit* u = UnitAt(cell, spell->CanTargetDead())) candidates.Append(u);
            break;
        case SpellTargetSmallArea:
        case SpellTargetLargeArea:
        case SpellTargetRing: {
            Array<Point> area;
            SpellAreaCells(spell, cell, area);
            for (const Point& c : area) {
                BattleUnit* u = UnitAt(c);
                // A wide stack can cover two cells of the area. Listing it once gives it one
                // resistance roll and one hit.
                if (u && !Contains(candidates, u) && spell->CanTarget(caster, u)) candidates.Append(u);
            }
            break;
        }
        case SpellTargetSummon: {
            // Side 0 gives 1 and side 1 gives 0; a caster without a side counts as side 0.
            BattleArmy& opposing = ArmyOf(1 - ((caster->side ? caster->side->sideIndex : 0) & 1));
            if (!opposing.units.IsEmpty()) candidates.Append(opposing.units[0]);
            break;
        }
        case SpellTargetEveryUnit: CollectSpellTargets(spell, candidates); break;
        default: break;
    }
    if (candidates.IsEmpty()) {
        delete action;
        delete caster;
        return 0;
    }

    // Marked only after a candidate was found, so a cast that finds nobody does not use up the
    // spell.
    if (Hero* hero = caster->CasterHero()) hero->Spells().MarkUsed(static_cast<u16>(spell->Id()));
    const bool resistible = info.kind == 0 || spell->GetEffectPolarity() == 2;
    for (BattleUnit* u : candidates) {
        // The roll is drawn even for a spell that can't be resisted, so each candidate takes one
        // number from the generator. With a resistance of 30, rolls 0 to 29 resist.
        const i32 r = Random().Random(100);
        if (resistible && r < u->stats[Stat::MagicResistancePercent])
            action->resisting.Append(u);
        else
            action->targets.Append(u);
    }
    turnQueue.SetInterrupt(caster);
    actionQueue.PushBack(action);
    AdvanceActions();
    LogSpell(caster, spell, candidates[0]);
    return 1;
}
