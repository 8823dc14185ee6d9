// A growable byte buffer with a cursor. Data files are read whole into one and parsed with the
// typed readers, which refuse to read past the end (the target is then left unchanged);
// saved games are built in one with the typed writers and written out in one piece.
#pragma once

#include "engine/util/types.h"

class String;

class MemoryStream {
public:
    static constexpr u32 kDefaultStep = 512;

    // Allocates initial_size bytes (none for 0); the buffer grows in multiples of step
    // (kDefaultStep when 0), to at least twice its size.
    explicit MemoryStream(u32 initial_size = 0, u32 step = 0);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Reads a whole file into a fresh buffer; size is the number of bytes actually read, the
    // cursor 0. False (and the stream empty) when the file cannot be opened or read.
    bool LoadFile(const char16_t* path);
    bool LoadFile(const String& path);
    // Writes the first Length() bytes to a file created or truncated; false on any failure.
    bool SaveFile(const char16_t* path) const;
    // Frees the buffer; everything back to 0.
    void Free();

    // Copies n bytes from the cursor and advances it; false (nothing done) when the buffer or
    // target is null, n is 0 or fewer than n bytes remain.
    bool Read(void* target, u32 n);
    bool ReadU8(u8* target);
    bool ReadU16(u16* target);
    bool ReadI16(i16* target);
    bool ReadU32(u32* target);
    bool ReadI32(i32* target);
    // A u32 count, then count UTF-16 units. A count the data cannot hold fails with the count
    // consumed and the target unchanged.
    bool ReadString(String* target);

    // Writes count x element_size bytes at the cursor (growing first); count, or 0 when the
    // source is null, nothing is to be written or no room could be had.
    u32 Write(const void* source, u32 count, u32 element_size);
    // Copies n bytes at the cursor and advances it, without making room: false when the buffer
    // or source is null, n is 0 or the bytes do not fit.
    bool WriteRaw(const void* source, u32 n);
    // Makes room for n bytes at the cursor; false when the buffer cannot grow.
    bool Reserve(u32 n);
    bool WriteU8(u8 v);
    bool WriteU16(u16 v);
    bool WriteI16(i16 v);
    bool WriteU32(u32 v);
    bool WriteI32(i32 v);
    // u32 length, then the units (none for an empty string); true when every write succeeded.
    bool WriteString(const String& source);
    // A count of a list that follows, as 16 or 8 bits. A count that does not fit is not
    // written: false, and CountsFit stays false until the stream is freed.
    bool WriteCount16(u32 n);
    bool WriteCount8(u32 n);
    bool CountsFit() const { return countsFit_; }
    // Whether some write had bytes to write and could not: the data has a hole, whatever the
    // writes after it did. Kept until the stream is freed.
    bool WriteFailed() const { return writeFailed_; }

    const u8* Data() const { return data_; }
    u8* Data() { return data_; }
    u32 Position() const { return position_; }
    // Moves the cursor; false (unchanged) beyond the size.
    bool SetPosition(u32 position);
    u32 Size() const { return size_; }
    u32 Length() const { return length_; }
    u32 Step() const { return step_; }
    u32 Remaining() const { return position_ < size_ ? size_ - position_ : 0; }

private:
    u8* data_ = nullptr;
    u32 position_ = 0;
    u32 size_ = 0;
    u32 length_ = 0;
    u32 step_ = kDefaultStep;
    bool countsFit_ = true;
    bool writeFailed_ = false;
};
