#pragma once
// The ring of input events between the window procedure and the frame loop: 64 slots, grown
// only when pen-downs, pen-ups and buttons alone fill it, since none of those may be lost.
#include "engine/platform/input_event.h"
#include "engine/util/types.h"

class EventRing {
public:
    static constexpr u32 kSlots = 64;

    EventRing();
    ~EventRing();
    EventRing(const EventRing&) = delete;
    EventRing& operator=(const EventRing&) = delete;

    // Number of unread events: (write - read) modulo the slot count, at most one less.
    u32 Pending() const { return (writeIndex_ + capacity_ - readIndex_) % capacity_; }
    // Queues an event. A full ring never wraps into reading as empty: a pen move then replaces
    // the newest queued event when that is a pen move too, else it is dropped; any other event
    // takes the place of the newest queued pen move, and when no move is queued the ring doubles.
    // Presses, releases and pen downs and ups are never lost.
    void Put(const InputEvent& event);
    // Takes the oldest unread event; the read index moves before the caller sees it.
    bool Take(InputEvent* out);
    // Drops every unread event (both indexes 0).
    void Clear();

    u32 ReadIndex() const { return readIndex_; }
    u32 WriteIndex() const { return writeIndex_; }

private:
    u32 Next(u32 index) const { return (index + 1) % capacity_; }
    u32 Previous(u32 index) const { return (index + capacity_ - 1) % capacity_; }
    // Twice the slots, the unread events first; false when the memory is not there.
    bool Grow();

    u32 readIndex_ = 0;
    u32 writeIndex_ = 0;
    u32 capacity_ = kSlots;
    InputEvent* slots_ = nullptr;
};
