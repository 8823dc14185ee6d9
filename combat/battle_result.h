// The outcome of a battle, handed from the battle to the sides and the result display.
#pragma once

#include "engine/util/types.h"

class BattleSide;
class Castle;

struct BattleResult {
    enum Outcome : i32 { Undecided = 0, AttackerWon = 1, DefenderWon = 2 };
    enum EndKind : i32 { FoughtOut = 0, Retreat = 1, Surrender = 2 };

    i32 outcome = 0;
    i32 endKind = 0;
    Castle* refugeCastle = nullptr;
    i32 surrenderPrice = 0;
    BattleSide* loser = nullptr;
    BattleSide* winner = nullptr;
    i32 winnerLosses = 0;
    i32 loserLosses = 0;
    i32 experience = 0;
};
