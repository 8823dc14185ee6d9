// What the fuzz targets share: a read-only Stream over the input bytes, the folder of the
// built game data, and a scratch file for the readers that only take a path.
#pragma once

#include <cstddef>
#include "engine/util/types.h"
#include <string>

#include "engine/platform/stream.h"
#include "engine/util/string.h"

namespace fuzz {

// The input as a Stream; writes are refused.
class InputStream : public Stream {
public:
    InputStream(const u8* data, size_t size);
    u32 Seek(i32 offset, int origin) override;
    u32 Tell() override { return at_; }
    u32 Read(void* buffer, u32 n) override;
    u32 Write(const void*, u32) override { return 0; }
    bool IsOpen() override { return true; }
    u32 Size() override { return size_; }
    bool Flush() override { return true; }

private:
    const u8* data_;
    u32 size_;
    u32 at_ = 0;
};

// The built game's data folder, with a trailing separator, as the engine spells paths.
String GameFolder();
// A private scratch folder (created once, with a trailing separator).
String ScratchFolder();
std::string ScratchFolderNative();
// Writes the bytes to ScratchFolder() + name; false when that failed.
bool WriteScratchFile(const char* name, const u8* data, size_t size);
// An engine String from ASCII.
String Ascii(const std::string& text);
// folder + name.
String ConcatPath(const String& folder, const char16_t* name);

}  // namespace fuzz
