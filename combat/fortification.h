// The walls, towers, gate and moat of a besieged castle: twelve elements down the field
// between columns 7 and 9.
#pragma once

#include "combat/hex_grid.h"
#include "engine/util/array.h"
#include "engine/util/grid.h"

class BattleUnit;
class Castle;
class RandomSeed;

class SiegeElement {
public:
    enum State : i32 { Intact = 0, Open = 1, Built = 1, Damaged = 2, Destroyed = 3 };

    SiegeElement(i32 i, i32 s) : index(i), state(s) {}
    virtual ~SiegeElement() = default;

    virtual void ApplyToGrid(Grid<u8>& grid, bool castleSide) = 0;
    virtual bool IsPassable() = 0;
    virtual void TakeDamage(i32 n);
    bool IsDestroyed() const { return state == Destroyed; }

    i32 hitPoints = 100;
    i32 index;
    i32 state;
    u8 hit = 0;
};

class SiegeTower : public SiegeElement {
public:
    SiegeTower(i32 i, bool isBuilt) : SiegeElement(i, isBuilt ? Built : Intact), built(isBuilt ? 1 : 0) {}
    void ApplyToGrid(Grid<u8>& grid, bool castleSide) override;
    bool IsPassable() override { return false; }
    bool Stands() const { return built && state != Destroyed; }

    u8 built;
};

class SiegeWall : public SiegeElement {
public:
    explicit SiegeWall(i32 i) : SiegeElement(i, Intact) {}
    void ApplyToGrid(Grid<u8>& grid, bool castleSide) override;
    bool IsPassable() override { return state == Destroyed; }
};

class SiegeGate : public SiegeElement {
public:
    SiegeGate() : SiegeElement(5, Intact) {}
    void ApplyToGrid(Grid<u8>& grid, bool castleSide) override;
    bool IsPassable() override { return state == Open || state == Destroyed; }
    // A gate hit while a unit stands in it stays open until the last one steps out.
    void TakeDamage(i32 n) override;
    // A unit steps into the gateway (the gate opens) or out of it (the last one out closes it).
    void Enter(BattleUnit* unit);
    void Leave(BattleUnit* unit);
    // A unit killed in the gateway leaves it as well, so the gate can close behind it.
    void DropSlain();

    Array<BattleUnit*> units;  // standing in the gateway

private:
    void CloseWhenEmpty();
};

struct CatapultLevel {
    i32 minimum;
    i32 maximum;
    i32 shots;
};
extern const CatapultLevel CatapultTable[5];
// The row of the table for a catapult level, held to 0..4.
const CatapultLevel& CatapultRow(i32 level);

extern const Point ElementCells[12];
extern const Point MoatCells[11];
// Column of the castle wall in each row; a cell of a greater column lies inside.
extern const i32 WallColumn[11];

class Fortification {
public:
    static constexpr i32 kGate = 5;
    static constexpr i32 kKeep = 6;

    explicit Fortification(Castle* castle);
    Fortification(bool moat, bool upperTower, bool keep, bool lowerTower);
    Fortification(const Fortification&) = delete;
    Fortification& operator=(const Fortification&) = delete;
    ~Fortification();

    void ApplyToGrid(Grid<u8>& grid, bool castleSide);
    bool AnyWallStands() const;
    bool AnyTowerStands() const;
    bool NeedsCatapult() const;
    bool TowerStands(i32 index) const;
    i32 PickCatapultTarget(RandomSeed& rng, i32 previous, i32 keepChance);
    SiegeGate* Gate() const { return static_cast<SiegeGate*>(elements[kGate]); }

    SiegeElement* elements[12] = {};
    u8 moat = 0;

private:
    void Build(bool upperTower, bool keep, bool lowerTower);
};
