// Everything of one battle: both sides' stacks in two armies, the 13 x 11 field, the siege
// fortification, the round counter, the turn order and the queue of timed actions.
#pragma once

#include "combat/battle_action.h"
#include "combat/battle_army.h"
#include "combat/battle_forms.h"
#include "combat/battle_result.h"
#include "combat/battle_side.h"
#include "combat/turn_queue.h"
#include "engine/util/array.h"
#include "engine/util/grid.h"

class BattleActor;
class BattleHost;
class CombatSpell;
class Fortification;
class GameCore;
class HeroCasterActor;
class RandomSeed;

// The starting row of unit i of a side of n units (n 1..7).
i32 PlacementRow(i32 n, i32 i);

class Battle {
public:
    Battle(BattleHost* h, GameCore& core);
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;
    ~Battle();

    void Setup(const BattleSides& pair);
    void ApplyResult(BattleResult r);

    // Rounds and turns.
    void Start();
    void NewRound();
    void EndTurn();
    void BeginTurn();
    i32 CanActorWait();
    void RefreshUnitGrids();
    i32 ShotDivisor(const BattleUnit* shooter, const Point& target) const;
    BattleUnit* UnitAt(const Point& cell, bool includeSlain = false) const;

    // Outcome.
    i32 CheckVictory() const;
    void ComputeResult(BattleResult* r);
    i32 SurrenderPrice(const BattleSide* asking) const;
    void SummonUnit(i32 sideIndex, const CreatureStack& stack, const Point& cell);
    // The field as it stands now, seen by the side: the battle grid, the fortification and every
    // living unit (the side's own as CellOwnUnit, the others as CellEnemyUnit).
    void BuildOccupancyGrid(Grid<u8>& out, i32 sideIndex) const;

    // Actions.
    BattleAction* AdvanceActions();

    // Commands of the acting entry.
    void CommandMove(const Point& target, i32 facing);
    void CommandMelee(const Point& target, i32 direction);
    void CommandShoot(const Point& target, i32 divisor);
    i32 CommandDefend();
    void CommandWait();
    void CommandSkipTurn();
    void CommandTowerShot(BattleUnit* target);
    void CommandCatapult(i32 element);
    i32 CommandCastSpell(CombatSpell* spell, const Point& cell);

    // Spell targets, for a caster of the acting entry's side.
    void CollectSpellTargets(CombatSpell* spell, Array<BattleUnit*>& out);
    void SpellAreaCells(CombatSpell* spell, const Point& cell, Array<Point>& out) const;
    void SpellTargetCells(CombatSpell* spell, Array<Point>& out);
    void QueueMeleeStrike(BattleUnit* striker, BattleUnit* target, const Point& cell, i32 direction, u8 retaliation);
    void QueueShot(BattleUnit* shooter, BattleUnit* target, const Point& cell, i32 divisor);
    void QueueMoatDamage(BattleUnit* unit);

    // The acting entry (the interrupt entry when one is set) and its unit, when it is one.
    BattleActor* ActingEntry() const { return turnQueue.Acting(); }
    BattleUnit* ActingUnit() const;
    BattleArmy& ArmyOf(i32 sideIndex) { return sideIndex == 0 ? attackerArmy : defenderArmy; }
    const BattleArmy& ArmyOf(i32 sideIndex) const { return sideIndex == 0 ? attackerArmy : defenderArmy; }
    bool HasMoat() const;
    bool ActionsRunning() const { return currentAction != nullptr || !actionQueue.IsEmpty(); }
    // The world's generator: every draw of the battle comes from it.
    RandomSeed& Random() const;

    Fortification* fortification = nullptr;
    u8 inProgress = 0;
    BattleSides sides;
    i32 round = 0;
    // Set before the battle starts; the turn queue reads them.
    BattleForms forms;
    TurnQueue turnQueue;
    ActionQueue actionQueue;
    BattleAction* currentAction = nullptr;
    BattleArmy attackerArmy;
    BattleArmy defenderArmy;
    Grid<u8> grid;
    BattleHost* host;
    // The game the battle is fought in.
    GameCore& core;

private:
    void PrepareOptions(BattleUnit* u);
    void OptionStep(BattleUnit* u, BattleUnit* enemy, const Point& target, bool enemyLeftCell);
    void LogUnitLine(BattleUnit* u, i32 text);
    void ApplyGateRule(BattleAction* first);
    void Turn(BattleUnit* u);
    void TurnBack(BattleUnit* u);
    void Pause();
    MoatActor* NewMoatActor();
    void LogSpell(HeroCasterActor* caster, CombatSpell* spell, const BattleUnit* first);
};
