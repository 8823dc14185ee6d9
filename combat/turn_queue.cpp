#include "combat/turn_queue.h"

#include "combat/battle_actor.h"
#include "combat/battle_army.h"
#include "combat/battle_host.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/fortification.h"
#include "world/army.h"

namespace {

i32 SideOf(const BattleUnit* unit) { return unit->side ? (unit->side->sideIndex & 1) : 0; }

// Takes the pair of the unit out of the array, searching from the end, where it normally is.
void RemoveUnit(SortedArray<BattleUnit*>& array, const BattleUnit* unit) {
    for (u32 i = array.Count(); i-- > 0;) {
        if (array[i].value == unit) {
            array.RemoveAt(i);
            return;
        }
    }
}

}  // namespace

TurnQueue::~TurnQueue() {
    delete current;
    delete interrupt;
    ClearEntries();
    for (UnitActor* a : spare_) delete a;
}

// Saturated: a speed beyond a 32-bit key's reach ties with the fastest.
i32 TurnQueue::TurnKey(const BattleUnit* unit) {
    return SaturateToInt32(static_cast<i64>(unit->Speed()) * 20 - unit->cell.y);
}
i32 TurnQueue::WaitKey(const BattleUnit* unit) {
    return SaturateToInt32(unit->cell.y - static_cast<i64>(unit->Speed()) * 20);
}

bool TurnQueue::Inactive(const BattleUnit* unit) { return unit->state == SLAIN || unit->disabledMode != 0; }

void TurnQueue::ClearEntries() {
    readValid_ = false;
    for (BattleActor* a : entries) {
        if (UnitActor* ua = ObjectAs<UnitActor>(a))
            if (!forms_.plainTurnOrder && spare_.Append(ua)) continue;
        delete a;
    }
    entries.Truncate(0);
}

void TurnQueue::BeginRound(BattleArmy& attacker, BattleArmy& defender, Fortification* fortification) {
    inactive.Truncate(0);
    for (i32 s = 0; s < 2; ++s) {
        turn[s].Truncate(0);
        wait[s].Truncate(0);
    }
    towers.Truncate(0);
    BattleArmy* armies[2] = {&attacker, &defender};
    for (i32 s = 0; s < 2; ++s) {
        for (BattleUnit* u : armies[s]->units) {
            if (Inactive(u))
                inactive.Append(u);
            else
                turn[s].InsertSorted(u, TurnKey(u));
        }
    }
    catapultPending = 0;
    if (fortification) {
        for (i32 e : {0, 11, 6})
            if (fortification->TowerStands(e)) towers.Append(e);
        catapultPending = fortification->NeedsCatapult() ? 1 : 0;
    }
    Rebuild(0);
    NextEntry();
}

bool TurnQueue::ReadsTheSame() const {
    u32 k = 0;
    for (i32 s = 0; s < 2; ++s)
        for (const SortedArray<BattleUnit*>* array : {&turn[s], &wait[s]})
            for (const Keyed<BattleUnit*>& pair : *array) {
                const BattleUnit* u = pair.value;
                if (k >= read_.Count() || read_[k].unit != u || Inactive(u) || read_[k].speed != u->Speed() ||
                    read_[k].row != u->cell.y)
                    return false;
                ++k;
            }
    for (const BattleUnit* u : inactive)
        if (k >= read_.Count() || read_[k++].unit != u || !Inactive(u)) return false;
    return k == read_.Count();
}

void TurnQueue::Rebuild(i32 flags) {
    const bool memo = flags == (Resort | Readmit) && !forms_.plainTurnOrder;
    if (memo && readValid_ && ReadsTheSame()) return;
    ClearEntries();
    if (flags & Resort) {
        for (i32 s = 0; s < 2; ++s) {
            for (i32 kind = 0; kind < 2; ++kind) {
                // In place: the units that still act, keyed anew and sorted stably, which is
                // the order their inserts one by one into an empty list give.
                SortedArray<BattleUnit*>& array = kind == 0 ? turn[s] : wait[s];
                if (forms_.plainTurnOrder) {
                    SortedArray<BattleUnit*> old = static_cast<SortedArray<BattleUnit*>&&>(array);
                    for (const Keyed<BattleUnit*>& pair : old) {
                        BattleUnit* u = pair.value;
                        if (Inactive(u))
                            inactive.Append(u);
                        else
                            array.InsertSorted(u, kind == 0 ? TurnKey(u) : WaitKey(u));
                    }
                    continue;
                }
                u32 kept = 0;
                for (u32 i = 0; i < array.Count(); ++i) {
                    BattleUnit* u = array[i].value;
                    if (Inactive(u)) {
                        inactive.Append(u);
                        continue;
                    }
                    const Keyed<BattleUnit*> item{kind == 0 ? TurnKey(u) : WaitKey(u), u};
                    u32 at = kept++;
                    for (; at > 0 && array[at - 1].key > item.key; --at) array[at] = array[at - 1];
                    array[at] = item;
                }
                array.Truncate(kept);
            }
        }
    }
    if (flags & Readmit) {
        for (u32 i = 0; i < inactive.Count();) {
            BattleUnit* u = inactive[i];
            if (Inactive(u)) {
                ++i;
                continue;
            }
            inactive.RemoveAt(i);
            const i32 s = SideOf(u);
            if (u->waited)
                wait[s].InsertSorted(u, WaitKey(u));
            else
                turn[s].InsertSorted(u, TurnKey(u));
        }
    }
    i32 priority = 1 - (currentSide & 1);
    Merge(turn, false, &priority);
    Merge(wait, true, &priority);
    for (i32 e : towers) {
        BattleSide* defenderSide = host ? host->battle.sides.defender : nullptr;
        BattleActor* tower = new TowerActor(defenderSide, host, e);
        if (!entries.InsertAt(0, tower)) delete tower;
    }
    if (catapultPending) {
        for (u32 i = 0; i < entries.Count(); ++i) {
            if (entries[i]->side && entries[i]->side->sideIndex == 0) {
                BattleActor* catapult = new CatapultActor(entries[i]->side);
                if (!entries.InsertAt(i, catapult)) delete catapult;
                break;
            }
        }
    }
    if (!memo) return;
    read_.Truncate(0);
    bool kept = true;
    for (i32 s = 0; s < 2; ++s)
        for (const SortedArray<BattleUnit*>* array : {&turn[s], &wait[s]})
            for (const Keyed<BattleUnit*>& pair : *array)
                kept = kept && read_.Append(Read{pair.value, pair.value->Speed(), pair.value->cell.y});
    for (BattleUnit* u : inactive) kept = kept && read_.Append(Read{u, 0, 0});
    readValid_ = kept;
}

