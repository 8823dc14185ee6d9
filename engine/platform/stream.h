// The byte-stream interface every binary file is read or written through. Little-endian.
#pragma once

#include "engine/util/types.h"

class Stream {
public:
    enum Origin : int { FROM_START = 0, FROM_CURRENT = 1, FROM_END = 2 };

    virtual ~Stream() = default;
    // Moves by offset from origin (anything but 1 and 2 counts from the start); the new position.
    virtual u32 Seek(i32 offset, int origin) = 0;
    virtual u32 Tell() = 0;
    // Bytes read or written.
    virtual u32 Read(void* buffer, u32 n) = 0;
    virtual u32 Write(const void* buffer, u32 n) = 0;
    virtual bool IsOpen() = 0;
    virtual u32 Size() = 0;
    // The whole size, for files that may hold 4 GiB or more (the 32-bit Size wraps there).
    virtual u64 Size64() { return Size(); }
    // False when the data could not be written through.
    virtual bool Flush() = 0;
};
