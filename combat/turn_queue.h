// The order of one round: towers first, then the units that have not acted, fastest first and
// alternating between the sides at equal speed, the catapult just before the attacker's first
// unit, then the units that waited, slowest first.
#pragma once

#include "combat/battle_forms.h"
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

    // Rebuilt in the forms of its battle.
    TurnQueue(BattleHost* h, const BattleForms& forms) : host(h), forms_(forms) {}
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
    const BattleForms& forms_;
    // Unit entries taken out by a rebuild, made into the next rebuild's entries instead of new
    // ones (a rebuild comes with every turn).
    Array<UnitActor*> spare_;
    // What the last rebuild that resorted and readmitted read: the units of the turn and wait
    // lists with their speeds and rows, then the inactive ones. One comes after every action;
    // while nothing else changed the queue and every unit reads the same, it would make the
    // same entries, so they stand.
    struct Read {
        BattleUnit* unit;
        i32 speed, row;
    };
    Array<Read> read_;
    bool readValid_ = false;
    bool ReadsTheSame() const;

    void Merge(SortedArray<BattleUnit*>* arrays, bool slowerFirst, i32* priority);
    static bool Inactive(const BattleUnit* unit);
};
