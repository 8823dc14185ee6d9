// A little-endian byte writer for file fixtures: a test spells out a file field by field, so a
// reader is checked against the layout itself rather than against our own writers.
#pragma once

#include "engine/util/types.h"
#include <cstring>
#include <string>
#include <vector>

class ByteWriter {
public:
    ByteWriter& U8(u32 v) {
        bytes_.push_back(static_cast<u8>(v));
        return *this;
    }
    ByteWriter& S8(i32 v) { return U8(static_cast<u32>(v) & 0xFF); }
    ByteWriter& U16(u32 v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    ByteWriter& S16(i32 v) { return U16(static_cast<u32>(v) & 0xFFFF); }
    ByteWriter& U32(u32 v) { return U16(v & 0xFFFF).U16(v >> 16); }
    ByteWriter& S32(i32 v) { return U32(static_cast<u32>(v)); }
    // Raw bytes as they stand (tags, text lines).
    ByteWriter& Raw(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& Raw(const std::vector<u8>& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    // UTF-16 units without a count or terminator.
    ByteWriter& Units(const std::u16string& s) {
        for (char16_t c : s) U16(c);
        return *this;
    }
    // {u32 n; n UTF-16 units}, the container string of maps and saved games.
    ByteWriter& Str(const std::u16string& s) { return U32(static_cast<u32>(s.size())).Units(s); }

    const std::vector<u8>& Bytes() const { return bytes_; }
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
    size_t Size() const { return bytes_.size(); }

private:
    std::vector<u8> bytes_;
};

// One army of a file: 7 stacks of {s16 creature type (-1 empty), s32 count}; the stacks not
// given are empty.
struct FileStack {
    i16 type;
    i32 count;
};
inline void WriteFileArmy(ByteWriter& w, const std::vector<FileStack>& stacks) {
    int n = 0;
    for (const FileStack& s : stacks) {
        w.S16(s.type).S32(s.count);
        ++n;
    }
    for (; n < 7; ++n) w.S16(-1).S32(0);
}
