/*
 * Sets up a hero's fight with the guards of a map object and carries the result back to the map.
 * Each BattleSides entry point makes a side for the object and hands it to Build, which adds the
 * hero as attacker and lets both sides prepare. Constructions and items fight with the object's
 * own army, while a wandering guard fights with a copy, split by relative power and summed back
 * after a victory. On defeat the winning hero goes on to the object.
 */
#include "combat/object_sides.h"

#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/vis_cnst.h"

namespace {

constexpr i32 kMaxGuardStacks = 6;

// Null when there is no winner or the winner has no hero; the OnDefeat handlers then leave the
// object alone.
Hero* WinningHero(const BattleResult& r) { return r.winner ? r.winner->GetHero() : nullptr; }

template <class Side>
void Build(BattleSides* sides, Hero* hero, Side* defender) {
    sides->attacker = new HeroSide(hero, 0);
    sides->defender = defender;
    // Both sides must exist before either prepares, since a MapGuardSide reads the attacker's army
    // power to split its own.
    sides->attacker->PrepareAgainst(sides->defender);
    sides->defender->PrepareAgainst(sides->attacker);
}

}  // namespace

void SplitGuardStack(Army& army, i32 creature, i32 count, i32 creaturePower, i32 opponentPower) {
    army.Clear();
    if (count <= 0 || creature < 0) return;
    // An opponent without creatures does not occur; the guard then fights as many stacks as it
    // can, as against any much weaker army.
    i64 n = kMaxGuardStacks;
    // 50 creatures of power 100 against 8000 give 50 x 100 x 4 / 8000 = 2 stacks, rounded down.
    // The count is widened first so that the product forms in 64 bits.
    if (opponentPower > 0) n = static_cast<i64>(count) * creaturePower * 4 / opponentPower;
    if (n < 1) n = 1;
    if (n > kMaxGuardStacks) n = kMaxGuardStacks;
    const i32 k = static_cast<i32>(n < count ? n : count);
    // k is at most count, so no stack is empty: 20 creatures in 6 stacks become 4, 4, 3, 3, 3, 3.
    for (i32 i = 0; i < k; ++i) army.SetSlot(i, creature, count / k + (i < count % k ? 1 : 0));
}

// ---------------------------------------------------------------------------------------------

OwnCnstSide::OwnCnstSide(OwnCnst* c) : BattleSide(c->GetWorld().Core(), KindOwnCnst, 1, StatBlock()), construction(c) {}
i32 OwnCnstSide::PlayerIndex() { return construction ? construction->Owner() : -1; }
Army* OwnCnstSide::GetArmy() { return construction ? &construction->Guards() : nullptr; }
Object* OwnCnstSide::GetMapObject() { return construction; }
void OwnCnstSide::OnDefeat(BattleResult r) {
    if (Hero* hero = WinningHero(r)) hero->VisitObject(construction);
}

VisCnstSide::VisCnstSide(VisCnst* c) : BattleSide(c->GetWorld().Core(), KindVisCnst, 1, StatBlock()), construction(c) {}
Army* VisCnstSide::GetArmy() { return construction ? &construction->Guards() : nullptr; }
Object* VisCnstSide::GetMapObject() { return construction; }
void VisCnstSide::OnDefeat(BattleResult r) {
    if (Hero* hero = WinningHero(r)) hero->VisitObject(construction);
}

MapItemSide::MapItemSide(MapItem* i) : BattleSide(i->GetWorld().Core(), KindMapItem, 1, StatBlock()), item(i) {}
Army* MapItemSide::GetArmy() { return item ? &item->guards : nullptr; }
Object* MapItemSide::GetMapObject() { return item; }
void MapItemSide::OnDefeat(BattleResult r) {
    if (Hero* hero = WinningHero(r)) hero->PickUpMapItem(item, true);
}

MapGuardSide::MapGuardSide(MapGuard* g) : BattleSide(g->GetWorld().Core(), KindMapGuard, 1, StatBlock()), guard(g) {
    army.Clear();
    if (guard) army.SetSlot(0, guard->stack.creature, guard->stack.count);
}

void MapGuardSide::PrepareAgainst(BattleSide* opponent) {
    // Slot 0 holds the whole guard only before the first split, so this must run once per side.
    const CreatureStack stack = army[0];
    const Army* other = opponent ? opponent->GetArmyConst() : nullptr;
    const i32 power = IsCreatureType(stack.creature) ? kCreatureInfo[stack.creature].power : 0;
    SplitGuardStack(army, stack.creature, stack.count, power, other ? other->Power() : 0);
}

void MapGuardSide::OnVictory(BattleResult) {
    if (!guard) return;
    i64 sum = 0;
    for (int i = 0; i < Army::kSlots; ++i)
        if (!army[i].IsEmpty()) sum += army[i].count;
    // The battle changed only this side's copy, so the summed survivors are written back, narrowed
    // from 64 bits.
    guard->stack.count = SaturateCount(sum);
}

void MapGuardSide::OnDefeat(BattleResult r) {
    if (Hero* hero = WinningHero(r)) hero->EncounterMapGuard(guard, true, nullptr);
}

Object* MapGuardSide::GetMapObject() { return guard; }

// ---------------------------------------------------------------------------------------------

void BattleSides::HeroVsOwnCnst(BattleSides* sides, Hero* hero, OwnCnst* construction) {
    Build(sides, hero, new OwnCnstSide(construction));
}

void BattleSides::HeroVsVisCnst(BattleSides* sides, Hero* hero, VisCnst* construction) {
    Build(sides, hero, new VisCnstSide(construction));
}

void BattleSides::HeroVsMapItem(BattleSides* sides, Hero* hero, MapItem* item) {
    Build(sides, hero, new MapItemSide(item));
}

void BattleSides::HeroVsMapGuard(BattleSides* sides, Hero* hero, MapGuard* guard) {
    Build(sides, hero, new MapGuardSide(guard));
}