void TurnQueue::Merge(SortedArray<BattleUnit*>* arrays, bool slowerFirst, i32* priority) {
    i32 next[2] = {static_cast<i32>(arrays[0].Count()) - 1, static_cast<i32>(arrays[1].Count()) - 1};
    while (next[0] >= 0 || next[1] >= 0) {
        const i32 p = *priority, o = 1 - p;
        i32 take;
        if (next[p] >= 0 && next[o] >= 0) {
            const i32 sp = arrays[p][static_cast<u32>(next[p])].value->Speed();
            const i32 so = arrays[o][static_cast<u32>(next[o])].value->Speed();
            const bool otherFirst = slowerFirst ? so < sp : sp < so;
            if (otherFirst) {
                take = o;
            } else {
                take = p;
                *priority = o;
            }
        } else {
            take = next[p] >= 0 ? p : o;
            *priority = 1 - take;
        }
        BattleUnit* unit = arrays[take][static_cast<u32>(next[take])].value;
        UnitActor* actor = nullptr;
        if (!spare_.IsEmpty()) {
            actor = spare_[spare_.Count() - 1];
            spare_.Truncate(spare_.Count() - 1);
            actor->side = unit->side;
            actor->kind = BattleActor::KindUnit;
            actor->unit = unit;
        } else {
            actor = new UnitActor(unit);
        }
        if (!entries.Append(actor)) delete actor;
        --next[take];
    }
}

i32 TurnQueue::NextEntry() {
    readValid_ = false;
    delete current;
    current = nullptr;
    if (entries.IsEmpty()) return 0;
    current = entries[0];
    entries.RemoveAt(0);
    if (current->side) currentSide = current->side->sideIndex;
    if (UnitActor* ua = ObjectAs<UnitActor>(current)) {
        const i32 s = SideOf(ua->unit);
        RemoveUnit(ua->unit->waited ? wait[s] : turn[s], ua->unit);
    } else if (ObjectAs<CatapultActor>(current)) {
        catapultPending = 0;
    } else if (current->kind == BattleActor::KindTower) {
        const i32 e = static_cast<TowerActor*>(current)->element;
        for (u32 i = 0; i < towers.Count(); ++i) {
            if (towers[i] == e) {
                towers.RemoveAt(i);
                break;
            }
        }
    }
    return 1;
}

BattleActor* TurnQueue::RebuildAndNext() {
    Rebuild(0);
    NextEntry();
    return current;
}

BattleActor* TurnQueue::WaitCurrent() {
    if (UnitActor* ua = ObjectAs<UnitActor>(current)) wait[SideOf(ua->unit)].InsertSorted(ua->unit, WaitKey(ua->unit));
    Rebuild(0);
    NextEntry();
    return current;
}

void TurnQueue::AdmitUnit(BattleUnit* unit) {
    if (!unit) return;
    turn[SideOf(unit)].InsertSorted(unit, TurnKey(unit));
    Rebuild(0);
}

void TurnQueue::SetInterrupt(BattleActor* actor) {
    if (interrupt && interrupt != actor) delete interrupt;
    interrupt = actor;
}

BattleActor* TurnQueue::Advance() {
    if (interrupt) {
        delete interrupt;
        interrupt = nullptr;
        if (current && current->IsValid()) return current;
    }
    if (UnitActor* ua = ObjectAs<UnitActor>(current)) {
        if (ua->unit->state != SLAIN && ua->unit->moraleResult == 2) {
            ua->unit->moraleResult = 0;
            return current;
        }
    }
    if (!entries.IsEmpty()) {
        NextEntry();
        return current;
    }
    delete current;
    current = nullptr;
    return nullptr;
}
