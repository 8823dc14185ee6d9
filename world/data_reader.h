// Typed little-endian reads over a data file held in memory, for the game database's files.
// A read that does not fit in the bytes left fails, and so does every read after it: a file
// that ends inside a record is refused as a whole. Readers name the record they are in, so a
// refusal says which record broke the file and why.
#pragma once

#include "engine/util/types.h"

class DataReader {
public:
    DataReader(const u8* data, u32 size) : data_(data), size_(size) {}

    bool U8(u8& v);
    bool I8(i8& v);
    bool U16(u16& v);
    bool I16(i16& v);
    bool U32(u32& v);
    bool I32(i32& v);

    // The record being read, for messages: "hero template 3". Kept until the next call.
    void SetRecord(const char* kind, int index);
    // Refuses the file: the message names the record and the offset.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool Failed() const { return failed_; }
    const char* Error() const { return error_; }
    u32 Offset() const { return position_; }
    u32 Size() const { return size_; }
    u32 Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ == size_; }

private:
    bool Take(void* out, u32 n);

    const u8* data_;
    u32 size_;
    u32 position_ = 0;
    bool failed_ = false;
    char record_[64] = "";
    char error_[224] = "";
};
