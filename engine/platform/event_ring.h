#pragma once
// The fixed ring of 64 input events between the window procedure and the frame loop.
#include "engine/platform/input_event.h"
#include "engine/util/types.h"

class EventRing {
public:
    static constexpr u32 kSlots = 64;

    EventRing();
    ~EventRing();
    EventRing(const EventRing&) = delete;
    EventRing& operator=(const EventRing&) = delete;

    // Number of unread events: (write - read) modulo 64, at most 63.
    u32 Pending() const { return (writeIndex_ - readIndex_) % kSlots; }
    // Queues an event. A full ring never wraps into reading as empty: a pen move then replaces
    // the newest queued event when that is a pen move too, else it is dropped; any other event
    // takes the place of the newest queued pen move, so presses, releases and pen downs and ups
    // are kept.
    void Put(const InputEvent& event);
    // Takes the oldest unread event; the read index moves before the caller sees it.
    bool Take(InputEvent* out);
    // Drops every unread event (both indexes 0).
    void Clear();

    u32 ReadIndex() const { return readIndex_; }
    u32 WriteIndex() const { return writeIndex_; }

private:
    static u32 Next(u32 index) { return (index + 1) % kSlots; }
    static u32 Previous(u32 index) { return (index + kSlots - 1) % kSlots; }

    u32 readIndex_ = 0;
    u32 writeIndex_ = 0;
    InputEvent* slots_ = nullptr;
};
