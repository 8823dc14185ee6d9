// The Stream over a file of the system layer.
#pragma once

#include "engine/platform/stream.h"
#include "engine/platform/sys/files.h"

class String;

class FileStream : public Stream {
public:
    // An existing file, for reading; null when it cannot be opened.
    static FileStream* OpenRead(const char16_t* path);
    static FileStream* OpenRead(const String& path);
    // A file created or truncated, for writing; null on failure.
    static FileStream* OpenWrite(const char16_t* path);
    static FileStream* OpenWrite(const String& path);
    // A new file, for writing; null when it exists already or cannot be made.
    static FileStream* CreateNew(const String& path);

    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    u32 Seek(i32 offset, int origin) override;
    u32 Tell() override;
    u32 Read(void* buffer, u32 n) override;
    u32 Write(const void* buffer, u32 n) override;
    bool IsOpen() override;
    u32 Size() override;
    u64 Size64() override;
    bool Flush() override;
    // Closes now; false when a write could not be completed. The destructor closes too.
    bool Close();

private:
    explicit FileStream(sys::FileHandle handle) : handle_(handle) {}
    sys::FileHandle handle_ = sys::kInvalidFile;
};
