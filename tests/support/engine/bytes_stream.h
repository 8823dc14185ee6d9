// A Stream over a byte vector: loaders read from it, writers append to it.
#pragma once

#include "engine/util/types.h"
#include <cstring>
#include <vector>

#include "engine/platform/stream.h"

// Keeps a whole file in memory, with one position that Seek and Read share. Read copies what is
// left from there and moves on, returning fewer bytes than asked at the end. Write appends at the
// end wherever the position is and leaves it unmoved, so reading back starts from the old
// position.
class BytesStream : public Stream {
public:
    BytesStream() = default;
    explicit BytesStream(std::vector<u8> data) : bytes(std::move(data)) {}

    std::vector<u8> bytes;
    u32 at = 0;

    u32 Seek(i32 offset, int origin) override {
        // Worked out in 64 bits and held within the data: with 10 bytes, -4 from the end gives 6,
        // and +5 from the end gives 10.
        const i64 base = origin == FROM_CURRENT ? at : origin == FROM_END ? static_cast<i64>(bytes.size()) : 0;
        const i64 to = base + offset;
        at = to < 0 ? 0 : to > static_cast<i64>(bytes.size()) ? static_cast<u32>(bytes.size()) : static_cast<u32>(to);
        return at;
    }
    u32 Tell() override { return at; }
    u32 Read(void* out, u32 n) override {
        const u32 left = static_cast<u32>(bytes.size()) - at;
        if (n > left) n = left;
        if (n) std::memcpy(out, bytes.data() + at, n);
        at += n;
        return n;
    }
    u32 Write(const void* in, u32 n) override {
        const u8* p = static_cast<const u8*>(in);
        bytes.insert(bytes.end(), p, p + n);
        return n;
    }
    bool IsOpen() override { return true; }
    u32 Size() override { return static_cast<u32>(bytes.size()); }
    bool Flush() override { return true; }
};
