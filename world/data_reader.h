// Typed little-endian reads over a data file held in memory, for the game database's files.
// A read that does not fit in the bytes left fails, and so does every read after it: a file
// that ends inside a record is refused as a whole. Readers name the record they are in, so a
// refusal says which record broke the file and why.
#pragma once

#include <cstdint>

class DataReader {
public:
    DataReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

    bool U8(uint8_t& v);
    bool I8(int8_t& v);
    bool U16(uint16_t& v);
    bool I16(int16_t& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);

    // The record being read, for messages: "hero template 3". Kept until the next call.
    void SetRecord(const char* kind, int index);
    // Refuses the file: the message names the record and the offset.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool Failed() const { return failed_; }
    const char* Error() const { return error_; }
    uint32_t Offset() const { return position_; }
    uint32_t Size() const { return size_; }
    uint32_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ == size_; }

private:
    bool Take(void* out, uint32_t n);

    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
    bool failed_ = false;
    char record_[64] = "";
    char error_[224] = "";
};
