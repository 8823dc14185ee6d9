// The order of one round: towers first, then the units that have not acted, fastest first and
// alternating between the sides at equal speed, the catapult just before the attacker's first
// unit, then the units that waited, slowest first.
#pragma once

#include "engine/util/array.h"
#include "engine/util/types.h"

class BattleActor;
class BattleArmy;
class BattleHost;
class BattleSide;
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
    // What a rebuild that resorts and readmits reads of each unit of the lists. One comes after
    // every action: while the lists read as they did after the last one and nothing else
    // touched the queue since, it would make the same entries, so they stand.
    struct Reading {
        const BattleUnit* unit;
        const BattleSide* side;
        i32 speed, row;
        bool inactive;
        bool operator==(const Reading& o) const {
            return unit == o.unit && side == o.side && speed == o.speed && row == o.row && inactive == o.inactive;
        }
    };
    bool Read(Array<Reading>& out) const;
    Array<Reading> read_, reading_;
    bool readValid_ = false;

    void Merge(SortedArray<BattleUnit*>* arrays, bool slowerFirst, i32* priority);
    static bool Inactive(const BattleUnit* unit);
};
