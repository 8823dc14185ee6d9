/*
 * Answers the turn order from the unit's present state, so a death or a change of speed shows at
 * the next call.
 */
#include "combat/battle_actor.h"

#include "combat/battle_side.h"
#include "combat/battle_unit.h"

Hero* BattleActor::CasterHero() const { return side ? side->GetHero() : nullptr; }

UnitActor::UnitActor(BattleUnit* u) : BattleActor(u->side, KindUnit), unit(u) {}

i32 UnitActor::IsValid() { return unit->state != SLAIN ? 1 : 0; }

i32 UnitActor::CanWait() { return unit->waited ? 0 : 1; }

i32 UnitActor::Initiative() { return unit->Speed(); }
