// The cells waiting to be expanded by a fast flood, by distance.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// One step costs at most 127 + 63 + 7, so every cell waiting to be expanded lies within this many
// distances of the one being expanded: a ring of buckets by distance replaces a heap.
constexpr int32_t kBucketRing = 256;
// Waiting cells by their index, y * width + x, in a bare array that only grows: a push is a
// store and a count.
struct Bucket {
    Bucket() = default;
    ~Bucket() { delete[] cells; }
    Bucket(const Bucket&) = delete;
    Bucket& operator=(const Bucket&) = delete;
    [[gnu::noinline]] void Enlarge() {
        const uint32_t larger = std::max<uint32_t>(256, room * 2);
        uint32_t* store = new uint32_t[larger];
        if (count) std::memcpy(store, cells, count * sizeof(uint32_t));
        delete[] cells;
        cells = store;
        room = larger;
    }
    uint32_t* cells = nullptr;
    uint32_t count = 0;
    uint32_t room = 0;
};
// The buckets of one flood, and whether it left cells waiting in them.
struct BucketQueue {
    Bucket buckets[kBucketRing];
    bool held = false;
};

inline void Push(Bucket& b, uint32_t waiting) {
    if (b.count == b.room) b.Enlarge();
    b.cells[b.count++] = waiting;
}
