// The entries of the turn order: a unit, a hero casting, the attacker's catapult, a castle
// tower, and the moat as the source of its damage.
#pragma once

#include "engine/util/types.h"
#include "world/object.h"

class BattleHost;
class BattleSide;
class BattleUnit;
class Hero;

class BattleActor : public Object {
public:
    TW_TYPE_TAG(BattleActor)

    enum Kind : i32 { KindUnit = 1, KindCatapult = 2, KindTower = 3, KindMoat = 4 };

    BattleActor(BattleSide* s, i32 k) : side(s), kind(k) {}
    ~BattleActor() override = default;

    // Nonzero while the actor may go on acting.
    virtual i32 IsValid() = 0;
    // Nonzero when the actor may put its turn off.
    virtual i32 CanWait() = 0;
    virtual i32 Initiative() = 0;

    // The hero who commands the actor's side (a hero side's hero, or the hero standing in a
    // besieged castle), or null.
    Hero* CasterHero() const;

    BattleSide* side;
    i32 kind;
};

class UnitActor : public BattleActor {
public:
    TW_TYPE_TAG(UnitActor)

    explicit UnitActor(BattleUnit* u);
    i32 IsValid() override;
    i32 CanWait() override;
    i32 Initiative() override;

    BattleUnit* unit;
};

// The actors of a fixed initiative that never wait.
class FixedActor : public BattleActor {
public:
    using BattleActor::BattleActor;
    i32 IsValid() override { return 1; }
    i32 CanWait() override { return 0; }
    i32 Initiative() override { return FixedInitiative(); }
    static i32 FixedInitiative() { return 255; }
};

class HeroCasterActor : public FixedActor {
public:
    TW_TYPE_TAG(HeroCasterActor)
    explicit HeroCasterActor(BattleSide* s) : FixedActor(s, KindUnit) {}
};

class CatapultActor : public FixedActor {
public:
    TW_TYPE_TAG(CatapultActor)
    explicit CatapultActor(BattleSide* s) : FixedActor(s, KindCatapult) {}
};

// The common base of the castle's own actors; both answer its tag.
class DefenderActor : public FixedActor {
public:
    TW_TYPE_TAG(DefenderActor)
    DefenderActor(BattleSide* s, i32 k, BattleHost* h) : FixedActor(s, k), host(h) {}

    BattleHost* host;
};

class TowerActor : public DefenderActor {
public:
    TowerActor(BattleSide* s, BattleHost* h, i32 e) : DefenderActor(s, KindTower, h), element(e) {}

    i32 element;  // fortification element 0, 11 or 6
};

class MoatActor : public DefenderActor {
public:
    MoatActor(BattleSide* s, BattleHost* h) : DefenderActor(s, KindMoat, h) {}
};
