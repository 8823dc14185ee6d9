// The cells waiting to be expanded by a fast flood, by distance.
#pragma once

#include <algorithm>
#include "engine/util/types.h"
#include <cstring>

// One step costs at most 127 + 63 + 7, so every cell waiting to be expanded lies within this many
// distances of the one being expanded: a ring of buckets by distance replaces a heap.
constexpr i32 kBucketRing = 256;
// Waiting cells by their index, y * width + x, in a bare array that only grows: a push is a
// store and a count.
struct Bucket {
    Bucket() = default;
    ~Bucket() { delete[] cells; }
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    [[gnu::noinline]] void Enlarge() {
        const u32 larger = std::max<u32>(256, room * 2);
        u32* store = new u32[larger];
        if (count) std::memcpy(store, cells, count * sizeof(u32));
        delete[] cells;
        cells = store;
        room = larger;
    }
    u32* cells = nullptr;
    u32 count = 0;
    u32 room = 0;
};
// The buckets of one flood, and whether it left cells waiting in them.
struct BucketQueue {
    Bucket buckets[kBucketRing];
    bool held = false;
};

inline void Push(Bucket& b, u32 waiting) {
    if (b.count == b.room) b.Enlarge();
    b.cells[b.count++] = waiting;
}
