/*
 * Hands raw input bytes to the engine, either as an in-memory stream or as a file on disk.
 * InputStream borrows the bytes, which must outlive it, and Seek and Read share one position. The
 * scratch helpers all go through ScratchFolderNative, so the path given to a reader and the file
 * written agree.
 */
#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

InputStream::InputStream(const u8* data, size_t size)
    : data_(data), size_(size > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<u32>(size)) {}

u32 InputStream::Seek(i32 offset, int origin) {
    const i64 base = origin == FROM_CURRENT ? at_ : origin == FROM_END ? size_ : 0;
    // Summed in 64 bits, then clamped: with size 10 and position 4, -6 from the current position
    // gives 0 and +20 gives 10.
    const i64 to = base + offset;
    at_ = to < 0 ? 0 : to > size_ ? size_ : static_cast<u32>(to);
    return at_;
}

u32 InputStream::Read(void* buffer, u32 n) {
    // Cannot wrap, because Seek and Read keep at_ within size_.
    const u32 left = size_ - at_;
    if (n > left) n = left;
    if (n) std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return n;
}

String Ascii(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

String ConcatPath(const String& folder, const char16_t* name) { return String::ConcatText(folder, name); }

String GameFolder() { return Ascii(std::string(TW_GAME_DIR) + "/"); }

std::string ScratchFolderNative() {
    static std::string folder;
    if (folder.empty()) {
        // In TMPDIR (the build's own folder when replayed among the tests).
        std::error_code ec;
        const std::string base = std::filesystem::temp_directory_path(ec).string();
        std::string pattern = (base.empty() ? std::string("/tmp") : base) + "/tw-fuzz-XXXXXX";
        // mkdtemp replaces the X's inside pattern and returns a pointer into it, so the name is
        // copied out before pattern goes.
        const char* made = mkdtemp(pattern.data());
        folder = std::string(made ? made : base) + "/";
    }
    return folder;
}

String ScratchFolder() { return Ascii(ScratchFolderNative()); }

bool WriteScratchFile(const char* name, const u8* data, size_t size) {
    const std::string path = ScratchFolderNative() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // Closing comes first so that the file is closed even after a short write; it can also report
    // buffered bytes that failed to reach the disk.
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
