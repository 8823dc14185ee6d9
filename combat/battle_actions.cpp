/*
 * Carries out the queued actions on units, walls and the gate. Start puts those involved into the
 * state to be shown, and Finish applies the effect and brings them back to idle, so damage,
 * movement and spent spell points take hold only at the end of an action. Much can change between
 * queueing and starting, which is why IsValid tests the actor again and the strikes and shots drop
 * slain targets in StillNeeded. An action that is started must also be finished, or its units and
 * walls keep the temporary state.
 */
#include "combat/battle_actions.h"

#include "combat/battle_actor.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/fortification.h"
#include "combat/combat_spell.h"
#include "world/random_seed.h"

namespace {

bool Alive(const BattleUnit* u) { return u && u->state != SLAIN; }

void DropSlain(Array<BattleUnit*>& targets) {
    // The index advances only when nothing was removed, since the next target has moved into the
    // freed place.
    for (u32 i = 0; i < targets.Count();) {
        if (targets[i]->state == SLAIN)
            targets.RemoveAt(i);
        else
            ++i;
    }
}

}  // namespace

bool MoveStepAction::IsValid() { return Alive(unit); }
void MoveStepAction::Start() { unit->SetState(MOVING); }
void MoveStepAction::Finish() {
    unit->SetPosition(targetCell);
    unit->BackToIdle();
}

bool RotateAction::IsValid() { return Alive(unit); }
void RotateAction::Start() { unit->SetState(ROTATING); }
void RotateAction::Finish() {
    unit->TurnAround();
    unit->BackToIdle();
}

MeleeAction::MeleeAction(BattleUnit* a, const Point& cell, BattleUnit* target, u8 r, i32 luckResult)
    : BattleAction(0.6f), luck(luckResult), retaliation(r), attacker(a), targetCell(cell) {
    targets.Append(target);
}
bool MeleeAction::IsValid() { return Alive(attacker); }
bool MeleeAction::StillNeeded() {
    // This changes the list as well as testing it. When the first of two strikes kills the only
    // target, the second finds the list empty here and is not needed.
    DropSlain(targets);
    return !targets.IsEmpty();
}
void MeleeAction::Start() {
    attacker->SetState(MELEE);
    for (BattleUnit* t : targets) t->SetState(RECEIVING_DAMAGE);
}
void MeleeAction::Finish() {
    for (BattleUnit* t : targets) {
        // The 0 stands where a shot passes its divisor. The one luck result applies to each target
        // of the strike.
        attacker->DealDamage(t, false, 0, luck);
        t->BackToIdle();
    }
    attacker->BackToIdle();
    // Counted when the retaliation finishes, not when it is queued. CommandMelee compares this
    // number with ExtraRetaliations for later attacks.
    if (retaliation) ++attacker->retaliationsDone;
}

ShotAction::ShotAction(BattleUnit* s, const Point& cell, BattleUnit* target, i32 div, i32 luckResult)
    : BattleAction(0.5f), luck(luckResult), divisor(div), shooter(s), targetCell(cell) {
    targets.Append(target);
}
bool ShotAction::IsValid() { return Alive(shooter); }
bool ShotAction::StillNeeded() {
    DropSlain(targets);
    return !targets.IsEmpty();
}
void ShotAction::Start() {
    shooter->SetState(SHOOTING);
    for (BattleUnit* t : targets) t->SetState(RECEIVING_DAMAGE);
}
void ShotAction::Finish() {
    for (BattleUnit* t : targets) {
        shooter->DealDamage(t, true, divisor, luck);
        t->BackToIdle();
    }
    shooter->BackToIdle();
}

MoatDamageAction::~MoatDamageAction() { delete source; }
bool MoatDamageAction::IsValid() { return Alive(unit); }
void MoatDamageAction::Start() { unit->SetState(RECEIVING_DAMAGE); }
void MoatDamageAction::Finish() {
    unit->TakeMoatDamage(source);
    unit->BackToIdle();
}

