/*
 * Links, unlinks and searches the circular list of pending actions. The sentinel stands both
 * before the first action and after the last, so every insertion goes through InsertAfter and no
 * end needs a case of its own. FinalFacing and FinalPosition replay the queued turns and steps
 * without touching the unit, which lets a command plan from where the unit will stand.
 */
#include "combat/battle_action.h"

#include "combat/battle_actions.h"
#include "combat/battle_unit.h"
#include "combat/hex_grid.h"

ActionQueue::ActionQueue() {
    head_.next = &head_;
    head_.prev = &head_;
}

void ActionQueue::InsertAfter(BattleAction* position, BattleAction* action) {
    if (!action) return;
    BattleAction* after = position->next;
    action->prev = position;
    action->next = after;
    position->next = action;
    after->prev = action;
    ++count_;
}

void ActionQueue::InsertBefore(BattleAction* position, BattleAction* action) { InsertAfter(position->prev, action); }
void ActionQueue::PushBack(BattleAction* action) { InsertAfter(head_.prev, action); }
void ActionQueue::PushFront(BattleAction* action) { InsertAfter(&head_, action); }

void ActionQueue::Unlink(BattleAction* action) {
    // A null next marks an action that is in no list, so unlinking it twice, or unlinking the null
    // First of an empty queue, leaves the count alone.
    if (!action || !action->next || action == &head_) return;
    action->prev->next = action->next;
    action->next->prev = action->prev;
    action->next = nullptr;
    action->prev = nullptr;
    --count_;
}

BattleAction* ActionQueue::PopFront() {
    BattleAction* first = First();
    Unlink(first);
    return first;
}

void ActionQueue::Clear() {
    while (BattleAction* a = PopFront()) delete a;
}

i32 ActionQueue::FinalFacing(const BattleUnit* unit, i32 facing) const {
    for (const BattleAction* a = head_.next; a != &head_; a = a->next) {
        const RotateAction* r = ObjectAs<RotateAction>(a);
        if (r && r->unit == unit) facing = 1 - facing;
    }
    return facing;
}

void ActionQueue::FinalPosition(const BattleUnit* unit, Point* cell, i32* facing) const {
    for (const BattleAction* a = head_.next; a != &head_; a = a->next) {
        if (const RotateAction* r = ObjectAs<RotateAction>(a)) {
            if (r->unit != unit) continue;
            // A two-cell unit's cell shifts when it turns, by the offset of the facing it had
            // before, so this must come before the flip.
            if (unit->size == 2) cell->x += SecondCellOffset[*facing & 1];
            *facing = 1 - *facing;
        } else if (const MoveStepAction* m = ObjectAs<MoveStepAction>(a)) {
            if (m->unit == unit) *cell = m->targetCell;
        }
    }
}
