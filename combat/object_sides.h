// The battle sides of the map objects' guards: an owned construction's, a visitable
// construction's and a map item's guard army, and a wandering guard split into stacks. Their
// stats are all 0 and no hero commands them; a beaten side lets the winning hero on to the
// object it guarded.
#pragma once

#include "combat/battle_side.h"

class OwnCnstSide : public BattleSide {
public:
    TW_TYPE_TAG(OwnCnstSide)

    explicit OwnCnstSide(OwnCnst* c);
    i32 PlayerIndex() override;
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override;
    const Army* GetArmyConst() override { return GetArmy(); }
    Object* GetMapObject() override;
    Hero* GetHero() override { return nullptr; }

    OwnCnst* construction;
};

class VisCnstSide : public BattleSide {
public:
    TW_TYPE_TAG(VisCnstSide)

    explicit VisCnstSide(VisCnst* c);
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override;
    const Army* GetArmyConst() override { return GetArmy(); }
    Object* GetMapObject() override;
    Hero* GetHero() override { return nullptr; }

    VisCnst* construction;
};

class MapItemSide : public BattleSide {
public:
    TW_TYPE_TAG(MapItemSide)

    explicit MapItemSide(MapItem* i);
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override;
    const Army* GetArmyConst() override { return GetArmy(); }
    Object* GetMapObject() override;
    Hero* GetHero() override { return nullptr; }

    MapItem* item;
};

// Fights as one to six stacks, more the weaker the opponent; survivors go back into the one
// stack on the map.
class MapGuardSide : public BattleSide {
public:
    TW_TYPE_TAG(MapGuardSide)

    explicit MapGuardSide(MapGuard* g);
    void PrepareAgainst(BattleSide* opponent) override;
    void OnVictory(BattleResult result) override;
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override { return &army; }
    const Army* GetArmyConst() override { return &army; }
    Object* GetMapObject() override;
    Hero* GetHero() override { return nullptr; }

    Army army;
    MapGuard* guard;
};

// Splits c creatures into the slots of the army by the opponent's power: n = c x power x 4 /
// opponent power, held to 1..6 and to c; the first c mod k stacks get one more.
void SplitGuardStack(Army& army, i32 creature, i32 count, i32 creaturePower, i32 opponentPower);
