/*
 * Builds sprites, fonts and their file bytes in memory, so that a test can alter the bytes and
 * feed them to a loader through ByteStream. BankBytes and FontBytes turn the built data into a
 * file image, PutU32 and PutU16 overwrite fields in it, and TempFolder gives a place on disk.
 */
#include "support/engine/gfx_fixtures.h"

#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace testgfx {

// Stops at zero but not at the end: a position past the data is kept, where Read gives nothing and
// Write fills the gap.
u32 ByteStream::Seek(i32 offset, int origin) {
    i64 base = origin == FROM_CURRENT ? position_ : origin == FROM_END ? i64(bytes_.size()) : 0;
    i64 to = base + offset;
    if (to < 0) to = 0;
    position_ = u32(to);
    return position_;
}

u32 ByteStream::Read(void* buffer, u32 n) {
    // Must come before the subtraction, which would wrap for a position past the end.
    if (position_ >= bytes_.size()) return 0;
    const u32 left = u32(bytes_.size()) - position_;
    const u32 k = n < left ? n : left;
    if (k != 0) std::memcpy(buffer, bytes_.data() + position_, k);
    position_ += k;
    return k;
}

u32 ByteStream::Write(const void* buffer, u32 n) {
    // Overwrites in place and grows only as needed: 2 bytes written at position 6 of a 4-byte
    // stream make it 8 long, with bytes 4 and 5 zero.
    if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
    if (n != 0) std::memcpy(bytes_.data() + position_, buffer, n);
    position_ += n;
    return n;
}

// The first row sets the width, so there must be at least one row and none may be shorter than it.
tools::SpriteImage SpriteFromRows(const std::vector<std::string>& rows, bool runLength) {
    tools::SpriteImage s(int(rows[0].size()), int(rows.size()), runLength);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (rows[size_t(y)][size_t(x)] != '.') s.Set(x, y, u16(rows[size_t(y)][size_t(x)]));
    return s;
}

// With width 4 and base 1, the pixel at (2, 1) gets 1 + 2 + 4 = 7; values past 16 bits wrap.
tools::SpriteImage NumberedSprite(int width, int height, bool runLength, u16 base) {
    tools::SpriteImage s(width, height, runLength);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.Set(x, y, u16(base + x + y * width));
    return s;
}

std::vector<u8> BankBytes(const tools::SpriteBankWriter& writer) {
    std::vector<u8> bytes;
    std::string error;
    // A failure shows only as an empty result, since the error text is dropped.
    if (!writer.Serialize(&bytes, &error)) return {};
    return bytes;
}

tools::FontData MakeFont(int lineHeight, int ascent, int width, const std::vector<int>& widths, int count) {
    tools::FontData font;
    font.lineHeight = lineHeight;
    font.ascent = ascent;
    font.glyphs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        tools::FontGlyph& g = font.glyphs[size_t(i)];
        g.width = size_t(i) < widths.size() ? widths[size_t(i)] : width;
        // The cell is larger than the glyph by the ring on both sides: width 5 and line height 8
        // give 7 x 10, or 70 entries.
        const int w = g.width + 2, h = lineHeight + 2;
        g.cell.assign(size_t(w * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g.cell[size_t(y * w + x)] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 2 : 1;
    }
    return font;
}

std::vector<u8> FontBytes(const tools::FontData& font) {
    std::vector<u8> bytes;
    std::string error;
    if (!tools::SerializeFont(font, &bytes, &error)) return {};
    return bytes;
}

// Overwrites four bytes that must already exist, low byte first: 0x11223344 becomes 44 33 22 11.
void PutU32(std::vector<u8>& bytes, size_t at, u32 value) {
    for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = u8(value >> (8 * k));
}

void PutU16(std::vector<u8>& bytes, size_t at, u16 value) {
    bytes[at] = u8(value);
    bytes[at + 1] = u8(value >> 8);
}

std::string TempFolder(const std::string& name) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side apart; a second call with the same
    // name in one process empties the first folder.
    const fs::path dir = fs::temp_directory_path() / ("tw_" + name + "_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string() + "/";
}

// Widens byte by byte, so only ASCII comes out right.
std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace testgfx
