/*
 * Queues input events in order in a circular array between a write and a read index. When it is
 * full, pen moves are given up first, since a later position replaces an earlier one; with no move
 * to drop, the array doubles. Other events are lost only if that allocation fails.
 */
#include "engine/platform/event_ring.h"

#include <new>

#include "engine/platform/sys/debug.h"

EventRing::EventRing() : slots_(new InputEvent[kSlots]()) {}

EventRing::~EventRing() { delete[] slots_; }

void EventRing::Put(const InputEvent& event) {
    // One slot stays empty, because equal indices already mean an empty ring.
    if (Pending() == capacity_ - 1) {
        const u32 newest = Previous(writeIndex_);
        // In a full ring a new move overwrites the newest event if that is a move too; otherwise
        // it is dropped.
        if (event.type == EVENT_PEN_MOVE) {
            // Only where the pen is now matters.
            if (slots_[newest].type == EVENT_PEN_MOVE) slots_[newest] = event;
            return;
        }
        // Make room by forgetting the newest queued pen move; the later events move down.
        u32 index = newest;
        bool found = false;
        for (u32 n = 0; n < capacity_ - 1; ++n) {
            if (slots_[index].type == EVENT_PEN_MOVE) {
                found = true;
                break;
            }
            index = Previous(index);
        }
        if (!found) {
            if (!Grow()) {
                sys::DebugOutput(u"Input event ring full: event dropped\n");
                return;
            }
        } else {
            // With A, move, B, C queued, B and C each shift back one slot and the new event takes
            // C's old place, so the order holds.
            for (u32 i = index; i != newest; i = Next(i)) slots_[i] = slots_[Next(i)];
            writeIndex_ = newest;
        }
    }
    slots_[writeIndex_] = event;
    writeIndex_ = Next(writeIndex_);
}

bool EventRing::Grow() {
    const u32 pending = Pending();
    InputEvent* grown = new (std::nothrow) InputEvent[capacity_ * 2]();
    if (grown == nullptr) return false;
    // Copies from the oldest event on, which undoes any wrap and lets reading restart at 0.
    for (u32 i = 0; i < pending; ++i) grown[i] = slots_[(readIndex_ + i) % capacity_];
    delete[] slots_;
    slots_ = grown;
    capacity_ *= 2;
    readIndex_ = 0;
    writeIndex_ = pending;
    return true;
}

bool EventRing::Take(InputEvent* out) {
    if (Pending() == 0) return false;
    const InputEvent event = slots_[readIndex_];
    readIndex_ = Next(readIndex_);
    // A null out discards the event.
    if (out != nullptr) *out = event;
    return true;
}

// Only the indices are reset; a grown array keeps its size.
void EventRing::Clear() {
    readIndex_ = 0;
    writeIndex_ = 0;
}
