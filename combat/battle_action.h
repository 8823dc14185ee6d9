// The timed steps a battle command is played as, and the queue that holds them.
//
// Commands only build the sequence; nothing changes on the battlefield until an action is
// started and finished. The running action is the first of the queue; when it is finished it
// leaves the queue and the driver deletes it.
#pragma once

#include "engine/util/fixed.h"
#include "engine/util/point.h"
#include "world/object.h"

class BattleUnit;

// Durations are given in single-precision seconds and rounded to 16.16.
inline Fixed ActionSeconds(float seconds) {
    return Fixed::FromRaw(static_cast<i32>(static_cast<double>(seconds) * 65536.0 + 0.5));
}

class BattleAction : public Object {
public:
    TW_TYPE_TAG(BattleAction)

    explicit BattleAction(float seconds) : duration(ActionSeconds(seconds)) {}
    ~BattleAction() override = default;

    // False when the actor of the action no longer exists in a usable form.
    virtual bool IsValid() = 0;
    // False when the action has nothing left to act on.
    virtual bool StillNeeded() { return true; }
    virtual void Start() = 0;
    virtual void Finish() = 0;

    BattleAction* next = nullptr;
    BattleAction* prev = nullptr;
    Fixed duration;
};

// Intrusive, circular, doubly linked list of actions with the head as sentinel. Owns its
// actions.
class ActionQueue {
public:
    ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;
    ~ActionQueue() { Clear(); }

    void PushBack(BattleAction* action);
    void PushFront(BattleAction* action);
    void InsertAfter(BattleAction* position, BattleAction* action);
    void InsertBefore(BattleAction* position, BattleAction* action);
    BattleAction* First() const { return count_ ? head_.next : nullptr; }
    // The sentinel: iterate from First() while the action is not End().
    BattleAction* End() { return &head_; }
    const BattleAction* End() const { return &head_; }
    BattleAction* PopFront();
    void Unlink(BattleAction* action);
    // Unlinks and deletes every queued action.
    void Clear();
    u32 Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // The facing the unit has after every RotateAction of it now queued.
    i32 FinalFacing(const BattleUnit* unit, i32 facing) const;
    // The cell and facing the unit has after the queued turns and steps of it.
    void FinalPosition(const BattleUnit* unit, Point* cell, i32* facing) const;

private:
    class Sentinel : public BattleAction {
    public:
        Sentinel() : BattleAction(0.0f) {}
        bool IsValid() override { return false; }
        void Start() override {}
        void Finish() override {}
    };

    Sentinel head_;
    u32 count_ = 0;
};
