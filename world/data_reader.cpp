/*
 * Reads integers from a byte buffer in order, building them from single bytes so the result
 * doesn't depend on the machine's byte order. The typed reads all go through Take, which checks
 * the bounds and advances the position. The first failure is kept and blocks later reads, so a
 * caller may make several reads and test once.
 */
#include "world/data_reader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool DataReader::Take(void* out, u32 n) {
    if (failed_) return false;
    // Since the position never passes the size, this subtraction cannot wrap, whereas position_ +
    // n could for a large n.
    if (size_ - position_ < n) {
        Fail("the file ends inside the record");
        return false;
    }
    std::memcpy(out, data_ + position_, n);
    position_ += n;
    return true;
}

bool DataReader::U8(u8& v) { return Take(&v, 1); }

bool DataReader::I8(i8& v) {
    u8 b;
    if (!Take(&b, 1)) return false;
    v = static_cast<i8>(b);
    return true;
}

bool DataReader::U16(u16& v) {
    u8 b[2];
    if (!Take(b, 2)) return false;
    v = static_cast<u16>(b[0] | b[1] << 8);
    return true;
}

bool DataReader::I16(i16& v) {
    u16 u;
    if (!U16(u)) return false;
    v = static_cast<i16>(u);
    return true;
}

bool DataReader::U32(u32& v) {
    u8 b[4];
    if (!Take(b, 4)) return false;
    // Each byte is widened before shifting; as an int, a top byte of 0x80 or more would overflow
    // when shifted by 24.
    v = static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
        static_cast<u32>(b[3]) << 24;
    return true;
}

bool DataReader::I32(i32& v) {
    u32 u;
    if (!U32(u)) return false;
    v = static_cast<i32>(u);
    return true;
}

void DataReader::SetRecord(const char* kind, int index) {
    if (index >= 0)
        std::snprintf(record_, sizeof record_, "%s %d", kind, index);
    else
        std::snprintf(record_, sizeof record_, "%s", kind);
}

bool DataReader::Fail(const char* format, ...) {
    // Later failures are ignored, so the message keeps the original cause. The result is false
    // either way, which lets a reader return the call directly.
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
