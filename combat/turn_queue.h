// The order of one round: towers first, then the units that have not acted, fastest first and
// alternating between the sides at equal speed, the catapult just before the attacker's first
// unit, then the units that waited, slowest first.
#pragma once

#include "engine/util/array.h"
#include "engine/util/types.h"

class BattleActor;
class BattleArmy;
class BattleHost;
class BattleUnit;
class Fortification;
class UnitActor;

class TurnQueue {
public:
    enum RebuildFlags : i32 { Resort = 1, Readmit = 2 };

    explicit TurnQueue(BattleHost* h) : host(h) {}
    TurnQueue(const TurnQueue&) = delete;
    TurnQueue& operator=(const TurnQueue&) = delete;
    ~TurnQueue();

    static i32 TurnKey(const BattleUnit* unit);
    static i32 WaitKey(const BattleUnit* unit);

    void ClearEntries();
    void BeginRound(BattleArmy& attacker, BattleArmy& defender, Fortification* fortification);
    void Rebuild(i32 flags);
    i32 NextEntry();
    BattleActor* RebuildAndNext();
    BattleActor* WaitCurrent();
    void AdmitUnit(BattleUnit* unit);
    void SetInterrupt(BattleActor* actor);
    BattleActor* Advance();
    // The interrupt entry when one is set, else the current entry.
    BattleActor* Acting() const { return interrupt ? interrupt : current; }

    BattleHost* host;
    BattleActor* current = nullptr;
    BattleActor* interrupt = nullptr;
    Array<BattleActor*> entries;
    Array<BattleUnit*> inactive;
    SortedArray<BattleUnit*> turn[2];
    SortedArray<BattleUnit*> wait[2];
    i32 currentSide = 1;
    u8 catapultPending = 0;
    Array<i32> towers;

private:
    void Merge(SortedArray<BattleUnit*>* arrays, bool slowerFirst, i32* priority);
    static bool Inactive(const BattleUnit* unit);
};
