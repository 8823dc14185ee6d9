/*
 * Keeps a block of bytes with one cursor shared by reading and writing. Reads are bounded by
 * size_, the bytes held; length_ is the furthest point Write has reached and is what SaveFile puts
 * out, so loading a file leaves it at 0. The typed writers all pass through Write, which makes
 * room with Reserve and then copies with WriteRaw. Numbers are stored low byte first whatever the
 * machine. Failures stay recorded in two flags, so a long run of writes can be checked once at its
 * end.
 */
#include "engine/platform/memory_stream.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/platform/file_stream.h"
#include "engine/util/string.h"

MemoryStream::MemoryStream(u32 initial_size, u32 step) : size_(initial_size), step_(step ? step : kDefaultStep) {
    if (size_ != 0) {
        data_ = new (std::nothrow) u8[size_]();
        // With a size of 0 every read is refused, and a later Reserve can try again.
        if (!data_) size_ = 0;
    }
}

MemoryStream::~MemoryStream() { Free(); }

void MemoryStream::Free() {
    delete[] data_;
    data_ = nullptr;
    position_ = size_ = length_ = 0;
    countsFit_ = true;
    writeFailed_ = false;
}

bool MemoryStream::LoadFile(const char16_t* path) {
    // Emptying first means that each failure below leaves an empty stream, not the previous file's
    // bytes.
    Free();
    FileStream* file = FileStream::OpenRead(path);
    if (!file) return false;
    // A buffer holds at most 4 GiB - 1: a larger file is refused rather than read up to its
    // size modulo 4 GiB, which could make it look like a good one.
    const u64 whole = file->Size64();
    if (whole > 0xFFFFFFFFu) {
        delete file;
        return false;
    }
    const u32 size = static_cast<u32>(whole);
    bool ok = true;
    // An empty file loads successfully with no buffer at all.
    if (size != 0) {
        data_ = new (std::nothrow) u8[size];
        if (!data_) {
            ok = false;
        } else {
            // The end is what was actually read, whatever the size said.
            size_ = file->Read(data_, size);
            if (size_ == 0) ok = false;
        }
    }
    delete file;
    if (!ok) Free();
    return ok;
}

bool MemoryStream::LoadFile(const String& path) { return LoadFile(path.Chars()); }

bool MemoryStream::SaveFile(const char16_t* path) const {
    FileStream* file = FileStream::OpenWrite(path);
    if (!file) return false;
    bool ok = length_ == 0 || file->Write(data_, length_) == length_;
    // The call stands before "&& ok" so that flushing and closing happen even after a failed
    // write, and either one can still turn the result false.
    ok = file->Flush() && ok;
    ok = file->Close() && ok;
    delete file;
    return ok;
}

bool MemoryStream::SetPosition(u32 position) {
    // The size itself is allowed: the cursor is then at the end, where reads fail and Write grows
    // the buffer.
    if (position > size_) return false;
    position_ = position;
    return true;
}

bool MemoryStream::Read(void* target, u32 n) {
    if (!data_ || !target || n == 0 || Remaining() < n) return false;
    std::memcpy(target, data_ + position_, n);
    position_ += n;
    return true;
}

namespace {
template <typename T>
bool ReadLE(const u8* data, u32& position, u32 size, T* target) {
    // The subtraction is reached only with position below size, so it cannot wrap; adding
    // sizeof(T) to position could.
    if (!target || !data || position >= size || size - position < sizeof(T)) return false;
    u64 v = 0;
    // Builds the value from its lowest byte up: 34 12 gives 0x1234, and FE FF read as an i16 gives
    // -2.
    for (u32 i = 0; i < sizeof(T); ++i) v |= static_cast<u64>(data[position + i]) << (8 * i);
    *target = static_cast<T>(v);
    position += sizeof(T);
    return true;
}
}  // namespace

bool MemoryStream::ReadU8(u8* target) { return ReadLE(data_, position_, size_, target); }
bool MemoryStream::ReadU16(u16* target) { return ReadLE(data_, position_, size_, target); }
bool MemoryStream::ReadI16(i16* target) { return ReadLE(data_, position_, size_, target); }
bool MemoryStream::ReadU32(u32* target) { return ReadLE(data_, position_, size_, target); }
bool MemoryStream::ReadI32(i32* target) { return ReadLE(data_, position_, size_, target); }

