// One bitmap font: an 8-bit glyph strip whose values are roles (0 clear, 1 text, 2 and 3
// border) that the text renderer colours through the palette just before each glyph.
#pragma once

#include "engine/gfx/image8.h"
#include "engine/util/types.h"

class String;
class Stream;

struct Glyph {
    u16 x = 0;      // first column of the glyph's cell in the strip
    u16 width = 0;  // advance in pixels; the cell is width + 2 columns wide
};

class Font {
public:
    // Fewer glyphs cannot cover the characters the game writes; more would only waste memory.
    static constexpr u32 kMinGlyphs = 158;
    static constexpr u32 kMaxGlyphs = 4096;

    Font() = default;
    ~Font() { Free(); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False for a missing file, a wrong tag, a glyph count below 158 or above the cap, a strip
    // wider than 16 bits or a file shorter than its strip; the font is then empty.
    bool Load(const String& path);
    bool Load(Stream& stream);
    void SetGlyphCount(u32 n);
    void Free();

    // The glyph of a character: 32..125 are glyphs 0..93, 1040 and up glyphs 94 and up; every
    // other character, or one beyond the glyph table, has none (-1).
    i32 GlyphIndex(char16_t c) const;
    // Advance of a character; 0 when it has no glyph.
    u32 CharWidth(char16_t c) const {
        const i32 g = GlyphIndex(c);
        return g < 0 ? 0 : glyphs_[g].width;
    }

    u32 GlyphCount() const { return glyphCount_; }
    const Glyph& GetGlyph(u32 i) const { return glyphs_[i]; }
    u32 LineHeight() const { return lineHeight_; }
    u32 Ascent() const { return ascent_; }
    const Image8& Strip() const { return strip_; }
    u16* Palette() { return palette_; }
    const u16* Palette() const { return palette_; }

private:
    u16 palette_[256] = {};
    u32 lineHeight_ = 0;
    u32 glyphCount_ = 0;
    Glyph* glyphs_ = nullptr;
    Image8 strip_;
    u32 ascent_ = 0;
};
