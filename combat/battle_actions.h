// The fourteen kinds of battle action.
#pragma once

#include "combat/battle_action.h"
#include "engine/util/array.h"
#include "engine/util/point.h"

class BattleUnit;
class CatapultActor;
class CombatSpell;
class Fortification;
class HeroCasterActor;
class MoatActor;
class RandomSeed;
class SiegeElement;
class SiegeGate;
class TowerActor;

// One step to a neighbouring cell (or a whole flight).
class MoveStepAction : public BattleAction {
public:
    TW_TYPE_TAG(MoveStepAction)
    MoveStepAction(BattleUnit* u, const Point& target) : BattleAction(0.3f), unit(u), targetCell(target) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override;

    u8 gateChecked = 0;
    BattleUnit* unit;
    Point targetCell;
};

// A turn to the other facing. The unit's own facing changes only in Finish, so planning code must
// ask FinalFacing, which counts the queued turns.
class RotateAction : public BattleAction {
public:
    TW_TYPE_TAG(RotateAction)
    explicit RotateAction(BattleUnit* u) : BattleAction(0.3f), unit(u) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override;

    BattleUnit* unit;
};

// One strike with all the units it hits. Luck is rolled when the strike is queued, so that its
// notice can be placed in front of it.
class MeleeAction : public BattleAction {
public:
    TW_TYPE_TAG(MeleeAction)
    MeleeAction(BattleUnit* a, const Point& cell, BattleUnit* target, u8 retaliation, i32 luckResult);
    bool IsValid() override;
    bool StillNeeded() override;
    void Start() override;
    void Finish() override;

    // Result of RollLuck: 1 has queued a bad luck notice and 2 a good luck one; handed on to
    // DealDamage.
    i32 luck;
    // Nonzero for a strike that answers another; Finish then adds one to the striker's
    // retaliationsDone.
    u8 retaliation;
    BattleUnit* attacker;
    Point targetCell;
    // The unit aimed at, then those QueueMeleeStrike adds for StrikesAround and StrikesBehind. The
    // units belong to their armies, not to the action.
    Array<BattleUnit*> targets;
};

// One shot with all the units it hits. A creature that shoots twice gets two of these, each with
// its own luck roll.
class ShotAction : public BattleAction {
public:
    TW_TYPE_TAG(ShotAction)
    ShotAction(BattleUnit* s, const Point& cell, BattleUnit* target, i32 div, i32 luckResult);
    bool IsValid() override;
    bool StillNeeded() override;
    void Start() override;
    void Finish() override;

    i32 luck;
    // Fixed when the command is given and passed unchanged to DealDamage for each target, splashed
    // ones included.
    i32 divisor;
    BattleUnit* shooter;
    Point targetCell;
    // The unit aimed at comes first, followed by the neighbours a SplashShot adds.
    Array<BattleUnit*> targets;
};

// Owns its moat actor, the source of the damage.
class MoatDamageAction : public BattleAction {
public:
    TW_TYPE_TAG(MoatDamageAction)
    MoatDamageAction(MoatActor* s, BattleUnit* u) : BattleAction(0.3f), source(s), unit(u) {}
    ~MoatDamageAction() override;
    bool IsValid() override;
    void Start() override;
    void Finish() override;

    // Made for this one action and deleted with it, so it must not be shared with a second action
    // or with the turn order.
    MoatActor* source;
    BattleUnit* unit;
};

class TowerShotAction : public BattleAction {
public:
    TW_TYPE_TAG(TowerShotAction)
    TowerShotAction(TowerActor* s, BattleUnit* t) : BattleAction(0.5f), source(s), target(t) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override;

    // Borrowed: this is the acting entry itself, so unlike the moat's source it is not deleted
    // here.
    TowerActor* source;
    BattleUnit* target;
};

// One shot at the fortification. It is valid even without a fortification or source; Start and
// Finish test for those themselves.
class CatapultShotAction : public BattleAction {
public:
    TW_TYPE_TAG(CatapultShotAction)
    CatapultShotAction(Fortification* f, CatapultActor* s, i32 e, RandomSeed& r)
        : BattleAction(1.0f), fortification(f), source(s), element(e), random(r) {}
    bool IsValid() override { return true; }
    void Start() override;
    void Finish() override;

    Fortification* fortification;
    CatapultActor* source;
    i32 element;  // -1: chosen when the shot starts
    // The battle's own generator, held by reference; it picks the element and rolls the damage.
    RandomSeed& random;
};

// A hero's spell with everything it touches. The constructor leaves the three lists empty, so they
// have to be filled before Start, which marks the units and walls in them.
class CastSpellAction : public BattleAction {
public:
    TW_TYPE_TAG(CastSpellAction)
    CastSpellAction(HeroCasterActor* c, CombatSpell* s, const Point& cell, RandomSeed& r)
        : BattleAction(0.6f), caster(c), spell(s), targetCell(cell), random(r) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override;

    HeroCasterActor* caster;
    CombatSpell* spell;
    Point targetCell;
    Array<BattleUnit*> targets;
    // Units shown resisting; Finish returns them to idle without casting the spell on them.
    Array<BattleUnit*> resisting;
    // Read only for spells of kind 7, which ignore the targets list in Finish.
    Array<SiegeElement*> walls;
    RandomSeed& random;
};

// Tells the gate that a unit has entered or left. This happens in Finish, so the gate's record
// changes only after the action's time has passed.
class GatePassAction : public BattleAction {
public:
    TW_TYPE_TAG(GatePassAction)
    GatePassAction(BattleUnit* u, SiegeGate* g, i32 enterFlag)
        : BattleAction(0.3f), unit(u), gate(g), enter(enterFlag) {}
    bool IsValid() override;
    void Start() override {}
    void Finish() override;

    BattleUnit* unit;
    SiegeGate* gate;
    i32 enter;  // 1 enters, 0 leaves
};

// A notice to the player, given at Start. Its effect is already in the luck value of the strike or
// shot queued behind it, which waits until the notice has run.
class GoodLuckAction : public BattleAction {
public:
    TW_TYPE_TAG(GoodLuckAction)
    explicit GoodLuckAction(BattleUnit* u) : BattleAction(0.9f), unit(u) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override {}
    BattleUnit* unit;
};

class BadLuckAction : public BattleAction {
public:
    TW_TYPE_TAG(BadLuckAction)
    explicit BadLuckAction(BattleUnit* u) : BattleAction(0.9f), unit(u) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override {}
    BattleUnit* unit;
};

// Queued by the move, melee and shoot commands as their last action when the unit's moraleResult
// is 2.
class GoodMoraleAction : public BattleAction {
public:
    TW_TYPE_TAG(GoodMoraleAction)
    explicit GoodMoraleAction(BattleUnit* u) : BattleAction(0.9f), unit(u) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override {}
    BattleUnit* unit;
};

// The only action CommandSkipTurn queues, so it fills the lost turn.
class BadMoraleAction : public BattleAction {
public:
    TW_TYPE_TAG(BadMoraleAction)
    explicit BadMoraleAction(BattleUnit* u) : BattleAction(0.9f), unit(u) {}
    bool IsValid() override;
    void Start() override;
    void Finish() override {}
    BattleUnit* unit;
};

// An empty stretch of time between other actions. It refers to no unit, so it stays valid whoever
// has been slain meanwhile.
class DelayAction : public BattleAction {
public:
    TW_TYPE_TAG(DelayAction)
    DelayAction() : BattleAction(0.9f) {}
    bool IsValid() override { return true; }
    void Start() override {}
    void Finish() override {}
};
