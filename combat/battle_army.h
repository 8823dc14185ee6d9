// The units of one side, in creation order. Units are never removed during a battle: a stack
// whose creatures all died stays in the state SLAIN; summoned stacks are appended.
#pragma once

#include "combat/battle_unit.h"
#include "engine/util/array.h"

class BattleHost;
class BattleSide;
class Fortification;
class RandomSeed;

class BattleArmy {
public:
    BattleArmy(BattleHost* h, RandomSeed& r) : host(h), random(r) {}
    BattleArmy(const BattleArmy&) = delete;
    BattleArmy& operator=(const BattleArmy&) = delete;
    ~BattleArmy();

    void CreateUnits(const Army& army, BattleSide* s);
    // A summoned stack on the cell (its grid copy filled first); belongs to no army slot. Null
    // when it cannot be created.
    BattleUnit* AddUnit(const CreatureStack& stack, const Point& cell, const BattleGrid& battleGrid,
                        Fortification* fortification);
    void WriteBack(Army& army);

    i32 LivingCount() const;
    i32 Losses() const;
    i32 Value() const;
    i32 Strength() const;

    BattleSide* side = nullptr;
    BattleHost* host;
    // What the units draw from.
    RandomSeed& random;
    Array<BattleUnit*> units;
};
