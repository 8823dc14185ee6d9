// What a computer or neutral party does in battle: whether its hero casts, whether the hero
// retreats, and the command of the acting unit, catapult or tower. Holds no state.
#pragma once

#include "engine/util/types.h"

class Battle;
class BattleUnit;
class Castle;
class Hero;
class Player;
struct BattleResult;

class CombatAI {
public:
    // Results of ChooseAction.
    enum ActionResult : i32 {
        TurnMovedOn = 0,    // a wait or a defence outside the moat: the next turn is prepared
        Queued = 1,         // the command queued its actions and started them
        QueuedNothing = 2,  // the command had nothing to play: the driver ends the turn
    };

    static i32 ChooseSpell(Battle& battle);
    // 0 when the acting side retreats (the result's outcome, end kind and refuge are set),
    // 1 when it fights on.
    static i32 ShouldRetreat(Battle& battle, BattleResult* result);
    static i32 ChooseAction(Battle& battle);
    static BattleUnit* ChooseShotTarget(Battle& battle);
};
