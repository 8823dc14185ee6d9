// One party of a battle: which player it belongs to, which army fights for it, the stats its
// creatures fight with, the map object it stands for, and what winning or losing does on the
// map. Side index 0 is the attacker (always a hero), 1 the defender.
#pragma once

#include "combat/battle_result.h"
#include "engine/util/types.h"
#include "world/army.h"
#include "world/object.h"
#include "world/stat_block.h"

class Castle;
class GameCore;
class Hero;
class MapGuard;
class MapItem;
class OwnCnst;
class Player;
class VisCnst;

class BattleSide : public Object {
public:
    TW_TYPE_TAG(BattleSide)

    enum Kind : i32 {
        KindHero = 1,
        KindCastle = 2,
        KindOwnCnst = 3,
        KindVisCnst = 4,
        KindMapItem = 5,
        KindMapGuard = 6
    };

    BattleSide(GameCore& c, i32 k, i32 index, const StatBlock& s) : core(c), kind(k), sideIndex(index), stats(s) {}
    ~BattleSide() override = default;

    // Colour id of the owning player; -1 for neutral.
    virtual i32 PlayerIndex() { return -1; }
    virtual void PrepareAgainst(BattleSide* /*opponent*/) {}
    virtual void OnVictory(BattleResult /*result*/) {}
    virtual void OnDefeat(BattleResult /*result*/) {}
    virtual Army* GetArmy() = 0;
    virtual const Army* GetArmyConst() = 0;
    virtual Object* GetMapObject() = 0;
    virtual Hero* GetHero() = 0;

    // The game the battle is fought in: what winning or losing changes on the map.
    GameCore& core;
    u8 castThisRound = 0;
    i32 damageTotal = 0;
    i32 kind;
    i32 sideIndex;
    StatBlock stats;
};

class HeroSide : public BattleSide {
public:
    TW_TYPE_TAG(HeroSide)

    HeroSide(Hero* h, i32 index);
    i32 PlayerIndex() override;
    void OnVictory(BattleResult result) override;
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override;
    const Army* GetArmyConst() override;
    Object* GetMapObject() override;
    Hero* GetHero() override { return hero; }
    // What a retreat leaves the hero: one creature of his class's first starting type.
    CreatureStack RetreatKeeps() const;

    Hero* hero;
};

class CastleSide : public BattleSide {
public:
    TW_TYPE_TAG(CastleSide)

    explicit CastleSide(Castle* c);
    i32 PlayerIndex() override;
    void OnVictory(BattleResult result) override;
    void OnDefeat(BattleResult result) override;
    Army* GetArmy() override;
    const Army* GetArmyConst() override;
    Object* GetMapObject() override;
    Hero* GetHero() override;

    Castle* castle;
};

// What the battle reads of heroes, castles and players.
i32 HeroLevel(Hero* hero);
i32 HeroStat(Hero* hero, i32 stat);
i32 CastleSizeClass(Castle* castle);
void HeroSpendSpellPoints(Hero* hero, i32 points);
// The object under the hero is a castle.
bool HeroStandsInCastle(Hero* hero);
// The hero's owner when it is a computer player, else null.
Player* ComputerOwner(Hero* hero);
// A side of no player or of a computer player: its units are commanded by the combat AI and
// flooded without the limit of their speed.
bool SideIsComputerControlled(BattleSide* side);

// The pair of battle parties that map code builds to start a battle.
struct BattleSides {
    BattleSide* attacker = nullptr;
    BattleSide* defender = nullptr;

    static void HeroVsHero(BattleSides* sides, Hero* hero, Hero* enemy);
    static void HeroVsCastle(BattleSides* sides, Hero* hero, Castle* castle);
    // The guards of map objects (combat/object_sides.cpp).
    static void HeroVsOwnCnst(BattleSides* sides, Hero* hero, OwnCnst* construction);
    static void HeroVsVisCnst(BattleSides* sides, Hero* hero, VisCnst* construction);
    static void HeroVsMapItem(BattleSides* sides, Hero* hero, MapItem* item);
    static void HeroVsMapGuard(BattleSides* sides, Hero* hero, MapGuard* guard);
    // The attacker belongs to no player or to a player who is not human.
    static bool AttackerIsComputer(const BattleSides& sides);

    void DeleteBoth();
};
