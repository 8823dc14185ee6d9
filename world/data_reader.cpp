#include "world/data_reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool DataReader::Take(void* out, uint32_t n) {
    if (failed_) return false;
    if (size_ - position_ < n) {
        Fail("the file ends inside the record");
        return false;
    }
    std::memcpy(out, data_ + position_, n);
    position_ += n;
    return true;
}

bool DataReader::U8(uint8_t& v) { return Take(&v, 1); }

bool DataReader::I8(int8_t& v) {
    uint8_t b;
    if (!Take(&b, 1)) return false;
    v = static_cast<int8_t>(b);
    return true;
}

bool DataReader::U16(uint16_t& v) {
    uint8_t b[2];
    if (!Take(b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool DataReader::I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
}

bool DataReader::U32(uint32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
    return true;
}

bool DataReader::I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

void DataReader::SetRecord(const char* kind, int index) {
    if (index >= 0)
        std::snprintf(record_, sizeof record_, "%s %d", kind, index);
    else
        std::snprintf(record_, sizeof record_, "%s", kind);
}

bool DataReader::Fail(const char* format, ...) {
    if (failed_) return false;
    failed_ = true;
    char reason[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    // Truncation is fine: the message only has to say which record broke the file and why.
    int written = std::snprintf(error_, sizeof error_, "%s%s%s (offset 0x%X)", record_, record_[0] ? ": " : "", reason,
                  static_cast<unsigned>(position_));
    (void)written;
    return false;
}
