// Small pictures, sprite banks and fonts built in code for the graphics tests, and a Stream over
// bytes in memory so that loaders can be fed whole, truncated or damaged files.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/stream.h"
#include "engine/util/types.h"
#include "tools/lib/font_writer.h"
#include "tools/lib/sprite_bank_writer.h"

namespace testgfx {

// A read-only (or growing, when written) Stream over a byte vector.
class ByteStream : public Stream {
public:
    explicit ByteStream(std::vector<u8> bytes) : bytes_(std::move(bytes)) {}

    u32 Seek(i32 offset, int origin) override;
    u32 Tell() override { return position_; }
    u32 Read(void* buffer, u32 n) override;
    u32 Write(const void* buffer, u32 n) override;
    bool IsOpen() override { return true; }
    u32 Size() override { return u32(bytes_.size()); }
    bool Flush() override { return true; }

    const std::vector<u8>& Bytes() const { return bytes_; }

private:
    std::vector<u8> bytes_;
    u32 position_ = 0;
};

// A picture from rows of characters: '.' transparent; any other character an opaque pixel of
// the colour given for it (by default the character's code).
tools::SpriteImage SpriteFromRows(const std::vector<std::string>& rows, bool runLength);
// Every pixel opaque, of colour(x, y) = base + x + y * width.
tools::SpriteImage NumberedSprite(int width, int height, bool runLength, u16 base = 1);

std::vector<u8> BankBytes(const tools::SpriteBankWriter& writer);

// A font of `count` glyphs, each `width` wide except those listed in `widths` (glyph i gets
// widths[i]); every cell is a solid text block (role 1) in a one-pixel border ring (role 2).
tools::FontData MakeFont(int lineHeight, int ascent, int width, const std::vector<int>& widths = {}, int count = 158);
std::vector<u8> FontBytes(const tools::FontData& font);

// Little-endian helpers for damaging files.
void PutU32(std::vector<u8>& bytes, size_t at, u32 value);
void PutU16(std::vector<u8>& bytes, size_t at, u16 value);

// A fresh, empty temporary folder (ends with '/').
std::string TempFolder(const std::string& name);
// ASCII/UTF-8 path to a UTF-16 text (paths here are ASCII).
std::u16string Utf16(const std::string& text);

}  // namespace testgfx
