/*
 * Reads a font file into a glyph table and one strip image holding all glyphs side by side. Load
 * checks the sizes before it allocates, and the text renderer then looks up glyphs by character
 * and copies their cells from the strip.
 */
#include "engine/gfx/font.h"

#include <cstring>

#include "engine/platform/file_stream.h"
#include "engine/util/string.h"

void Font::SetGlyphCount(u32 n) {
    delete[] glyphs_;
    glyphs_ = n != 0 ? new Glyph[n]() : nullptr;
    glyphCount_ = n;
}

void Font::Free() {
    SetGlyphCount(0);
    strip_.Free();
    lineHeight_ = 0;
    ascent_ = 0;
}

// The second range is shifted by 946 so that 1040 follows glyph 93 as glyph 94; 'A' (65) is glyph
// 33 and 1103 is glyph 157, the last of the smallest table allowed.
i32 Font::GlyphIndex(char16_t c) const {
    i32 g;
    if (c < 32) return -1;
    if (c <= 125)
        g = c - 32;
    else if (c < 1040)
        return -1;
    else
        g = c - 946;
    return static_cast<u32>(g) < glyphCount_ ? g : -1;
}

bool Font::Load(const String& path) {
    FileStream* file = FileStream::OpenRead(path);
    if (file == nullptr) return false;
    const bool ok = Load(*file);
    delete file;
    return ok;
}

// The layout is the tag, a little-endian glyph count, one byte each for line height and ascent,
// one width byte per glyph, then the strip's pixels.
bool Font::Load(Stream& stream) {
    Free();
    u8 head[10];
    if (stream.Read(head, 10) != 10 || std::memcmp(head, "TKRF", 4) != 0) return false;
    const u32 count = u32(head[4]) | u32(head[5]) << 8 | u32(head[6]) << 16 | u32(head[7]) << 24;
    if (count < kMinGlyphs || count > kMaxGlyphs) return false;
    const u32 lineHeight = head[8];
    const u32 ascent = head[9];

    u8 widths[kMaxGlyphs];
    if (stream.Read(widths, count) != count) return false;
    // Glyph positions are 16-bit, so the strip may be at most 65535 columns wide.
    u32 stripWidth = 0;
    for (u32 i = 0; i < count; ++i) stripWidth += widths[i] + 2u;
    if (stripWidth > 0xFFFF) return false;
    const u32 rows = lineHeight + 2;
    // Cannot overflow: at most 65535 columns times 257 rows. With 158 glyphs of width 8 and line
    // height 12 it is 1580 * 14 = 22120 bytes.
    const u32 stripBytes = stripWidth * rows;
    const u32 size = stream.Size(), at = stream.Tell();
    // The strip ends the file: more bytes after it mean a damaged or different file.
    if (size < at || size - at != stripBytes) return false;

    SetGlyphCount(count);
    u32 x = 0;
    for (u32 i = 0; i < count; ++i) {
        glyphs_[i].x = static_cast<u16>(x);
        glyphs_[i].width = widths[i];
        x += widths[i] + 2u;
    }
    strip_.Create(Size(static_cast<i32>(stripWidth), static_cast<i32>(rows)));
    if (stream.Read(strip_.Pixels(), stripBytes) != stripBytes) {
        Free();
        return false;
    }
    lineHeight_ = lineHeight;
    ascent_ = ascent;
    // Starting colours only; DrawLine sets entries 1 to 3 before each glyph.
    palette_[0] = 0;
    palette_[1] = 0xFFFF;
    palette_[2] = 0x4208;
    palette_[3] = 0x4208;
    return true;
}
