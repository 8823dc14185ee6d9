/*
 * Keeps the units still to act in sorted lists, two per side, and turns them into one run of actor
 * objects. BeginRound fills the lists and takes the first entry; after that Advance,
 * RebuildAndNext and WaitCurrent move on. A unit stays in its list until NextEntry takes its
 * entry, so a rebuild in the middle of a round yields just what is left of it. The queue owns its
 * actors, current and interrupt included, while the lists only point to units.
 */
#include "combat/turn_queue.h"

#include <algorithm>

#include "combat/battle_actor.h"
#include "combat/battle_army.h"
#include "combat/battle_host.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/fortification.h"
#include "world/army.h"

namespace {

// The mask keeps the index within the two-element turn and wait arrays; a unit without a side
// counts as side 0.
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

// NextEntry takes current out of entries, so none of these three deletes meets the same actor
// twice.
TurnQueue::~TurnQueue() {
    delete current;
    delete interrupt;
    ClearEntries();
}

// Saturated: a speed beyond a 32-bit key's reach ties with the fastest.
i32 TurnQueue::TurnKey(const BattleUnit* unit) {
    // Speed outweighs the row as long as rows stay below 20, and a lower row wins at equal speed:
    // speed 7 in row 3 gives 137, in row 4 gives 136, and speed 8 in row 3 gives 157. Merge reads
    // the lists from the highest key down.
    return SaturateToInt32(static_cast<i64>(unit->Speed()) * 20 - unit->cell.y);
}
// The negated turn key, so that reading from the highest key down gives the slowest unit first:
// speed 7 in row 3 gives -137, which comes ahead of speed 8 in row 3 with -157.
i32 TurnQueue::WaitKey(const BattleUnit* unit) {
    return SaturateToInt32(unit->cell.y - static_cast<i64>(unit->Speed()) * 20);
}

bool TurnQueue::Inactive(const BattleUnit* unit) { return unit->state == SLAIN || unit->disabledMode != 0; }

// Leaves current alone, since it is no longer among the entries. Dropping readValid_ makes the
// next Rebuild do its full work.
void TurnQueue::ClearEntries() {
    readValid_ = false;
    for (BattleActor* a : entries) delete a;
    entries.Truncate(0);
}

// Every active unit goes into turn, whatever its waited flag says. NextEntry chooses the list to
// remove from by that flag, so the flag has to agree with the list a unit is in.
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
        // Rebuild puts each tower in at the front, so the last one here acts first: 6, then 11,
        // then 0.
        for (i32 e : {0, 11, 6})
            if (fortification->TowerStands(e)) towers.Append(e);
        catapultPending = fortification->NeedsCatapult() ? 1 : 0;
    }
    Rebuild(0);
    NextEntry();
}

// False when the list cannot be had.
bool TurnQueue::Read(Array<Reading>& out) const {
    out.Truncate(0);
    for (i32 s = 0; s < 2; ++s)
        for (const SortedArray<BattleUnit*>* array : {&turn[s], &wait[s]})
            for (const Keyed<BattleUnit*>& pair : *array) {
                const BattleUnit* u = pair.value;
                if (!out.Append(Reading{u, u->side, u->Speed(), u->cell.y, Inactive(u)})) return false;
            }
    // An inactive unit makes no entry, so its side, speed and row are left blank; only its
    // becoming active again can change the order.
    for (const BattleUnit* u : inactive)
        if (!out.Append(Reading{u, nullptr, 0, 0, Inactive(u)})) return false;
    return true;
}

// Without flags the lists are taken as they stand. Resort computes the keys anew and moves units
// that dropped out to inactive; Readmit brings back those that are active again.
void TurnQueue::Rebuild(i32 flags) {
    const bool kept = flags == (Resort | Readmit);
    if (kept && readValid_ && Read(reading_) && reading_.Count() == read_.Count() &&
        std::equal(reading_.begin(), reading_.end(), read_.begin()))
        return;
    ClearEntries();
    if (flags & Resort) {
        for (i32 s = 0; s < 2; ++s) {
            for (i32 kind = 0; kind < 2; ++kind) {
                SortedArray<BattleUnit*>& array = kind == 0 ? turn[s] : wait[s];
                // The units are moved out first because the loop inserts into the same array it
                // would otherwise be walking.
                SortedArray<BattleUnit*> old = static_cast<SortedArray<BattleUnit*>&&>(array);
                for (const Keyed<BattleUnit*>& pair : old) {
                    BattleUnit* u = pair.value;
                    if (Inactive(u))
                        inactive.Append(u);
                    else
                        array.InsertSorted(u, kind == 0 ? TurnKey(u) : WaitKey(u));
                }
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
            // The index stays put here, as the removal shifts the next unit into this place.
            inactive.RemoveAt(i);
            const i32 s = SideOf(u);
            if (u->waited)
                wait[s].InsertSorted(u, WaitKey(u));
            else
                turn[s].InsertSorted(u, TurnKey(u));
        }
    }
    // At equal speed the side that did not act last goes first. Both merges share this variable,
    // so the alternation carries on from the turn list into the wait list.
    i32 priority = 1 - (currentSide & 1);
    Merge(turn, false, &priority);
    Merge(wait, true, &priority);
    for (i32 e : towers) {
        BattleSide* defenderSide = host ? host->battle.sides.defender : nullptr;
        BattleActor* tower = new TowerActor(defenderSide, host, e);
        if (!entries.InsertAt(0, tower)) delete tower;
    }
    if (catapultPending) {
        // With no attacker entry left the catapult is not placed, but catapultPending stays set
        // and a later rebuild tries again.
        for (u32 i = 0; i < entries.Count(); ++i) {
            if (entries[i]->side && entries[i]->side->sideIndex == 0) {
                BattleActor* catapult = new CatapultActor(entries[i]->side);
                if (!entries.InsertAt(i, catapult)) delete catapult;
                break;
            }
        }
    }
    if (kept) readValid_ = Read(read_);
}

// Walks both lists from their ends and compares speeds, not keys, so rows order units only within
// a side. The priority side wins a tie and then yields; a unit that goes first by speed leaves it
// unchanged. With speeds 9 and 5 on side 0, 5 on side 1 and priority 1, the order is side 0's 9,
// side 1's 5, side 0's 5.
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
        UnitActor* actor = new UnitActor(unit);
        // A unit whose entry could not be stored is still in its list, so the next rebuild can
        // pick it up.
        if (!entries.Append(actor)) delete actor;
        --next[take];
    }
}

// Deletes the previous actor and makes the first entry current, striking it from the list it came
// from so that no later rebuild produces it again. Returns 0, with current null, when nothing is
// left.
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

// NextEntry already took the unit out of turn, so it is inserted just once. Its waited flag is not
// set here and must be set by the time NextEntry reaches it again.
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

// Takes ownership of the actor. Passing the one already set keeps it, and null ends the interrupt.
void TurnQueue::SetInterrupt(BattleActor* actor) {
    if (interrupt && interrupt != actor) delete interrupt;
    interrupt = actor;
}

// Ends an interrupt first and hands the turn back to the entry it broke into, if that is still
// valid. Returns null once the entries have run out.
BattleActor* TurnQueue::Advance() {
    if (interrupt) {
        delete interrupt;
        interrupt = nullptr;
        if (current && current->IsValid()) return current;
    }
    if (UnitActor* ua = ObjectAs<UnitActor>(current)) {
        if (ua->unit->state != SLAIN && ua->unit->moraleResult == 2) {
            // Cleared before the unit acts again, so that one result of 2 gives one extra turn and
            // the next call moves on.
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
