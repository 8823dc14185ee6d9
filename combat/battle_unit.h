// One creature stack on the battlefield: its own copy of its side's stats, the living count and
// the top creature's hit points, timed spell effects, position, animation state, its copy of
// the battle grid with the reach of its move, and the options prepared for its turn.
#pragma once

#include "combat/hex_grid.h"
#include "combat/reach_map.h"
#include "engine/util/array.h"
#include "engine/util/grid.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/stat_block.h"

class BattleSide;
class BattleHost;
class CombatSpell;
class Fortification;
class MoatActor;
class RandomSeed;
class TowerActor;
struct CreatureInfo;

// Ability bits of CreatureInfo::abilities that the battle reads.
namespace CreatureAbility {
enum : u32 {
    ShootsTwice = 0x1,
    StrikesTwice = 0x2,
    NoMeleePenalty = 0x4,
    NoRetaliation = 0x8,
    UnlimitedRetaliation = 0x10,
    StrikesBehind = 0x20,
    StrikesAround = 0x40,
    SplashShot = 0x80,
    NoMorale = 0x100,
    Lifeless = 0x200,
    Regenerates = 0x400,
    DistanceBonus = 0x800,
    MagicResistant = 0x10000,
};
}

enum UnitState : i32 {
    IDLE = 0,
    MOVING = 1,
    ROTATING = 2,
    MELEE = 3,
    SHOOTING = 4,
    RECEIVING_DAMAGE = 5,
    CASTING_SPELL = 6,
    RESISTING = 7,
    SLAIN = 8,
};

struct UnitEffect {
    CombatSpell* spell;
    i32 roundsLeft;  // -1 lasts until the battle ends
};

// An option of the turn: a cell and a direction mask (melee, move) or a divisor (shot).
struct UnitOption {
    i32 value;
    Point cell;
};

// Cell grid of one unit's copy of the battlefield.
using BattleGrid = Grid<u8>;

class BattleUnit {
public:
    BattleUnit(const CreatureStack& stack, i32 slot, BattleSide* side, BattleHost* host, RandomSeed& random);
    BattleUnit(const BattleUnit&) = delete;
    BattleUnit& operator=(const BattleUnit&) = delete;
    ~BattleUnit();

    void ReleaseStorage();
    void WriteBack(Army& army);

    const CreatureInfo& Info() const;
    u32 Abilities() const;
    bool Flies() const;
    bool HasShots() const;  // the creature has a ranged attack (whatever is left)
    i32 SideIndex() const;
    bool IsSlain() const { return state == SLAIN; }
    i32 Speed() const;         // creature speed + speed bonus, at least 1
    i32 MaxHitPoints() const;  // at least 1
    i32 TotalHitPoints() const;

    // Damage.
    i32 ComputeDamage(const BattleUnit& target, i32 base, bool shot, i32 divisor) const;
    void DealDamage(BattleUnit* target, bool shot, i32 divisor, i32 luck);
    i32 TakeDamage(i32* damage);
    i32 KillHalf(i32* damage);
    void Kill();
    void Heal(i32 amount);
    i32 Revive(i32 amount);
    void TakeMoatDamage(MoatActor* source);
    void TakeTowerShot(TowerActor* source);

    // Luck, morale, round and turn.
    i32 GetLuck() const;
    i32 GetMorale() const;
    i32 RollLuck();
    void NoticeGoodMorale();
    void NoticeBadMorale();
    void NoticeGoodLuck();
    void NoticeBadLuck();
    void BeginRound();
    void Defend();
    void MarkWaited() { waited = 1; }
    void SetState(UnitState s) { state = s; }
    // Back to IDLE unless the stack died meanwhile.
    void BackToIdle() {
        if (state != SLAIN) state = IDLE;
    }

    // Timed effects.
    bool AddEffect(CombatSpell* spell, i32 rounds);
    void RemoveEffectAt(u32 index);
    void RemoveEffectsOfSpell(i32 spellIndex);
    i32 EffectPolarity() const;

    // Position.
    void SetPosition(const Point& p);
    void EnterMoat();
    void LeaveMoat();
    void TurnAround();
    Point SecondCell() const {
        if (size != 2) return cell;
        return Point(cell.x + SecondCellOffset[facing & 1], cell.y);
    }
    bool Occupies(const Point& p) const { return p == cell || (size == 2 && p == SecondCell()); }
    bool CanReach(i32 x, i32 y) const {
        if (!grid.InBounds(x, y)) return false;
        return (grid.At(x, y) & CellReachable) != 0 || Occupies(Point(x, y));
    }
    bool CanReach(const Point& p) const { return CanReach(p.x, p.y); }
    // The cell from which this unit strikes an enemy on the target cell from direction d, and the
    // facing it has there.
    Point AttackFromCell(const Point& target, i32 direction, i32* facing) const;
    void ClipMoveTarget(Point* cell, i32* facing) const;

    // Grid copy and options.
    void InitGrid(const BattleGrid& battleGrid, Fortification* fortification);
    void RefreshGrid(const BattleGrid& battleGrid, const Array<BattleUnit*>& own, const Array<BattleUnit*>& enemy,
                     Fortification* fortification);
    u8 CodeAt(const Point& p) const { return grid.At(p.x, p.y) & kCellCodeMask; }
    void AddMeleeOption(const Point& cell, i32 mask);
    void AddMoveOption(const Point& cell, i32 value);
    void AddShotOption(const Point& cell, i32 divisor);
    void AddMeleeDirection(const Point& cell, i32 direction);
    const UnitOption* FindMeleeOption(const Point& cell) const;
    const UnitOption* FindShotOption(const Point& cell) const;

    // A morale or luck roll's log line and icon.
    void Notice(i32 text, i32 icon);

    StatBlock stats;
    i32 blockedSpellLevels = 0;
    Array<UnitEffect> effects;
    i32 disabledMode = 0;
    BattleSide* side;
    BattleHost* host;
    // The world's generator, which the unit's luck, morale and damage rolls draw from.
    RandomSeed& random;
    Point cell = kNonePoint;
    u8 size = 1;
    i32 creatureType;
    i32 count;
    i32 initialCount;
    i32 armySlot;
    i32 damageRollMode = 0;
    i32 deadCount = 0;
    u8 waited = 0;
    i32 defendBonus = 0;
    i32 retaliationsDone = 0;
    u8 inMoat = 0;
    i32 moraleResult = 0;
    i32 topHitPoints = 0;
    i32 shotsLeft = 0;
    UnitState state = IDLE;
    i32 facing = 0;
    ReachMap reach;
    BattleGrid grid;
    // What the last reach flood read (the grid copy before its marks, cell, facing, speed,
    // limit) and the grid copy it left: a turn that starts from the same gets the same reach.
    struct ReachMemo {
        u8 before[kBattleColumns * kBattleRows];
        u8 after[kBattleColumns * kBattleRows];
        Point cell;
        i32 facing, speed;
        u8 flies, unlimited, valid = 0;
    };
    ReachMemo reachMemo;
    Array<UnitOption> meleeOptions;
    Array<UnitOption> moveOptions;
    Array<UnitOption> shotOptions;

private:
    void ApplyFortification(Fortification* fortification);
    void RollMorale();
};

// Adds the unit to the list unless it is there already.
bool AppendUnique(Array<BattleUnit*>& list, BattleUnit* unit);
