// Builds font files (".fnt"): the tag "TKRF", u32 glyph count N, byte line height H, byte
// ascent, N glyph widths, then the 8-bit glyph strip of (H + 2) rows. Glyph i occupies
// width_i + 2 columns of the strip, side by side from column 0. Strip values are roles:
// 0 clear, 1 text, 2 and 3 border.
#pragma once

#include "engine/util/types.h"
#include <string>
#include <vector>

namespace tools {

struct FontGlyph {
    int width = 0;         // advance in pixels
    std::vector<u8> cell;  // (width + 2) x (line height + 2) role values, row by row
};

struct FontData {
    int lineHeight = 0;
    int ascent = 0;
    std::vector<FontGlyph> glyphs;  // in glyph order: characters 32..125, then 1040..1103

    int CellWidth(size_t glyph) const { return glyphs[glyph].width + 2; }
    int CellHeight() const { return lineHeight + 2; }
};

// The glyph that shows a character, or -1 when the fonts have none for it.
int GlyphForChar(char32_t c);
constexpr int kFontGlyphCount = 158;

bool SerializeFont(const FontData& font, std::vector<u8>* bytes, std::string* error);
bool WriteFont(const FontData& font, const std::string& path, std::string* error);
bool ReadFont(const std::vector<u8>& bytes, FontData* font, std::string* error);

}  // namespace tools