// A tower's IsValid is the fixed 1 of FixedActor, so in effect this only requires a source.
bool TowerShotAction::IsValid() { return source && source->IsValid(); }
void TowerShotAction::Start() {
    if (target) target->SetState(RECEIVING_DAMAGE);
}
void TowerShotAction::Finish() {
    if (!target) return;
    target->TakeTowerShot(source);
    target->BackToIdle();
}

void CatapultShotAction::Start() {
    // An element of -1 is resolved here and not in the command, so the choice sees the damage done
    // by earlier shots. The result is stored in the action because Finish must hit the same
    // element.
    if (element == -1 && fortification) element = fortification->PickCatapultTarget(random, -1, 100);
    if (element >= 0 && element < 12 && fortification) fortification->elements[element]->hit = 1;
}
void CatapultShotAction::Finish() {
    // The same range test as in Start: a shot that found no element from 0 to 11 marks nothing and
    // damages nothing.
    if (element < 0 || element >= 12 || !fortification) return;
    Hero* hero = source && source->side ? source->side->GetHero() : nullptr;
    const CatapultLevel& row = CatapultRow(HeroStat(hero, Stat::CatapultLevel));
    const i32 damage = row.minimum + random.Random(row.maximum - row.minimum);
    SiegeElement* e = fortification->elements[element];
    e->hit = 0;
    e->TakeDamage(damage);
}

bool CastSpellAction::IsValid() { return caster && caster->IsValid(); }
void CastSpellAction::Start() {
    // Kind 0 shows its targets taking damage and kind 7 works on walls instead of units. A missing
    // spell gives -1, which matches neither.
    const i32 kind = spell ? spell->Info().kind : -1;
    if (kind == 0)
        for (BattleUnit* t : targets) t->SetState(RECEIVING_DAMAGE);
    if (kind == 7)
        for (SiegeElement* w : walls) w->hit = 1;
    for (BattleUnit* t : resisting) t->SetState(RESISTING);
}
void CastSpellAction::Finish() {
    // Without a spell the cast costs nothing: no points are spent and the side's cast of this
    // round is not used up.
    if (!spell) return;
    const i32 kind = spell->Info().kind;
    if (kind != 7) {
        for (BattleUnit* t : targets) {
            spell->Cast(caster, t);
            // Only kind 0 changed the state of its targets in Start, so only then are they
            // returned to idle.
            if (kind == 0) t->BackToIdle();
        }
        for (BattleUnit* t : resisting) t->BackToIdle();
    } else {
        for (SiegeElement* w : walls) {
            spell->Cast(caster, nullptr);
            w->TakeDamage(random.Random(100) + 50);
            w->hit = 0;
        }
    }
    // Paid once for the whole cast, however many targets it had, and also when every target
    // resisted.
    if (Hero* hero = caster ? caster->CasterHero() : nullptr) HeroSpendSpellPoints(hero, spell->Info().mana);
    if (caster && caster->side) caster->side->castThisRound = 1;
}

bool GatePassAction::IsValid() { return Alive(unit); }
void GatePassAction::Finish() {
    // Without a gate the action only takes up its time.
    if (!gate) return;
    if (enter)
        gate->Enter(unit);
    else
        gate->Leave(unit);
}

bool GoodLuckAction::IsValid() { return Alive(unit); }
void GoodLuckAction::Start() { unit->NoticeGoodLuck(); }
bool BadLuckAction::IsValid() { return Alive(unit); }
void BadLuckAction::Start() { unit->NoticeBadLuck(); }
bool GoodMoraleAction::IsValid() { return Alive(unit); }
void GoodMoraleAction::Start() { unit->NoticeGoodMorale(); }
bool BadMoraleAction::IsValid() { return Alive(unit); }
void BadMoraleAction::Start() { unit->NoticeBadMorale(); }
