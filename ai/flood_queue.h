// The cells waiting to be expanded by a fast flood, by distance.
#pragma once

#include <algorithm>
#include "engine/util/types.h"
#include <cstring>
#include <memory>

// One step costs at most 127 + 63 + 7, so every cell waiting to be expanded lies within this many
// distances of the one being expanded: a ring of buckets by distance replaces a heap.
constexpr i32 kBucketRing = 256;
// What each bucket of a ring starts with, all in one block: few buckets of a flood ever hold more
// than a few dozen cells, and one allocation for the ring costs far less than one for each.
constexpr u32 kFirstRoom = 64;
// Waiting cells by their index, y * width + x, in a bare array that only grows: a push is a
// store and a count. A bucket owns its array once it has outgrown its share of the ring's block.
struct Bucket {
    Bucket() = default;
    ~Bucket() {
        if (room > kFirstRoom) delete[] cells;
    }
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    [[gnu::noinline]] void Enlarge() {
        const u32 larger = std::max<u32>(2 * kFirstRoom, room * 2);
        u32* store = new u32[larger];
        if (count) std::memcpy(store, cells, count * sizeof(u32));
        if (room > kFirstRoom) delete[] cells;
        cells = store;
        room = larger;
    }
    u32* cells = nullptr;
    u32 count = 0;
    u32 room = 0;
};
// The buckets of one flood, and whether it left cells waiting in them.
struct BucketQueue {
    BucketQueue() : first(new u32[kBucketRing * kFirstRoom]) {
        for (i32 i = 0; i < kBucketRing; ++i) {
            buckets[i].cells = first.get() + static_cast<size_t>(i) * kFirstRoom;
            buckets[i].room = kFirstRoom;
        }
    }
    std::unique_ptr<u32[]> first;
    Bucket buckets[kBucketRing];
    bool held = false;
};

inline void Push(Bucket& b, u32 waiting) {
    if (b.count == b.room) b.Enlarge();
    b.cells[b.count++] = waiting;
}