bool MemoryStream::ReadString(String* target) {
    if (!target) return false;
    u32 count = 0;
    if (!ReadU32(&count)) return false;
    // Halving what remains avoids doubling the count, where 0x80000000 would wrap to 0 and pass.
    if (count > Remaining() / 2) return false;  // cannot wrap, whatever the count
    if (count == 0) {
        target->Clear();
        return true;
    }
    std::unique_ptr<char16_t[]> units(new char16_t[count]);
    for (u32 i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(data_[position_ + 2 * i] | (data_[position_ + 2 * i + 1] << 8));
    target->Assign(units.get(), count);
    position_ += 2 * count;
    return true;
}

bool MemoryStream::Reserve(u32 n) {
    if (position_ <= size_ && size_ - position_ >= n) return true;
    const u64 need = static_cast<u64>(position_) + n;
    // At least doubling: a file built from many small writes copies its bytes a few times,
    // not once per step.
    const u64 wanted = need > 2ull * size_ ? need : 2ull * size_;
    // Rounds up to a whole step: with step 512, an empty buffer that needs 600 bytes gets 1024.
    u64 grown = (wanted + step_ - 1) / step_ * step_;
    // When doubling goes past 32 bits, the bare need is tried before giving up.
    if (grown > 0xFFFFFFFFu) grown = (need + step_ - 1) / step_ * step_;
    if (grown > 0xFFFFFFFFu) return false;
    // The new bytes are zeroed, so any part not yet written reads as 0.
    u8* fresh = new (std::nothrow) u8[static_cast<std::size_t>(grown)]();
    if (!fresh) return false;
    // Copies size_ bytes rather than length_, since loaded bytes and those put in by WriteRaw are
    // not counted in length_.
    if (data_) std::memcpy(fresh, data_, size_);
    delete[] data_;
    data_ = fresh;
    size_ = static_cast<u32>(grown);
    return true;
}

bool MemoryStream::WriteRaw(const void* source, u32 n) {
    if (!data_ || !source || n == 0 || Remaining() < n) return false;
    std::memcpy(data_ + position_, source, n);
    position_ += n;
    return true;
}

u32 MemoryStream::Write(const void* source, u32 count, u32 element_size) {
    // Multiplied in 64 bits, so a product too large for the buffer is seen below instead of
    // wrapping to a small one.
    const u64 n = static_cast<u64>(count) * element_size;
    // Nothing to write is not a failure, so the flag stays as it was.
    if (!source || n == 0) return 0;
    if (n > 0xFFFFFFFFu || !Reserve(static_cast<u32>(n)) || !WriteRaw(source, static_cast<u32>(n))) {
        writeFailed_ = true;
        return 0;
    }
    // Only ever raised: going back to rewrite 4 bytes at the start of 100 leaves the length at
    // 100.
    if (position_ > length_) length_ = position_;
    // Counts elements, not bytes, which is why the callers that pass one element of 2 or 4 bytes
    // compare with 1.
    return count;
}

namespace {
template <typename T>
void ToLE(T v, u8* out) {
    const u64 bits = static_cast<u64>(v);
    // The cast keeps the low 8 bits of each shift, so 0x1234 becomes 34 12, as ReadLE expects.
    for (u32 i = 0; i < sizeof(T); ++i) out[i] = static_cast<u8>(bits >> (8 * i));
}
}  // namespace

bool MemoryStream::WriteU8(u8 v) { return Write(&v, 1, 1) == 1; }

bool MemoryStream::WriteU16(u16 v) {
    u8 b[2];
    ToLE(v, b);
    return Write(b, 1, 2) == 1;
}

bool MemoryStream::WriteCount16(u32 n) {
    // The assignment also supplies the false returned. No bytes go out and writeFailed_ is
    // untouched, so a caller has to check both flags.
    if (n > 0xFFFFu) return countsFit_ = false;
    return WriteU16(static_cast<u16>(n));
}

bool MemoryStream::WriteCount8(u32 n) {
    if (n > 0xFFu) return countsFit_ = false;
    return WriteU8(static_cast<u8>(n));
}

bool MemoryStream::WriteI16(i16 v) { return WriteU16(static_cast<u16>(v)); }

bool MemoryStream::WriteU32(u32 v) {
    u8 b[4];
    ToLE(v, b);
    return Write(b, 1, 4) == 1;
}

bool MemoryStream::WriteI32(i32 v) { return WriteU32(static_cast<u32>(v)); }

bool MemoryStream::WriteString(const String& source) {
    const u32 n = source.Length();
    // The count goes first, as ReadString expects: "ab" is stored as 02 00 00 00 61 00 62 00. If
    // the units then fail, the count has already been written.
    if (!WriteU32(n)) return false;
    if (n == 0) return true;
    std::unique_ptr<u8[]> bytes(new u8[static_cast<std::size_t>(n) * 2]);
    for (u32 i = 0; i < n; ++i) ToLE(static_cast<u16>(source.Chars()[i]), &bytes[2 * i]);
    return Write(bytes.get(), n, 2) == n;
}
