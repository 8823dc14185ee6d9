/*
 * Builds one side's units from its army, adds summoned ones, and sums up losses and worth. The
 * units are owned here through plain pointers. The sums run in 64 bits and are saturated to 32 at
 * the end, so huge stacks cannot wrap into a negative result.
 */
#include "combat/battle_army.h"

#include <new>

#include "combat/battle_side.h"
#include "world/creature_info.h"

namespace {

bool CanFight(const CreatureStack& stack) { return IsCreatureType(stack.creature) && stack.count > 0; }

}  // namespace

BattleArmy::~BattleArmy() {
    for (BattleUnit* u : units) {
        // The unit's storage is released by this separate call, which has to come before the
        // delete.
        u->ReleaseStorage();
        delete u;
    }
    units.Clear();
}

void BattleArmy::CreateUnits(const Army& army, BattleSide* s) {
    side = s;
    for (i32 slot = 0; slot < Army::kSlots; ++slot) {
        const CreatureStack& stack = army[slot];
        // A slot naming no creature of the table, or no creature at all, brings no unit.
        if (stack.creature == -1 || !CanFight(stack)) continue;
        BattleUnit* u = new (std::nothrow) BattleUnit(stack, slot, side, host, random);
        if (u && !units.Append(u)) {
            delete u;
        }
    }
}

BattleUnit* BattleArmy::AddUnit(const CreatureStack& stack, const Point& cell, const BattleGrid& battleGrid,
                                Fortification* fortification) {
    if (!CanFight(stack)) return nullptr;
    // Slot -1 marks a unit that came from no army slot.
    BattleUnit* u = new (std::nothrow) BattleUnit(stack, -1, side, host, random);
    if (!u) return nullptr;
    // The grid is filled before the unit is placed on its cell.
    u->InitGrid(battleGrid, fortification);
    u->SetPosition(cell);
    if (!units.Append(u)) {
        delete u;
        return nullptr;
    }
    return u;
}

void BattleArmy::WriteBack(Army& army) {
    for (BattleUnit* u : units) u->WriteBack(army);
}

i32 BattleArmy::LivingCount() const {
    i32 n = 0;
    for (const BattleUnit* u : units)
        if (u->state != SLAIN) ++n;
    return n;
}

i32 BattleArmy::Losses() const {
    i64 sum = 0;
    for (const BattleUnit* u : units) sum += u->deadCount;
    return SaturateToInt32(sum);
}

i32 BattleArmy::Value() const {
    i64 sum = 0;
    for (const BattleUnit* u : units)
        if (u->state != SLAIN) sum += static_cast<i64>(u->count) * u->Info().power;
    return SaturateToInt32(sum);
}

i32 BattleArmy::Strength() const {
    i64 v = 0;
    for (const BattleUnit* u : units)
        if (u->state != SLAIN) v += static_cast<i64>(u->count) * u->Info().cost[0];
    v = SaturateToInt32(v);
    // Persuasion is a percentage taken off the gold value: 1000 with Persuasion 20 gives 1000 -
    // 200 = 800. Without a side nothing is taken off.
    const i64 p = side ? side->stats[Stat::Persuasion] : 0;
    return SaturateToInt32(v - v * p / 100);
}
